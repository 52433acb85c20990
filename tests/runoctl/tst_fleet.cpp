// runoctl fleet end to end: inventories it refuses, module selection, and a fleet of runo-bench
// modules over TCP loopback (mixed versions, a silent one, one with a wrong password, one refusing
// writes) through status, backup, dry run, apply and resume.

#include "benchFixture.h"
#include "toolRun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Name of the variable that the inventories' password_env points at; fleet() sets it to the bench
// password on every run.
const QString PasswordVariable = QStringLiteral("RUNO_FLEET_PASSWORD");

// One runo-bench process serving `count` modules; `ports` in module order.
class FleetBench {
public:
    // Kills the bench outright and waits for it, so no module process outlives a test, even one
    // that failed partway.
    ~FleetBench() {
        process.kill();
        process.waitForFinished();
    }
    // Starts one runo-bench with count TCP modules and reads its standard output until it has one
    // port per module, while standard error goes to the test's own. Returns false if no line
    // arrives within 10 s, if any line is something else, or if modules announce out of order.
    bool start(int count, const QString& imageDir, const QStringList& arguments) {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(RUNO_BENCH_PATH),
                      QStringList{"--tcp-modules", QString::number(count), "--image-dir", imageDir} +
                          arguments);
        static const QRegularExpression line(
            QStringLiteral("^module (\\d+) listening on 127\\.0\\.0\\.1:(\\d+)$"));
        while (ports.size() < count) {
            // canReadLine comes first because waitForReadyRead waits for new data only; a line
            // already buffered would otherwise cost a 10 s wait and a false failure.
            if (!process.canReadLine() && !process.waitForReadyRead(10000))
                return false;
            while (process.canReadLine()) {
                const QRegularExpressionMatch match =
                    line.match(QString::fromUtf8(process.readLine()).trimmed());
                if (!match.hasMatch() || match.captured(1).toInt() != ports.size())
                    return false;
                ports << match.captured(2).toUShort();
            }
        }
        return true;
    }
    QList<quint16> ports;

private:
    QProcess process;
};

struct FleetModule {
    QString name;
    quint16 port;
    // Raw TOML appended after the address line, so it may add keys or open a [module.overrides]
    // table.
    QString extra; // more lines of the module's table
};

QString inventoryText(const QList<FleetModule>& modules) {
    QString text = QStringLiteral("[defaults]\npassword_env = \"%1\"\ntemplate = \"boiler.txt\"\n")
                       .arg(PasswordVariable);
    for (const FleetModule& module : modules)
        text += QStringLiteral("\n[[module]]\nname = \"%1\"\naddress = \"tcp:127.0.0.1:%2\"\n%3")
                    .arg(module.name)
                    .arg(module.port)
                    .arg(module.extra);
    return text;
}

// Fresh environment with the good password under PasswordVariable and a wrong one under
// RUNO_WRONG_PASSWORD; extra is inserted last and overrides them, which is how the resume step
// mends the wrong one.
ToolRun fleet(const QStringList& arguments, const QProcessEnvironment& extra = QProcessEnvironment()) {
    QProcessEnvironment environment;
    environment.insert(PasswordVariable, QStringLiteral("admin"));
    environment.insert(QStringLiteral("RUNO_WRONG_PASSWORD"), QStringLiteral("nimda"));
    environment.insert(extra);
    return runTool(RUNOCTL_PATH, QStringList{"fleet"} + arguments, environment);
}

// name -> result column of the summary table.
QHash<QString, QString> results(const QString& out) {
    QHash<QString, QString> table;
    // Name, two or more spaces, then the result: words one space apart, taken as few as possible
    // up to the next run of two spaces or the line end. "older  written  template ..." gives
    // "written", while "up to date" stays whole. The header row NAME is skipped.
    static const QRegularExpression row(QStringLiteral("^(\\S+)  +(\\S+(?: \\S+)*?)(?:  +.*)?$"));
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = row.match(line);
        if (match.hasMatch() && match.captured(1) != QLatin1String("NAME"))
            table.insert(match.captured(1), match.captured(2));
    }
    return table;
}

// Every file under `dir` with its bytes and inode, to see that nothing was rewritten.
QMap<QString, QPair<QByteArray, quint64>> snapshot(const QString& dir) {
    QMap<QString, QPair<QByteArray, quint64>> files;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat status {};
        ::stat(QFile::encodeName(path).constData(), &status);
        files.insert(path, {fileBytes(path), quint64(status.st_ino)});
    }
    return files;
}

} // namespace

class tst_fleet : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function: a fresh temporary directory holding boiler.txt, so nothing
    // written under it by one test is seen by the next.
    void init();
    void refusedInventory_data();
    void refusedInventory();
    void selection_data();
    void selection();
    void fleetLifecycle();
    void oneSerialDeviceAtATime();

private:
    // Copies the example 2.1 template under the name inventoryText uses; QFile::copy fails if the
    // target exists, which a fresh directory rules out.
    bool writeTemplate() const {
        QFile source(QStringLiteral(EXAMPLES_DIR "/boiler-room-2.1.txt"));
        return source.copy(dir->filePath("boiler.txt"));
    }
    // Held by unique_ptr so init can replace it; the old directory and its files go when the
    // pointer is reset.
    std::unique_ptr<QTemporaryDir> dir;
};

void tst_fleet::init() {
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    QVERIFY(writeTemplate());
}

void tst_fleet::refusedInventory_data() {
    QTest::addColumn<QString>("inventory");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("err"); // the one line on standard error; INV stands for the file

    const QString good = QStringLiteral("[[module]]\nname = \"a\"\naddress = \"tcp:127.0.0.1:1\"\n"
                                        "password_env = \"RUNO_FLEET_PASSWORD\"\n");
    const QString passwordHint = QStringLiteral("a \"password\" key is not allowed: put the password in an "
                                                "environment variable and name it with password_env");
    QTest::newRow("password in a module") << good + "password = \"secret\"\n"
                                          << QStringList() << "runoctl: INV:5: " + passwordHint;
    QTest::newRow("password in the defaults")
        << "[defaults]\nPassword = \"secret\"\n" + good << QStringList() << "runoctl: INV:2: " + passwordHint;
    QTest::newRow("password among the overrides")
        << good + "[module.overrides]\nphone0 = \"1\"\npassword = \"x\"\n"
        << QStringList() << "runoctl: INV:7: " + passwordHint;
    QTest::newRow("not TOML")
        << good + "name = \"b\"\n"
        << QStringList()
        << "runoctl: INV:5: Error while parsing key-value pair: cannot redefine existing string 'name'";
    QTest::newRow("bad address") << "[[module]]\nname = \"a\"\naddress = \"udp:1.2.3.4:5\"\n"
                                 << QStringList()
                                 << "runoctl: INV:1: module a: address \"udp:1.2.3.4:5\" is not "
                                    "tcp:HOST:PORT or serial:DEVICE[@9600|@19200]";
    QTest::newRow("bad baud") << "[[module]]\nname = \"a\"\naddress = \"serial:/dev/ttyS0@300\"\n"
                              << QStringList()
                              << "runoctl: INV:1: module a: address \"serial:/dev/ttyS0@300\" is not "
                                 "tcp:HOST:PORT or serial:DEVICE[@9600|@19200]";
    QTest::newRow("name that is a path")
        << "[[module]]\nname = \"../x\"\naddress = \"serial:/dev/ttyS0\"\n"
        << QStringList()
        << "runoctl: INV:1: module name \"../x\": use letters, digits, \"-\", "
           "\"_\" and \".\" only";
    QTest::newRow("a name twice") << good + "\n" + good << QStringList()
                                  << "runoctl: INV:6: module a is listed twice (first on line 1)";
    QTest::newRow("tcp without password_env") << "[[module]]\nname = \"a\"\naddress = \"tcp:127.0.0.1:1\"\n"
                                              << QStringList()
                                              << "runoctl: INV:1: module a is reached over TCP but no "
                                                 "password_env names the variable with its password";
    // tag, not tags, is unknown; the message lists the keys that are known.
    QTest::newRow("unknown key")
        << good + "tag = [\"x\"]\n"
        << QStringList()
        << "runoctl: INV:5: unknown key \"tag\" (known: name, address, version, tags, "
           "password_env, template, overrides)";
    QTest::newRow("no modules") << "[defaults]\ntemplate = \"t.txt\"\n"
                                << QStringList() << "runoctl: INV: no modules: add [[module]] tables";
    // The file parses; the run stops only when it looks up the variable, so the message has no
    // line number.
    QTest::newRow("password variable not set")
        << QString(good).replace("RUNO_FLEET_PASSWORD", "RUNO_NOT_SET") << QStringList()
        << "runoctl: module a: the environment variable RUNO_NOT_SET is not set";
    QTest::newRow("nothing selected")
        << good << QStringList{"--select", "tag=none"} << "runoctl: no module of INV is selected";
    QTest::newRow("bad selection")
        << good << QStringList{"--select", "model=x"}
        << "runoctl: --select wants tag=TAG or name=PATTERN, not \"model=x\" (see runoctl "
           "fleet --help)";
}

void tst_fleet::refusedInventory() {
    QFETCH(QString, inventory);
    QFETCH(QStringList, options);
    QFETCH(QString, err);
    const QString path = dir->filePath("inventory.toml");
    QVERIFY(writeFileBytes(path, inventory.toUtf8()));
    const ToolRun run = fleet(QStringList{"status", path} + options);
    // Every refusal exits with 2, gives exactly one error line and prints nothing on standard
    // output.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.errLines, QStringList{QString(err).replace("INV", path)});
    QCOMPARE(run.out, QString());
}

// Three modules tagged as in selection(): boiler-01 {boiler, north}, boiler-02 {boiler}, pump-01
// {north}. Several --select options narrow together: tag=north plus name=boiler-?1 leave boiler-01
// alone, ? standing for one character and * for any run.
void tst_fleet::selection_data() {
    QTest::addColumn<QStringList>("selections");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("all") << QStringList() << QStringList{"boiler-01", "boiler-02", "pump-01"};
    QTest::newRow("tag") << QStringList{"tag=north"} << QStringList{"boiler-01", "pump-01"};
    QTest::newRow("name pattern") << QStringList{"name=boiler-0*"} << QStringList{"boiler-01", "boiler-02"};
    QTest::newRow("both must match") << QStringList{"tag=north", "name=boiler-?1"}
                                     << QStringList{"boiler-01"};
}

void tst_fleet::selection() {
    QFETCH(QStringList, selections);
    QFETCH(QStringList, names);
    FleetBench bench;
    QVERIFY(bench.start(3, dir->filePath("images"), {}));
    const QString path = dir->filePath("inventory.toml");
    QVERIFY(
        writeFileBytes(path, inventoryText({{"boiler-01", bench.ports[0], "tags = [\"boiler\", \"north\"]\n"},
                                            {"boiler-02", bench.ports[1], "tags = [\"boiler\"]\n"},
                                            {"pump-01", bench.ports[2], "tags = [\"north\"]\n"}})
                                 .toUtf8()));
    QStringList arguments{"status", path, "--json"};
    for (const QString& selection : selections)
        arguments << "--select" << selection;
    const ToolRun run = fleet(arguments);
    QCOMPARE(run.exitCode, 0);
    QStringList seen;
    // The JSON array follows inventory order, as the expected lists do.
    for (const QJsonValue& module : QJsonDocument::fromJson(run.out.toUtf8()).array())
        seen << module[QStringLiteral("name")].toString();
    QCOMPARE(seen, names);
}

// What an installer does with a fleet of 20: status, two backups, a dry run, apply, apply again,
// and a resume once the wrong password is mended.
void tst_fleet::fleetLifecycle() {
    // Twenty modules on four benches: 17 healthy 2.1 ones (16 boilers plus locked, whose entry
    // names the wrong password), one 1.4, one started with --silent-after 0 and one with
    // --refuse-write, each bench with its own image directory.
    FleetBench healthy, older, silent, refusing;
    QVERIFY(healthy.start(17, dir->filePath("images/healthy"), {"--eeprom-version", "2.1"}));
    QVERIFY(older.start(1, dir->filePath("images/older"), {"--eeprom-version", "1.4"}));
    QVERIFY(
        silent.start(1, dir->filePath("images/silent"), {"--eeprom-version", "2.1", "--silent-after", "0"}));
    QVERIFY(
        refusing.start(1, dir->filePath("images/refusing"), {"--eeprom-version", "2.1", "--refuse-write"}));
    QList<FleetModule> modules;
    // boiler-00 to boiler-15 each override phone0 with their two-digit number: i = 3 gives
    // +420602000003, which the dry run shows.
    for (int i = 0; i < 16; ++i)
        modules << FleetModule{
            QStringLiteral("boiler-%1").arg(i, 2, 10, QLatin1Char('0')), healthy.ports[i],
            QStringLiteral("version = \"2.1\"\n[module.overrides]\nphone0 = \"+4206020000%1\"\n")
                .arg(i, 2, 10, QLatin1Char('0'))};
    // Appended after the 16 boilers, so locked is index 16, older 17, silent 18 and refusing 19.
    modules << FleetModule{"locked", healthy.ports[16], "password_env = \"RUNO_WRONG_PASSWORD\"\n"}
            << FleetModule{"older", older.ports[0], "version = \"1.4\"\n"}
            << FleetModule{"silent", silent.ports[0], ""} << FleetModule{"refusing", refusing.ports[0], ""};
    const QString inventory = dir->filePath("fleet.toml");
    QVERIFY(writeFileBytes(inventory, inventoryText(modules).toUtf8()));
    // The 10000 ms timeout reappears in silent's error text; 8 jobs let the modules run in
    // parallel.
    const QStringList quick{"--timeout", "10000", "--jobs", "8"}; // only the silent one waits it out
    const QString failing = QStringLiteral("runoctl: fleet: %1: %2");
    const QStringList alwaysFailing{failing.arg("locked", "login: rejected; check the password"),
                                    failing.arg("silent", "login: no reply from the module within 10000 ms")};

    // Status: every module empty, so none matches; two cannot be reached.
    ToolRun run = fleet(QStringList{"status", inventory, "--json"} + quick);
    // Exit code 1 whenever any module fails, while the others are still reported.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errLines, alwaysFailing);
    const QJsonArray status = QJsonDocument::fromJson(run.out.toUtf8()).array();
    QCOMPARE(status.size(), 20);
    for (const QJsonValue& module : status) {
        const bool reachable = module["name"] != "locked" && module["name"] != "silent";
        QCOMPARE(module["reachable"].toBool(), reachable);
        QCOMPARE(module["error"].isNull(), reachable);
        QCOMPARE(module["matches"].toBool(), false);
    }
    // Index 17 is older, since the JSON follows the inventory.
    QCOMPARE(status[17]["version"].toString(), QStringLiteral("1.4"));

    // A dry run shows the differences and changes nothing.
    const auto images = snapshot(dir->filePath("images"));
    run = fleet(QStringList{"apply", inventory, "--dry-run"} + quick);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errLines, alwaysFailing);
    QVERIFY2(run.out.contains("boiler-03:\n"), qPrintable(run.out));
    QVERIFY(run.out.contains("  phone0: (none) -> \"+420602000003\"\n"));
    // heslo differs, but its values, the template's password among them, must not appear in the
    // output.
    QVERIFY(run.out.contains("  heslo: changes (secret, values not shown)\n"));
    QVERIFY(!run.out.contains("Kessel9")); // the template's password
    QVERIFY(run.out.contains(
        QRegularExpression("older +would change \\d+ settings +template 2.1 converted to 1.4: "
                           "Kept \\(\\d+\\); .*Not in 1.4, dropped \\(\\d+\\)")));
    QCOMPARE(snapshot(dir->filePath("images")), images);
    // A dry run leaves no state file behind either.
    QVERIFY(!QFile::exists(inventory + ".state"));

    // Apply: written where possible, the failures named, the state kept.
    run = fleet(QStringList{"apply", inventory} + quick);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errLines,
             alwaysFailing + QStringList{failing.arg("refusing", "write: EEPROM not accepted by module.")});
    QHash<QString, QString> result = results(run.out);
    QCOMPARE(result.value("boiler-00"), QStringLiteral("written"));
    QCOMPARE(result.value("older"), QStringLiteral("written"));
    QCOMPARE(result.value("refusing"), QStringLiteral("failed"));
    QVERIFY(QFile::exists(dir->filePath("reports/older.conversion.txt")));
    // 16 boilers, older and refusing make 18; locked and silent never logged in.
    QCOMPARE(QDir(dir->filePath("backups")).entryList(QDir::Files).size(), 18); // refusing was backed up too
    // The bench keeps written images under its image directory, and module 3 of the healthy bench
    // now has one.
    QVERIFY(fileBytes(dir->filePath("images/healthy/module-3.qim")).size() > 0);

    // Again: what matches is skipped.
    run = fleet(QStringList{"apply", inventory} + quick);
    result = results(run.out);
    QCOMPARE(result.value("boiler-00"), QStringLiteral("up to date"));
    QCOMPARE(result.value("older"), QStringLiteral("up to date"));

    // Resume once the password is mended: only the unfinished ones are tried.
    QProcessEnvironment mended;
    mended.insert("RUNO_WRONG_PASSWORD", "admin");
    // --resume reads the state file left beside the inventory: boiler-00, finished earlier, is not
    // tried again, locked now logs in and is written, and silent still fails.
    run = fleet(QStringList{"apply", inventory, "--resume", inventory + ".state"} + quick, mended);
    QCOMPARE(run.exitCode, 1);
    result = results(run.out);
    QCOMPARE(result.value("boiler-00"), QStringLiteral("done earlier"));
    QCOMPARE(result.value("locked"), QStringLiteral("written"));
    QCOMPARE(result.value("silent"), QStringLiteral("failed"));

    // Status now: all reachable ones match.
    run = fleet(QStringList{"status", inventory, "--json"} + quick, mended);
    // A module matches only after a successful write: refusing never accepted one and silent is
    // never reached.
    for (const QJsonValue& module : QJsonDocument::fromJson(run.out.toUtf8()).array())
        QCOMPARE(module["matches"].toBool(), module["name"] != "silent" && module["name"] != "refusing");

    // Backup twice: the second rewrites no file.
    const QString backups = dir->filePath("fleet-backups");
    run = fleet(QStringList{"backup", inventory, backups} + quick, mended);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(results(run.out).value("boiler-07"), QStringLiteral("new"));
    // Backup images are readable and writable by their owner only.
    QCOMPARE(QFile::permissions(backups + "/boiler-07/boiler-07.qim"),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                 QFileDevice::WriteUser);
    // The backup's text form holds the override written earlier: "+420602000007" for boiler-07.
    QVERIFY(fileBytes(backups + "/boiler-07/boiler-07.txt").contains("[phone0]\n\"+420602000007\""));
    const auto first = snapshot(backups);
    // Only silent fails now; refusing's trouble is reported in its result column instead.
    QCOMPARE(run.errLines, QStringList{alwaysFailing.last()});
    QCOMPARE(results(run.out).value("refusing"),
             QStringLiteral("new, image only (the module's image does not decode: "
                            "Error: Empty input file.)"));
    // 19 reachable modules with an image and a text each, less refusing's text since its image is
    // empty: 37 files.
    QCOMPARE(first.size(), 2 * 19 - 1); // no text of the empty image
    run = fleet(QStringList{"backup", inventory, backups} + quick, mended);
    QCOMPARE(results(run.out).value("boiler-07"), QStringLiteral("unchanged"));
    // Same paths, bytes and inodes: the second backup rewrote nothing.
    QCOMPARE(snapshot(backups), first);

    // Status tells the age of each module's last backup; the silent one has none.
    run = fleet(QStringList{"status", inventory, "--json", "--backup-dir", backups} + quick, mended);
    for (const QJsonValue& module : QJsonDocument::fromJson(run.out.toUtf8()).array())
        QCOMPARE(module["backup_age_s"].isDouble(), module["name"] != "silent");
}

// Two entries on one serial line (a pseudo-terminal opens once at a time): with many jobs they
// still run one after another, and both succeed.
void tst_fleet::oneSerialDeviceAtATime() {
    // One bench on a serial pseudo-terminal; both entries name that same device, the second at
    // 19200 baud.
    BenchProcess bench;
    QVERIFY2(bench.start({"--serial", "--eeprom-version", "2.1"}), qPrintable(bench.failure));
    const QString path = dir->filePath("serial.toml");
    QVERIFY(
        writeFileBytes(path, QStringLiteral("[[module]]\nname = \"first\"\naddress = \"serial:%1\"\n"
                                            "[[module]]\nname = \"second\"\naddress = \"serial:%1@19200\"\n")
                                 .arg(bench.serialPath)
                                 .toUtf8()));
    // --timeout 2000 bounds each wait for the device; no error lines and exit 0 show that neither
    // entry was shut out of the line.
    const ToolRun run = fleet({"status", path, "--json", "--jobs", "8", "--timeout", "2000"});
    QCOMPARE(run.errLines, QStringList());
    QCOMPARE(run.exitCode, 0);
    const QJsonArray status = QJsonDocument::fromJson(run.out.toUtf8()).array();
    QCOMPARE(status.size(), 2);
    for (const QJsonValue& module : status) {
        QVERIFY(module["reachable"].toBool());
        QCOMPARE(module["version"].toString(), QStringLiteral("2.1"));
        QVERIFY(module["matches"].isNull()); // no template given
    }
}

// QProcess needs a QCoreApplication, so this test uses the guiless main, not the appless one.
QTEST_GUILESS_MAIN(tst_fleet)
#include "tst_fleet.moc"
