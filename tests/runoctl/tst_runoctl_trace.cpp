// runoctl --trace: the traffic log of real exchanges with runo-bench compared with stored logs
// (times masked), no secret in any log, and a saved log replayed by the scripted peer.

#include "benchFixture.h"
#include "crc16.h"
#include "runoctlRun.h"
#include "toolRun.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Reads the whole file as Latin-1, one character per byte, so a later toLatin1() gives back the
// same bytes for the byte-wise secret checks. A file that cannot be opened gives an empty string,
// so the later prefix and comparison checks fail.
QString fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

// The frames of a log without their times (the first two columns), and without the opening
// comment, which names the device and the start.
QStringList maskedFrames(const QString& log) {
    // Anchored at the line start: a clock time with milliseconds, a space, a "+" delta with three
    // decimals and a space. For example "12:03:04.567 +0.012 > version ..." leaves "> version
    // ...". It is static, so it is compiled once for all rows.
    static const QRegularExpression times(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\+\\d+\\.\\d{3} "));
    QStringList frames;
    // The line is taken by value because QString::remove edits it in place. SkipEmptyParts keeps a
    // trailing newline from adding an empty frame.
    for (QString line : log.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Any comment line is dropped, not only the first.
        if (line.startsWith(QLatin1Char('#')))
            continue;
        frames << line.remove(times);
    }
    return frames;
}

} // namespace

class tst_runoctl_trace : public QObject {
    Q_OBJECT

private slots:
    void init();
    void matchesStoredLog_data();
    void matchesStoredLog();
    void standardErrorTakesTheLog();
    void noSecretInTheLog_data();
    void noSecretInTheLog();
    void noPinRecoverableFromTheLog();
    void savedLogReplays_data();
    void savedLogReplays();
    void unwritableLogIsRefused();

private:
    // Replaced by init() before each test function and data row, so every row starts with fresh
    // images and no trace left from the row before.
    std::unique_ptr<QTemporaryDir> dir;
};

void tst_runoctl_trace::init() {
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    // bench.qim is what the bench serves; the write rows send out.qim, and the serial write row
    // sends the five-byte small.qim.
    QVERIFY(writeFileBytes(dir->filePath("bench.qim"), imagePattern(256)));
    QVERIFY(writeFileBytes(dir->filePath("out.qim"), imagePattern(256)));
    QVERIFY(writeFileBytes(dir->filePath("small.qim"), imagePattern(5)));
}

// Each expected log lives in TRACES_DIR. The bench options make the bench misbehave in a set way
// (a bad CRC, a withheld acknowledgement, an older reply form, silence), so the log of each error
// path is pinned down as well. Serial rows give a null password.
void tst_runoctl_trace::matchesStoredLog_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QStringList>("benchArguments");
    QTest::addColumn<QStringList>("arguments"); // "DIR/" is the test folder
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("expected"); // a file in traces/

    QTest::newRow("tcp read") << "tcp" << QStringList() << QStringList{"read", "DIR/in.qim"} << "admin"
                              << "tcp_read.trace";
    QTest::newRow("tcp read, wrong CRC of block 2")
        << "tcp" << QStringList{"--bad-crc-block", "2"} << QStringList{"read", "DIR/in.qim"} << "admin"
        << "tcp_read_bad_crc.trace";
    QTest::newRow("tcp write, block 2 refused")
        << "tcp" << QStringList{"--no-ack-block", "2"}
        << QStringList{"write", "--no-backup", "--no-verify", "DIR/out.qim"} << "admin"
        << "tcp_write_refused_block.trace";
    QTest::newRow("tcp login refused") << "tcp" << QStringList() << QStringList{"version"} << "nimda"
                                       << "tcp_login_refused.trace";
    QTest::newRow("serial write") << "serial" << QStringList()
                                  << QStringList{"write", "--no-backup", "--no-verify", "DIR/small.qim"}
                                  << QString() << "serial_write.trace";
    QTest::newRow("serial version, older reply form")
        << "serial" << QStringList{"--version-format", "old"} << QStringList{"version"} << QString()
        << "serial_version_old.trace";
    QTest::newRow("serial calibration") << "serial" << QStringList() << QStringList{"calibrate", "zero"}
                                        << QString() << "serial_calibrate.trace";
    QTest::newRow("serial read") << "serial" << QStringList() << QStringList{"read", "DIR/in.qim"}
                                 << QString() << "serial_read.trace";
    QTest::newRow("serial io, cut short")
        << "serial" << QStringList{"--silent-after", "5"} << QStringList{"--timeout", "300", "io"}
        << QString() << "serial_io_cut_short.trace";
    QTest::newRow("serial io") << "serial" << QStringList{"--analog", "1,2,300,65535", "--inputs", "5"}
                               << QStringList{"io"} << QString() << "serial_io.trace";
}

void tst_runoctl_trace::matchesStoredLog() {
    QFETCH(QString, transport);
    QFETCH(QStringList, benchArguments);
    QFETCH(QStringList, arguments);
    QFETCH(QString, password);
    QFETCH(QString, expected);

    // replaceInStrings edits every argument that holds "DIR/", not only whole arguments.
    arguments.replaceInStrings(QStringLiteral("DIR/"), dir->path() + '/');
    BenchProcess bench;
    QVERIFY2(bench.start(transportOption(transport) + QStringList{"--image", dir->filePath("bench.qim")} +
                         benchArguments),
             qPrintable(bench.failure));
    runoctlOn(bench, QStringList{"--trace", dir->filePath("t.trace")} + arguments, password);
    const QString log = fileText(dir->filePath("t.trace"));
    // The header is checked on the raw log because maskedFrames() drops it.
    QVERIFY(log.startsWith(QStringLiteral("# runo traffic log: module link, ")));
    // With RUNO_UPDATE_TRACES set, the fresh log replaces the stored one before the comparison, so
    // the row then compares the log with itself. The old file is removed first because QFile::copy
    // does not overwrite an existing file.
    if (qEnvironmentVariableIsSet("RUNO_UPDATE_TRACES")) { // after a deliberate change of the format
        QFile::remove(QStringLiteral(TRACES_DIR "/") + expected);
        QVERIFY(QFile::copy(dir->filePath("t.trace"), QStringLiteral(TRACES_DIR "/") + expected));
    }
    // Whole lists are compared, so an extra, missing or reordered frame fails as much as a changed
    // one.
    QCOMPARE(maskedFrames(log), maskedFrames(fileText(QStringLiteral(TRACES_DIR "/") + expected)));
}

void tst_runoctl_trace::standardErrorTakesTheLog() {
    BenchProcess bench;
    QVERIFY2(bench.start({"--serial"}), qPrintable(bench.failure));
    // "-" as the trace path sends the log to standard error.
    const ToolRun run = runoctlOn(bench, {"--trace", "-", "version"}, QString());
    QCOMPARE(run.exitCode, 0);
    // Exactly three lines: the header, the one query sent and the one reply. No other error output
    // is allowed.
    QCOMPARE(run.errLines.size(), 3);
    QVERIFY(run.errLines[0].startsWith(QStringLiteral("# runo traffic log: module link, serial ")));
    // endsWith, because each frame line still starts with its times.
    QVERIFY(run.errLines[1].endsWith(QStringLiteral("> version 3 | 23 46 0d | #F. | version query")));
    QVERIFY(run.errLines[2].endsWith(QStringLiteral("| version reply")));
}

// Reads and writes on both transports, so that both the bench's replies and the tool's own frames
// are searched.
void tst_runoctl_trace::noSecretInTheLog_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("tcp read") << "tcp" << QStringList{"read", "DIR/in.qim"};
    QTest::newRow("tcp write") << "tcp"
                               << QStringList{"write", "--no-backup", "--no-verify", "DIR/secret.qim"};
    QTest::newRow("serial read") << "serial" << QStringList{"read", "DIR/in.qim"};
    QTest::newRow("serial write") << "serial"
                                  << QStringList{"write", "--no-backup", "--no-verify", "DIR/secret.qim"};
}

// The image holds the module's passwords as a real one does; the key is the password padded.
void tst_runoctl_trace::noSecretInTheLog() {
    QFETCH(QString, transport);
    QFETCH(QStringList, arguments);
    // The password and a PIN text are planted at offsets 100 and 300 of a 512-byte pattern. The
    // eight plain pattern bytes at offset 200 stand for any other image content.
    const QByteArray password = "Tajne-Heslo-77";
    const QByteArray pin = "PIN=8642";
    QByteArray image = imagePattern(512);
    image.replace(100, password.size(), password);
    image.replace(300, pin.size(), pin);
    QVERIFY(writeFileBytes(dir->filePath("bench.qim"), image));
    // The bench and the file hold the same image, so a read and a write both carry the planted
    // bytes.
    QVERIFY(writeFileBytes(dir->filePath("secret.qim"), image));

    arguments.replaceInStrings(QStringLiteral("DIR/"), dir->path() + '/');
    BenchProcess bench;
    QVERIFY2(bench.start(transportOption(transport) +
                         QStringList{"--image", dir->filePath("bench.qim"), "--admin-password", password}),
             qPrintable(bench.failure));
    const ToolRun run = runoctlOn(bench, QStringList{"--trace", dir->filePath("t.trace")} + arguments,
                                  QString::fromLatin1(password));
    QCOMPARE(run.exitCode, 0);
    const QByteArray log = fileText(dir->filePath("t.trace")).toLatin1();
    // Without block frames an empty log would pass every absence check below.
    QVERIFY(log.contains("EEPROM block"));
    // Each secret is searched both as raw text and as space-separated hex, as frame dumps show
    // bytes. The failure message names the secret that was found.
    for (const QByteArray& secret : {password, pin, image.mid(200, 8)}) {
        QVERIFY2(!log.contains(secret), secret.constData());
        QVERIFY2(!log.contains(secret.toHex(' ')), secret.toHex(' ').constData());
    }
}

// The attack a trace must not allow: with the rest of the image known, try every PIN against
// whatever numbers the log of a TCP write shows. Nothing to try means no number at all that is
// the CRC of a candidate block. The log is its owner's only, whatever the umask.
void tst_runoctl_trace::noPinRecoverableFromTheLog() {
    // Offset 36 puts the four digits inside the first 128-byte block, the block the loop below
    // recomputes.
    constexpr int PinOffset = 36;
    QByteArray image = imagePattern(512);
    image.replace(PinOffset, 4, "8642");
    QVERIFY(writeFileBytes(dir->filePath("bench.qim"), image));
    QVERIFY(writeFileBytes(dir->filePath("secret.qim"), image));
    BenchProcess bench;
    QVERIFY2(bench.start(transportOption(QStringLiteral("tcp")) +
                         QStringList{"--image", dir->filePath("bench.qim")}),
             qPrintable(bench.failure));
    // With umask 022 a log created with default permissions would be 0644 and fail the 0600 check.
    // The old mask is restored at once after the run.
    const mode_t oldMask = ::umask(022);
    const ToolRun run = runoctlOn(
        bench, {"--trace", dir->filePath("t.trace"), "write", dir->filePath("secret.qim")}, "admin");
    ::umask(oldMask);
    QCOMPARE(run.exitCode, 0);
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(dir->filePath("t.trace")).constData(), &status), 0);
    // Only the permission bits are compared, not the file type bits.
    QCOMPARE(status.st_mode & 0777, 0600u);

    const QString log = fileText(dir->filePath("t.trace"));
    // 512 bytes in 128-byte blocks make four blocks, which matches the 128 used for each candidate
    // block.
    QVERIFY(log.contains(QStringLiteral("EEPROM block 1 of 4")));
    // Takes one to four hex digits after "0x", or exactly four bare hex digits as a whole word. So
    // "0x1f" gives 31 and "a1b2" gives 0xa1b2, while two-digit dump bytes without "0x" match
    // nothing.
    QSet<quint16> shown; // every number the log shows in hex, with or without "0x"
    static const QRegularExpression number(QStringLiteral("\\b(?:0x([0-9a-fA-F]{1,4})|([0-9a-fA-F]{4}))\\b"));
    for (const QString& frame : maskedFrames(log))
        for (auto match = number.globalMatch(frame); match.hasNext();)
            for (const QRegularExpressionMatch found = match.next(); const int group : {1, 2})
                if (found.hasCaptured(group))
                    shown.insert(quint16(found.captured(group).toUInt(nullptr, 16)));
    QStringList candidates;
    // For each PIN from 0000 to 9999 the first block is rebuilt with the PIN as four zero-padded
    // digits (7 gives "0007"). A PIN becomes a candidate when the block's crc16 is among the shown
    // numbers.
    for (int pin = 0; pin < 10000; ++pin) {
        QByteArray block = image.left(128);
        block.replace(PinOffset, 4, QByteArray::number(pin).rightJustified(4, '0'));
        if (shown.contains(crc16(reinterpret_cast<const std::uint8_t*>(block.constData()), 128)))
            candidates << QString::number(pin);
    }
    // The failure message lists every candidate PIN.
    QVERIFY2(candidates.isEmpty(), qPrintable(candidates.join(' ')));
}

void tst_runoctl_trace::savedLogReplays_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("password");
    QTest::newRow("serial io") << "serial" << QStringList{"io"} << QString();
    QTest::newRow("serial version") << "serial" << QStringList{"version"} << QString();
    QTest::newRow("tcp login and version") << "tcp" << QStringList{"version"} << "admin";
    QTest::newRow("tcp calibration") << "tcp" << QStringList{"calibrate", "gain"} << "admin";
    QTest::newRow("serial read") << "serial" << QStringList{"read", "DIR/in.qim"} << QString();
    QTest::newRow("tcp login refused") << "tcp" << QStringList{"version"} << "nimda";
}

// A log recorded against the bench, played back by the scripted peer: the tool says the same
// and logs the same frames. Withheld bytes come back as zero bytes.
void tst_runoctl_trace::savedLogReplays() {
    QFETCH(QString, transport);
    QFETCH(QStringList, arguments);
    QFETCH(QString, password);
    arguments.replaceInStrings(QStringLiteral("DIR/"), dir->path() + '/');

    BenchProcess bench;
    // Fixed --analog values are given so the io row reads the same values when recorded and when
    // replayed.
    QVERIFY2(bench.start(transportOption(transport) +
                         QStringList{"--image", dir->filePath("bench.qim"), "--analog", "7,8,9,10"}),
             qPrintable(bench.failure));
    const ToolRun recorded =
        runoctlOn(bench, QStringList{"--trace", dir->filePath("field.trace")} + arguments, password);
    // stop() kills the bench, so only the peer answers during the replay.
    bench.stop();

    BenchProcess peer;
    // The recorded log is handed to the peer as its script, and the peer program runs in place of
    // the bench.
    QVERIFY2(peer.start(transportOption(transport) + QStringList{"--trace", dir->filePath("field.trace")},
                        QStringLiteral(SCRIPTED_PEER_PATH)),
             qPrintable(peer.failure));
    const ToolRun replayed =
        runoctlOn(peer, QStringList{"--trace", dir->filePath("replay.trace")} + arguments, password);
    // Exit code, standard output and error lines must equal the recording. The replay writes its
    // own trace, so a frame the peer answered differently shows in the last comparison.
    QCOMPARE(replayed.exitCode, recorded.exitCode);
    QCOMPARE(replayed.out, recorded.out);
    QCOMPARE(replayed.errLines, recorded.errLines);
    QCOMPARE(maskedFrames(fileText(dir->filePath("replay.trace"))),
             maskedFrames(fileText(dir->filePath("field.trace"))));
}

void tst_runoctl_trace::unwritableLogIsRefused() {
    // No bench is started and the trace folder does not exist. Exit code 1 with exactly one error
    // line means the tool stops at the trace file and reports nothing about the serial device.
    const ToolRun run = runTool(
        RUNOCTL_PATH, {"--serial", "/dev/null", "--trace", dir->filePath("no/such/t.trace"), "version"});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errLines.size(), 1);
    QVERIFY2(run.errLines[0].startsWith(QStringLiteral("runoctl: cannot write the trace file ")),
             qPrintable(run.errLines[0]));
}

QTEST_GUILESS_MAIN(tst_runoctl_trace)
#include "tst_runoctl_trace.moc"
