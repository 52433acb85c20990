// runo-bench's own command line: what it refuses, and that --help names every fault.

#include "toolRun.h"

#include <QTest>

class tst_benchcli : public QObject {
    Q_OBJECT

private slots:
    void refused_data();
    void refused();
    void helpListsTheFaults();
};

// Each row gives arguments runo-bench must refuse and the start of the one line it prints.
// refused() matches by prefix, so only the start of each message is fixed.
void tst_benchcli::refused_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("err");

    QTest::newRow("no transport") << QStringList() << "say where to listen";
    // "--tcp 0" is a working transport in other rows, so this row can fail only on --loud.
    QTest::newRow("unknown option") << QStringList{"--tcp", "0", "--loud"} << "unknown option \"--loud\"";
    QTest::newRow("value missing") << QStringList{"--tcp"} << "--tcp needs a value";
    QTest::newRow("not a number") << QStringList{"--tcp", "0", "--byte-delay", "5ms"}
                                  << "--byte-delay wants a number";
    // 65536 is one past the largest port, and it is refused with the same message as text that is
    // not a number.
    QTest::newRow("port out of range") << QStringList{"--tcp", "65536"} << "--tcp wants a number";
    QTest::newRow("old form, two-digit version")
        << QStringList{"--serial", "--version-format", "old", "--firmware", "10.2"}
        << "the old version format";
    QTest::newRow("three analog values")
        << QStringList{"--serial", "--analog", "1,2,3"} << "--analog wants four numbers";
    QTest::newRow("analog value too large")
        << QStringList{"--serial", "--analog", "1,2,3,65536"} << "--analog wants four numbers";
    QTest::newRow("input byte too large")
        << QStringList{"--serial", "--inputs", "0x100"} << "--inputs wants a number";
    QTest::newRow("password not ASCII")
        << QStringList{"--tcp", "0", "--admin-password", "\u00e9t\u00e9"} << "the passwords must be ASCII";
    QTest::newRow("corrupted byte past the largest image")
        << QStringList{"--serial", "--corrupt-after-write", "131070"} << "--corrupt-after-write wants a number";
}

void tst_benchcli::refused() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, err);
    // Exit status 2 and exactly one line on standard error are expected for every refusal.
    const ToolRun run = runTool(RUNO_BENCH_PATH, arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.errLines.size(), 1);
    // On failure the actual error line is shown, so the mismatch is visible in the test log.
    QVERIFY2(run.errLines.first().startsWith("runo-bench: " + err), qPrintable(run.errLines.first()));
}

// Only the presence of each option name in standard output is checked, not its description. A new
// fault option is covered only once it is added to this list.
void tst_benchcli::helpListsTheFaults() {
    const ToolRun run = runTool(RUNO_BENCH_PATH, {"--help"});
    QCOMPARE(run.exitCode, 0);
    for (const char* option : {"--short-salt", "--silent-after", "--garbage", "--overlong-version",
                               "--byte-delay", "--bad-crc-block", "--no-ack-block", "--refuse-write",
                               "--header-extra-words", "--protocol-error", "--refuse-calibration",
                               "--corrupt-after-write", "--write-timeout"})
        QVERIFY2(run.out.contains(QLatin1String(option)), option);
}

QTEST_GUILESS_MAIN(tst_benchcli)
#include "tst_benchcli.moc"
