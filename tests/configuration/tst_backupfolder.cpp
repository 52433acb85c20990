// Backups kept at the same moment by many workers (a fleet run with many jobs) into a folder that
// does not exist yet: every one lands, none fails because another made the folder first.

#include "moduleBackup.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <latch>
#include <thread>
#include <vector>

class tst_backupfolder : public QObject {
    Q_OBJECT

private slots:
    void workersMakeTheFolderAtOnce_data();
    void workersMakeTheFolderAtOnce();
};

void tst_backupfolder::workersMakeTheFolderAtOnce_data() {
    QTest::addColumn<bool>("named"); // a folder the user named, or "backups" below a base
    QTest::newRow("backups below the base") << false;
    QTest::newRow("a named folder") << true;
}

void tst_backupfolder::workersMakeTheFolderAtOnce() {
    QFETCH(bool, named);
    constexpr int Workers = 16;
    // The race is narrow: many fresh folders make it show in practice.
    for (int round = 0; round < 40; ++round) {
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString folder = named ? base.filePath("kept") : base.filePath(moduleBackup::folderName());
        std::vector<QString> errors(Workers), paths(Workers);
        std::latch start(Workers);
        std::vector<std::thread> workers;
        for (int i = 0; i < Workers; ++i)
            workers.emplace_back([&, i] {
                const QString name = QStringLiteral("module-%1.qim").arg(i);
                const QByteArray image(64, char('a' + i));
                start.arrive_and_wait();
                paths[i] = named ? moduleBackup::writeInto(folder, name, image, errors[i])
                                 : moduleBackup::write(base.path(), name, image, errors[i]);
            });
        for (std::thread& worker : workers)
            worker.join();
        for (int i = 0; i < Workers; ++i)
            QVERIFY2(!paths[i].isEmpty(), qPrintable(errors[i]));
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), Workers);
        QCOMPARE(QFile::permissions(folder) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }
}

QTEST_GUILESS_MAIN(tst_backupfolder)
#include "tst_backupfolder.moc"
