// runoctl fleet end to end: inventories it refuses, module selection, and a fleet of runo-bench
// modules over TCP loopback (mixed versions, one with a wrong password, one refusing writes)
// through status, backup, dry run, apply and resume; a silent module in every command.

#include "benchFixture.h"
#include "fleetFixture.h"
#include "toolRun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Every file under `dir` with its bytes and inode, to see that nothing was rewritten.
QMap<QString, QPair<QByteArray, quint64>> snapshot(const QString& dir) {
    // Keyed by path, so comparing two snapshots also notices files added or removed.
    QMap<QString, QPair<QByteArray, quint64>> files;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // A failed stat leaves the zero-initialised struct, so the inode recorded is 0.
        struct stat status {};
        ::stat(QFile::encodeName(path).constData(), &status);
        // The inode is paired with the bytes, so a file replaced by a new one with the same
        // content still compares unequal.
        files.insert(path, {fileBytes(path), quint64(status.st_ino)});
    }
    return files;
}

// A dry run's "would change N settings" for `name`, and the number of settings it lists under
// "name:" (a note in parentheses is not a setting).
QPair<int, int> dryRunCounts(const QString& out, const QString& name) {
    // The name is escaped and MultilineOption anchors ^ at each line, so "boiler-03" matches only
    // its own summary row; the first such row wins.
    const QRegularExpression counted(
        QStringLiteral("^%1 +would change (\\d+) settings").arg(QRegularExpression::escape(name)),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = counted.match(out);
    const QStringList lines = out.split('\n');
    // The listing starts at a line that is exactly "name:". Without one, start is -1 and the loop
    // guard leaves listed at 0.
    const qsizetype start = lines.indexOf(name + ':');
    int listed = 0;
    // Counts indented lines after the header, stopping at the first line without two leading
    // spaces. For "older:" followed by three settings and one "  (note)" line, listed is 3.
    for (qsizetype i = start + 1; start >= 0 && i < lines.size() && lines[i].startsWith("  "); ++i)
        if (!lines[i].startsWith("  ("))
            ++listed;
    // -1 when the summary row is missing. It can never equal `listed`, so a missing row fails the
    // caller's comparison instead of matching 0 to 0.
    return {match.hasMatch() ? match.captured(1).toInt() : -1, listed};
}

} // namespace

// Each slot gets a fresh temporary folder from init holding boiler.txt, and every inventory, bench
// image, backup, report and state file of the slot is written below it.
class tst_fleet : public QObject {
    Q_OBJECT

private slots:
    void init();
    void refusedInventory_data();
    void refusedInventory();
    void selection_data();
    void selection();
    void fleetLifecycle();
    void silentModuleFailsEveryCommand();
    void oneSerialDeviceAtATime();
    void linksBelowTheFolders_data();
    void linksBelowTheFolders();
    void resumeSeesWhatChanged();
    void statusTableTellsTheExpectedVersion();

private:
    // Copies the 2.1 example under the name inventoryText's defaults give as template. QFile::copy
    // refuses an existing target, which a fresh folder does not have.
    bool writeTemplate() const {
        QFile source(QStringLiteral(EXAMPLES_DIR "/boiler-room-2.1.txt"));
        return source.copy(dir->filePath("boiler.txt"));
    }
    // Reassigned in each init, which deletes the previous slot's folder along with its
    // QTemporaryDir.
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

    // A valid module table of four lines that most rows extend. Line numbers in the expected
    // errors count from its first line, so the first appended line is 5.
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
    // Only @9600 and @19200 are accepted as a baud suffix, so @300 gets the same message as a
    // wrong scheme.
    QTest::newRow("bad baud") << "[[module]]\nname = \"a\"\naddress = \"serial:/dev/ttyS0@300\"\n"
                              << QStringList()
                              << "runoctl: INV:1: module a: address \"serial:/dev/ttyS0@300\" is not "
                                 "tcp:HOST:PORT or serial:DEVICE[@9600|@19200]";
    QTest::newRow("name that is a path")
        << "[[module]]\nname = \"../x\"\naddress = \"serial:/dev/ttyS0\"\n"
        << QStringList()
        << "runoctl: INV:1: module name \"../x\": use 1 to 64 letters, digits, \"-\", \"_\" and \".\" "
           "(not \".\" or \"..\")";
    // The TOML escape puts a real newline in the name, and the error shows it as \x0a so the
    // message stays on one line.
    QTest::newRow("name ending in a newline")
        << "[[module]]\nname = \"a\\n\"\naddress = \"serial:/dev/ttyS0\"\n"
        << QStringList()
        << "runoctl: INV:1: module name \"a\\x0a\": use 1 to 64 letters, digits, \"-\", \"_\" and \".\" "
           "(not \".\" or \"..\")";
    // One character over the 64 allowed; the whole name is quoted back.
    QTest::newRow("name of 65 characters")
        << "[[module]]\nname = \"" + QString(65, 'n') + "\"\naddress = \"serial:/dev/ttyS0\"\n"
        << QStringList()
        << "runoctl: INV:1: module name \"" + QString(65, 'n') +
               "\": use 1 to 64 letters, digits, \"-\", \"_\" and \".\" (not \".\" or \"..\")";
    QTest::newRow("name ..") << "[[module]]\nname = \"..\"\naddress = \"serial:/dev/ttyS0\"\n"
                             << QStringList()
                             << "runoctl: INV:1: module name \"..\": use 1 to 64 letters, digits, \"-\", "
                                "\"_\" and \".\" (not \".\" or \"..\")";
    QTest::newRow("an address twice")
        << good + "\n" + QString(good).replace("name = \"a\"", "name = \"b\"") << QStringList()
        << "runoctl: INV:6: module b has the address of module a (INV:1); each module must be "
           "listed once";
    // Host names are compared regardless of case, so Bench.Example and bench.example count as one
    // address.
    QTest::newRow("an address twice, host in capitals")
        << "[[module]]\nname = \"a\"\naddress = \"tcp:Bench.Example:1\"\npassword_env = \"P\"\n"
           "[[module]]\nname = \"b\"\naddress = \"tcp:bench.example:1\"\npassword_env = \"P\"\n"
        << QStringList()
        << "runoctl: INV:5: module b has the address of module a (INV:1); each module must be "
           "listed once";
    const QString planned = good + "template = \"boiler.txt\"\nversion = \"2.1\"\n[module.overrides]\n";
    QTest::newRow("override the version lacks")
        << planned + "phone9 = \"1\"\n"
        << QStringList()
        << "runoctl: INV:8: module a: override \"phone9\": EEPROM version 2.1 has no such setting";
    const QString secret =
        QStringLiteral("\" holds a secret (a password or the PIN): keep it in the template, "
                       "readable by its owner only, not in the inventory");
    QTest::newRow("override of the password")
        << planned + "phone0 = \"1\"\nheslo = \"x\"\n"
        << QStringList() << "runoctl: INV:9: module a: override \"heslo" + secret;
    QTest::newRow("override of the PIN")
        << planned + "pin = \"1234\"\n"
        << QStringList() << "runoctl: INV:8: module a: override \"pin" + secret;
    QTest::newRow("override of the user password")
        << planned + "user_password = \"x\"\n"
        << QStringList() << "runoctl: INV:8: module a: override \"user_password" + secret;
    QTest::newRow("override the version refuses")
        << planned + "phone1 = \"+420\"\nphone0 = \"" + QString(40, '1') + "\"\n"
        << QStringList()
        << "runoctl: INV:9: module a: override \"phone0\": 2.1 refuses it: String value too long.";
    QTest::newRow("a version ostrel does not know")
        << QString(planned).replace("2.1", "9.9") + "phone0 = \"1\"\n"
        << QStringList() << "runoctl: INV:1: module a: ostrel knows no EEPROM version \"9.9\"";
    QTest::newRow("a name twice") << good + "\n" + good << QStringList()
                                  << "runoctl: INV:6: module a is listed twice (first on line 1)";
    QTest::newRow("tcp without password_env") << "[[module]]\nname = \"a\"\naddress = \"tcp:127.0.0.1:1\"\n"
                                              << QStringList()
                                              << "runoctl: INV:1: module a is reached over TCP but no "
                                                 "password_env names the variable with its password";
    // "tag" is not a known key (the list has "tags"), and the message lists the known keys.
    QTest::newRow("unknown key")
        << good + "tag = [\"x\"]\n"
        << QStringList()
        << "runoctl: INV:5: unknown key \"tag\" (known: name, address, version, tags, "
           "password_env, template, overrides)";
    // Without any [[module]] table there is no line to point to, so INV stands alone.
    QTest::newRow("no modules") << "[defaults]\ntemplate = \"t.txt\"\n"
                                << QStringList() << "runoctl: INV: no modules: add [[module]] tables";
    // The inventory parses; the error comes when the module's variable is looked up, so it names
    // the module and no line.
    QTest::newRow("password variable not set")
        << QString(good).replace("RUNO_FLEET_PASSWORD", "RUNO_NOT_SET") << QStringList()
        << "runoctl: module a: the environment variable RUNO_NOT_SET is not set";
    QTest::newRow("nothing selected")
        << good << QStringList{"--select", "tag=none"} << "runoctl: no module of INV is selected";
    // Anything but tag= or name= after --select is refused with a pointer to the help.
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
    // Every refusal must exit 2 and print exactly one error line, with INV replaced by the
    // inventory's path. Nothing may be written to standard output.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.errLines == QStringList{QString(err).replace("INV", path)},
             qPrintable(run.errLines.join('\n')));
    QCOMPARE(run.out, QString());
}

void tst_fleet::selection_data() {
    QTest::addColumn<QStringList>("selections");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("all") << QStringList() << QStringList{"boiler-01", "boiler-02", "pump-01"};
    QTest::newRow("tag") << QStringList{"tag=north"} << QStringList{"boiler-01", "pump-01"};
    QTest::newRow("name pattern") << QStringList{"name=boiler-0*"} << QStringList{"boiler-01", "boiler-02"};
    // Several --select options must all match: tag=north gives boiler-01 and pump-01, and of those
    // only boiler-01 matches name=boiler-?1.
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
    // The whole list is compared, so this checks both which modules are shown and that they keep
    // inventory order.
    for (const QJsonValue& module : QJsonDocument::fromJson(run.out.toUtf8()).array())
        seen << module[QStringLiteral("name")].toString();
    QCOMPARE(seen, names);
}

// What an installer does with a fleet of 20: status, two backups, a dry run, apply, apply again,
// and a resume once the wrong password is mended.
void tst_fleet::fleetLifecycle() {
    // The three benches give 19 modules: 17 healthy at 2.1, one at 1.4 and one at 2.1 that refuses
    // writes.
    FleetBench healthy, older, refusing;
    QVERIFY(healthy.start(17, dir->filePath("images/healthy"), {"--eeprom-version", "2.1"}));
    QVERIFY(older.start(1, dir->filePath("images/older"), {"--eeprom-version", "1.4"}));
    QVERIFY(
        refusing.start(1, dir->filePath("images/refusing"), {"--eeprom-version", "2.1", "--refuse-write"}));
    QList<FleetModule> modules;
    // boiler-00 to boiler-15 on healthy ports 0 to 15. Each has a phone0 override ending in its
    // number, e.g. i = 3 gives boiler-03 and +420602000003.
    for (int i = 0; i < 16; ++i)
        modules << FleetModule{
            QStringLiteral("boiler-%1").arg(i, 2, 10, QLatin1Char('0')), healthy.ports[i],
            QStringLiteral("version = \"2.1\"\n[module.overrides]\nphone0 = \"+4206020000%1\"\n")
                .arg(i, 2, 10, QLatin1Char('0'))};
    // The seventeenth healthy port goes to locked, whose password_env names the variable holding
    // the wrong value. older expects 1.4, and refusing's table adds nothing.
    modules << FleetModule{"locked", healthy.ports[16], "password_env = \"RUNO_WRONG_PASSWORD\"\n"}
            << FleetModule{"older", older.ports[0], "version = \"1.4\"\n"}
            << FleetModule{"refusing", refusing.ports[0], ""};
    const QString inventory = dir->filePath("fleet.toml");
    QVERIFY(writeFileBytes(inventory, inventoryText(modules).toUtf8()));
    const QStringList quick{"--timeout", "10000", "--jobs", "8"}; // no module waits it out
    const QString failing = QStringLiteral("runoctl: fleet: %1: %2");
    // locked's login is refused in every command until its variable gets the working value.
    const QStringList alwaysFailing{failing.arg("locked", "login: rejected; check the password")};

    // Status: every module empty, so none matches; one cannot be reached.
    ToolRun run = fleet(QStringList{"status", inventory, "--json"} + quick);
    // Exit 1 because locked fails. It is still listed in the JSON, unreachable and with an error;
    // the others are reachable with a null error.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errLines == alwaysFailing, qPrintable(run.errLines.join('\n')));
    const QJsonArray status = QJsonDocument::fromJson(run.out.toUtf8()).array();
    QCOMPARE(status.size(), 19);
    for (const QJsonValue& module : status) {
        const bool reachable = module["name"] != "locked";
        QCOMPARE(module["reachable"].toBool(), reachable);
        QCOMPARE(module["error"].isNull(), reachable);
        QCOMPARE(module["matches"].toBool(), false);
    }
    // Index 17 is older: the array follows inventory order, with the 16 boilers, then locked at
    // 16.
    QCOMPARE(status[17]["version"].toString(), QStringLiteral("1.4"));

    // A dry run shows the differences and changes nothing.
    const auto images = snapshot(dir->filePath("images"));
    run = fleet(QStringList{"apply", inventory, "--dry-run"} + quick);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errLines == alwaysFailing, qPrintable(run.errLines.join('\n')));
    QVERIFY2(run.out.contains("boiler-03:\n"), qPrintable(run.out));
    QVERIFY(run.out.contains("  phone0: (none) -> \"+420602000003\"\n"));
    // The secret key is reported as changing without its values. The next check makes sure the
    // template's password appears nowhere in the output.
    QVERIFY(run.out.contains("  heslo: changes (secret, values not shown)\n"));
    QVERIFY(!run.out.contains("Kessel9")); // the template's password
    // older's summary row gives its count and says that the template was converted to 1.4, with
    // counts of kept and dropped settings.
    QVERIFY(run.out.contains(
        QRegularExpression("older +would change \\d+ settings +template 2.1 converted to 1.4: "
                           "Kept \\(\\d+\\); .*Not in 1.4, dropped \\(\\d+\\)")));
    QCOMPARE(snapshot(dir->filePath("images")), images);
    // A dry run keeps no state file beside the inventory.
    QVERIFY(!QFile::exists(inventory + ".state"));
    // The count said is the count of settings listed, for a module of the template's version and
    // one that the template was converted for.
    for (const QString name : {"boiler-03", "older"}) {
        const QPair<int, int> counts = dryRunCounts(run.out, name);
        QVERIFY2(
            counts.first > 0 && counts.first == counts.second,
            qPrintable(
                QStringLiteral("%1: said %2, listed %3").arg(name).arg(counts.first).arg(counts.second)));
    }

    // Apply: written where possible, the failures named, the state kept.
    run = fleet(QStringList{"apply", inventory} + quick);
    QCOMPARE(run.exitCode, 1);
    // The two failures must come in this order: locked at login, then refusing after its write was
    // tried.
    QVERIFY2(run.errLines == alwaysFailing + QStringList{failing.arg(
                                                 "refusing", "not written: EEPROM not accepted by module.")},
             qPrintable(run.errLines.join('\n')));
    QHash<QString, QString> result = results(run.out);
    QCOMPARE(result.value("boiler-00"), QStringLiteral("written"));
    QCOMPARE(result.value("older"), QStringLiteral("written"));
    QCOMPARE(result.value("refusing"), QStringLiteral("failed"));
    // Converting for older leaves a report in the reports folder beside the inventory.
    QVERIFY(QFile::exists(dir->filePath("reports/older.conversion.txt")));
    // 19 modules less locked, which never logged in.
    QCOMPARE(QDir(dir->filePath("backups")).entryList(QDir::Files).size(), 18); // refusing was backed up too
    // boiler-03's image on the healthy bench now holds data.
    QVERIFY(fileBytes(dir->filePath("images/healthy/module-3.qim")).size() > 0);

    // Again: what matches is skipped.
    run = fleet(QStringList{"apply", inventory} + quick);
    // A second apply finds the written modules matching their plan and skips them.
    result = results(run.out);
    QCOMPARE(result.value("boiler-00"), QStringLiteral("up to date"));
    QCOMPARE(result.value("older"), QStringLiteral("up to date"));

    // Resume once the password is mended: only the unfinished ones are tried.
    QProcessEnvironment mended;
    mended.insert("RUNO_WRONG_PASSWORD", "admin");
    // Resumes from the state the earlier applies left beside the inventory. Modules already
    // written show "done earlier", locked now logs in and is written, and refusing still fails, so
    // the exit stays 1.
    run = fleet(QStringList{"apply", inventory, "--resume", inventory + ".state"} + quick, mended);
    QCOMPARE(run.exitCode, 1);
    result = results(run.out);
    QCOMPARE(result.value("boiler-00"), QStringLiteral("done earlier"));
    QCOMPARE(result.value("locked"), QStringLiteral("written"));
    QCOMPARE(result.value("refusing"), QStringLiteral("failed"));

    // Status now: all reachable ones match.
    run = fleet(QStringList{"status", inventory, "--json"} + quick, mended);
    // Every module but refusing now matches the template with its overrides.
    for (const QJsonValue& module : QJsonDocument::fromJson(run.out.toUtf8()).array())
        QCOMPARE(module["matches"].toBool(), module["name"] != "refusing");

    // Backup twice: the second rewrites no file.
    const QString backups = dir->filePath("fleet-backups");
    run = fleet(QStringList{"backup", inventory, backups} + quick, mended);
    // Exit 0 even with refusing: its image can be read and kept, though not decoded.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(results(run.out).value("boiler-07"), QStringLiteral("new"));
    // Backups are readable and writable by their owner only.
    QCOMPARE(QFile::permissions(backups + "/boiler-07/boiler-07.qim"),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                 QFileDevice::WriteUser);
    // The text backup is the decoded image, showing the override written for boiler-07.
    QVERIFY(fileBytes(backups + "/boiler-07/boiler-07.txt").contains("[phone0]\n\"+420602000007\""));
    const auto first = snapshot(backups);
    QVERIFY2(run.errLines.isEmpty(), qPrintable(run.errLines.join('\n')));
    // refusing's image is empty, so only the image is kept, and the row quotes the decoder's
    // error.
    QCOMPARE(results(run.out).value("refusing"),
             QStringLiteral("new, image only (the module's image does not decode: "
                            "Error: Empty input file.)"));
    // One image and one text per module, 38 in all, less refusing's text: 37 files.
    QCOMPARE(first.size(), 2 * 19 - 1); // no text of the empty image
    run = fleet(QStringList{"backup", inventory, backups} + quick, mended);
    QCOMPARE(results(run.out).value("boiler-07"), QStringLiteral("unchanged"));
    // The second backup leaves every file as it was, bytes and inode alike.
    QCOMPARE(snapshot(backups), first);

    // One module written since: its backup is rewritten, no other.
    modules[7].extra.replace("+420602000007", "+420602999007");
    QVERIFY(writeFileBytes(inventory, inventoryText(modules).toUtf8()));
    const QStringList seventh{"--select", "name=boiler-07"};
    run = fleet(QStringList{"apply", inventory} + seventh + quick, mended);
    QCOMPARE(results(run.out).value("boiler-07"), QStringLiteral("written"));
    run = fleet(QStringList{"backup", inventory, backups} + quick, mended);
    QCOMPARE(results(run.out).value("boiler-07"), QStringLiteral("changed"));
    QCOMPARE(results(run.out).value("boiler-06"), QStringLiteral("unchanged"));
    QVERIFY(fileBytes(backups + "/boiler-07/boiler-07.txt").contains("[phone0]\n\"+420602999007\""));
    auto changed = snapshot(backups);
    // Both of boiler-07's files must differ from the first snapshot. Putting the first values back
    // must then make the snapshots equal, so no other backup was touched.
    for (const QString& file : {backups + "/boiler-07/boiler-07.qim", backups + "/boiler-07/boiler-07.txt"}) {
        QVERIFY(changed.value(file) != first.value(file));
        changed.insert(file, first.value(file));
    }
    QCOMPARE(changed, first);

    // Status tells the age of each module's last backup; one not backed up has none.
    QVERIFY(QFile::remove(backups + "/boiler-05/boiler-05.qim"));
    run = fleet(QStringList{"status", inventory, "--json", "--backup-dir", backups} + quick, mended);
    for (const QJsonValue& module : QJsonDocument::fromJson(run.out.toUtf8()).array())
        QCOMPARE(module["backup_age_s"].isDouble(), module["name"] != "boiler-05");
}

// A module that accepts the connection and never answers fails each command with the time-out,
// and the others' results stand. Its time-out is waited out once per command, so it is short here:
// a module that never answers fails whatever the machine's speed.
void tst_fleet::silentModuleFailsEveryCommand() {
    FleetBench silent;
    QVERIFY(silent.start(1, dir->filePath("images"), {"--eeprom-version", "2.1", "--silent-after", "0"}));
    const QString inventory = dir->filePath("fleet.toml");
    QVERIFY(writeFileBytes(inventory, inventoryText({{"silent", silent.ports[0], ""}}).toUtf8()));
    // The 500 ms is the --timeout given to each command below, and login is the step that waits.
    const QStringList failure{"runoctl: fleet: silent: login: no reply from the module within 500 ms"};
    const QList<QStringList> commands{{"status", inventory},
                                      {"apply", inventory, "--dry-run"},
                                      {"apply", inventory},
                                      {"backup", inventory, dir->filePath("backups")}};
    // Each of the four commands must exit 1 with exactly this one error line and nothing about
    // other steps.
    for (const QStringList& command : commands) {
        const ToolRun run = fleet(command + QStringList{"--timeout", "500"});
        QVERIFY2(run.exitCode == 1 && run.errLines == failure,
                 qPrintable(command.join(' ') + ": " + run.errLines.join('\n')));
    }
    // The summary table still lists the module, with "no" right after its name.
    QCOMPARE(results(fleet({"status", inventory, "--timeout", "500"}).out).value("silent"),
             QStringLiteral("no"));
}

// Two entries on one serial line (a pseudo-terminal opens once at a time): with many jobs they
// still run one after another, and both succeed.
void tst_fleet::oneSerialDeviceAtATime() {
    BenchProcess bench;
    QVERIFY2(bench.start({"--serial", "--eeprom-version", "2.1"}), qPrintable(bench.failure));
    const QString path = dir->filePath("serial.toml");
    // Both entries name the same device, the second adding @19200, and the inventory is accepted
    // as it is.
    QVERIFY(
        writeFileBytes(path, QStringLiteral("[[module]]\nname = \"first\"\naddress = \"serial:%1\"\n"
                                            "[[module]]\nname = \"second\"\naddress = \"serial:%1@19200\"\n")
                                 .arg(bench.serialPath)
                                 .toUtf8()));
    // --jobs 8 would allow both entries at once; both must still succeed within a 2 s timeout each
    // and print no errors.
    const ToolRun run = fleet({"status", path, "--json", "--jobs", "8", "--timeout", "2000"});
    QVERIFY2(run.errLines == QStringList(), qPrintable(run.errLines.join('\n')));
    QCOMPARE(run.exitCode, 0);
    const QJsonArray status = QJsonDocument::fromJson(run.out.toUtf8()).array();
    QCOMPARE(status.size(), 2);
    for (const QJsonValue& module : status) {
        QVERIFY(module["reachable"].toBool());
        QCOMPARE(module["version"].toString(), QStringLiteral("2.1"));
        QVERIFY(module["matches"].isNull()); // no template given
    }
}

void tst_fleet::linksBelowTheFolders_data() {
    QTest::addColumn<QString>("command"); // backup writes into DIR, apply beside the inventory
    QTest::addColumn<QString>("link");    // made in the test folder, pointing into "outside"
    QTest::addColumn<QString>("target");  // in "outside": a folder (ending in "/") or a file
    QTest::addColumn<QString>("version"); // of the bench module; 1.4 makes apply convert the template
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err"); // the line on standard error; T is the test folder

    const QString refused = QStringLiteral("is a symbolic link; refusing to write through it");
    // DIR/m is made a link to outside/elsewhere, so backup must stop at the module's own folder.
    QTest::newRow("backup, the module's folder") << "backup"
                                                 << "DIR/m"
                                                 << "elsewhere/"
                                                 << "2.1" << 1 << "runoctl: fleet: m: T/DIR/m " + refused;
    QTest::newRow("backup, the module's image")
        << "backup"
        << "DIR/m/m.qim"
        << "some-file"
        << "2.1" << 1 << "runoctl: fleet: m: T/DIR/m/m.qim " + refused;
    QTest::newRow("backup, the module's text") << "backup"
                                               << "DIR/m/m.txt"
                                               << "some-file"
                                               << "2.1" << 1 << "runoctl: fleet: m: T/DIR/m/m.txt " + refused;
    // A linked backups folder stops apply before writing, since no backup of the image could be
    // kept.
    QTest::newRow("apply, the backups folder")
        << "apply"
        << "backups"
        << "elsewhere/"
        << "2.1" << 1
        << "runoctl: fleet: m: not written: no backup of the module's image could be kept: T/backups " +
               refused;
    // Version 1.4 makes apply convert the template and write a report, so the reports folder is
    // reached.
    QTest::newRow("apply, the reports folder") << "apply"
                                               << "reports"
                                               << "elsewhere/"
                                               << "1.4" << 1 << "runoctl: fleet: m: T/reports " + refused;
    // A linked state file stops the whole run with exit 2, and the message names no module.
    QTest::newRow("apply, the state file")
        << "apply"
        << "fleet.toml.state"
        << "some-file"
        << "2.1" << 2 << "runoctl: the state T/fleet.toml.state " + refused;
}

// A link below the folders the fleet writes in could point anywhere: it is named and refused, and
// nothing outside changes (neither content nor mode).
void tst_fleet::linksBelowTheFolders() {
    QFETCH(QString, command);
    QFETCH(QString, link);
    QFETCH(QString, target);
    QFETCH(QString, version);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    FleetBench bench;
    QVERIFY(bench.start(1, dir->filePath("images"), {"--eeprom-version", version}));
    const QString inventory = dir->filePath("fleet.toml");
    QVERIFY(writeFileBytes(inventory, inventoryText({{"m", bench.ports[0], ""}}).toUtf8()));
    const QString outside = dir->filePath("outside");
    QVERIFY(QDir().mkpath(outside + "/elsewhere"));
    QVERIFY(writeFileBytes(outside + "/some-file", "keep me"));
    // some-file is made readable by others, so a change to owner-only modes through the link, as
    // backups get, would show in the comparison below.
    QVERIFY(QFile::setPermissions(outside + "/some-file",
                                  QFile::permissions(outside + "/some-file") | QFileDevice::ReadOther));
    // Makes the link's parent folders first, e.g. DIR/m for DIR/m/m.qim; the link itself points
    // into outside.
    QVERIFY(QDir().mkpath(QFileInfo(dir->filePath(link)).absolutePath()));
    QVERIFY(QFile::link(outside + "/" + target, dir->filePath(link)));
    const auto before = snapshot(outside);
    const QFile::Permissions modes[] = {QFile::permissions(outside + "/elsewhere"),
                                        QFile::permissions(outside + "/some-file")};

    // backup writes into DIR below the test folder; apply writes beside the inventory, where the
    // backups, reports and state file go.
    const ToolRun run = fleet(command == "backup" ? QStringList{"backup", inventory, dir->filePath("DIR")}
                                                  : QStringList{"apply", inventory});
    QCOMPARE(run.exitCode, exitCode);
    // T/ in the expected line becomes the test folder's path.
    QVERIFY2(run.errLines == QStringList{QString(err).replace("T/", dir->path() + "/")},
             qPrintable(run.errLines.join('\n')));
    QCOMPARE(snapshot(outside), before);
    QCOMPARE(QFile::permissions(outside + "/elsewhere"), modes[0]);
    QCOMPARE(QFile::permissions(outside + "/some-file"), modes[1]);
    // elsewhere stays empty, so nothing was created through a linked folder.
    QVERIFY(QDir(outside + "/elsewhere").isEmpty());
}

// --resume trusts only what still holds: a module whose plan changed since it was written is
// planned again, and one that a killed run left "writing" keeps the backup recorded for it.
void tst_fleet::resumeSeesWhatChanged() {
    FleetBench bench;
    QVERIFY(bench.start(3, dir->filePath("images"), {"--eeprom-version", "2.1"}));
    const QString inventory = dir->filePath("fleet.toml");
    // Rewrites the three-module inventory; only changed's override depends on the argument.
    const auto write = [&](const QString& phone) {
        return writeFileBytes(
            inventory, inventoryText({{"kept", bench.ports[0], ""},
                                      {"changed", bench.ports[1],
                                       QStringLiteral("[module.overrides]\nphone0 = \"%1\"\n").arg(phone)},
                                      {"killed", bench.ports[2], ""}})
                           .toUtf8());
    };
    QVERIFY(write("+420602000001"));
    // The first apply writes all three and records each module's result and backup in the state
    // file.
    ToolRun run = fleet({"apply", inventory});
    QCOMPARE(run.exitCode, 0);

    // As a run killed in the middle of the write leaves it.
    const QString statePath = inventory + ".state";
    // Edits the state so that killed reads as "writing", leaving its recorded backup path as it
    // is.
    QJsonObject state = QJsonDocument::fromJson(fileBytes(statePath)).object();
    QJsonObject modules = state["modules"].toObject();
    QJsonObject killed = modules["killed"].toObject();
    const QString backup = killed["backup"].toString();
    QVERIFY(QFile::exists(backup));
    killed["result"] = "writing";
    modules["killed"] = killed;
    state["modules"] = modules;
    QVERIFY(writeFileBytes(statePath, QJsonDocument(state).toJson()));

    // changed's override now differs from the one its recorded result was planned with.
    QVERIFY(write("+420602000002"));
    run = fleet({"apply", inventory, "--resume", statePath});
    QVERIFY2(run.errLines == QStringList(), qPrintable(run.errLines.join('\n')));
    QCOMPARE(run.exitCode, 0);
    const QHash<QString, QString> result = results(run.out);
    // kept is trusted as done. changed is planned again and written. killed is checked against its
    // module, found matching because the first write had finished, and marked up to date.
    QCOMPARE(result.value("kept"), QStringLiteral("done earlier"));
    QCOMPARE(result.value("changed"), QStringLiteral("written"));
    QCOMPARE(result.value("killed"), QStringLiteral("up to date"));
    modules = QJsonDocument::fromJson(fileBytes(statePath)).object()["modules"].toObject();
    // The backup recorded before the edit is kept, not replaced by a backup of the already written
    // image.
    QCOMPARE(modules["killed"].toObject()["backup"].toString(), backup);
    QCOMPARE(modules["killed"].toObject()["result"].toString(), QStringLiteral("up to date"));
    // module-1.qim is changed's image, served on the second port.
    QVERIFY(fileBytes(dir->filePath("images/module-1.qim")).contains("+420602000002"));
}

// The table says when a module holds another EEPROM version than the inventory expects; text from
// the module reaches the terminal escaped.
void tst_fleet::statusTableTellsTheExpectedVersion() {
    FleetBench bench;
    // The model string holds ESC and BEL control characters, which the module reports back as
    // text.
    QVERIFY(bench.start(1, dir->filePath("images"),
                        {"--eeprom-version", "2.1", "--model", "Runo\x1b]0;pwned\x07"}));
    const QString inventory = dir->filePath("fleet.toml");
    // The inventory expects 2.2 while the bench holds 2.1.
    QVERIFY(
        writeFileBytes(inventory, inventoryText({{"m", bench.ports[0], "version = \"2.2\"\n"}}).toUtf8()));
    const ToolRun run = fleet({"status", inventory});
    QCOMPARE(run.exitCode, 0);
    // The row shows the model with its control characters written as the text \x1b and \x07, and
    // the version as "2.1 (expected 2.2)", followed by "no".
    QVERIFY2(run.out.contains(QRegularExpression(
                 "\\nm +yes +Runo\\\\x1b\\]0;pwned\\\\x07 +\\S+ +2\\.1 \\(expected 2\\.2\\) +no ")),
             qPrintable(run.out));
    // No raw ESC byte reaches standard output anywhere.
    QVERIFY(!run.out.contains('\x1b'));
}

// Runs with a QCoreApplication only; the tests need processes and files but no GUI.
QTEST_GUILESS_MAIN(tst_fleet)
#include "tst_fleet.moc"
