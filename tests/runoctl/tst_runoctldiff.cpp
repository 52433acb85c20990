// "runoctl diff": files (images and texts) and a module on runo-bench compared setting by
// setting; the exit status tells a script whether they match.

#include "benchFixture.h"
#include "textEdit.h"
#include "toolRun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// againstModule passes the bench password through this variable with --password-env, so the
// password never appears in runoctl's argument list.
const QString PasswordVariable = QStringLiteral("RUNO_TEST_PASSWORD");

// A missing example gives a null array, as fileBytes() returns for a missing file.
QByteArray example(const QString& name) {
    return fileBytes(QStringLiteral(RUNO_EXAMPLES_DIR "/") + name);
}

} // namespace

class tst_runoctldiff : public QObject {
    Q_OBJECT

private slots:
    void init();
    void files_data();
    void files();
    void json();
    void againstModule_data();
    void againstModule();

private:
    // Runs runoctl with `arguments`, "DIR/" standing for the test folder.
    ToolRun runoctl(QStringList arguments) const;
    // Rebuilt by init() before each test function and row.
    std::unique_ptr<QTemporaryDir> dir;
};

void tst_runoctldiff::init() {
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    const QByteArray pump = example("pump-station-2.2.txt");
    QVERIFY(!pump.isEmpty());
    QVERIFY(writeFileBytes(dir->filePath("pump.txt"), pump));
    QVERIFY(writeFileBytes(dir->filePath("boiler.txt"), example("boiler-room-2.1.txt")));
    // changed.txt alters three settings of the pump text: a phone number, a lock constant and a
    // text.
    QVERIFY(writeFileBytes(dir->filePath("changed.txt"), withValues(pump, {{"phone0", "+420601000000"},
                                                                           {"di_lock_const_0", "7"},
                                                                           {"di_text_0_0", "Pumpe aus"}})));
    // The new limit is meant to round to the same stored bytes as the boiler's own value, so the
    // diff reports nothing.
    QVERIFY(writeFileBytes(dir->filePath("rounded.txt"),
                           withValues(example("boiler-room-2.1.txt"), {{"alarm_0_lo", "0.5004"}})));
    QVERIFY(writeFileBytes(dir->filePath("refused.txt"), withValues(pump, {{"send_acknowledge", "2"}})));
    // The pump example leaves phone3 empty, so this row shows an empty secret turning into a set
    // one.
    QVERIFY(writeFileBytes(dir->filePath("phone3.txt"), withValues(pump, {{"phone3", "+420605000000"}})));
    // pump.qim is encoded from pump.txt by ostrel, so the text and its image must diff as equal.
    const ToolRun encode = runTool(OSTREL_PATH, {"-e", dir->filePath("pump.txt"), dir->filePath("pump.qim")});
    QCOMPARE(encode.exitCode, 0);
    // Three bytes appended past the layout produce the "3 bytes past the end" warning.
    QVERIFY(writeFileBytes(dir->filePath("long.qim"), fileBytes(dir->filePath("pump.qim")) + "JJJ"));
}

ToolRun tst_runoctldiff::runoctl(QStringList arguments) const {
    // Every argument holding "DIR/" has that part replaced, so paths inside options work too.
    arguments.replaceInStrings(QStringLiteral("DIR/"), dir->path() + '/');
    return runTool(RUNOCTL_PATH, arguments);
}

// The rows use exit code 0 for a match, 1 for any difference and 2 for an error. Standard output
// is compared exactly.
void tst_runoctldiff::files_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err"); // a text the message on standard error holds; empty: none

    QTest::newRow("same image both sides")
        << QStringList{"diff", "DIR/pump.qim", "DIR/pump.qim"} << 0 << QString() << QString();
    QTest::newRow("a text and its image")
        << QStringList{"diff", "DIR/pump.txt", "DIR/pump.qim"} << 0 << QString() << QString();
    QTest::newRow("an analog limit rounding to the same bytes")
        << QStringList{"diff", "DIR/boiler.txt", "DIR/rounded.txt"} << 0 << QString() << QString();
    // A secret setting shows as ****** on both sides unless --show-secrets is given.
    QTest::newRow("three settings, the phone number masked")
        << QStringList{"diff", "DIR/pump.qim", "DIR/changed.txt"} << 1
        << "phone0: ****** -> ******\ndi_lock_const_0: \"5\" -> \"7\"\n"
           "di_text_0_0: \"Pumpe gestört\" -> \"Pumpe aus\"\n"
        << QString();
    QTest::newRow("an empty secret shows nothing to mask")
        << QStringList{"diff", "DIR/pump.qim", "DIR/phone3.txt"} << 1 << "phone3: \"\" -> ******\n"
        << QString();
    QTest::newRow("secrets shown when asked")
        << QStringList{"diff", "--show-secrets", "DIR/pump.qim", "DIR/changed.txt"} << 1
        << "phone0: \"+420601234567\" -> \"+420601000000\"\ndi_lock_const_0: \"5\" -> \"7\"\n"
           "di_text_0_0: \"Pumpe gestört\" -> \"Pumpe aus\"\n"
        << QString();
    QTest::newRow("an image with bytes past its layout: compared, and said")
        << QStringList{"diff", "DIR/pump.qim", "DIR/long.qim"} << 0 << QString()
        << "diff: DIR/long.qim: Warning: the image holds 3 bytes past the end of its layout";
    QTest::newRow("a file that is not there")
        << QStringList{"diff", "DIR/pump.qim", "DIR/none.qim"} << 2 << QString() << "diff: cannot read";
    // /dev/zero never ends; the tool gives up past 4194304 bytes, which is 4 × 1024 × 1024.
    QTest::newRow("a file without end") << QStringList{"diff", "/dev/zero", "DIR/pump.qim"} << 2 << QString()
                                        << "diff: /dev/zero is longer than 4194304 bytes";
    QTest::newRow("a text ostrel refuses")
        << QStringList{"diff", "DIR/pump.qim", "DIR/refused.txt"} << 2 << QString() << "send_acknowledge";
    QTest::newRow("one side only") << QStringList{"diff", "DIR/pump.qim"} << 2 << QString() << "usage: diff";
    QTest::newRow("an unknown option") << QStringList{"diff", "--brief", "DIR/pump.qim", "DIR/pump.qim"} << 2
                                       << QString() << "unknown option \"--brief\"";
    // "module" as a side needs a connection option.
    QTest::newRow("module without a connection")
        << QStringList{"diff", "module", "DIR/pump.qim"} << 2 << QString() << "give either --tcp";
}

void tst_runoctldiff::files() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const ToolRun run = runoctl(arguments);
    // The expected message holds the path too, so its placeholder is resolved the same way.
    err.replace(QStringLiteral("DIR/"), dir->path() + '/');
    QCOMPARE(run.out, out);
    QCOMPARE(run.exitCode, exitCode);
    // With no expected text there must be no error output at all. Otherwise there must be exactly
    // one line that contains the text.
    if (err.isEmpty())
        QCOMPARE(run.errLines, QStringList());
    else
        QVERIFY2(run.errLines.size() == 1 && run.errLines.first().contains(err),
                 qPrintable(run.errLines.join('\n')));
}

void tst_runoctldiff::json() {
    // 2.1 against 2.2: the settings 2.2 lacks are "only left"; a secret carries no value.
    const ToolRun run = runoctl({"diff", "--json", "DIR/boiler.txt", "DIR/pump.qim"});
    QCOMPARE(run.exitCode, 1);
    // Output that does not parse gives an empty object, so the version checks below fail.
    const QJsonObject document = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(document["left"].toObject()["version"].toString(), QString("2.1"));
    QCOMPARE(document["right"].toObject()["version"].toString(), QString("2.2"));
    // Settings are indexed by key; if a key were listed twice, the last entry would be kept.
    QHash<QString, QJsonObject> settings;
    for (const QJsonValue& setting : document["settings"].toArray())
        settings.insert(setting["key"].toString(), setting.toObject());
    // A value that only one side has is an array of strings under that side's name.
    QCOMPARE(settings["tcp_port"],
             (QJsonObject{{"key", "tcp_port"}, {"status", "only left"}, {"left", QJsonArray{"5001"}}}));
    QCOMPARE(settings["root_password"],
             (QJsonObject{{"key", "root_password"}, {"status", "only left"}, {"secret", true}}));
    QVERIFY(!settings.contains("send_acknowledge")); // equal: listed only with --all
    // The raw output is searched, so the text may appear in no field and in no form at all.
    QVERIFY(!run.out.contains("Adm1n-Kessel"));

    const ToolRun all = runoctl({"diff", "--json", "--all", "DIR/boiler.txt", "DIR/pump.qim"});
    QVERIFY(all.out.contains("\"send_acknowledge\""));
    const ToolRun equal = runoctl({"diff", "--json", "DIR/pump.txt", "DIR/pump.qim"});
    QCOMPARE(equal.exitCode, 0);
    // Equal files give exit code 0 and an empty settings array.
    QCOMPARE(QJsonDocument::fromJson(equal.out.toUtf8()).object()["settings"].toArray().size(), 0);
}

void tst_runoctldiff::againstModule_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QStringList>("benchArguments");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("tcp, the module matches its file") << "tcp" << QStringList() << "DIR/pump.txt" << 0;
    QTest::newRow("serial, the module matches its image") << "serial" << QStringList() << "DIR/pump.qim" << 0;
    QTest::newRow("tcp, the file was changed") << "tcp" << QStringList() << "DIR/changed.txt" << 1;
    // A bad CRC in block 1 breaks off the module read, which must give exit code 2.
    QTest::newRow("tcp, the module breaks off")
        << "tcp" << QStringList{"--bad-crc-block", "1"} << "DIR/pump.txt" << 2;
}

void tst_runoctldiff::againstModule() {
    QFETCH(QString, transport);
    QFETCH(QStringList, benchArguments);
    QFETCH(QString, file);
    QFETCH(int, exitCode);
    // The bench serves the pump image, so the pump text and image must match it.
    QVERIFY(writeFileBytes(dir->filePath("bench.qim"), fileBytes(dir->filePath("pump.qim"))));
    BenchProcess bench;
    // On TCP the bench reports its port on its first line; start() reads it into bench.port.
    QVERIFY2(bench.start(QStringList{transport == "tcp" ? "--tcp" : "--serial"} +
                         (transport == "tcp" ? QStringList{"0"} : QStringList()) +
                         QStringList{"--image", dir->filePath("bench.qim")} + benchArguments),
             qPrintable(bench.failure));
    const QStringList connection = transport == "tcp"
                                       ? QStringList{"--tcp", QStringLiteral("127.0.0.1:%1").arg(bench.port),
                                                     "--password-env", PasswordVariable}
                                       : QStringList{"--serial", bench.serialPath};
    // The environment holds the password variable only.
    QProcessEnvironment environment;
    environment.insert(PasswordVariable, BenchAdminPassword);
    QString side = file;
    side.replace(QStringLiteral("DIR/"), dir->path() + '/');
    const ToolRun run = runTool(
        RUNOCTL_PATH, connection + QStringList{"--timeout", "1000", "diff", "module", side}, environment);
    QCOMPARE(run.exitCode, exitCode);
    // On an error the last error line must name the module read.
    if (exitCode == 2)
        QVERIFY2(run.errLines.last().contains("diff: reading the module"),
                 qPrintable(run.errLines.join('\n')));
    // Only the lock constant is checked, since phone0 is masked in the output.
    if (exitCode == 1)
        QVERIFY(run.out.contains("di_lock_const_0: \"5\" -> \"7\""));
}

QTEST_GUILESS_MAIN(tst_runoctldiff)
#include "tst_runoctldiff.moc"
