// The history window offscreen: opened from the editor on runo-bench over TCP loopback, a module
// written three times shows three backups with their changes, compared with each other and the
// module, and the oldest restored through the write path; opened as another window would, without
// a module and closed while it decodes.

#include "benchFixture.h"
#include "compare/frmCompare.h"
#include "editor/frmProject.h"
#include "fleet/frmHistory.h"
#include "guiFixture.h"
#include "imageVerify.h"
#include "textEdit.h"
#include "translation.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTranslator>
#include <QTreeWidget>
#include <QtTest>

namespace {

constexpr int WaitMs = 60000;
const QString Station = QStringLiteral("Pump 3");

QByteArray example(const QString& name) {
    QFile file(QStringLiteral(RUNO_EXAMPLES_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList column(const QTreeWidget* tree, int index) {
    QStringList texts;
    for (int r = 0; r < tree->topLevelItemCount(); ++r)
        texts << tree->topLevelItem(r)->text(index);
    return texts;
}

} // namespace

class tst_frmhistory : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void writtenThreeTimesThenRestored();
    void notConnected();
    void fromAnotherWindow_data();
    void fromAnotherWindow();
    void withoutModuleClosedWhileDecoding();

private:
    bool openEditor();
    bool write(const QByteArray& text);
    frmHistory* openHistory();

    std::unique_ptr<Workspace> work;
    std::unique_ptr<BoxRecorder> boxes;
    std::unique_ptr<BenchLink> bench;
    std::unique_ptr<frmProject> editor;
    QString benchImage;
};

void tst_frmhistory::init() {
    work = std::make_unique<Workspace>();
    boxes = std::make_unique<BoxRecorder>();
    benchImage = work->path("bench-eeprom.qim");
}

void tst_frmhistory::cleanup() {
    editor.reset(); // before the link it points to
    bench.reset();
    boxes.reset();
    work.reset();
}

bool tst_frmhistory::openEditor() {
    const QString image = exampleImage(QStringLiteral("pump-station-2.2"), QStringLiteral("first.qim"));
    if (image.isEmpty() || !QFile::copy(image, benchImage))
        return false;
    bench = std::make_unique<BenchLink>();
    if (!bench->open(QStringLiteral("tcp"), {"--image", benchImage}, GenerousLinkTimeoutMs))
        return false;
    const int level = bench->link->login(BenchAdminPassword);
    if (level < 0)
        return false;
    editor = std::make_unique<frmProject>();
    bench->link->receiver = editor.get();
    editor->show();
    editor->setCommParam(bench->link->protocol, bench->link.get(), Station,
                         qobject_cast<QTcpSocket*>(bench->device.get()), BenchAdminPassword, level);
    return editor->TestConnection() == 0;
}

// One write through the editor's session: backup, write, read-back check.
bool tst_frmhistory::write(const QByteArray& text) {
    ModuleSession& session = editor->moduleSession();
    if (!QTest::qWaitFor([&] { return session.isIdle() && !session.codecRunning(); }, WaitMs))
        return false;
    QSignalSpy written(&session, &ModuleSession::written);
    return session.writeModule(text) && written.wait(WaitMs) &&
           written.first().first().value<WriteOutcome>().kind == WriteOutcome::Kind::Verified &&
           QTest::qWaitFor([&] { return session.isIdle(); }, WaitMs);
}

frmHistory* tst_frmhistory::openHistory() {
    QAction* action = editor->findChild<QAction*>("fileHistoryAction");
    if (!action)
        return nullptr;
    action->trigger();
    auto* window = editor->findChild<frmHistory*>();
    if (!window || !window->isVisible())
        return nullptr;
    if (window->isDecoding()) {
        QSignalSpy listed(window, &frmHistory::listed);
        if (!listed.wait(WaitMs))
            return nullptr;
    }
    return window;
}

void tst_frmhistory::writtenThreeTimesThenRestored() {
    QVERIFY(openEditor());
    const QByteArray first = fileBytes(benchImage); // what the module held at the start
    const QByteArray pump = example("pump-station-2.2.txt");
    QVERIFY(write(withValues(pump, {{"phone0", "+420601000001"}})));
    QVERIFY(write(withValues(pump, {{"phone0", "+420601000002"}, {"di_text_0_0", "Pumpe aus"}})));
    QVERIFY(write(withValues(pump, {{"di_text_0_0", "Pumpe an"}, {"di_lock_const_0", "7"}})));
    const QByteArray third = fileBytes(benchImage);
    // The editor has read the module: its changes count against what the module holds.
    QSignalSpy read(editor.get(), &frmProject::codecRunHandled);
    editor->ReadEEPROM_runo();
    QVERIFY(read.wait(WaitMs) && read.first().first().toBool());
    QTRY_VERIFY_WITH_TIMEOUT(editor->moduleSession().isIdle(), WaitMs);
    QCOMPARE(editor->configuration().base().values.value("di_text_0_0"), QStringList{"Pumpe an"});
    QCOMPARE(editor->configuration().changeCount(), 0);

    frmHistory* window = openHistory();
    QVERIFY(window);
    QTreeWidget* list = window->backupList();
    QCOMPARE(list->topLevelItemCount(), 3);
    QCOMPARE(QFileInfo(window->entries()[2].backup.path).fileName().startsWith("Pump_3-Runo_bench-2.2-"),
             true);
    const int block = runoServis::writeBlockSize(bench->link->protocol);
    QCOMPARE(fileBytes(window->entries()[2].backup.path), imageVerify::padded(first, block));
    QCOMPARE(column(list, frmHistory::VersionColumn), QStringList({"2.2", "2.2", "2.2"}));
    // Newest first: what the second write replaced (the first write's), then the first's, then the start.
    QCOMPARE(column(list, frmHistory::ChangesColumn),
             QStringList({"2 setting(s) changed", "1 setting(s) changed", "the oldest backup"}));

    window->selectBackup(0);
    QTreeWidget* changes = window->changeTable();
    QCOMPARE(column(changes, frmHistory::KeyColumn), QStringList({"phone0", "di_text_0_0"}));
    // The phone number is masked; the caption is the form's.
    QCOMPARE(changes->topLevelItem(0)->text(frmHistory::AfterColumn), QStringLiteral("******"));
    QCOMPARE(changes->topLevelItem(1)->text(frmHistory::AfterColumn), QStringLiteral("Pumpe aus"));
    QVERIFY(changes->topLevelItem(1)->text(frmHistory::CaptionColumn) != QStringLiteral("di_text_0_0"));

    // The newest and the oldest chosen: the compare window shows their differences.
    list->clearSelection();
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(2)->setSelected(true);
    QVERIFY(window->compareWithBackup());
    auto* compare = window->findChild<frmCompare*>();
    QVERIFY(compare);
    QSignalSpy compared(compare, &frmCompare::compared);
    QVERIFY(compared.wait(WaitMs));
    QVERIFY(compared.first().first().toBool());
    QVERIFY(compare->row("di_text_0_0"));
    compare->reject();
    QTRY_VERIFY(!window->findChild<frmCompare*>());

    // Restore of the oldest, after one confirmation.
    window->selectBackup(2);
    boxes->boxes.clear();
    boxes->answer(QMessageBox::Yes);
    QSignalSpy restored(window, &frmHistory::restored);
    // Closing while the module is written is refused (the link's waits keep the event loop running).
    bool busy = false;
    QTimer::singleShot(0, window, [&] {
        busy = window->isBusy();
        window->reject();
    });
    QVERIFY(window->restore());
    QTRY_COMPARE_WITH_TIMEOUT(restored.size(), 1, WaitMs);
    QVERIFY(busy);
    QVERIFY(window->isVisible());
    QCOMPARE(restored.first().first().value<WriteOutcome>().kind, WriteOutcome::Kind::Verified);
    QCOMPARE(fileBytes(benchImage), imageVerify::padded(first, block));
    QCOMPARE(boxes->boxes.size(), 3); // the question, the wait, the result
    QCOMPARE(boxes->boxes[0].kind, messages::Kind::Question);
    QVERIFY(boxes->boxes[2].text.startsWith("The module holds the backup Pump_3-Runo_bench-2.2-"));
    // The editor's form (the third write) now differs from what the module holds (the oldest).
    QVERIFY(editor->configuration().base().values.value("di_text_0_0") != QStringList{"Pumpe an"});
    QVERIFY(editor->configuration().changeCount() > 0);

    // What the module held before is the newest backup now.
    if (window->isDecoding()) {
        QSignalSpy listed(window, &frmHistory::listed);
        QVERIFY(listed.wait(WaitMs));
    }
    QCOMPARE(list->topLevelItemCount(), 4);
    QCOMPARE(fileBytes(window->entries()[0].backup.path), third);
    // The third write against the second: the phone number back, the text and the lock changed.
    QCOMPARE(list->topLevelItem(0)->text(frmHistory::ChangesColumn), QStringLiteral("3 setting(s) changed"));

    // The editor's session has its link back.
    QVERIFY(editor->moduleSession().hasLink());
    QCOMPARE(editor->TestConnection(), 0);
    window->reject();
    QTRY_VERIFY(!editor->findChild<frmHistory*>());
}

void tst_frmhistory::notConnected() {
    editor = std::make_unique<frmProject>();
    editor->show();
    editor->findChild<QAction*>("fileHistoryAction")->trigger();
    QVERIFY(!editor->findChild<frmHistory*>());
    QCOMPARE(boxes->boxes.size(), 1);
    QVERIFY(boxes->boxes[0].text.contains("Connect to the module"));
}

void tst_frmhistory::fromAnotherWindow_data() {
    QTest::addColumn<QString>("example");
    QTest::addColumn<bool>("restored");
    QTest::newRow("same version") << "pump-station-2.2" << true;
    // Written as it is, an image of another layout would be read wrongly by the module.
    QTest::newRow("another version") << "boiler-room-2.1" << false;
}

// As the fleet window opens it: the station, its folders and an open connection of its own.
void tst_frmhistory::fromAnotherWindow() {
    QFETCH(QString, example);
    QFETCH(bool, restored);
    const QString pump = exampleImage(QStringLiteral("pump-station-2.2"), QStringLiteral("pump.qim"));
    const QString backup = exampleImage(example, QStringLiteral("backup.qim"));
    QVERIFY(!pump.isEmpty() && !backup.isEmpty());
    // The module holds the pump station with another phone number, stored as it stands.
    QByteArray held = fileBytes(pump);
    QVERIFY(held.contains("+420603052000"));
    QVERIFY(writeFileBytes(benchImage, held.replace("+420603052000", "+420603052999")));
    const QString version = example.section(QLatin1Char('-'), -1);
    QVERIFY(QDir().mkpath("state/backups"));
    QVERIFY(QFile::copy(backup, "state/backups/Well_4-Runo_bench-" + version + "-20261201T080000Z.qim"));
    bench = std::make_unique<BenchLink>();
    QVERIFY(bench->open(QStringLiteral("tcp"), {"--image", benchImage}, GenerousLinkTimeoutMs));
    const int level = bench->link->login(BenchAdminPassword);
    QVERIFY(level >= 0);
    const QByteArray before = fileBytes(benchImage);

    backupHistory::Folders folders{{work->path("state/backups"), work->path("backups")}, {}};
    const ToolHandOver connection{bench->link->protocol,    bench->link.get(),
                                  QStringLiteral("Well 4"), qobject_cast<QTcpSocket*>(bench->device.get()),
                                  BenchAdminPassword,       level};
    frmHistory window(QStringLiteral("Well 4"), QStringLiteral("Runo bench"), folders, connection);
    window.show();
    QSignalSpy listed(&window, &frmHistory::listed);
    QVERIFY(listed.wait(WaitMs));
    QCOMPARE(window.backupList()->topLevelItemCount(), 1);
    window.selectBackup(0);
    boxes->answer(QMessageBox::Yes);
    QSignalSpy done(&window, &frmHistory::restored);
    QCOMPARE(window.restore(), restored);
    if (!restored) {
        QCOMPARE(boxes->boxes.size(), 2);
        QVERIFY(boxes->boxes[1].text.startsWith(
            "The backup holds EEPROM version 2.1, the module has version 2.2"));
        QCOMPARE(fileBytes(benchImage), before);
        QVERIFY(!QFileInfo::exists("backups"));
        QVERIFY(!window.isBusy());
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, WaitMs);
    QCOMPARE(done.first().first().value<WriteOutcome>().kind, WriteOutcome::Kind::Verified);
    QCOMPARE(fileBytes(benchImage),
             imageVerify::padded(fileBytes(backup), runoServis::writeBlockSize(bench->link->protocol)));
    // What the module held, kept in the working folder's backups and listed with the others.
    if (window.isDecoding())
        QVERIFY(listed.wait(WaitMs));
    QCOMPARE(window.backupList()->topLevelItemCount(), 2);
    QCOMPARE(fileBytes(window.entries()[0].backup.path),
             imageVerify::padded(before, runoServis::writeBlockSize(bench->link->protocol)));
    QVERIFY(window.entries()[0].backup.path.startsWith(work->path("backups")));
    // The link is the window's own session's again: a second operation can use it.
    QVERIFY(window.compareWithModule());
    auto* compare = window.findChild<frmCompare*>();
    QVERIFY(compare);
    QSignalSpy compared(compare, &frmCompare::compared);
    QVERIFY(compared.wait(WaitMs));
    QVERIFY(compared.first().first().toBool());
    compare->reject();
}

// As the fleet window opens it: a station, folders, no module. Closing while decoding stops ostrel.
void tst_frmhistory::withoutModuleClosedWhileDecoding() {
    const QString image = exampleImage(QStringLiteral("well-1.4"), QStringLiteral("well.qim"));
    QVERIFY(!image.isEmpty());
    QByteArray bytes = fileBytes(image);
    QVERIFY(QDir().mkpath("state/backups") && QDir().mkpath("fleet/well"));
    for (int i = 0; i < 20; ++i) {
        bytes[bytes.size() - 1] = char(i); // each its own decode
        QVERIFY(work->writeFile(QStringLiteral("state/backups/well-RM1-1.4-202612%1T080000Z.qim")
                                    .arg(i + 10, 2, 10, QLatin1Char('0')),
                                bytes));
    }
    QVERIFY(work->writeFile("fleet/well/well.qim", bytes));
    backupHistory::Folders folders{{work->path("state/backups")}, {work->path("fleet")}};
    QPointer<frmHistory> window = new frmHistory(QStringLiteral("well"), QString(), folders, ToolHandOver{});
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    QCOMPARE(window->backupList()->topLevelItemCount(), 21);
    QVERIFY(window->isDecoding());
    window->selectBackup(1);
    QVERIFY(!window->restore());
    QVERIFY(!window->compareWithModule());
    QCOMPARE(boxes->boxes.size(), 2);
    QVERIFY(boxes->boxes[0].text.startsWith("No module is connected."));
    QVERIFY(window->findChild<QPushButton*>("closeHistory")->isEnabled());
    window->findChild<QPushButton*>("closeHistory")->click();
    QTRY_VERIFY(window.isNull());
    QTest::qWait(200); // no notice of the stopped runs may reach the window that is gone
}

QTEST_MAIN(tst_frmhistory)
#include "tst_frmhistory.moc"
