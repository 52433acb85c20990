// The fleet window from the main window: File > Open inventory… (a refused inventory named with
// its file and line, a good one opening the window), the editor opened on a fleet module with its
// password, and the passwords of password_env kept in a real credential store (run inside
// with-keyring.sh).

#include "benchFixture.h"
#include "editor/frmProject.h"
#include "fleet/fleetPasswords.h"
#include "fleet/frmFleet.h"
#include "fleetFixture.h"
#include "frmMain.h"
#include "guiFixture.h"
#include "passwordstore.h"
#include "runoServis.h"

#include <QAction>
#include <QtTest>

// init() gives each test function, and each data row, a fresh Workspace and BoxRecorder. A row's
// file dialogs and boxes are answered only from its own queue, and its files stay in its own
// temporary directory.
class tst_fleetmain : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void openInventory_data();
    void openInventory();
    void editorOnAFleetModule();
    void passwordKeptInTheKeychain();

private:
    std::unique_ptr<Workspace> workspace;
    std::unique_ptr<BoxRecorder> boxes;
};

// These names decide where QSettings() keeps its file, the file the keychain test reads. The probe
// read stops the whole run at once when no credential store answers, rather than letting each
// keychain check fail on its own.
void tst_fleetmain::initTestCase() {
    QCoreApplication::setOrganizationName(QStringLiteral("Runo"));
    QCoreApplication::setApplicationName(QStringLiteral("Telvor"));
    QVERIFY2(passwordstore::read(QStringLiteral("probe")).answered,
             "no credential store: run this test inside tests/gui/with-keyring.sh");
}

void tst_fleetmain::init() {
    workspace = std::make_unique<Workspace>();
    boxes = std::make_unique<BoxRecorder>();
}

// Reset in the reverse of init()'s order, so the Workspace, and with it the previous working
// directory, goes last.
void tst_fleetmain::cleanup() {
    boxes.reset();
    workspace.reset();
}

void tst_fleetmain::openInventory_data() {
    QTest::addColumn<QByteArray>("inventory");
    QTest::addColumn<QString>("detail"); // of the error box; empty: the window opens

    const QByteArray good = "[[module]]\nname = \"a\"\naddress = \"tcp:127.0.0.1:1\"\npassword_env = \"P\"\n";
    QTest::newRow("good") << good << QString();
    QTest::newRow("bad address") << QByteArray("[[module]]\nname = \"a\"\naddress = \"udp:1.2.3.4:5\"\n")
                                 << QStringLiteral("fleet.toml:1: module a: address \"udp:1.2.3.4:5\" is not "
                                                   "tcp:HOST:PORT or serial:DEVICE[@9600|@19200]");
    QTest::newRow("password in the file")
        << good + "password = \"x\"\n"
        << QStringLiteral(
               "fleet.toml:5: a \"password\" key is not allowed: put the password in an environment "
               "variable and name it with password_env");
}

void tst_fleetmain::openInventory() {
    QFETCH(QByteArray, inventory);
    QFETCH(QString, detail);
    QVERIFY(workspace->writeFile("fleet.toml", inventory));
    frmMain window;
    QAction* action = window.findChild<QAction*>("fileOpenInventoryAction");
    QVERIFY(action);
    // Queued before the action runs: the action opens a file dialog, and the recorder answers it
    // with this path.
    boxes->answerFile(workspace->path("fleet.toml"));
    action->trigger();
    // The checks below need trigger() to have opened or refused the inventory by the time it
    // returns.
    frmFleet* fleet = window.findChild<frmFleet*>();
    if (detail.isEmpty()) {
        QVERIFY(fleet);
        QVERIFY(fleet->isVisible());
        QCOMPARE(fleet->table()->rowCount(), 1);
        QCOMPARE(boxes->boxTexts(), QStringList());
        fleet->close();
        return;
    }
    QVERIFY(!fleet);
    QCOMPARE(boxes->boxTexts(), QStringList{"The inventory cannot be opened."});
    // The expected detail names the file relatively, and the box names it by absolute path. For
    // "fleet.toml:5: a …", section(':', 0, 0) gives "fleet.toml", which is made absolute.
    // section(':', 1) keeps everything after the first colon, later colons included, giving
    // "<dir>/fleet.toml:5: a …".
    QCOMPARE(boxes->boxes.last().detail,
             workspace->path(detail.section(':', 0, 0)) + ':' + detail.section(':', 1));
}

void tst_fleetmain::editorOnAFleetModule() {
    FleetBench bench;
    QVERIFY(bench.start(1, workspace->path("images"), {"--eeprom-version", "2.1"}));
    InventoryModule module;
    module.name = QStringLiteral("boiler-07");
    module.address = QStringLiteral("tcp:127.0.0.1:%1").arg(bench.ports[0]);
    module.tcp = true;
    module.host = QStringLiteral("127.0.0.1");
    module.port = bench.ports[0];
    module.passwordEnv = QStringLiteral("P");

    frmMain window;
    std::optional<ToolHandOver> seen;
    {
        // ShownWindows records the editor's hand-over and then closes it, so the modal run inside
        // openFleetModule() returns. The block scope stops the watching before the checks.
        ShownWindows shown("frmProject", [&](QWidget* w) { seen = static_cast<frmProject*>(w)->handOver(); });
        window.openFleetModule(module, QStringLiteral("admin"));
    }
    QVERIFY(seen);
    QCOMPARE(boxes->boxTexts(), QStringList());
    QCOMPARE(seen->protocol, int(ProtocolTcp));
    QCOMPARE(seen->stationName, QStringLiteral("boiler-07"));
    QCOMPARE(seen->password, QStringLiteral("admin"));
    QCOMPARE(seen->level, 0);

    // A wrong password is said as the main window says it; no editor opens.
    seen.reset();
    {
        ShownWindows shown("frmProject", [&](QWidget* w) { seen = static_cast<frmProject*>(w)->handOver(); });
        // Same module and bench, with a password the bench does not take.
        window.openFleetModule(module, QStringLiteral("nimda"));
    }
    QVERIFY(!seen);
    QCOMPARE(boxes->boxTexts(), QStringList{"Connection rejected. Please check the password."});
}

void tst_fleetmain::passwordKeptInTheKeychain() {
    const QString variable = QStringLiteral("RUNO_FLEET_KEYCHAIN_TEST");
    qunsetenv(variable.toLatin1());
    InventoryModule module;
    module.name = QStringLiteral("a");
    module.tcp = true;
    module.passwordEnv = variable;
    // Two modules share one variable, so complete() asks one question for both.
    const QList<InventoryModule> modules{module, module}; // one variable, two modules: asked once

    // Asked, and kept on request.
    boxes->answerText(QStringLiteral("s3cret"));
    // Answers are used in order: the text above goes to the password question, and this Yes to the
    // question whether to keep it, hence two recorded boxes.
    boxes->answer(QMessageBox::Yes);
    QHash<QString, QString> known;
    // complete() returns the variables still left without a password; empty means every module's
    // variable got one.
    QCOMPARE(fleetpasswords::complete(nullptr, modules, known), QStringList());
    QCOMPARE(known.value(variable), QStringLiteral("s3cret"));
    QCOMPARE(boxes->boxes.size(), 2);
    QVERIFY(boxes->boxes[0].text.contains(variable));
    QCOMPARE(boxes->boxes[0].echo, QLineEdit::Password);
    QCOMPARE(passwordstore::read(fleetpasswords::storeKey(variable)).password, QStringLiteral("s3cret"));

    // Next time from the keychain, without asking; nothing of it in the settings file.
    boxes->boxes.clear();
    known.clear();
    QCOMPARE(fleetpasswords::complete(nullptr, modules, known), QStringList());
    QCOMPARE(known.value(variable), QStringLiteral("s3cret"));
    QCOMPARE(boxes->boxes.size(), 0);
    // Written to disk first, so the file read next holds everything QSettings has.
    QSettings().sync();
    QVERIFY(!fileBytes(QSettings().fileName()).contains("s3cret"));

    // Not kept when declined; a cancelled question leaves the variable without a password.
    QVERIFY(!passwordstore::write(fleetpasswords::storeKey(variable), QString()));
    boxes->answerText(QStringLiteral("other"));
    boxes->answer(QMessageBox::No);
    known.clear();
    QCOMPARE(fleetpasswords::complete(nullptr, modules, known), QStringList());
    QCOMPARE(passwordstore::read(fleetpasswords::storeKey(variable)).password, QString());
    known.clear();
    boxes->cancelText();
    // With the question cancelled, the shared variable is the one name returned.
    QCOMPARE(fleetpasswords::complete(nullptr, modules, known), QStringList{variable});
}

// QTEST_MAIN supplies main() with an application object for the widgets. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_fleetmain)
#include "tst_fleetmain.moc"
