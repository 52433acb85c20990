// The editor's copy of a module's image before it is overwritten: the file name rule, what lands
// on disk and with which permissions, and the reasons given when it cannot be kept.

#include "moduleBackup.h"
#include "guiFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <QtTest>

namespace {

// A fixed UTC instant, so every row that uses it ends in the same stamp, 20261213T021538Z: date
// and time run together, with T between them and Z after.
const QDateTime When(QDate(2026, 12, 13), QTime(2, 15, 38), QTimeZone::utc());

} // namespace

class tst_modulebackup : public QObject {
    Q_OBJECT

private slots:
    void fileName_data() {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("name");

        // Texts are joined by hyphens, then the stamp, then ".qim"; the space in "Runo bench"
        // becomes an underscore.
        QTest::newRow("plain") << "Pump-3"
                               << "Runo bench"
                               << "2.2" << When << "Pump-3-Runo_bench-2.2-20261213T021538Z.qim";
        // Slashes and backslashes become underscores while dots stay, so "../etc" turns into
        // ".._etc" and no separator is left to lead the file out of the backups folder.
        QTest::newRow("folders named by the texts stay out")
            << "../etc"
            << "a/b\\c"
            << "1.0.0.0/vzor" << When << ".._etc-a_b_c-1.0.0.0_vzor-20261213T021538Z.qim";
        // Each of the characters colon, star, quote, newline, less, greater, bar and question mark
        // becomes one underscore: "st:a*\"x\n" gives "st_a__x_".
        QTest::newRow("punctuation and control characters")
            << "st:a*\"x\n"
            << "R<u>n|o?"
            << "2.2" << When << "st_a__x_-R_u_n_o_-2.2-20261213T021538Z.qim";
        QTest::newRow("letters beyond ASCII are letters")
            << QString::fromUtf8("Heizzentrale Süd") << "Runo"
            << "2.1" << When << QString::fromUtf8("Heizzentrale_Süd-Runo-2.1-20261213T021538Z.qim");
        // An empty text becomes "_", so the name always has its three fields before the stamp.
        QTest::newRow("empty texts") << ""
                                     << ""
                                     << "" << When << "_-_-_-20261213T021538Z.qim";
        // 03:15:38 at an offset of +3600 seconds is 02:15:38 UTC, so the stamp matches When.
        QTest::newRow("local time written as UTC")
            << "s"
            << "m"
            << "2.2" << QDateTime(QDate(2026, 12, 13), QTime(3, 15, 38), QTimeZone(3600))
            << "s-m-2.2-20261213T021538Z.qim";
        // A station of 100 characters keeps only its first 32.
        QTest::newRow("long station cut")
            << QString(100, 'x') << "m"
            << "2.2" << When << QString(32, 'x') + "-m-2.2-20261213T021538Z.qim";
    }
    void fileName() {
        QFETCH(QString, station);
        QFETCH(QString, model);
        QFETCH(QString, version);
        QFETCH(QDateTime, when);
        QFETCH(QString, name);
        QCOMPARE(moduleBackup::fileName(station, model, version, when), name);
    }

    // The image goes into a new owner-only folder as an owner-only file; a name already taken is
    // never overwritten.
    void writtenOwnerOnly() {
        Workspace work;
        // The explicit length of 9 keeps the zero byte inside the data, so the comparison also
        // covers binary content.
        const QByteArray first("\x02\x02\x00secret", 9);
        const QByteArray second("later image");
        QString error;
        const QString path =
            moduleBackup::write(work.dir.path(), "s-m-2.2-20261213T021538Z.qim", first, error);
        // An empty path means the write failed, and error holds the reason printed here.
        QVERIFY2(!path.isEmpty(), qPrintable(error));
        QCOMPARE(path, work.path("backups/s-m-2.2-20261213T021538Z.qim"));
        QCOMPARE(work.readFile("backups/s-m-2.2-20261213T021538Z.qim"), first);
        // Group and other bits only: both the file and its folder must have none of them set.
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFileInfo(path).permissions() & others, QFile::Permissions());
        QCOMPARE(QFileInfo(work.path("backups")).permissions() & others, QFile::Permissions());

        // The same name again gets "-2" before ".qim", and the first file keeps its bytes.
        const QString again =
            moduleBackup::write(work.dir.path(), "s-m-2.2-20261213T021538Z.qim", second, error);
        QCOMPARE(again, work.path("backups/s-m-2.2-20261213T021538Z-2.qim"));
        QCOMPARE(work.readFile("backups/s-m-2.2-20261213T021538Z-2.qim"), second);
        QCOMPARE(work.readFile("backups/s-m-2.2-20261213T021538Z.qim"), first);
    }

    void refused_data() {
        QTest::addColumn<QString>("inTheWay"); // a plain file created first; empty: none
        QTest::addColumn<QString>("baseDir");  // under the workspace
        QTest::addColumn<QString>("error");

        // A plain file named backups blocks the folder, and the reason ends with the system's
        // text.
        QTest::newRow("a file named backups") << "backups"
                                              << ""
                                              << "Cannot create the folder %1: File exists";
        // The base folder "gone" does not exist, so the backups folder under it cannot be made.
        QTest::newRow("no working folder") << ""
                                           << "gone"
                                           << "Cannot create the folder %1: No such file or directory";
    }
    void refused() {
        QFETCH(QString, inTheWay);
        QFETCH(QString, baseDir);
        QFETCH(QString, error);
        Workspace work;
        if (!inTheWay.isEmpty())
            QVERIFY(work.writeFile(inTheWay, "not a folder"));
        const QString base = work.path(baseDir);
        QString reason;
        QVERIFY(moduleBackup::write(base, "s-m-2.2-x.qim", "image", reason).isEmpty());
        // %1 is the backups path under base in native separators, so one expected text fits each
        // platform.
        QCOMPARE(reason, error.arg(QDir::toNativeSeparators(QDir(base).filePath("backups"))));
    }
};

// Q_OBJECT in a .cpp needs the moc include below it for the slots to be found and run.
QTEST_MAIN(tst_modulebackup)
#include "tst_modulebackup.moc"
