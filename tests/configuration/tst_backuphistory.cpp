// The backups of one module found in real folders among other modules' and hostile entries, and
// each compared with the one before it by the real ostrel.

#include "backupHistory.h"
#include "moduleBackup.h"
#include "textEdit.h"
#include "toolRun.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace backupHistory;

namespace {

// Tests backupHistory against real folders and the built ostrel. matches decides from a file name
// alone whether the file is a backup of a given station and model. list gathers one module's
// backups from backup folders and fleet folders, and reports the entries it skipped. BackupHistory
// decodes each listed backup with ostrel and compares it with the next older one it could decode,
// signalling entryReady for each entry and finished at the end. WaitMs bounds how long a test
// waits for those signals, since every entry runs the tool.
constexpr int WaitMs = 60000;

// Gives an empty array when the example cannot be opened, which callers catch with isEmpty.
QByteArray example(const QString& name) {
    QFile file(QStringLiteral(RUNO_EXAMPLES_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and every byte was written.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text encoded by the built ostrel.
QByteArray encoded(const QTemporaryDir& dir, const QByteArray& text) {
    const QString in = dir.filePath(QStringLiteral("in.txt"));
    const QString out = dir.filePath(QStringLiteral("out.qim"));
    // in.txt and out.qim are reused on every call. Removing out.qim first keeps a failed run from
    // leaving the previous image to be read back as this one's.
    QFile::remove(out);
    // A failed write or a non-zero exit gives an empty result, which callers check for.
    if (!writeBytes(in, text) ||
        runTool(QStringLiteral(OSTREL_PATH), {QStringLiteral("-e"), in, out}).exitCode != 0)
        return {};
    return readBytes(out);
}

QStringList fileNames(const QList<Backup>& backups) {
    QStringList names;
    for (const Backup& backup : backups)
        names << QFileInfo(backup.path).fileName();
    return names;
}

} // namespace

class tst_backuphistory : public QObject {
    Q_OBJECT

private slots:
    void nameMatches_data();
    void nameMatches();
    void listsOnlyThisModule();
    void changesSinceTheOneBefore();
    void cancelMidway();
};

void tst_backuphistory::nameMatches_data() {
    // Each row holds a file name, the station and model asked for (an empty model means unknown),
    // whether the name matches, and the version read from it on a match.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("matched");
    QTest::addColumn<QString>("version");

    // Names are the station, model, version and UTC time joined by dashes, then .qim. A name that
    // was taken gets a -N suffix before the extension.
    const QString name = QStringLiteral("boiler-RM2-2.1-20261214T101500Z.qim");
    QTest::newRow("plain") << name << "boiler"
                           << "" << true << "2.1";
    QTest::newRow("model known") << name << "boiler"
                                 << "RM2" << true << "2.1";
    QTest::newRow("another model") << name << "boiler"
                                   << "RM3" << false << "";
    QTest::newRow("taken name suffix") << "boiler-RM2-2.1-20261214T101500Z-3.qim"
                                       << "boiler"
                                       << "" << true << "2.1";
    // "boiler-2" is another station whose name starts with this one's.
    QTest::newRow("longer station, model unknown") << "boiler-2-RM2-2.1-20261214T101500Z.qim"
                                                   << "boiler"
                                                   << "" << false << "";
    QTest::newRow("longer station, model known") << "boiler-2-RM2-2.1-20261214T101500Z.qim"
                                                 << "boiler"
                                                 << "RM2" << false << "";
    QTest::newRow("the longer station itself") << "boiler-2-RM2-2.1-20261214T101500Z.qim"
                                               << "boiler-2"
                                               << "RM2" << true << "2.1";
    // This row requires that a model holding a dash still matches when that model is given.
    QTest::newRow("model with a dash, known") << "boiler-RM-2-2.1-20261214T101500Z.qim"
                                              << "boiler"
                                              << "RM-2" << true << "2.1";
    // The station's space appears as '_' in the name, and the match must apply the same change.
    QTest::newRow("sanitized station") << "Pump_3-RM2-2.2-20261214T101500Z.qim"
                                       << "Pump 3"
                                       << "RM2" << true << "2.2";
    // The '.' in the name must not act as a pattern wildcard, so "abc" does not match it.
    QTest::newRow("regex characters in the station") << "a.c-RM2-2.1-20261214T101500Z.qim"
                                                     << "abc"
                                                     << "" << false << "";
    // Month 13 makes the time impossible, so the name is not taken as a backup.
    QTest::newRow("impossible date") << "boiler-RM2-2.1-20261399T101500Z.qim"
                                     << "boiler"
                                     << "" << false << "";
    QTest::newRow("another extension") << "boiler-RM2-2.1-20261214T101500Z.qim.tmp"
                                       << "boiler"
                                       << "" << false << "";
    QTest::newRow("a text beside it") << "boiler-RM2-2.1-20261214T101500Z.txt"
                                      << "boiler"
                                      << "" << false << "";
    QTest::newRow("other station") << name << "boile"
                                   << "" << false << "";
}

void tst_backuphistory::nameMatches() {
    QFETCH(QString, name);
    QFETCH(QString, station);
    QFETCH(QString, model);
    QFETCH(bool, matched);
    QFETCH(QString, version);
    Backup backup;
    // Only on a match are the version and the UTC time of day from the name checked.
    QCOMPARE(matches(name, station, model, backup), matched);
    if (matched) {
        QCOMPARE(backup.version, version);
        QCOMPARE(backup.when.timeSpec(), Qt::UTC);
        QCOMPARE(backup.when.time(), QTime(10, 15));
    }
}

// Three backups of "boiler" (two in the working folder, one in a fleet state folder) and its fleet
// backup, among another station's, a link, a folder and a pipe named like its backups.
void tst_backuphistory::listsOnlyThisModule() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QDir top(root.path());
    QVERIFY(top.mkpath(QStringLiteral("work/backups")) && top.mkpath(QStringLiteral("state/backups")) &&
            top.mkpath(QStringLiteral("fleet/boiler")) && top.mkpath(QStringLiteral("fleet/boiler-2")));
    const QString work = root.filePath(QStringLiteral("work/backups/"));
    const QString state = root.filePath(QStringLiteral("state/backups/"));
    QVERIFY(writeBytes(work + "boiler-RM2-2.1-20261201T080000Z.qim", "a"));
    QVERIFY(writeBytes(work + "boiler-RM2-2.1-20261201T080000Z-2.qim", "b"));
    QVERIFY(writeBytes(state + "boiler-RM2-2.1-20261205T080000Z.qim", "c"));
    QVERIFY(writeBytes(work + "boiler-2-RM2-2.1-20261210T080000Z.qim", "other"));
    // A link named like a boiler backup that points to the other station's file, a folder and a
    // FIFO all carry backup names; each must end up among the skipped entries, not the backups.
    QVERIFY(QFile::link(work + "boiler-2-RM2-2.1-20261210T080000Z.qim",
                        work + "boiler-RM2-2.1-20261211T080000Z.qim"));
    QVERIFY(top.mkpath(QStringLiteral("work/backups/boiler-RM2-2.1-20261212T080000Z.qim")));
    QCOMPARE(::mkfifo(QFile::encodeName(work + "boiler-RM2-2.1-20261213T080000Z.qim").constData(), 0600), 0);
    const QString fleetImage = root.filePath(QStringLiteral("fleet/boiler/boiler.qim"));
    QVERIFY(writeBytes(fleetImage, "d"));
    QFile fleetFile(fleetImage);
    QVERIFY(fleetFile.open(QIODevice::ReadWrite));
    // The fleet image has no time in its name, so the file time set here is the time the listing
    // uses for it.
    QVERIFY(fleetFile.setFileTime(QDateTime(QDate(2026, 12, 3), QTime(8, 0), Qt::UTC),
                                  QFileDevice::FileModificationTime));
    fleetFile.close();
    QVERIFY(writeBytes(root.filePath(QStringLiteral("fleet/boiler-2/boiler-2.qim")), "other"));

    Folders folders;
    // The working folder appears twice, with and without a trailing slash, yet its backups must be
    // listed once. The missing fleet folder must not stop the listing.
    folders.backupFolders = {root.filePath(QStringLiteral("work/backups")),
                             root.filePath(QStringLiteral("state/backups")),
                             root.filePath(QStringLiteral("work/backups/"))};
    folders.fleetBackups = {root.filePath(QStringLiteral("fleet")), root.filePath(QStringLiteral("missing"))};
    const Listing listing = list(QStringLiteral("boiler"), QString(), folders);
    // The expected order is newest first. Of the two backups with the same time, the one with the
    // -2 suffix comes first.
    QCOMPARE(fileNames(listing.backups),
             QStringList({"boiler-RM2-2.1-20261205T080000Z.qim", "boiler.qim",
                          "boiler-RM2-2.1-20261201T080000Z-2.qim", "boiler-RM2-2.1-20261201T080000Z.qim"}));
    // The fleet backup is marked FleetBackup and takes its file time. The first entry has its
    // model read from the name, although no model was asked for.
    QCOMPARE(listing.backups[1].origin, Backup::Origin::FleetBackup);
    QCOMPARE(listing.backups[1].when, QDateTime(QDate(2026, 12, 3), QTime(8, 0), Qt::UTC));
    QCOMPARE(listing.backups[0].model, QStringLiteral("RM2"));
    QStringList skipped;
    for (const Skipped& entry : listing.skipped)
        skipped << QFileInfo(entry.path).fileName();
    skipped.sort();
    // The skipped names are sorted before comparing, so their order is left out of the check.
    QCOMPARE(skipped,
             QStringList({"boiler-RM2-2.1-20261211T080000Z.qim", "boiler-RM2-2.1-20261212T080000Z.qim",
                          "boiler-RM2-2.1-20261213T080000Z.qim"}));

    // A link where the fleet's module folder should be is not followed.
    QVERIFY(QFile::rename(root.filePath(QStringLiteral("fleet/boiler")),
                          root.filePath(QStringLiteral("fleet/moved"))));
    QVERIFY(QFile::link(root.filePath(QStringLiteral("fleet/moved")),
                        root.filePath(QStringLiteral("fleet/boiler"))));
    // With the module folder now a link, only the three backups from the working and state folders
    // remain, and the link itself is reported as skipped.
    const Listing linked = list(QStringLiteral("boiler"), QStringLiteral("RM2"), folders);
    QCOMPARE(linked.backups.size(), 3);
    QVERIFY(std::any_of(linked.skipped.begin(), linked.skipped.end(),
                        [](const Skipped& s) { return s.path.endsWith(QLatin1String("fleet/boiler")); }));
}

// Four backups, newest first: a change of a phone number (a secret) and a caption; an image equal
// to the one before; a file ostrel cannot decode; the oldest. The decode failure is passed over:
// the backup after it is compared with the one before it.
void tst_backuphistory::changesSinceTheOneBefore() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray boiler = example(QStringLiteral("boiler-room-2.1.txt"));
    // Each encode reuses dir's in.txt and out.qim, so both images are encoded one after the other,
    // and the checks below require both to be non-empty.
    const QByteArray oldest = encoded(dir, boiler);
    const QByteArray changed =
        encoded(dir, withValues(boiler, {{"phone0", "+420601000001"}, {"di_text_0_0", "Kessel aus"}}));
    QVERIFY(!oldest.isEmpty() && !changed.isEmpty());
    const QString folder = dir.filePath(QStringLiteral("backups/"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeBytes(folder + "boiler-RM2-2.1-20261201T080000Z.qim", oldest));
    // A short file of one repeated byte, which must fail to decode.
    QVERIFY(writeBytes(folder + "boiler-RM2-2.1-20261202T080000Z.qim", QByteArray(40, '\x01')));
    QVERIFY(writeBytes(folder + "boiler-RM2-2.1-20261203T080000Z.qim", changed));
    QVERIFY(writeBytes(folder + "boiler-RM2-2.1-20261204T080000Z.qim", changed));
    // 200000 bytes, which must fail as longer than any image.
    QVERIFY(writeBytes(folder + "boiler-RM2-2.1-20261205T080000Z.qim", QByteArray(200000, 'x')));

    BackupHistory history;
    QSignalSpy finished(&history, &BackupHistory::finished);
    QSignalSpy ready(&history, &BackupHistory::entryReady);
    history.start(list(QStringLiteral("boiler"), QString(), {{folder}, {}}));
    QVERIFY(finished.wait(WaitMs));
    // All five files become entries, the failed ones included, and each is announced once.
    QCOMPARE(ready.size(), 5);
    QCOMPARE(history.done(), 5);
    const QList<Entry>& entries = history.entries();
    QCOMPARE(entries.size(), 5);

    // Entries are newest first, so index 0 is the newest file, the 200000-byte one.
    QCOMPARE(entries[0].state, Entry::State::Failed); // longer than any image
    QVERIFY(entries[0].error.contains(QLatin1String("longer")));
    QCOMPARE(entries[1].state, Entry::State::Decoded);
    // comparedWith is the index of the entry compared against. Entries 1 and 2 hold the same
    // image, so there are no changes.
    QCOMPARE(entries[1].comparedWith, 2);
    QCOMPARE(entries[1].changes.size(), 0);
    // The failed entry 3 is passed over, so entry 2 is compared with entry 4, the oldest.
    QCOMPARE(entries[2].comparedWith, 4);
    QStringList keys;
    for (const Change& change : entries[2].changes)
        keys << change.key;
    QCOMPARE(keys, QStringList({"phone0", "di_text_0_0"}));
    const Change& phone = entries[2].changes[0];
    // The changed phone is a secret: after shows as six asterisks, and before must not show the
    // number either. The caption change keeps its plain text.
    QVERIFY(phone.secret);
    QCOMPARE(phone.after, QStringLiteral("******"));
    QVERIFY(!phone.before.contains(QLatin1String("+420")));
    QCOMPARE(entries[2].changes[1].after, QStringLiteral("Kessel aus"));
    QCOMPARE(entries[3].state, Entry::State::Failed);
    QVERIFY(!entries[3].error.isEmpty());
    QCOMPARE(entries[4].state, Entry::State::Decoded);
    // The oldest entry has nothing older to compare with, shown as -1.
    QCOMPARE(entries[4].comparedWith, -1);
    QCOMPARE(entries[4].backup.version, QStringLiteral("2.1"));
}

// Cancelled or deleted midway: no signal after, no ostrel left running.
void tst_backuphistory::cancelMidway() {
    QTemporaryDir dir;
    const QByteArray image = encoded(dir, example(QStringLiteral("well-1.4.txt")));
    QVERIFY(!image.isEmpty());
    const QString folder = dir.filePath(QStringLiteral("backups/"));
    QVERIFY(QDir().mkpath(folder));
    // Six backups of one module, each with a different last byte, so that no decode result can
    // stand in for another.
    for (int i = 0; i < 6; ++i) {
        QByteArray different = image;
        different[different.size() - 1] = char(i); // distinct bytes: each needs its own decode
        QVERIFY(
            writeBytes(folder + QStringLiteral("well-RM1-1.4-2026120%1T080000Z.qim").arg(i + 1), different));
    }
    auto history = std::make_unique<BackupHistory>();
    QSignalSpy ready(history.get(), &BackupHistory::entryReady);
    QSignalSpy finished(history.get(), &BackupHistory::finished);
    history->start(list(QStringLiteral("well"), QString(), {{folder}, {}}));
    // The cancel comes right after the first entryReady, while later decodes are still to come.
    QVERIFY(ready.wait(WaitMs));
    history->cancel();
    // After cancel returns, nothing is running. Over the next 300 ms no entryReady may arrive, and
    // finished never fires.
    QVERIFY(!history->isRunning());
    const qsizetype seen = ready.size();
    QTest::qWait(300);
    QCOMPARE(ready.size(), seen);
    QCOMPARE(finished.size(), 0);
    history->start(list(QStringLiteral("well"), QString(), {{folder}, {}}));
    QTest::qWait(50);
    // reset deletes the history 50 ms into the new run. The wait after it gives anything still
    // queued for the deleted object time to run.
    history.reset(); // while ostrel runs
    QTest::qWait(100);
}

QTEST_GUILESS_MAIN(tst_backuphistory)
#include "tst_backuphistory.moc"
