// The fleet window against a fleet of runo-bench modules over TCP loopback (a silent one, one
// with a wrong password, a 1.4 among 2.1): Status, Back up compared with `runoctl fleet backup`,
// Apply with its dry run and one confirmation, and Cancel after the modules in flight.

#include "benchFixture.h"
#include "fleet/fleetTable.h"
#include "fleet/frmFleet.h"
#include "fleetFixture.h"
#include "guiFixture.h"

#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Long enough for a loaded machine: only the silent module waits it out.
constexpr int ByteTimeoutMs = 10000;
constexpr int WorkDoneMs = 600000;

// Every file below `dir`, relative path -> bytes.
QMap<QString, QByteArray> filesBelow(const QString& dir) {
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(dir).relativeFilePath(path), fileBytes(path));
    }
    return files;
}

QString row(const FleetTableModel& table, int r, int column) {
    return table.index(r, column).data().toString();
}

int rowOf(const FleetTableModel& table, const QString& name) {
    for (int r = 0; r < table.rowCount(); ++r)
        if (table.modules()[r].name == name)
            return r;
    return -1;
}

} // namespace

class tst_frmfleet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void statusFillsEveryRow();
    void applyAfterDryRunAndOneConfirmation();
    void backupWritesWhatRunoctlWrites();
    void cancelStopsAfterTheModulesInFlight();
    void closingWhileBusyAsksAndWaits();
    void openHandsOverTheModuleAndItsPassword();
    void refusedPlansStartNothing();

private:
    // A window on the inventory with every row selected; the wrong password's variable is asked.
    std::unique_ptr<frmFleet> openWindow(const QString& inventory);
    bool runAction(frmFleet& window, const char* button);

    std::unique_ptr<QTemporaryDir> dir;
    FleetBench healthy, older, silent, slow;
    QString inventory;
    QString slowInventory;
    std::unique_ptr<Workspace> workspace;
    std::unique_ptr<BoxRecorder> boxes;
};

void tst_frmfleet::initTestCase() {
    qputenv(PasswordVariable.toLatin1(), "admin");
    qunsetenv("RUNO_WRONG_PASSWORD"); // the window asks for it
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    QVERIFY(
        QFile::copy(QStringLiteral(RUNO_EXAMPLES_DIR "/boiler-room-2.1.txt"), dir->filePath("boiler.txt")));
    QVERIFY(healthy.start(18, dir->filePath("images/healthy"), {"--eeprom-version", "2.1"}));
    QVERIFY(older.start(1, dir->filePath("images/older"), {"--eeprom-version", "1.4"}));
    QVERIFY(
        silent.start(1, dir->filePath("images/silent"), {"--eeprom-version", "2.1", "--silent-after", "0"}));
    QList<FleetModule> modules;
    for (int i = 0; i < 16; ++i)
        modules << FleetModule{
            QStringLiteral("boiler-%1").arg(i, 2, 10, QLatin1Char('0')), healthy.ports[i],
            QStringLiteral("tags = [\"boiler\"]\n[module.overrides]\nphone0 = \"+4206020000%1\"\n")
                .arg(i, 2, 10, QLatin1Char('0'))};
    modules << FleetModule{"expects-1.4", healthy.ports[16], "version = \"1.4\"\ntags = [\"odd\"]\n"}
            << FleetModule{"locked", healthy.ports[17], "password_env = \"RUNO_WRONG_PASSWORD\"\n"}
            << FleetModule{"older", older.ports[0], "tags = [\"odd\"]\n"}
            << FleetModule{"silent", silent.ports[0], ""};
    inventory = dir->filePath("fleet.toml");
    QVERIFY(writeFileBytes(inventory, inventoryText(modules).toUtf8()));

    // Modules that answer slowly, so that a cancel lands while some are in flight.
    QVERIFY(slow.start(6, dir->filePath("images/slow"), {"--eeprom-version", "2.1", "--byte-delay", "40"}));
    QList<FleetModule> slowModules;
    for (int i = 0; i < 6; ++i)
        slowModules << FleetModule{QStringLiteral("slow-%1").arg(i), slow.ports[i], ""};
    slowInventory = dir->filePath("slow.toml");
    QVERIFY(writeFileBytes(slowInventory, inventoryText(slowModules).toUtf8()));
}

void tst_frmfleet::init() {
    workspace = std::make_unique<Workspace>();
    boxes = std::make_unique<BoxRecorder>();
}

void tst_frmfleet::cleanup() {
    boxes.reset();
    workspace.reset();
}

std::unique_ptr<frmFleet> tst_frmfleet::openWindow(const QString& path) {
    Inventory loaded;
    QString error;
    if (!loadInventory(path, loaded, error))
        qWarning() << error;
    auto window = std::make_unique<frmFleet>(loaded);
    window->timing.timeoutMs = ByteTimeoutMs;
    window->show();
    window->view()->selectAll();
    return window;
}

bool tst_frmfleet::runAction(frmFleet& window, const char* button) {
    QSignalSpy finished(&window, &frmFleet::workFinished);
    window.findChild<QPushButton*>(button)->click();
    if (!window.isBusy())
        return false;
    return finished.wait(WorkDoneMs) || !finished.isEmpty();
}

void tst_frmfleet::statusFillsEveryRow() {
    const std::unique_ptr<frmFleet> window = openWindow(inventory);
    FleetTableModel& table = *window->table();
    QCOMPARE(table.rowCount(), 20);
    boxes->answerText(QStringLiteral("nimda"));
    QVERIFY(runAction(*window, "btnStatus"));

    // Asked once for the one variable the environment lacks; no credential store, so no offer to keep it.
    QCOMPARE(boxes->questions().size(), 1);
    QVERIFY(boxes->questions().first().text.contains("RUNO_WRONG_PASSWORD"));
    QCOMPARE(boxes->boxes.size(), 1);

    struct Expected {
        QString name, reachable, eeprom, matches, result;
    };
    const QList<Expected> expected{
        {"boiler-00", "yes", "2.1", "no", "status read; differs from its plan"},
        {"boiler-15", "yes", "2.1", "no", "status read; differs from its plan"},
        {"expects-1.4", "yes", "2.1 (expected 1.4)", "no", "status read; differs from its plan"},
        {"locked", "no", "", "unknown", "failed: login: rejected; check the password"},
        {"older", "yes", "1.4", "no", "status read; differs from its plan"},
        {"silent", "no", "", "unknown", "failed: "},
    };
    for (const Expected& e : expected) {
        const int r = rowOf(table, e.name);
        QVERIFY2(r >= 0, qPrintable(e.name));
        QCOMPARE(row(table, r, FleetTableModel::ReachableColumn), e.reachable);
        QCOMPARE(row(table, r, FleetTableModel::EepromColumn), e.eeprom);
        QCOMPARE(row(table, r, FleetTableModel::MatchesColumn), e.matches);
        QVERIFY2(row(table, r, FleetTableModel::ResultColumn).startsWith(e.result),
                 qPrintable(e.name + ": " + row(table, r, FleetTableModel::ResultColumn)));
    }
    for (int r = 0; r < table.rowCount(); ++r) {
        QCOMPARE(table.activity(r), FleetTableModel::Activity::Finished);
        if (table.modules()[r].name.startsWith("boiler"))
            QCOMPARE(row(table, r, FleetTableModel::ModelColumn),
                     row(table, 0, FleetTableModel::ModelColumn));
    }
    QCOMPARE(window->findChild<QProgressBar*>("progress")->value(), 20);

    // The filter by tag and by text.
    window->findChild<QComboBox*>("tagChoice")
        ->setCurrentIndex(window->findChild<QComboBox*>("tagChoice")->findData("odd"));
    QCOMPARE(window->view()->model()->rowCount(), 2);
    window->findChild<QLineEdit*>("filterText")->setText("expected");
    QCOMPARE(window->view()->model()->rowCount(), 1);
}

void tst_frmfleet::backupWritesWhatRunoctlWrites() {
    const QString mine = dir->filePath("backup-window");
    const QString theirs = dir->filePath("backup-runoctl");
    QVERIFY(QDir().mkpath(mine));
    const std::unique_ptr<frmFleet> window = openWindow(inventory);
    boxes->answerFile(mine); // the folder comes first, then the password
    boxes->answerText(QStringLiteral("nimda"));
    QVERIFY(runAction(*window, "btnBackup"));
    QCOMPARE(QSettings().value(frmFleet::BackupFolderKey).toString(), mine);

    QProcessEnvironment environment;
    environment.insert(PasswordVariable, QStringLiteral("admin"));
    environment.insert(QStringLiteral("RUNO_WRONG_PASSWORD"), QStringLiteral("nimda"));
    const ToolRun run = runTool(
        RUNOCTL_PATH, {"fleet", "backup", inventory, theirs, "--timeout", QString::number(ByteTimeoutMs)},
        environment);
    QCOMPARE(run.exitCode, 1); // the silent and the locked module
    const QMap<QString, QByteArray> written = filesBelow(mine);
    QCOMPARE(written.size(), 36); // 18 modules: image and text (written by the apply before)
    QCOMPARE(written, filesBelow(theirs));

    FleetTableModel& table = *window->table();
    for (int r = 0; r < table.rowCount(); ++r) {
        const QString name = table.modules()[r].name;
        const bool fails = name == "locked" || name == "silent";
        const QString result = row(table, r, FleetTableModel::ResultColumn);
        QVERIFY2(result.startsWith(fails ? "failed: " : "backed up (first backup)"),
                 qPrintable(name + ": " + result));
        QCOMPARE(row(table, r, FleetTableModel::BackupColumn).isEmpty(), fails);
    }

    // The folder is remembered: a second backup asks for nothing more and finds nothing changed.
    const std::unique_ptr<frmFleet> again = openWindow(inventory);
    boxes->boxes.clear();
    boxes->answerText(QStringLiteral("nimda"));
    QVERIFY(runAction(*again, "btnBackup"));
    QCOMPARE(boxes->questions().size(), 1);
    QCOMPARE(row(*again->table(), rowOf(*again->table(), "boiler-03"), FleetTableModel::ResultColumn),
             QStringLiteral("backed up (unchanged since the last backup)"));
}

void tst_frmfleet::applyAfterDryRunAndOneConfirmation() {
    const std::unique_ptr<frmFleet> window = openWindow(inventory);
    FleetTableModel& table = *window->table();
    boxes->answerText(QStringLiteral("nimda"));
    boxes->answer(QMessageBox::Yes);
    QSignalSpy finished(window.get(), &frmFleet::workFinished);
    window->findChild<QPushButton*>("btnApply")->click();
    QVERIFY(finished.wait(WorkDoneMs) || !finished.isEmpty());
    QCOMPARE(finished.first().first().value<frmFleet::Action>(), frmFleet::Action::DryRun);
    // The dry run's table: every module that answered, its settings under the editor's captions,
    // secrets masked; then one confirmation started the write.
    QTreeWidget* changes = window->changes();
    QCOMPARE(changes->topLevelItemCount(), 18);
    QTreeWidgetItem* boiler = changes->findItems("boiler-03", Qt::MatchExactly).value(0);
    QVERIFY(boiler);
    bool phone = false, secret = false;
    for (int i = 0; i < boiler->childCount(); ++i) {
        const QTreeWidgetItem* setting = boiler->child(i);
        QVERIFY(!setting->text(3).contains("Kessel9")); // the template's password
        if (setting->text(1) == "phone0") {
            phone = true;
            QVERIFY2(setting->text(0) != "phone0", qPrintable(setting->text(0))); // a caption, not the key
        }
        if (setting->text(1) == "heslo") {
            secret = true;
            QCOMPARE(setting->text(3), QStringLiteral("******"));
        }
    }
    QVERIFY(phone && secret);
    QCOMPARE(boxes->boxes.size(), 2); // the password and the one confirmation
    QCOMPARE(boxes->boxes.last().kind, messages::Kind::Question);
    QVERIFY(boxes->boxes.last().text.contains("18"));

    while (window->isBusy() || finished.size() < 2)
        QVERIFY(finished.wait(WorkDoneMs));
    QCOMPARE(finished.last().first().value<frmFleet::Action>(), frmFleet::Action::Apply);
    for (int r = 0; r < table.rowCount(); ++r) {
        const QString name = table.modules()[r].name;
        const bool fails = name == "locked" || name == "silent";
        const QString result = row(table, r, FleetTableModel::ResultColumn);
        QVERIFY2(result.startsWith(fails ? "failed: " : "written and verified"),
                 qPrintable(name + ": " + result));
    }
    QVERIFY(row(table, rowOf(table, "older"), FleetTableModel::ResultColumn).contains("converted to 1.4"));
    QVERIFY(QFile::exists(inventory + ".state"));

    // Now every module that answers holds its plan.
    boxes->boxes.clear();
    QVERIFY(runAction(*window, "btnStatus"));
    QCOMPARE(row(table, rowOf(table, "boiler-07"), FleetTableModel::MatchesColumn), QStringLiteral("yes"));
    QCOMPARE(boxes->boxes.size(), 0); // the password was given in this window already
}

void tst_frmfleet::cancelStopsAfterTheModulesInFlight() {
    const std::unique_ptr<frmFleet> window = openWindow(slowInventory);
    window->findChild<QSpinBox*>("jobs")->setValue(2);
    QSignalSpy finished(window.get(), &frmFleet::workFinished);
    boxes->answerFile(dir->filePath("backup-slow"));
    QVERIFY(QDir().mkpath(dir->filePath("backup-slow")));
    window->findChild<QPushButton*>("btnBackup")->click();
    QVERIFY(window->isBusy());
    QProgressBar* progress = window->findChild<QProgressBar*>("progress");
    QTRY_VERIFY_WITH_TIMEOUT(progress->value() >= 1, WorkDoneMs);
    const int seen = progress->value();
    window->findChild<QPushButton*>("btnCancel")->click();
    QVERIFY(finished.wait(WorkDoneMs) || !finished.isEmpty());

    const FleetTableModel& table = *window->table();
    int ended = 0, notStarted = 0;
    for (int r = 0; r < table.rowCount(); ++r) {
        ended += table.activity(r) == FleetTableModel::Activity::Finished;
        if (table.activity(r) == FleetTableModel::Activity::NotStarted) {
            ++notStarted;
            QCOMPARE(row(table, r, FleetTableModel::ResultColumn), QStringLiteral("not started (cancelled)"));
        }
    }
    // What had finished, and those in flight then, ended; the rest never started. How many were
    // in flight when the click came depends on the machine (the table hears of finished modules in
    // batches), so no upper bound here: that no module starts after a cancel is the pool's own
    // test (fleet.pool).
    QVERIFY2(ended >= seen, qPrintable(QString("%1 ended, %2 seen").arg(ended).arg(seen)));
    QCOMPARE(ended + notStarted, 6);
    QVERIFY(notStarted > 0);
}

void tst_frmfleet::closingWhileBusyAsksAndWaits() {
    const std::unique_ptr<frmFleet> window = openWindow(slowInventory);
    QSignalSpy finished(window.get(), &frmFleet::workFinished);
    window->findChild<QPushButton*>("btnStatus")->click();
    QVERIFY(window->isBusy());
    boxes->answer(QMessageBox::No);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QVERIFY(window->isVisible());
    QVERIFY(window->isBusy());
    boxes->answer(QMessageBox::Yes);
    window->findChild<QPushButton*>("btnClose")->click();
    QCOMPARE(boxes->boxes.size(), 2);
    QVERIFY(finished.wait(WorkDoneMs) || !finished.isEmpty());
    QVERIFY(!window->isVisible());
}

void tst_frmfleet::openHandsOverTheModuleAndItsPassword() {
    const std::unique_ptr<frmFleet> window = openWindow(inventory);
    QSignalSpy editor(window.get(), &frmFleet::editorRequested);
    QPushButton* open = window->findChild<QPushButton*>("btnOpen");
    QVERIFY(!open->isEnabled()); // twenty rows selected
    window->selectRows({rowOf(*window->table(), "locked")});
    QVERIFY(open->isEnabled());
    boxes->answerText(QStringLiteral("nimda"));
    open->click();
    QCOMPARE(editor.size(), 1);
    QCOMPARE(editor[0][0].value<InventoryModule>().name, QStringLiteral("locked"));
    QCOMPARE(editor[0][1].toString(), QStringLiteral("nimda"));

    // A double click opens the row clicked; the password given before is not asked again.
    const QModelIndex cell = window->view()->model()->index(0, 0);
    window->view()->scrollTo(cell);
    const QPoint where = window->view()->visualRect(cell).center();
    QTest::mousePress(window->view()->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseRelease(window->view()->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseDClick(window->view()->viewport(), Qt::LeftButton, {}, where);
    QCOMPARE(editor.size(), 2);
    QCOMPARE(editor[1][0].value<InventoryModule>().name, QStringLiteral("boiler-00"));
    QCOMPARE(editor[1][1].toString(), QStringLiteral("admin"));
    QCOMPARE(boxes->questions().size(), 1);

    // The history of the selected module is asked for with its password and the folders where
    // its backups are: beside the inventory (Apply's), Telvor's own, and the fleet's backup folder.
    QSignalSpy history(window.get(), &frmFleet::historyRequested);
    window->requestHistory();
    QCOMPARE(history.size(), 1);
    QCOMPARE(history[0][0].value<InventoryModule>().name, QStringLiteral("boiler-00"));
    QCOMPARE(history[0][1].toString(), QStringLiteral("admin"));
    const auto folders = history[0][2].value<backupHistory::Folders>();
    QVERIFY2(folders.backupFolders.contains(backupHistory::backupFolderOf(dir->path())),
             qPrintable(folders.backupFolders.join('|')));
    QCOMPARE(boxes->questions().size(), 1); // the password is not asked again
}

void tst_frmfleet::refusedPlansStartNothing() {
    const QString refused = dir->filePath("refused.toml");
    QVERIFY(writeFileBytes(
        refused,
        inventoryText({{"a", healthy.ports[0], "[module.overrides]\nno_such_setting = \"1\"\n"}}).toUtf8()));
    const std::unique_ptr<frmFleet> window = openWindow(refused);
    QVERIFY(runAction(*window, "btnApply"));
    QCOMPARE(boxes->boxTexts(), QStringList{"The inventory's plans cannot be used."});
    QVERIFY2(boxes->boxes.last().detail.startsWith(refused + ':'), qPrintable(boxes->boxes.last().detail));
    QCOMPARE(row(*window->table(), 0, FleetTableModel::ResultColumn),
             QStringLiteral("not started: the inventory's plans cannot be used"));
    QCOMPARE(window->changes()->topLevelItemCount(), 0);
}

QTEST_MAIN(tst_frmfleet)
#include "tst_frmfleet.moc"
