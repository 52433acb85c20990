// runoctl end to end: the technician's command lines against runo-bench over TCP and a
// pseudo-terminal, and the usage errors.

#include "benchFixture.h"
#include "toolRun.h"

#include <QTest>

namespace {

// The exact standard output of `version` against a bench with default settings. Every successful
// row expects it, the older reply form included, so both reply forms must print the same three
// lines.
const QString VersionLines =
    QStringLiteral("Model: Runo bench\nFirmware version: 2.1\nEEPROM version: 2.2\n");

} // namespace

class tst_runoctl : public QObject {
    Q_OBJECT

private slots:
    void againstBench_data();
    void againstBench();
    void usageErrors_data();
    void usageErrors();
};

// Per row: the bench's own arguments, runoctl's arguments after the connection options, the
// password put in RUNO_TEST_PASSWORD, and the expected exit status, standard output and single
// standard-error line.
void tst_runoctl::againstBench_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QStringList>("benchArguments");
    QTest::addColumn<QStringList>("arguments"); // after the connection options
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err"); // the one line on standard error, if any

    // Both the "admin" and the "user" password are expected to log in and read the versions on the
    // default bench.
    QTest::newRow("tcp, administrator")
        << "tcp" << QStringList() << QStringList{"version"} << "admin" << 0 << VersionLines << QString();
    QTest::newRow("tcp, user") << "tcp" << QStringList() << QStringList{"version"} << "user" << 0
                               << VersionLines << QString();
    // The serial row gives an empty password, and the same version lines are expected from the
    // bench's older reply form.
    QTest::newRow("serial, older reply form")
        << "serial" << QStringList{"--version-format", "old"} << QStringList{"--baud", "9600", "version"}
        << QString() << 0 << VersionLines << QString();
    // A rejected login is an operation failure, exit status 1 rather than 2, and the message names
    // the login step.
    QTest::newRow("tcp, wrong password") << "tcp" << QStringList() << QStringList{"version"} << "nimda" << 1
                                         << QString() << "runoctl: login: rejected; check the password";
    // With --user-level 2 on the bench, the user password must meet the same rejection message as
    // a wrong password.
    QTest::newRow("tcp, user level 2 is refused")
        << "tcp" << QStringList{"--user-level", "2"} << QStringList{"version"} << "user" << 1 << QString()
        << "runoctl: login: rejected; check the password";
    // The short --timeout keeps the row quick and reappears in the message as "within 300 ms".
    QTest::newRow("tcp, no salt") << "tcp" << QStringList{"--short-salt", "0"}
                                  << QStringList{"--timeout", "300", "version"} << "admin" << 1 << QString()
                                  << "runoctl: login: no reply from the module within 300 ms";
    // On a serial line there is no login, so the silent module is reported by the version step
    // itself.
    QTest::newRow("serial, silent module")
        << "serial" << QStringList{"--silent-after", "0"} << QStringList{"--timeout", "300", "version"}
        << QString() << 1 << QString() << "runoctl: version: no reply from the module within 300 ms";
}

void tst_runoctl::againstBench() {
    QFETCH(QString, transport);
    QFETCH(QStringList, benchArguments);
    QFETCH(QStringList, arguments);
    QFETCH(QString, password);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    // The bench starts first because its port or pseudo-terminal path goes into runoctl's
    // connection options. "--tcp 0" is what the bench gets on TCP.
    BenchProcess bench;
    const bool tcp = transport == QLatin1String("tcp");
    QVERIFY2(bench.start((tcp ? QStringList{"--tcp", "0"} : QStringList{"--serial"}) + benchArguments),
             qPrintable(bench.failure));
    // The password reaches runoctl only through the environment variable named by --password-env,
    // matching the usage text's rule that it never comes from the command line.
    const QStringList connection = tcp ? QStringList{"--tcp", QStringLiteral("127.0.0.1:%1").arg(bench.port),
                                                     "--password-env", "RUNO_TEST_PASSWORD"}
                                       : QStringList{"--serial", bench.serialPath};
    QProcessEnvironment environment;
    environment.insert("RUNO_TEST_PASSWORD", password);
    const ToolRun run = runTool(RUNOCTL_PATH, connection + arguments, environment);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, out);
    // An exact comparison: no standard-error output at all when `err` is empty, otherwise exactly
    // that one line.
    QCOMPARE(run.errLines, err.isEmpty() ? QStringList() : QStringList{err});
}

// Per row: arguments that must end with exit status 2 and the start of the one error line after
// "runoctl: ".
void tst_runoctl::usageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("err");

    // No bench is started for these rows, so each expected message must come from a check that
    // gives exit status 2.
    const QStringList tcp{"--tcp", "127.0.0.1:1"};
    QTest::newRow("no connection") << QStringList{"version"}
                                   << "give either --tcp HOST:PORT or --serial DEVICE";
    QTest::newRow("both connections") << QStringList{"--tcp", "h:1", "--serial", "/dev/null", "version"}
                                      << "give either --tcp HOST:PORT or --serial DEVICE";
    // "localhost" has no colon, so the port is missing.
    QTest::newRow("port missing") << QStringList{"--tcp", "localhost", "version"} << "--tcp wants HOST:PORT";
    // 70000 is above 65535, so the port is out of range.
    QTest::newRow("port out of range")
        << QStringList{"--tcp", "localhost:70000", "version"} << "--tcp wants HOST:PORT";
    QTest::newRow("baud rate") << QStringList{"--serial", "/dev/null", "--baud", "4800", "version"}
                               << "--baud is 9600 or 19200";
    QTest::newRow("no command") << tcp << "say what to do";
    QTest::newRow("unknown command") << tcp + QStringList{"reboot"} << "unknown command \"reboot\"";
    // "usage: version" is the command's own usage line, given when a command takes no argument.
    QTest::newRow("extra argument") << tcp + QStringList{"version", "now"} << "usage: version";
    QTest::newRow("password variable not set")
        << tcp + QStringList{"--password-env", "RUNO_UNSET_VARIABLE", "version"}
        << "the environment variable RUNO_UNSET_VARIABLE is not set";
    // Without --password-env, runoctl has only the terminal to ask on, and runTool's child is
    // expected to have none.
    QTest::newRow("no terminal to ask on") << tcp + QStringList{"version"} << "no password";
}

void tst_runoctl::usageErrors() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, err);
    const ToolRun run = runTool(RUNOCTL_PATH, arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.errLines.size(), 1);
    // A prefix match, so only the start of each message is fixed.
    QVERIFY2(run.errLines.first().startsWith("runoctl: " + err), qPrintable(run.errLines.first()));
}

QTEST_GUILESS_MAIN(tst_runoctl)
#include "tst_runoctl.moc"
