// runoctl end to end: the technician's command lines against runo-bench over TCP and a
// pseudo-terminal, and what it refuses before contacting a module.

#include "benchFixture.h"
#include "runoctlRun.h"
#include "toolRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Expected standard output of "version" against runo-bench, whichever transport or reply form is
// used. It is shared by the rows of againstBench that succeed with that command.
const QString VersionLines =
    QStringLiteral("Model: Runo bench\nFirmware version: 2.1\nEEPROM version: 2.2\n");

} // namespace

// Data-driven Qt Test class. Each _data slot fills a table of rows, and the slot of the same name
// runs once per row, reading the columns with QFETCH.
class tst_runoctl : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before each row of each test function, so every row works in a temporary
    // folder of its own.
    void init();
    void againstBench_data();
    void againstBench();
    void imageRoundTrip_data();
    void imageRoundTrip();
    void outputsThenIo_data();
    void outputsThenIo();
    void againstScriptedPeer_data();
    void againstScriptedPeer();
    void refusedBeforeConnecting_data();
    void refusedBeforeConnecting();

private:
    // Replaced in init for every row. Resetting the unique_ptr destroys the previous
    // QTemporaryDir, which by default removes its folder.
    std::unique_ptr<QTemporaryDir> dir;
};

void tst_runoctl::init() {
    dir = std::make_unique<QTemporaryDir>();
    // Fails the row at once if the temporary folder could not be created, before any file is
    // written into it.
    QVERIFY(dir->isValid());
}

void tst_runoctl::againstBench_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QStringList>("benchArguments");
    QTest::addColumn<QStringList>("arguments"); // after the connection options; "DIR/" is the test folder
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err"); // the one line on standard error, if any

    const QString ioLines = QStringLiteral(
        "Digital inputs:  00000101\nDigital outputs: 10000010\nAnalog inputs:   2048 4095 0 4660\n");
    // Bench state for the io rows. Inputs 0x05 shows as 00000101, and outputs 130 = 128 + 2 shows
    // as 10000010, matching ioLines.
    const QStringList state{"--analog", "2048,4095,0,4660", "--inputs", "0x05", "--outputs", "130"};

    QTest::newRow("tcp, administrator")
        << "tcp" << QStringList() << QStringList{"version"} << "admin" << 0 << VersionLines << QString();
    QTest::newRow("tcp, user") << "tcp" << QStringList() << QStringList{"version"} << "user" << 0
                               << VersionLines << QString();
    // Serial rows pass a null password. The "old" version format on the bench must still yield the
    // same three lines as the newer form.
    QTest::newRow("serial, older reply form")
        << "serial" << QStringList{"--version-format", "old"} << QStringList{"--baud", "9600", "version"}
        << QString() << 0 << VersionLines << QString();
    QTest::newRow("tcp, wrong password") << "tcp" << QStringList() << QStringList{"version"} << "nimda" << 1
                                         << QString() << "runoctl: login: rejected; check the password";
    QTest::newRow("tcp, user level 2 is refused")
        << "tcp" << QStringList{"--user-level", "2"} << QStringList{"version"} << "user" << 1 << QString()
        << "runoctl: login: rejected; check the password";
    // --timeout 300 keeps the row short, and the same 300 must come back in the message, so the
    // option reaches the login wait.
    QTest::newRow("tcp, no salt") << "tcp" << QStringList{"--short-salt", "0"}
                                  << QStringList{"--timeout", "300", "version"} << "admin" << 1 << QString()
                                  << "runoctl: login: no reply from the module within 300 ms";
    QTest::newRow("serial, silent module")
        << "serial" << QStringList{"--silent-after", "0"} << QStringList{"--timeout", "300", "version"}
        << QString() << 1 << QString() << "runoctl: version: no reply from the module within 300 ms";
    QTest::newRow("tcp, io") << "tcp" << state << QStringList{"io"} << "user" << 0 << ioLines << QString();
    QTest::newRow("serial, io") << "serial" << state << QStringList{"io"} << QString() << 0 << ioLines
                                << QString();
    QTest::newRow("serial, calibrate gain") << "serial" << QStringList() << QStringList{"calibrate", "gain"}
                                            << QString() << 0 << "Calibration step gain acknowledged\n"
                                            << QString();
    QTest::newRow("tcp, calibration refused")
        << "tcp" << QStringList{"--refuse-calibration"} << QStringList{"calibrate", "zero"} << "admin" << 1
        << QString() << "runoctl: calibrate: the module did not acknowledge the zero step";
    QTest::newRow("tcp, read with a wrong CRC")
        << "tcp" << QStringList{"--bad-crc-block", "1"} << QStringList{"read", "DIR/in.qim"} << "admin" << 1
        << QString() << "runoctl: read: CRC error!";
    // The no-backup notice is printed before the refusal, so a row can fail with exit code 1 and
    // still have standard output.
    QTest::newRow("tcp, write as user")
        << "tcp" << QStringList() << QStringList{"write", "--no-backup", "DIR/out.qim"} << "user" << 1
        << "No backup of the module's image kept (--no-backup)\n"
        << "runoctl: write: not written: EEPROM not accepted by module.";
    const QString noBackup = QStringLiteral("No backup of the module's image kept (--no-backup)\n");
    // The bench alters one byte at offset 5 after the write, and the verification must report that
    // count and offset and exit with 1.
    QTest::newRow("tcp, write kept otherwise")
        << "tcp" << QStringList{"--corrupt-after-write", "5"}
        << QStringList{"write", "--no-backup", "DIR/out.qim"} << "admin" << 1 << noBackup
        << "runoctl: write: written, but the module keeps 1 bytes otherwise (the first at offset 5)";
    // The same corruption as the row above passes with --no-verify, because the image is not read
    // back; only the wording of the success line changes.
    QTest::newRow("tcp, write not verified as asked")
        << "tcp" << QStringList{"--corrupt-after-write", "5"}
        << QStringList{"write", "--no-backup", "--no-verify", "DIR/out.qim"} << "admin" << 0
        << noBackup + "Wrote DIR/out.qim into the module: written, not read back (--no-verify)\n"
        << QString();
    QTest::newRow("tcp, write broken off")
        << "tcp" << QStringList{"--no-ack-block", "2"} << QStringList{"write", "--no-backup", "DIR/out.qim"}
        << "admin" << 1 << noBackup
        << "runoctl: write: failed at block 2: Error writing EEPROM.; the module may hold a part of the new "
           "image";
}

void tst_runoctl::againstBench() {
    QFETCH(QString, transport);
    QFETCH(QStringList, benchArguments);
    QFETCH(QStringList, arguments);
    QFETCH(QString, password);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    // Both images are written for every row even when the command never touches them. out.qim (200
    // bytes) is what the write rows send, and bench.qim (256 bytes) is the module's starting
    // image.
    QVERIFY(writeFileBytes(dir->filePath("out.qim"), imagePattern(200)));
    QVERIFY(writeFileBytes(dir->filePath("bench.qim"), imagePattern(256)));
    arguments.replaceInStrings(QStringLiteral("DIR/"), dir->path() + '/');
    BenchProcess bench;
    QVERIFY2(bench.start(transportOption(transport) + QStringList{"--image", dir->filePath("bench.qim")} +
                         benchArguments),
             qPrintable(bench.failure));
    // One runoctl process per row, with the connection options for this bench and the row's
    // password.
    const ToolRun run = runoctlOn(bench, arguments, password);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, QString(out).replace(QStringLiteral("DIR/"), dir->path() + '/'));
    // An empty err column means standard error must stay empty; otherwise it must hold exactly
    // that one line.
    QCOMPARE(run.errLines, err.isEmpty() ? QStringList() : QStringList{err});
}

void tst_runoctl::imageRoundTrip_data() {
    QTest::addColumn<QString>("transport");
    // Worked numbers: over TCP, 1001 bytes read back as 1024, so 23 NUL bytes follow the image.
    // Over serial they read back as 1002, so only 1 NUL byte follows.
    QTest::addColumn<int>("padded"); // what 1001 bytes become on the module
    QTest::newRow("tcp") << "tcp" << 1024;
    QTest::newRow("serial") << "serial" << 1002;
}

// What a technician does: write an image, read it back, over a fresh connection each time.
void tst_runoctl::imageRoundTrip() {
    QFETCH(QString, transport);
    QFETCH(int, padded);

    const QByteArray image = imagePattern(1001);
    QVERIFY(writeFileBytes(dir->filePath("out.qim"), image));
    QVERIFY(writeFileBytes(dir->filePath("bench.qim"), imagePattern(256)));
    BenchProcess bench;
    QVERIFY2(bench.start(transportOption(transport) + QStringList{"--image", dir->filePath("bench.qim")}),
             qPrintable(bench.failure));

    // The test does not create the "kept" folder; afterwards it must hold the backup.
    const ToolRun write =
        runoctlOn(bench, {"write", dir->filePath("out.qim"), "--backup-dir", dir->filePath("kept")});
    QCOMPARE(write.errLines, QStringList());
    QCOMPARE(write.exitCode, 0);
    // The module's image before the write is kept, owner-only, and the write is checked.
    const QStringList kept = QDir(dir->filePath("kept")).entryList(QDir::Files);
    // Exactly one backup file, and it must hold the bench's 256-byte image from before the write,
    // not the new one.
    QCOMPARE(kept.size(), 1);
    QCOMPARE(fileBytes(dir->filePath("kept/") + kept.first()), imagePattern(256));
    // The expected set carries no group or other bits, so any wider file mode fails the
    // comparison.
    QCOMPARE(QFile::permissions(dir->filePath("kept/") + kept.first()),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                 QFileDevice::WriteUser);
    // The backup's name is taken from the folder listing rather than fixed in the test, and it
    // must appear in the first line of output.
    QCOMPARE(write.out,
             QStringLiteral("Kept the module's image in %1\nWrote %2 into the module: written and verified\n")
                 .arg(dir->filePath("kept/") + kept.first(), dir->filePath("out.qim")));
    const ToolRun read = runoctlOn(bench, {"read", dir->filePath("in.qim")});
    QCOMPARE(read.errLines, QStringList());
    QCOMPARE(read.exitCode, 0);
    // The reported count is the padded size from the data table, not the 1001 bytes that were
    // written.
    QCOMPARE(read.out, QStringLiteral("Read %1 bytes into %2\n").arg(padded).arg(dir->filePath("in.qim")));
    // The read file must be the written image followed by zero bytes up to the padded size, e.g.
    // 1001 + 23 = 1024 over TCP.
    QCOMPARE(fileBytes(dir->filePath("in.qim")), image + QByteArray(padded - image.size(), '\0'));
}

void tst_runoctl::outputsThenIo_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QString>("outputs");
    QTest::addColumn<QString>("bits");
    QTest::newRow("tcp, hexadecimal") << "tcp"
                                      << "0x03"
                                      << "00000011";
    QTest::newRow("serial, decimal") << "serial"
                                     << "160"
                                     << "10100000";
}

void tst_runoctl::outputsThenIo() {
    QFETCH(QString, transport);
    QFETCH(QString, outputs);
    QFETCH(QString, bits);

    BenchProcess bench;
    QVERIFY2(bench.start(transportOption(transport)), qPrintable(bench.failure));
    // Two separate runoctl runs, so the outputs set by the first must still be held by the bench
    // when the second connects.
    const ToolRun set = runoctlOn(bench, {"outputs", outputs});
    QCOMPARE(set.errLines, QStringList());
    QCOMPARE(set.exitCode, 0);
    const ToolRun state = runoctlOn(bench, {"io"});
    QCOMPARE(state.exitCode, 0);
    // Only the outputs line is checked. 0x03 gives 00000011 and 160 = 128 + 32 gives 10100000,
    // whatever the base the value was given in.
    QVERIFY2(state.out.contains("Digital outputs: " + bits + "\n"), qPrintable(state.out));
}

void tst_runoctl::againstScriptedPeer_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QStringList>("script"); // the peer's steps after the TCP login, if any
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out"); // exact bytes: nothing raw may reach the terminal
    QTest::addColumn<QString>("err");

    // Builds a script that waits for the version request and then sends three fields with the
    // given model. The doubled backslashes in C++ put a backslash and a letter into the script
    // text, not the control bytes themselves.
    const auto versionReply = [](const char* model) {
        return QStringList{"expect:#F\\r",
                           QStringLiteral("send:model: %1\\rfirmware-version: 1\\reeprom-version: 2.2\\r\\r")
                               .arg(QLatin1String(model))};
    };
    // In the expected QByteArray, "\\x1b" is four printable characters, so the escape and bell
    // bytes sent by the peer must reach standard output as escape text, never raw.
    QTest::newRow("serial, escape sequences in the model")
        << "serial" << versionReply("\\e]0;owned\\x07\\e[2J") << QStringList{"version"} << 0
        << QByteArray("Model: \\x1b]0;owned\\x07\\x1b[2J\nFirmware version: 1\nEEPROM version: 2.2\n")
        << QString();
    // The model must keep the bytes after the NUL and show the NUL as text, so a C-string cut at
    // the NUL fails this row.
    QTest::newRow("tcp, a NUL in the model is shown, not a cut")
        << "tcp" << versionReply("Ru\\0no") << QStringList{"version"} << 0
        << QByteArray("Model: Ru\\x00no\nFirmware version: 1\nEEPROM version: 2.2\n") << QString();
    // The newline, DEL and C1 bytes come out as escape text and the backslash comes out doubled.
    // The peer's byte 0xe9 is expected as the raw UTF-8 bytes c3 a9, the form of U+00E9.
    QTest::newRow("serial, a line feed, DEL, a C1 control and a backslash")
        << "serial" << versionReply("a\\nb\\x7f\\x9bc\\\\d\\xe9") << QStringList{"version"} << 0
        << QByteArray("Model: a\\x0ab\\x7f\\x9bc\\\\d\xc3\xa9\nFirmware version: 1\nEEPROM version: 2.2\n")
        << QString();
    // Control bytes inside a version field are escaped the same way as in the model.
    QTest::newRow("serial, older reply form, control bytes in a version and the model")
        << "serial" << QStringList{"expect:#F\\r", "send:>2\\x1b22Runo\\x07\\r"} << QStringList{"version"}
        << 0 << QByteArray("Model: Runo\\x07\nFirmware version: 2.\\x1b\nEEPROM version: 2.2\n") << QString();
    // One byte every 100 ms never lets the time-out between bytes run out.
    QTest::newRow("serial, --max-time against a dribbling module")
        << "serial" << QStringList{"expect:#F\\r", "pace:100", "send:model: " + QString(200, 'x') + "\\r\\r"}
        << QStringList{"--max-time", "1", "version"} << 1 << QByteArray()
        << "runoctl: version: no result within 1 s";
    QTest::newRow("tcp, --max-time during a dribbled login")
        << "tcp" << QStringList{"pace:100", "send:" + QString(200, 's')}
        << QStringList{"--max-time", "0.5", "io"} << 1 << QByteArray()
        << "runoctl: io: no result within 0.5 s";
    // A generous --max-time must not disturb a quick exchange, which exits with 0 as usual.
    QTest::newRow("tcp, --max-time not reached")
        << "tcp" << QStringList{"expect:#Z", "send:>"} << QStringList{"--max-time", "60", "calibrate", "zero"}
        << 0 << QByteArray("Calibration step zero acknowledged\n") << QString();
    QTest::newRow("serial, hang-up while a reply is awaited")
        << "serial" << QStringList{"expect:#Z", "close"} << QStringList{"calibrate", "zero"} << 1
        << QByteArray() << "runoctl: calibrate: The serial line was closed.";
    QTest::newRow("tcp, the module closes during a read")
        << "tcp" << QStringList{"expect:#H\\r", "send:>\\x40\\x00", "send:0123456789", "close"}
        << QStringList{"read", "DIR/in.qim"} << 1 << QByteArray()
        << "runoctl: read: The module closed the connection.";
    QTest::newRow("tcp, a read announcing more than any EEPROM holds")
        << "tcp" << QStringList{"expect:#H\\r", "send:>\\x00\\x20", "expect:E"}
        << QStringList{"read", "DIR/in.qim"} << 1 << QByteArray()
        << "runoctl: read: Runo protocol error: the module announces an image of 16384 bytes; no EEPROM "
           "holds "
           "more than 8064 bytes.";
}

// Faults runo-bench does not offer, played byte for byte by the scripted peer.
void tst_runoctl::againstScriptedPeer() {
    QFETCH(QString, transport);
    QFETCH(QStringList, script);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QString, err);

    if (transport == QLatin1String("tcp")) // a salt, then "administrator" whatever the key
        script = QStringList{"send:saltsalt", "wait:8", "send:>A0"} + script;
    arguments.replaceInStrings(QStringLiteral("DIR/"), dir->path() + '/');
    BenchProcess peer;
    // The peer program comes from the SCRIPTED_PEER_PATH build macro rather than the bench, and
    // the script steps follow the transport option as its arguments.
    QVERIFY2(peer.start(transportOption(transport) + script, QStringLiteral(SCRIPTED_PEER_PATH)),
             qPrintable(peer.failure));
    // No password is passed here, unlike in againstBench.
    const ToolRun run = runoctlOn(peer, arguments);
    QCOMPARE(run.exitCode, exitCode);
    // Compared as UTF-8 bytes, so an escaped byte and the raw byte it stands for cannot compare
    // equal.
    QCOMPARE(run.out.toUtf8(), out);
    QCOMPARE(run.errLines, err.isEmpty() ? QStringList() : QStringList{err});
    // Holds for every row, including failures, so a read that breaks off must not leave a partial
    // file.
    QVERIFY(!QFile::exists(dir->filePath("in.qim")));
}

void tst_runoctl::refusedBeforeConnecting_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");

    // Nothing listens on port 1: each of these must stop before trying.
    const QStringList tcp{"--tcp", "127.0.0.1:1", "--password-env", "HOME"};
    // Exit code 2 marks an unusable command line. The file rows further down expect 1 instead.
    QTest::newRow("no connection") << QStringList{"version"} << 2
                                   << "give either --tcp HOST:PORT or --serial DEVICE";
    QTest::newRow("both connections") << QStringList{"--tcp", "h:1", "--serial", "/dev/null", "version"} << 2
                                      << "give either --tcp HOST:PORT or --serial DEVICE";
    QTest::newRow("port missing") << QStringList{"--tcp", "localhost", "version"} << 2
                                  << "--tcp wants HOST:PORT";
    // 70000 lies above the largest TCP port, 65535, and draws the same message as a missing port.
    QTest::newRow("port out of range")
        << QStringList{"--tcp", "localhost:70000", "version"} << 2 << "--tcp wants HOST:PORT";
    QTest::newRow("baud rate") << QStringList{"--serial", "/dev/null", "--baud", "4800", "version"} << 2
                               << "--baud is 9600 or 19200";
    QTest::newRow("no command") << tcp << 2 << "say what to do";
    QTest::newRow("unknown command") << tcp + QStringList{"reboot"} << 2 << "unknown command \"reboot\"";
    QTest::newRow("extra argument") << tcp + QStringList{"version", "now"} << 2 << "usage: version";
    QTest::newRow("read without a file") << tcp + QStringList{"read"} << 2 << "usage: read FILE";
    // 256 is one past the largest byte value, 255, and draws the same message as text that is not
    // a number.
    QTest::newRow("outputs past a byte")
        << tcp + QStringList{"outputs", "256"} << 2 << "outputs wants a byte";
    QTest::newRow("outputs not a number")
        << tcp + QStringList{"outputs", "0xZZ"} << 2 << "outputs wants a byte";
    QTest::newRow("calibration step")
        << tcp + QStringList{"calibrate", "span"} << 2 << "calibrate is followed by zero or gain";
    QTest::newRow("write, no such file") << tcp + QStringList{"write", "/nonexistent/image.qim"} << 1
                                         << "write: cannot read /nonexistent/image.qim";
    // /dev/zero never ends, so the size limit must stop the reading and the limit must be named in
    // the message.
    QTest::newRow("write, a file without end")
        << tcp + QStringList{"write", "/dev/zero"} << 1 << "write: /dev/zero is longer than 131070 bytes";
    QTest::newRow("write, no backup into a folder")
        << tcp + QStringList{"write", "--no-backup", "--backup-dir", "/tmp", "x.qim"} << 2
        << "--backup-dir and --no-backup exclude each other";
    QTest::newRow("write, an unknown option") << tcp + QStringList{"write", "--fast", "x.qim"} << 2
                                              << "usage: write [--backup-dir DIR | --no-backup]";
    QTest::newRow("read, no such folder") << tcp + QStringList{"read", "/nonexistent/image.qim"} << 1
                                          << "read: cannot create files in /nonexistent";
    QTest::newRow("max-time not a number")
        << tcp + QStringList{"--max-time", "soon", "version"} << 2 << "--max-time wants seconds";
    // Zero draws the same message as text that is not a number, so a limit of zero seconds is
    // refused.
    QTest::newRow("max-time zero") << tcp + QStringList{"--max-time", "0", "version"} << 2
                                   << "--max-time wants seconds";
    QTest::newRow("password variable not set")
        << QStringList{"--tcp", "127.0.0.1:1", "--password-env", "RUNO_UNSET_VARIABLE", "version"} << 2
        << "the environment variable RUNO_UNSET_VARIABLE is not set";
    // Without --password-env, runoctl must give up with "no password" when it has no terminal to
    // ask on.
    QTest::newRow("no terminal to ask on")
        << QStringList{"--tcp", "127.0.0.1:1", "version"} << 2 << "no password";
}

void tst_runoctl::refusedBeforeConnecting() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    // runoctl runs directly, with no bench or peer started, so these rows depend on nothing
    // listening.
    const ToolRun run = runTool(RUNOCTL_PATH, arguments);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.errLines.size(), 1);
    QVERIFY2(run.errLines.first().startsWith("runoctl: " + err), qPrintable(run.errLines.first()));
}

// Generates main with a QCoreApplication, which needs no GUI, and runs every test function of the
// class.
QTEST_GUILESS_MAIN(tst_runoctl)
#include "tst_runoctl.moc"
