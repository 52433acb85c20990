// The editor's frame in the real window offscreen on a 1024x768 screen: the title naming the file
// and its changes, File > Save and the recent files on real images made by the real ostrel, the
// file dialogs' folder, the rights of a login to runo-bench, each field's own accessible name, and
// a window that fits the screen.

#include "benchFixture.h"
#include "editor/convertDialog.h"
#include "editor/frmProject.h"
#include "editor/recentFiles.h"
#include "guiFixture.h"
#include "programFiles.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTcpSocket>
#include <QTextEdit>
#include <QtTest>

namespace {

constexpr int WaitMs = 20000;

template <class T> T* child(QWidget& window, const QString& name) {
    auto* widget = window.findChild<T*>(name);
    if (!widget)
        qFatal("no child %s", qPrintable(name));
    return widget;
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void typeInto(QWidget& editor, const QString& key, const QString& typed) {
    auto* edit = child<QLineEdit>(editor, key);
    edit->setFocus();
    edit->end(false);
    QTest::keyClicks(edit, typed);
}

QStringList recentEntries(frmProject& editor) {
    auto* menu = child<QMenu>(editor, "fileRecentMenu");
    emit menu->aboutToShow();
    QStringList entries;
    for (QAction* action : menu->actions())
        entries << action->text();
    return entries;
}

// The screen as the editor shows it, into the folder EDITOR_SHOTS names (nothing without it).
void shoot(QWidget& editor, const QString& name) {
    const QString folder = qEnvironmentVariable("EDITOR_SHOTS");
    if (folder.isEmpty())
        return;
    QTest::qWait(300);
    const QSize screen = editor.screen()->size();
    QProcess::execute(
        "import",
        {"-window", "root",
         QString("%1/editor-%2x%3-%4.png").arg(folder).arg(screen.width()).arg(screen.height()).arg(name)});
}

} // namespace

class FrameTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void titleNamesTheFileAndItsChanges();
    void saveWritesTheFileLastRead();
    void saveWithoutAFileAsksForOne();
    void dialogsOpenInTheWorkingFolder_data();
    void dialogsOpenInTheWorkingFolder();
    void recentFiles();
    void recentFileGone();
    void recentListKeepsTheNewest();

    void rights_data();
    void rights();

    void accessibleNames_data();
    void accessibleNames();

    void fitsTheSmallScreen();
    void screenshots();

private:
    std::unique_ptr<Workspace> workspace;
    std::unique_ptr<BoxRecorder> boxes;
    std::unique_ptr<frmProject> editor;
    std::unique_ptr<BenchLink> bench;

    void openEditor();
    bool handled(const std::function<void()>& step);
    QAction* action(const QString& name) { return child<QAction>(*editor, name); }
};

void FrameTest::init() {
    workspace = std::make_unique<Workspace>();
    boxes = std::make_unique<BoxRecorder>();
    frmProject::setLastVersion("2.2");
}

void FrameTest::cleanup() {
    editor.reset(); // before the link it points to
    bench.reset();
    boxes.reset();
    workspace.reset();
}

void FrameTest::openEditor() {
    editor = std::make_unique<frmProject>();
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
}

// Runs a step that ends with a codec run and waits until the editor has handled it.
bool FrameTest::handled(const std::function<void()>& step) {
    QSignalSpy spy(editor.get(), &frmProject::codecRunHandled);
    step();
    return spy.wait(WaitMs) && spy.first().first().toBool();
}

void FrameTest::titleNamesTheFileAndItsChanges() {
    openEditor();
    QCOMPARE(editor->windowTitle(), QStringLiteral("Project"));
    typeInto(*editor, "smsc", "1");
    QCOMPARE(editor->windowTitle(), QStringLiteral("Project *"));

    const QString image = exampleImage("pump-station-2.2", "pump.qim");
    QVERIFY(!image.isEmpty());
    boxes->answer(QMessageBox::Discard);
    boxes->answerFile(image);
    QVERIFY(handled([&] { action("fileReadAction")->trigger(); }));
    QCOMPARE(editor->documentPath(), image);
    QCOMPARE(editor->windowTitle(), QStringLiteral("pump.qim - Project"));

    typeInto(*editor, "smsc", "7");
    QCOMPARE(editor->windowTitle(), QStringLiteral("pump.qim* - Project"));
    // Typed back to the file's value: no change any more.
    QTest::keyClick(child<QLineEdit>(*editor, "smsc"), Qt::Key_Backspace);
    QCOMPARE(editor->windowTitle(), QStringLiteral("pump.qim - Project"));
}

void FrameTest::saveWritesTheFileLastRead() {
    openEditor();
    const QString image = exampleImage("pump-station-2.2", "pump.qim");
    QVERIFY(handled([&] { editor->ReadAndTranslateQimFile(image); }));
    const QByteArray before = bytesOf(image);
    typeInto(*editor, "smsc", "7");
    const QString typed = child<QLineEdit>(*editor, "smsc")->text();

    QVERIFY(handled([&] { action("fileSaveAction")->trigger(); }));
    QCOMPARE(boxes->questions().size(), 0); // no dialog: the file is known
    QVERIFY(bytesOf(image) != before);
    QCOMPARE(editor->windowTitle(), QStringLiteral("pump.qim - Project"));

    // The saved file holds the change.
    frmProject reread;
    QSignalSpy spy(&reread, &frmProject::codecRunHandled);
    reread.ReadAndTranslateQimFile(image);
    QVERIFY(spy.wait(WaitMs));
    QCOMPARE(child<QLineEdit>(reread, "smsc")->text(), typed);
}

void FrameTest::saveWithoutAFileAsksForOne() {
    openEditor();
    typeInto(*editor, "smsc", "7");
    boxes->answerFile(workspace->path("first"));
    QVERIFY(handled([&] { action("fileSaveAction")->trigger(); }));
    QCOMPARE(boxes->questions().size(), 1);
    // As "Save as": the extension is added.
    const QString saved = workspace->path("first.qim");
    QVERIFY(QFile::exists(saved));
    QCOMPARE(editor->documentPath(), saved);
    QCOMPARE(editor->windowTitle(), QStringLiteral("first.qim - Project"));
}

void FrameTest::dialogsOpenInTheWorkingFolder_data() {
    QTest::addColumn<QString>("actionName");
    QTest::newRow("Read") << "fileReadAction";
    QTest::newRow("Save as") << "fileSaveAsAction";
    QTest::newRow("Save without a file") << "fileSaveAction";
}

void FrameTest::dialogsOpenInTheWorkingFolder() {
    QFETCH(QString, actionName);
    openEditor();
    action(actionName)->trigger(); // cancelled by the recorder
    QCOMPARE(boxes->questions().size(), 1);
    QCOMPARE(boxes->questions().first().text, QDir::currentPath());
}

void FrameTest::recentFiles() {
    openEditor();
    QCOMPARE(recentEntries(*editor), QStringList{"(none)"});
    const QString pump = exampleImage("pump-station-2.2", "pump.qim");
    const QString well = exampleImage("well-1.4", "well.qim");
    QVERIFY(handled([&] { editor->ReadAndTranslateQimFile(pump); }));
    QVERIFY(handled([&] { editor->ReadAndTranslateQimFile(well); }));
    QCOMPARE(recentEntries(*editor),
             (QStringList{"&1 " + QDir::toNativeSeparators(well), "&2 " + QDir::toNativeSeparators(pump)}));

    // A recent file is read like File > Read, after the question about changes.
    typeInto(*editor, "smsc", "7");
    boxes->answer(QMessageBox::Discard);
    auto* menu = child<QMenu>(*editor, "fileRecentMenu");
    QVERIFY(handled([&] { menu->actions().at(1)->trigger(); }));
    QCOMPARE(editor->configuration().version(), QStringLiteral("2.2"));
    QCOMPARE(editor->windowTitle(), QStringLiteral("pump.qim - Project"));
    QCOMPARE(boxes->texts().filter("The form holds changes since the last read").size(), 1);
    QCOMPARE(recentEntries(*editor).first(), "&1 " + QDir::toNativeSeparators(pump));
    // Kept in the settings: the next editor offers them.
    editor.reset();
    openEditor();
    QCOMPARE(recentEntries(*editor).size(), 2);
}

void FrameTest::recentFileGone() {
    openEditor();
    const QString pump = exampleImage("pump-station-2.2", "pump.qim");
    QVERIFY(handled([&] { editor->ReadAndTranslateQimFile(pump); }));
    QVERIFY(QFile::remove(pump));
    QCOMPARE(recentEntries(*editor).size(), 1); // the menu as it opens
    child<QMenu>(*editor, "fileRecentMenu")->actions().first()->trigger();
    QCOMPARE(boxes->boxTexts(),
             QStringList{
                 "The file " + QDir::toNativeSeparators(pump) +
                 " no longer exists; it is taken off the recent files. Use File > Read to choose another."});
    QCOMPARE(recentEntries(*editor), QStringList{"(none)"});
    QCOMPARE(editor->configuration().version(), QStringLiteral("2.2")); // the form is as it was
}

void FrameTest::recentListKeepsTheNewest() {
    for (int i = 0; i < recentfiles::MaxEntries + 2; ++i)
        recentfiles::add(workspace->path(QString("f%1.qim").arg(i)));
    recentfiles::add(workspace->path("f3.qim")); // again: moves to the top, not listed twice
    const QStringList files = recentfiles::list();
    QCOMPARE(files.size(), recentfiles::MaxEntries);
    QCOMPARE(files.first(), workspace->path("f3.qim"));
    QCOMPARE(files.count(workspace->path("f3.qim")), 1);
    QCOMPARE(files.at(1), workspace->path(QString("f%1.qim").arg(recentfiles::MaxEntries + 1)));
}

void FrameTest::rights_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("writeAllowed");
    QTest::newRow("administrator over TCP") << "tcp" << BenchAdminPassword << "Rights: administrator" << true;
    QTest::newRow("user over TCP") << "tcp" << BenchUserPassword << "Rights: user (read only)" << false;
    QTest::newRow("serial") << "serial" << QString() << "Rights: administrator" << true;
}

void FrameTest::rights() {
    QFETCH(QString, transport);
    QFETCH(QString, password);
    QFETCH(QString, shown);
    QFETCH(bool, writeAllowed);
    const QString image = exampleImage("pump-station-2.2", "bench.qim");
    bench = std::make_unique<BenchLink>();
    QVERIFY2(bench->open(transport, {"--image", image}, GenerousLinkTimeoutMs), qPrintable(bench->failure));
    const int level = transport == "tcp" ? bench->link->login(password) : 0;
    QVERIFY(level >= 0);
    openEditor();
    bench->link->receiver = editor.get();
    QVERIFY(!child<QLabel>(*editor, "lblRights")->isVisible()); // before a connection
    editor->setCommParam(bench->link->protocol, bench->link.get(), "Pump 3",
                         qobject_cast<QTcpSocket*>(bench->device.get()), password, level);
    QCOMPARE(child<QLabel>(*editor, "lblRights")->text(), shown);
    QVERIFY(child<QLabel>(*editor, "lblRights")->isVisible());
    QCOMPARE(editor->windowTitle(), QStringLiteral("Project, Pump 3"));
    auto* write = child<QPushButton>(*editor, "btnWriteEEPROM");
    QTRY_VERIFY_WITH_TIMEOUT(!child<QTextEdit>(*editor, "teHW")->toPlainText().startsWith("Communication"),
                             WaitMs);
    QCOMPARE(write->isEnabled(), writeAllowed);
    QCOMPARE(write->toolTip().isEmpty(), writeAllowed);
    if (!writeAllowed)
        QVERIFY(write->toolTip().contains("administrator"));
    shoot(*editor, "rights-" + QString(QTest::currentDataTag()).replace(' ', '-'));

    // The module read makes the form the module's: no file in the title.
    QVERIFY(handled([&] { editor->ReadEEPROM_runo(); }));
    QCOMPARE(editor->documentPath(), QString());
    QCOMPARE(editor->windowTitle(), QStringLiteral("Project, Pump 3"));
}

void FrameTest::accessibleNames_data() {
    QTest::addColumn<QString>("version");
    for (const QString& version : ConvertDialog::editableVersions())
        if (QFile::exists(programFiles::definitionFile(version, ".edf")))
            QTest::newRow(qPrintable(version)) << version;
}

// No two fields of a version's form share a name, so that a screen reader tells them apart.
void FrameTest::accessibleNames() {
    QFETCH(QString, version);
    openEditor();
    QString shown = version;
    editor->SetEnableAllEEPVer(&shown);
    QHash<QString, QString> keyOfName;
    for (const frmProject::FieldEntry& entry : editor->fieldTable()) {
        if (!entry.enabled)
            continue;
        const QString name = entry.widget->accessibleName();
        const QString key = entry.widget->objectName();
        QVERIFY2(!name.isEmpty(), qPrintable(key));
        QVERIFY2(!keyOfName.contains(name),
                 qPrintable(QString("%1 and %2 are both \"%3\"").arg(keyOfName.value(name), key, name)));
        keyOfName.insert(name, key);
    }
    QVERIFY(!keyOfName.isEmpty());
    // A generated field's name holds its group and its row.
    QCOMPARE(child<QWidget>(*editor, "phone2")->accessibleName(),
             QStringLiteral("Alarm phone numbers – 3rd recipient"));
}

void FrameTest::fitsTheSmallScreen() {
    openEditor();
    const QRect available = editor->screen()->availableGeometry();
    QCOMPARE(available.size(), QSize(1024, 768)); // the test's screen
    QVERIFY(editor->minimumSizeHint().width() <= available.width());
    QVERIFY(editor->minimumSizeHint().height() <= available.height());
    QVERIFY(available.contains(editor->geometry()));
    QVERIFY(editor->minimumSize() != editor->maximumSize()); // resizable
    // Every tab's fields are in its scroll area: reachable however small the window is.
    for (const frmProject::TabEntry& tab : editor->tabList()) {
        auto* scroll = child<QScrollArea>(*tab.page, tab.page->objectName() + "Scroll");
        for (const frmProject::FieldEntry& entry : editor->fieldTable())
            if (tab.page->isAncestorOf(entry.widget))
                QVERIFY2(scroll->widget()->isAncestorOf(entry.widget),
                         qPrintable(entry.widget->objectName()));
    }
}

// Every tab of 2.2 and 1.4 on the screen the test runs on, when EDITOR_SHOTS names a folder.
void FrameTest::screenshots() {
    if (qEnvironmentVariable("EDITOR_SHOTS").isEmpty())
        QSKIP("EDITOR_SHOTS is not set");
    openEditor();
    for (const QString& example : {QStringLiteral("pump-station-2.2"), QStringLiteral("well-1.4")}) {
        const QString image = exampleImage(example, example + ".qim");
        QVERIFY(handled([&] { editor->ReadAndTranslateQimFile(image); }));
        auto* tabs = child<QTabWidget>(*editor, "tab_widget");
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            shoot(*editor, QString("%1-tab%2").arg(example).arg(i));
        }
    }
    // As large as the screen: the pages take the room, the header keeps its height.
    editor->setGeometry(editor->screen()->availableGeometry());
    shoot(*editor, "whole-screen");
}

QTEST_MAIN(FrameTest)
#include "tst_frame.moc"
