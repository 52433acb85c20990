// EEPROM transfers against runo-bench over TCP (enciphered blocks with CRC) and a pseudo-terminal
// (clear bytes): round trips, padding, the notices, and every failure path.

#include "MyEvent.h"
#include "benchFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Used only for rows that expect a time-out, so the silent bench fails the wait quickly rather
// than after the generous wait used to open the link.
constexpr int SilenceTimeoutMs = 400; // for a bench that has gone silent
// Matched with startsWith, so the text that follows it in the notice may vary.
const QString TooLarge = QStringLiteral("Error, the image is too large for the module");

} // namespace

// Each slot drives a BenchLink, and its recorder collects the link's posted notices. Those notices
// have to be delivered with sendPostedEvents before they are read. The bench's EEPROM file lives
// in a temporary folder that init() renews before every row, so each row starts on its own image
// and its own file listing.
class tst_linkeeprom : public QObject {
    Q_OBJECT

private slots:
    void init();
    void roundTrip_data();
    void roundTrip();
    void readProgress();
    void writeFailure_data();
    void writeFailure();
    void readFailure_data();
    void readFailure();

private:
    // Starts the bench on a fresh EEPROM file holding `image`.
    bool openBench(BenchLink& bench, const QString& transport, const QByteArray& image,
                   const QStringList& benchArguments, int timeoutMs,
                   const QString& password = BenchAdminPassword);
    // The bench still answers commands: nothing of a refused exchange is left half-done.
    void checkBenchAnswers(BenchLink& bench);

    // Held by pointer so that init() can replace it. Assigning a new folder deletes the previous
    // row's folder with all it holds.
    std::unique_ptr<QTemporaryDir> dir;
    QString benchImage;
};

// QTest calls this before every row of a data-driven slot, not once per test function.
void tst_linkeeprom::init() {
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    benchImage = dir->filePath("bench.qim");
}

// Returns false without starting anything if the image cannot be written. Otherwise it returns
// openReady's result, whose reason is left in bench.failure for QVERIFY2 to print.
bool tst_linkeeprom::openBench(BenchLink& bench, const QString& transport, const QByteArray& image,
                               const QStringList& benchArguments, int timeoutMs, const QString& password) {
    if (!writeFileBytes(benchImage, image))
        return false;
    return bench.openReady(transport, QStringList{"--image", benchImage} + benchArguments, timeoutMs,
                           password);
}

// A successful version exchange naming the bench model shows that the bench is still reading
// commands in step.
void tst_linkeeprom::checkBenchAnswers(BenchLink& bench) {
    QString firmware, eeprom, model;
    QCOMPARE(bench.link->readVersion(firmware, eeprom, model), 0);
    QCOMPARE(model, QStringLiteral("Runo bench"));
}

// Serial pads to a whole number of bytes pairs (1001 to 1002). The TCP rows fit a multiple of 128
// bytes: 8000 bytes are 62.5 blocks, so the image becomes 63 × 128 = 8064, and both 1000 and 1001
// become 8 × 128 = 1024. An empty image stays empty on both transports.
void tst_linkeeprom::roundTrip_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("padded"); // what the module keeps and sends back

    QTest::newRow("serial, empty") << "serial" << 0 << 0;
    QTest::newRow("serial, one word") << "serial" << 2 << 2;
    QTest::newRow("serial, 1001 bytes padded to 1002") << "serial" << 1001 << 1002;
    QTest::newRow("serial, 2000 bytes") << "serial" << 2000 << 2000;
    QTest::newRow("tcp, empty") << "tcp" << 0 << 0;
    QTest::newRow("tcp, 1000 bytes padded to 1024") << "tcp" << 1000 << 1024;
    QTest::newRow("tcp, 1001 bytes padded to 1024") << "tcp" << 1001 << 1024;
    QTest::newRow("tcp, 8000 bytes padded to 8064") << "tcp" << 8000 << 8064;
}

// Writes the image, checks the bench's file, then reads the module back. Both directions must give
// the image followed by zero bytes up to the padded size.
void tst_linkeeprom::roundTrip() {
    QFETCH(QString, transport);
    QFETCH(int, size);
    QFETCH(int, padded);

    BenchLink bench;
    // The bench starts on a different image, so a write that did nothing would not match.
    QVERIFY2(openBench(bench, transport, "stale", {}, GenerousLinkTimeoutMs), qPrintable(bench.failure));
    const QByteArray image = imagePattern(size);
    const QByteArray expected = image + QByteArray(padded - size, '\0');
    QVERIFY(writeFileBytes(dir->filePath("out.qim"), image));

    TraceCapture traces;
    QFile source(dir->filePath("out.qim"));
    QCOMPARE(bench.link->writeEEPROM(source, BenchAdminPassword), 0);
    // The module kept the word count it was given, and the blocks deciphered with their CRCs.
    QCOMPARE(fileBytes(benchImage), expected);
    // The padding trace must appear exactly in the rows where padding was added, and not in the
    // others.
    QCOMPARE(traces.lines.contains(QStringLiteral("runoservis: EEPROM doplnena na %1 bytu.").arg(padded)),
             padded != size);
    QCoreApplication::sendPostedEvents(&bench.recorder);
    QCOMPARE(bench.recorder.texts(EventProgress).last(),
             QStringLiteral("Transfering data into EEPROM: 100%"));

    QFile target(dir->filePath("in.qim"));
    QCOMPARE(bench.link->readEEPROM(target, BenchAdminPassword), 0);
    QCOMPARE(fileBytes(target.fileName()), expected);
    // The file read from the module must not be readable by group or others.
    QCOMPARE(target.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    QCoreApplication::sendPostedEvents(&bench.recorder);
    QCOMPARE(bench.recorder.texts(EventProgress).last(),
             QStringLiteral("Transfering data from EEPROM: 100%, finished"));
    // A clean round trip posts no error and no time-out notice.
    QCOMPARE(bench.recorder.count(EventError), 0);
    QCOMPARE(bench.recorder.count(EventTimeout), 0);
}

// A paced 300-byte serial read comes in chunks of 128, 128 and 44 bytes. A notice shows the text
// current when it is handled, so some may repeat a later one; none may show another figure.
void tst_linkeeprom::readProgress() {
    // The two-millisecond byte delay paces the bench so the reply arrives in separate chunks. 128
    // of 300 bytes gives 42.67, shown as 42%, and 256 of 300 gives 85.33, shown as 85%, so the
    // figures are truncated.
    BenchLink bench;
    QVERIFY2(openBench(bench, "serial", imagePattern(300), {"--byte-delay", "2"}, GenerousLinkTimeoutMs),
             qPrintable(bench.failure));
    QFile target(dir->filePath("in.qim"));
    QCOMPARE(bench.link->readEEPROM(target, QString()), 0);
    QCoreApplication::sendPostedEvents(&bench.recorder);

    const QStringList allowed{"Transfering data from EEPROM: 0%", "Transfering data from EEPROM: 42%",
                              "Transfering data from EEPROM: 85%",
                              "Transfering data from EEPROM: 100%, finished"};
    const QStringList seen = bench.recorder.texts(EventProgress);
    // The count is fixed even though a text may repeat.
    QCOMPARE(seen.size(), 5); // before the command, before each of three chunks, at the end
    QCOMPARE(seen.last(), allowed.last());
    // Each seen text must sit at or after the previous one in the allowed list. An unlisted text
    // has index -1 and fails against the starting 0.
    int previous = 0;
    for (const QString& text : seen) {
        const int position = int(allowed.indexOf(text));
        QVERIFY2(position >= previous, qPrintable(seen.join(" | ")));
        previous = position;
    }
}

// Each failure is tried on both transports where it applies. A non-empty error expects exactly one
// error notice starting with it; an empty one expects a single time-out instead.
void tst_linkeeprom::writeFailure_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QStringList>("benchArguments");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("error"); // the start of the one error notice; empty: a time-out

    for (const QString transport : {"serial", "tcp"}) {
        const auto row = [&](const char* name) -> QTestData& {
            return QTest::addRow("%s, %s", qPrintable(transport), name) << transport;
        };
        row("refused") << QStringList{"--refuse-write"} << BenchAdminPassword << 300
                       << "EEPROM not accepted by module.";
        row("third block not acknowledged")
            << QStringList{"--no-ack-block", "3"} << BenchAdminPassword << 1000 << "Error writing EEPROM.";
        row("not ended by a carriage return")
            << QStringList{"--protocol-error"} << BenchAdminPassword << 300 << "Runo protocol error.";
        // The login takes 11 bytes on TCP; then ">" and two acknowledgements.
        row("silence mid-transfer") << QStringList{"--silent-after", transport == "tcp" ? "14" : "3"}
                                    << BenchAdminPassword << 1000 << QString();
    }
    // The user-level password still logs in, but the module refuses the write.
    QTest::newRow("tcp, user level") << "tcp" << QStringList() << BenchUserPassword << 300
                                     << "EEPROM not accepted by module.";
    // 131071 bytes pad to 131072 on serial.
    QTest::newRow("serial, one byte past the word count")
        << "serial" << QStringList() << BenchAdminPassword << 131071 << TooLarge;
    // 130945 bytes pad on TCP to 1024 × 128 = 131072, the same size as the serial row. 130944
    // would be exactly 1023 blocks.
    QTest::newRow("tcp, padding past the word count")
        << "tcp" << QStringList() << BenchAdminPassword << 130945 << TooLarge;
    // -1 writes no source file, so the link cannot open what it should send.
    QTest::newRow("serial, no such file") << "serial" << QStringList() << BenchAdminPassword << -1
                                          << "Error, cannot open temporary file for reading.";
}

// Whatever the failure, the bench's image must still hold the 256 bytes it started with, so no
// partial write reaches the module.
void tst_linkeeprom::writeFailure() {
    QFETCH(QString, transport);
    QFETCH(QStringList, benchArguments);
    QFETCH(QString, password);
    QFETCH(int, size);
    QFETCH(QString, error);

    BenchLink bench;
    const QByteArray kept = imagePattern(256);
    QVERIFY2(openBench(bench, transport, kept, benchArguments, GenerousLinkTimeoutMs, password),
             qPrintable(bench.failure));
    // Only the silent rows wait for a time-out; the rest fail on an answer.
    if (error.isEmpty())
        bench.link->timeoutMs = SilenceTimeoutMs;
    QFile source(dir->filePath("out.qim"));
    if (size >= 0)
        QVERIFY(writeFileBytes(source.fileName(), imagePattern(size)));

    QCOMPARE(bench.link->writeEEPROM(source, password), -1);
    QCoreApplication::sendPostedEvents(&bench.recorder);
    const QStringList errors = bench.recorder.texts(EventError);
    QCOMPARE(errors.size(), error.isEmpty() ? 0 : 1);
    if (!error.isEmpty())
        QVERIFY2(errors.first().startsWith(error), qPrintable(errors.first()));
    QCOMPARE(bench.recorder.count(EventTimeout), error.isEmpty() ? 1 : 0);
    QCOMPARE(fileBytes(benchImage), kept);
    // After a silence the bench no longer answers, so this check is made only for rows that ended
    // on an error.
    if (!error.isEmpty())
        checkBenchAnswers(bench);
}

// A null "before" means the target does not exist beforehand. "old image" checks that a failed
// read leaves an existing file as it was.
void tst_linkeeprom::readFailure_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QStringList>("benchArguments");
    QTest::addColumn<QString>("target");    // file name in the test folder
    QTest::addColumn<QByteArray>("before"); // what the target holds before; null: no such file
    QTest::addColumn<QString>("error");     // the one error notice; empty: a time-out

    // The bench's first block carries the wrong CRC, then its second.
    QTest::newRow("tcp, wrong CRC on block 2")
        << "tcp" << QStringList{"--bad-crc-block", "2"} << "in.qim" << QByteArray() << "CRC error!";
    QTest::newRow("tcp, wrong CRC leaves the old file")
        << "tcp" << QStringList{"--bad-crc-block", "1"} << "in.qim" << QByteArray("old image")
        << "CRC error!";
    // Two bytes more than the image: no whole number of cipher blocks, refused at once.
    QTest::newRow("tcp, header with extra words that cannot be deciphered")
        << "tcp" << QStringList{"--header-extra-words", "1"} << "in.qim" << QByteArray("old image")
        << "Runo protocol error.";
    for (const QString transport : {"serial", "tcp"}) {
        const auto row = [&](const char* name) -> QTestData& {
            return QTest::addRow("%s, %s", qPrintable(transport), name) << transport;
        };
        row("header not acknowledged")
            << QStringList{"--protocol-error"} << "in.qim" << QByteArray() << "Runo protocol error.";
        // The header claims 64 more words than the bench sends, so the link waits for bytes that
        // never come and the row ends in a time-out.
        row("header announces more than is sent")
            << QStringList{"--header-extra-words", "64"} << "in.qim" << QByteArray("old image") << QString();
        // The login takes 11 bytes on TCP.
        row("silence mid-transfer") << QStringList{"--silent-after", transport == "tcp" ? "600" : "500"}
                                    << "in.qim" << QByteArray() << QString();
        // The target's folder does not exist, so the read fails before the module's bytes have
        // anywhere to go.
        row("folder missing") << QStringList() << "missing/in.qim" << QByteArray()
                              << "Error, cannot open temporary file for writing.";
    }
}

// Every failure must leave the target exactly as before: absent, or with its old bytes. The folder
// must hold nothing but the bench's image and a target that already existed, so no other file the
// read may have written survives.
void tst_linkeeprom::readFailure() {
    QFETCH(QString, transport);
    QFETCH(QStringList, benchArguments);
    QFETCH(QString, target);
    QFETCH(QByteArray, before);
    QFETCH(QString, error);

    BenchLink bench;
    QVERIFY2(openBench(bench, transport, imagePattern(2000), benchArguments, GenerousLinkTimeoutMs),
             qPrintable(bench.failure));
    if (error.isEmpty())
        bench.link->timeoutMs = SilenceTimeoutMs;
    QFile file(dir->filePath(target));
    if (!before.isNull())
        QVERIFY(writeFileBytes(file.fileName(), before));

    QCOMPARE(bench.link->readEEPROM(file, BenchAdminPassword), -1);
    QCoreApplication::sendPostedEvents(&bench.recorder);
    QCOMPARE(bench.recorder.texts(EventError), error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(bench.recorder.count(EventTimeout), error.isEmpty() ? 1 : 0);
    QCOMPARE(fileBytes(file.fileName()), before);
    // QDir sorts by name by default, so "bench.qim" always comes before "in.qim".
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files),
             QStringList{"bench.qim"} + (before.isNull() ? QStringList() : QStringList{target}));
    if (!error.isEmpty())
        checkBenchAnswers(bench);
}

// Runs with a QCoreApplication only, whose event loop the link waits in.
QTEST_GUILESS_MAIN(tst_linkeeprom)
#include "tst_linkeeprom.moc"
