// Telvor's command line and the working folder it enters: the folder is created private to its
// owner, a folder the user already has keeps its permissions, and a file is refused.

#include "workingFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// QFile::permissions adds the "user" bits of whoever runs the test; these are the file's own.
constexpr QFile::Permissions ownerGroupOther = QFile::Permissions::fromInt(0x7077);

// Each slot that calls enter() sets the current directory back before its QTemporaryDir is
// destroyed at the end of the slot, so later slots and the runner are not left inside a deleted
// folder.
class WorkingFolderTest : public QObject {
    Q_OBJECT
private slots:
    void parseArguments_data();
    void parseArguments();
    void userDataFolderFollowsXdg();
    void createsPrivateFolder();
    void keepsExistingFolder();
    void refusesFile();
};

// A row gives the arguments and what parseArguments must report. "workdirGiven" tells an absent
// option from a "--workdir" with no folder, and "error" only checks that some message came. For
// example, "--workdir" followed by "--help" takes no folder but still sets help, while
// "--workdir=" with nothing after the sign is an error.
void WorkingFolderTest::parseArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("help");
    QTest::addColumn<bool>("workdirGiven");
    QTest::addColumn<QString>("workdir");
    QTest::addColumn<bool>("error");

    QTest::newRow("nothing: the current directory") << QStringList{} << false << false << QString() << false;
    QTest::newRow("--workdir alone: the data folder")
        << QStringList{"--workdir"} << false << true << QString() << false;
    QTest::newRow("--workdir DIR") << QStringList{"--workdir", "/tmp/a b"} << false << true << "/tmp/a b"
                                   << false;
    QTest::newRow("--workdir=DIR") << QStringList{"--workdir=rel/dir"} << false << true << "rel/dir" << false;
    QTest::newRow("--workdir= without a folder")
        << QStringList{"--workdir="} << false << true << QString() << true;
    QTest::newRow("--workdir before another option")
        << QStringList{"--workdir", "--help"} << true << true << QString() << false;
    QTest::newRow("the last --workdir holds")
        << QStringList{"--workdir", "a", "--workdir", "b"} << false << true << "b" << false;
    QTest::newRow("-h") << QStringList{"-h"} << true << false << QString() << false;
    QTest::newRow("unknown option") << QStringList{"--verbose"} << false << false << QString() << true;
    QTest::newRow("stray folder") << QStringList{"somewhere"} << false << false << QString() << true;
}

// value_or turns an absent workdir into a null string, so the rows without a folder compare
// against QString().
void WorkingFolderTest::parseArguments() {
    QFETCH(QStringList, arguments);
    const workingFolder::StartOptions options = workingFolder::parseArguments(arguments);
    QTEST(options.help, "help");
    QTEST(options.workdir.has_value(), "workdirGiven");
    QTEST(options.workdir.value_or(QString()), "workdir");
    QTEST(!options.error.isEmpty(), "error");
}

// With XDG_DATA_HOME set, the folder is built under it. Unset, it falls back under the home
// folder's .local/share.
void WorkingFolderTest::userDataFolderFollowsXdg() {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    QCOMPARE(workingFolder::userDataFolder(), home.path() + "/Runo/Telvor");
    qunsetenv("XDG_DATA_HOME");
    QCOMPARE(workingFolder::userDataFolder(), QDir::homePath() + "/.local/share/Runo/Telvor");
}

// The target is two levels below the temporary folder, so enter() has to create the missing
// parents too. std::nullopt means no error message. After masking, only the owner's read, write
// and execute bits may remain.
void WorkingFolderTest::createsPrivateFolder() {
    QTemporaryDir base;
    const QString folder = base.filePath("data/Runo/Telvor");
    const QString previous = QDir::currentPath();
    QCOMPARE(workingFolder::enter(folder), std::nullopt);
    QCOMPARE(QDir::currentPath(), folder);
    QCOMPARE(QFile::permissions(folder) & ownerGroupOther,
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir::setCurrent(previous);
}

// The folder is opened up to group and others first. A folder that already exists must come out of
// enter() with exactly those bits, not made private.
void WorkingFolderTest::keepsExistingFolder() {
    QTemporaryDir base;
    const QFile::Permissions shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                      QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(base.path(), shared));
    const QString previous = QDir::currentPath();
    QCOMPARE(workingFolder::enter(base.path()), std::nullopt);
    QCOMPARE(QDir::currentPath(), base.path());
    QCOMPARE(QFile::permissions(base.path()) & ownerGroupOther, shared);
    QDir::setCurrent(previous);
}

// A path that names a file makes enter() return a message and leaves the current directory where
// it was.
void WorkingFolderTest::refusesFile() {
    QTemporaryDir base;
    QFile file(base.filePath("telvor.conf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString previous = QDir::currentPath();
    QVERIFY(workingFolder::enter(file.fileName()).has_value());
    QCOMPARE(QDir::currentPath(), previous);
}

// Runs with a QCoreApplication only, since none of these tests needs a display.
QTEST_GUILESS_MAIN(WorkingFolderTest)
#include "tst_workingfolder.moc"
