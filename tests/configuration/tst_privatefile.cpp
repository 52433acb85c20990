// Owner-only files: never through a symbolic link, whatever the umask.

#include "privateFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

namespace {

// Uses lstat so that a link reports its own entry rather than its target's. Keeps the permission
// and special bits; a failed lstat gives 0, which matches no expected mode.
mode_t modeOf(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    // The "<missing>" marker makes an absent file fail comparisons with a readable value.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Writes `path` by one of the helper's ways: "write", "open" or "append".
bool writeBy(const QString& operation, const QString& path, QString& reason) {
    // "write" stores fixed content. The other two only open the file, with the append flag set
    // just for "append".
    if (operation == QLatin1String("write"))
        return privatefile::write(path, "overwritten", reason);
    QFile file(path);
    return privatefile::open(file, reason, operation == QLatin1String("append"));
}

} // namespace

class tst_privateFile : public QObject {
    Q_OBJECT

private slots:
    // Fixes the umask at 022 so that the checked 0600 and 0700 modes come from the helper, not
    // from the runner's mask. A new temporary folder is made for every row.
    void init() {
        oldMask = ::umask(022);
        temporary = std::make_unique<QTemporaryDir>();
        QVERIFY(temporary->isValid());
        dir.setPath(temporary->path());
        outside = dir.filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(outside));
        // Sets `outside` to 0705, which makeFolderIsPrivateAndRefusesLinks checks stays unchanged.
        QVERIFY(QFile::setPermissions(outside, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                   QFileDevice::ExeOther));
        victim = QDir(outside).filePath(QStringLiteral("victim"));
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
        file.close();
        // Sets the victim to 0604 with the content "keep me"; the link tests check that both stay
        // as they are.
        QVERIFY(QFile::setPermissions(victim, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadOther));
    }
    // Restores the umask saved in init().
    void cleanup() { ::umask(oldMask); }

    void writeMakesOwnerOnlyFile_data() {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new file") << false;
        QTest::newRow("replaces a world-readable file") << true;
    }
    void writeMakesOwnerOnlyFile() {
        QFETCH(bool, existing);
        const QString path = dir.filePath(QStringLiteral("image.qim"));
        // Under umask 022 the old file is created world-readable and longer than "new", so
        // leftover bytes or a kept mode would both show.
        if (existing) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old content that is longer");
        }
        QString reason;
        QVERIFY2(privatefile::write(path, "new", reason), qPrintable(reason));
        QCOMPARE(contentOf(path), QByteArray("new"));
        QCOMPARE(modeOf(path), mode_t(0600));
        // Only files and hidden files are counted, so the `outside` folder is ignored and any
        // helper temporary must be gone.
        QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary left
    }

    // Each way a link could redirect a write: refused, and the file it points at unchanged.
    void linksAreRefused_data() {
        QTest::addColumn<QString>("operation");
        QTest::newRow("write") << "write";
        QTest::newRow("open") << "open";
        QTest::newRow("open to append") << "append";
    }
    void linksAreRefused() {
        QFETCH(QString, operation);
        const QString link = dir.filePath(QStringLiteral("m.qim"));
        // `m.qim` is a link to the victim outside the folder.
        QVERIFY(QFile::link(victim, link));
        QString reason;
        QVERIFY(!writeBy(operation, link, reason));
        // The reason must name the link path the caller gave.
        QVERIFY2(reason.contains(link), qPrintable(reason));
        QCOMPARE(contentOf(victim), QByteArray("keep me"));
        QCOMPARE(modeOf(victim), mode_t(0604));
    }

    // A pipe (as a device would be) is neither removed nor renamed over.
    void otherThanFilesAreRefused_data() { linksAreRefused_data(); }
    void otherThanFilesAreRefused() {
        QFETCH(QString, operation);
        const QString pipe = dir.filePath(QStringLiteral("pipe"));
        // A FIFO stands in for a device file; a plain open for writing on it would wait for a
        // reader.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
        QString reason;
        QVERIFY(!writeBy(operation, pipe, reason));
        // The reason text is compared exactly.
        QCOMPARE(reason, pipe + QStringLiteral(" is not a regular file"));
        struct stat status {};
        // The pipe must still exist as a FIFO, neither removed nor replaced by a regular file.
        QCOMPARE(::lstat(QFile::encodeName(pipe).constData(), &status), 0);
        QVERIFY(S_ISFIFO(status.st_mode));
    }

    void openAppendKeepsContent() {
        const QString path = dir.filePath(QStringLiteral("trace.log"));
        // Each pass opens with append set and closes when `file` goes out of scope, so the two
        // lines accumulate.
        for (const char* line : {"one\n", "two\n"}) {
            QFile file(path);
            QString reason;
            QVERIFY2(privatefile::open(file, reason, true), qPrintable(reason));
            file.write(line);
        }
        QCOMPARE(contentOf(path), QByteArray("one\ntwo\n"));
        QCOMPARE(modeOf(path), mode_t(0600));
        QFile file(path);
        QString reason;
        // Without the append flag, the open truncates the earlier content.
        QVERIFY(privatefile::open(file, reason));
        file.write("new\n");
        file.close();
        QCOMPARE(contentOf(path), QByteArray("new\n"));
    }

    void makeFolderIsPrivateAndRefusesLinks() {
        QString reason;
        const QString nested = dir.filePath(QStringLiteral("backups/a/b"));
        // Creates every missing level; the intermediate `backups/a` must be 0700 too.
        QVERIFY2(privatefile::makeFolder(nested, reason), qPrintable(reason));
        QCOMPARE(modeOf(nested), mode_t(0700));
        QCOMPARE(modeOf(dir.filePath(QStringLiteral("backups/a"))), mode_t(0700));

        const QString link = dir.filePath(QStringLiteral("backups/m"));
        // The link at `backups/m` points at `outside`, which must not have its mode changed
        // through the link.
        QVERIFY(QFile::link(outside, link));
        QVERIFY(!privatefile::makeFolder(link, reason));
        QVERIFY2(reason.contains(link), qPrintable(reason));
        QCOMPARE(modeOf(outside), mode_t(0705));
    }

    void noLinkBelowRoot_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("ok");
        // Paths are relative to the root. Neither `m/m.qim` nor anything under `n` exists; only
        // `m` is a real folder.
        QTest::newRow("plain file") << "m/m.qim" << true;
        QTest::newRow("not yet there") << "n/n.qim" << true;
        QTest::newRow("linked folder") << "l/x.qim" << false;
        QTest::newRow("linked file") << "m/link.qim" << false;
        QTest::newRow("outside by dots") << "../x" << false;
    }
    void noLinkBelowRoot() {
        QFETCH(QString, path);
        QFETCH(bool, ok);
        const QString root = dir.filePath(QStringLiteral("root"));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/m")));
        // The link calls are not checked; a row whose link is missing would show up as a wrong
        // result below.
        QFile::link(outside, root + QStringLiteral("/l"));
        QFile::link(victim, root + QStringLiteral("/m/link.qim"));
        // The root itself may be a link the user chose.
        const QString rootLink = dir.filePath(QStringLiteral("rootlink"));
        QFile::link(root, rootLink);
        QString reason;
        // The root is given through a link, which is allowed, while links found below it are
        // refused.
        QCOMPARE(privatefile::noLinkBelow(rootLink, path, reason), ok);
        // The reason is empty exactly when the path is accepted.
        QCOMPARE(reason.isEmpty(), ok);
    }

private:
    std::unique_ptr<QTemporaryDir> temporary; // a fresh folder for each row
    // Points at the current row's temporary folder.
    QDir dir;
    QString outside;
    QString victim;
    // The umask found in init(), put back by cleanup().
    mode_t oldMask = 022;
};

// Runs without a GUI on a QCoreApplication.
QTEST_GUILESS_MAIN(tst_privateFile)
#include "tst_privatefile.moc"
