// What changed since the base, undo and redo, and revert, in the real window offscreen: fields
// changed by keys and clicks on several tabs, images read by the real ostrel, a module read from
// runo-bench.

#include "benchFixture.h"
#include "editor/convertDialog.h"
#include "editor/frmProject.h"
#include "guiFixture.h"
#include "programFiles.h"
#include "translation.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QListWidget>
#include <QTableWidget>
#include <QTcpSocket>
#include <QTranslator>
#include <QtTest>

namespace {

constexpr int WaitMs = 20000;

// Looks up a named descendant of type T. A missing name stops the whole run through qFatal instead
// of leaving a null pointer to be dereferenced further on, so a renamed widget shows up at once
// under its name.
template <class T> T* child(QWidget& window, const QString& name) {
    auto* widget = window.findChild<T*>(name);
    if (!widget)
        qFatal("no child %s", qPrintable(name));
    return widget;
}

// A change as a technician makes it: keys typed at the end of a line edit, a click on a box, the
// next item of a combo.
void change(QWidget* field, const QString& typed) {
    // Focus comes first, as it would for a technician, and the typed text is used only for line
    // edits; boxes and combos ignore it.
    field->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        // end(false) puts the cursor after the last character without selecting anything, so the
        // keys are appended to the value rather than replacing it: "9" typed into "123" gives
        // "1239".
        edit->end(false);
        QTest::keyClicks(edit, typed);
    } else if (auto* box = qobject_cast<QCheckBox*>(field)) {
        // The click lands six pixels from the left edge at half the height, where a left-to-right
        // check box draws its indicator, so it toggles the box.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    } else if (auto* combo = qobject_cast<QComboBox*>(field)) {
        // Down arrow on a closed combo steps to the next item, changing its current index.
        QTest::keyClick(combo, Qt::Key_Down);
    }
}

// Gives a field's value as a comparable string: the line edit's text, "on" or "off" for a box, and
// otherwise the combo's current index as digits. Callers pass only the three kinds that change()
// handles.
QString stateOf(QWidget* field) {
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        return edit->text();
    if (auto* box = qobject_cast<QCheckBox*>(field))
        return box->isChecked() ? "on" : "off";
    return QString::number(qobject_cast<QComboBox*>(field)->currentIndex());
}

// Tab texts in tab order; the editor appends " (n)" to a caption while n fields on that tab differ
// from the base.
QStringList tabCaptions(frmProject& editor) {
    auto* tabs = child<QTabWidget>(editor, "tab_widget");
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions << tabs->tabText(i);
    return captions;
}

// Checks isHidden rather than isVisible, so a mark counts as shown even when it sits on a tab that
// is not current. The "changeMark_" prefix is cut off and the result sorted, so lists compare
// regardless of widget order.
QStringList shownMarks(frmProject& editor) {
    QStringList keys;
    for (QLabel* mark : editor.findChildren<QLabel*>(QRegularExpression("^changeMark_")))
        if (!mark->isHidden())
            keys << mark->objectName().mid(QStringLiteral("changeMark_").size());
    keys.sort();
    return keys;
}

// Five changes on the three tabs of 2.2.
const QStringList fiveKeys = {"phone3", "smsc", "di_text_0_0", "maska_di_1_vstupu_prijemce_2", "do_text_2_1"};

// The conversion window lists ostrel's versions without holding up the editor: once they are
// there, a version can be chosen.
bool versionsListed(QWidget* dialog) {
    // The combo is looked up again on each poll. The result is false if no version has arrived
    // within WaitMs.
    return QTest::qWaitFor([&] { return dialog->findChild<QComboBox*>("convertVersion")->count() > 0; },
                           WaitMs);
}

} // namespace

// Qt Test calls init and cleanup around every test function and around every row of a data-driven
// one, so each run starts from a fresh workspace, box recorder and editor window.
class ChangesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void marksTabsAndStatus();
    // Each _data slot adds rows, and the test of the same name runs once per row, reading its
    // columns with QFETCH.
    void oldValuesInToolTips_data();
    void oldValuesInToolTips();
    void undoAndRedoByKeys();
    void undoAndRedoAcrossAFileRead();
    void revert_data();
    void revert();
    void revertFromTheContextMenu();
    void showChangedOnly();
    void moduleReadIsTheBase();

    void search_data();
    void search();
    void matchesFollowTheValues();
    void enterGoesToTheNextMatch();
    void escapeEndsTheSearchOnly();

    void convert_data();
    void convert();
    void convertCancelledLeavesTheForm();
    void versionChosenAsTheLastRunEnds();
    void newConfigurationSavedAndDecoded();
    void writeToAnotherVersionOffersTheConversion();

    void leavingWithChanges_data();
    void leavingWithChanges();

    void screenshots();

private:
    // These are created in init in this order; cleanup drops them in reverse order, editor first.
    std::unique_ptr<Workspace> workspace;
    std::unique_ptr<BoxRecorder> boxes;
    std::unique_ptr<frmProject> editor;
    // Text of a named label, such as the change status line.
    QString label(const QString& name) { return child<QLabel>(*editor, name)->text(); }
    QAction* action(const QString& name) { return child<QAction>(*editor, name); }
    // True only if codecRunHandled came within WaitMs and the first argument of its first emission
    // was true.
    bool readImage(const QString& image);
};

void ChangesTest::init() {
    workspace = std::make_unique<Workspace>();
    boxes = std::make_unique<BoxRecorder>();
    // Set before the editor is built, so every test starts with a 2.2 form even after a conversion
    // in an earlier test has changed the remembered version.
    frmProject::setLastVersion("2.2");
    editor = std::make_unique<frmProject>();
    editor->show();
    // Waiting for the window to be exposed lets later checks of visibility and geometry rely on a
    // laid-out window.
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
}

void ChangesTest::cleanup() {
    // The editor goes first, before the recorder and the workspace that were created before it.
    editor.reset();
    boxes.reset();
    workspace.reset();
}

bool ChangesTest::readImage(const QString& image) {
    // The spy is made before the call, so an emission that happens during the call itself is still
    // caught.
    QSignalSpy handled(editor.get(), &frmProject::codecRunHandled);
    editor->ReadAndTranslateQimFile(image);
    return handled.wait(WaitMs) && handled.first().first().toBool();
}

void ChangesTest::marksTabsAndStatus() {
    // A new form has nothing to compare with.
    QCOMPARE(label("changeStatus"), QString());
    QCOMPARE(shownMarks(*editor), QStringList());

    const QString image = exampleImage("pump-station-2.2", "pump-station-2.2.qim");
    QVERIFY(readImage(image));
    // After a read the base is the file just read, so the count starts at zero and names that
    // file.
    QCOMPARE(label("changeStatus"), QStringLiteral("0 change(s) since pump-station-2.2.qim was loaded"));
    QCOMPARE(tabCaptions(*editor), (QStringList{"General", "Digital Inputs", "Digital Outputs"}));

    // Each of the five fields differs from the read afterwards: the line edits get a "9" appended,
    // the box toggles and the combo moves on.
    for (const QString& key : fiveKeys)
        change(child<QWidget>(*editor, key), "9");
    QStringList expected = fiveKeys;
    expected.sort();
    QCOMPARE(shownMarks(*editor), expected);
    // The counts follow the five keys: phone3 and smsc on General, di_text_0_0 and the box on
    // Digital Inputs, do_text_2_1 on Digital Outputs.
    QCOMPARE(tabCaptions(*editor), (QStringList{"General (2)", "Digital Inputs (2)", "Digital Outputs (1)"}));
    QCOMPARE(label("changeStatus"), QStringLiteral("5 change(s) since pump-station-2.2.qim was loaded"));
    // The configuration's own list of changed keys agrees with the marks shown.
    QCOMPARE(editor->configuration().changedKeys().size(), 5);

    // A field typed back to its value is no change any more.
    auto* phone = child<QLineEdit>(*editor, "phone3");
    phone->setFocus();
    // Backspace removes the "9" appended above, so phone3 equals its read value again; its mark
    // goes and General drops to one change.
    QTest::keyClick(phone, Qt::Key_Backspace);
    QVERIFY(!shownMarks(*editor).contains("phone3"));
    QCOMPARE(tabCaptions(*editor).first(), QStringLiteral("General (1)"));

    // Saving makes the file the base.
    boxes->answerFile(workspace->path("saved.qim"));
    QSignalSpy handled(editor.get(), &frmProject::codecRunHandled);
    editor->SaveToFile();
    QVERIFY(handled.wait(WaitMs));
    // After the save the base is the saved file: the count is back to zero, the marks are gone and
    // the tab captions lose their counts.
    QCOMPARE(label("changeStatus"), QStringLiteral("0 change(s) since saved.qim was loaded"));
    QCOMPARE(shownMarks(*editor), QStringList());
    QCOMPARE(tabCaptions(*editor), (QStringList{"General", "Digital Inputs", "Digital Outputs"}));
}

void ChangesTest::oldValuesInToolTips_data() {
    // Each row pairs a field with the tool tip its mark must carry: "File: " and the value read,
    // an empty value shown as "(empty)", a box as on or off, and a combo as its item text.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("tip");
    QTest::newRow("text") << "smsc" << "File: +420603052000";
    QTest::newRow("empty text") << "phone3" << "File: (empty)";
    QTest::newRow("check box") << "maska_di_1_vstupu_prijemce_2" << "File: on";
    QTest::newRow("unit combo") << "di_timer_unit_0" << "File: sec";
}

void ChangesTest::oldValuesInToolTips() {
    QFETCH(QString, key);
    QFETCH(QString, tip);
    QVERIFY(readImage(exampleImage("pump-station-2.2", "pump-station-2.2.qim")));
    change(child<QWidget>(*editor, key), "9");
    QLabel* mark = child<QLabel>(*editor, "changeMark_" + key);
    QVERIFY(!mark->isHidden());
    QCOMPARE(mark->toolTip(), tip);
    // The mark stands just left of its field once its tab shows.
    QWidget* field = child<QWidget>(*editor, key);
    // Only the current tab is laid out and visible, so the tab that holds the field is brought
    // forward before any geometry is compared.
    auto* tabs = child<QTabWidget>(*editor, "tab_widget");
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(field))
            tabs->setCurrentIndex(i);
    // QTRY_VERIFY keeps processing events until the tab switch has shown the field.
    QTRY_VERIFY(field->isVisible());
    // Both geometries are relative to each widget's parent. Mark and field share their top edge,
    // and the mark ends before the field begins.
    QCOMPARE(mark->geometry().top(), field->geometry().top());
    QVERIFY(mark->geometry().right() < field->geometry().left());
}

void ChangesTest::undoAndRedoByKeys() {
    QVERIFY(readImage(exampleImage("pump-station-2.2", "pump-station-2.2.qim")));
    auto* phone = child<QLineEdit>(*editor, "phone3");
    const QString before = phone->text();
    // Two steps: "12" typed into phone3, then "7" typed into smsc.
    change(phone, "12");
    change(child<QWidget>(*editor, "smsc"), "7");
    // A step names the field as the form does.
    QCOMPARE(action("editUndoAction")->text(), QStringLiteral("&Undo Edit SIM card and module – SMS Center"));

    // Typing in one field is one step: undone with the focus in another field.
    QTest::keyClick(phone, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(phone, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(phone->text(), before);
    QCOMPARE(shownMarks(*editor), QStringList());
    // The next redo is the phone3 step, named by its group and caption.
    QCOMPARE(action("editRedoAction")->text(), QStringLiteral("&Redo Edit Alarm phone numbers – 4th recipient"));
    // Ctrl+Shift+Z redoes only the phone3 step. smsc stays undone, so its step is the one offered
    // next.
    QTest::keyClick(phone, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(phone->text(), before + "12");
    QCOMPARE(shownMarks(*editor), QStringList{"phone3"});
    QCOMPARE(action("editRedoAction")->text(), QStringLiteral("&Redo Edit SIM card and module – SMS Center"));
}

void ChangesTest::undoAndRedoAcrossAFileRead() {
    auto* phone = child<QLineEdit>(*editor, "phone3");
    // The change is made in the new 2.2 form, before any file is read.
    change(phone, "555");
    // Reading a file of another version is itself an undoable step named "Read …".
    QVERIFY(readImage(exampleImage("well-1.4", "well-1.4.qim")));
    QCOMPARE(editor->configuration().version(), QStringLiteral("1.4"));
    const QString read = phone->text();
    QVERIFY(action("editUndoAction")->text().startsWith("&Undo Read "));

    // Undoing the read brings back the 2.2 form with its three tabs and the unsaved "555". Redo
    // then puts back the 1.4 file's values.
    action("editUndoAction")->trigger();
    QCOMPARE(editor->configuration().version(), QStringLiteral("2.2"));
    QCOMPARE(phone->text(), QStringLiteral("555"));
    QCOMPARE(tabCaptions(*editor).size(), 3);
    action("editRedoAction")->trigger();
    QCOMPARE(editor->configuration().version(), QStringLiteral("1.4"));
    QCOMPARE(phone->text(), read);
}

void ChangesTest::revert_data() {
    // Focus will be in phone3 on the General tab. The field revert undoes phone3 only, the tab
    // revert undoes General's phone3 and smsc, and "everything" undoes all five. Each "left" list
    // is sorted, so it compares with shownMarks directly.
    QTest::addColumn<QString>("actionName");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("step"); // named as the form shows it
    QTest::newRow("field") << "editRevertFieldAction"
                           << QStringList{"di_text_0_0", "do_text_2_1", "maska_di_1_vstupu_prijemce_2",
                                          "smsc"}
                           << "Revert Alarm phone numbers – 4th recipient";
    QTest::newRow("tab") << "editRevertTabAction"
                         << QStringList{"di_text_0_0", "do_text_2_1", "maska_di_1_vstupu_prijemce_2"}
                         << "Revert tab General";
    QTest::newRow("everything") << "editRevertAllAction" << QStringList{} << "Revert everything";
}

void ChangesTest::revert() {
    QFETCH(QString, actionName);
    QFETCH(QStringList, left);
    QFETCH(QString, step);
    QVERIFY(readImage(exampleImage("pump-station-2.2", "pump-station-2.2.qim")));
    // Values as read, kept as stateOf strings so that each reverted field can be checked against
    // its read value.
    QMap<QString, QString> read;
    for (const QString& key : fiveKeys)
        read.insert(key, stateOf(child<QWidget>(*editor, key)));
    for (const QString& key : fiveKeys)
        change(child<QWidget>(*editor, key), "9");
    // Marks with all five changes, to compare against after the revert has been undone.
    const QStringList changed = shownMarks(*editor);

    // The field and tab reverts act on the current tab and the focused field, which here are
    // General and phone3, as the rows expect.
    child<QTabWidget>(*editor, "tab_widget")->setCurrentIndex(0);
    child<QWidget>(*editor, "phone3")->setFocus();
    action(actionName)->trigger();
    QCOMPARE(shownMarks(*editor), left);
    // Every key no longer marked must hold exactly its read value again.
    for (const QString& key : fiveKeys)
        if (!left.contains(key))
            QCOMPARE(stateOf(child<QWidget>(*editor, key)), read.value(key));
    QCOMPARE(action("editUndoAction")->text(), "&Undo " + step);

    // One step.
    action("editUndoAction")->trigger();
    QCOMPARE(shownMarks(*editor), changed);
}

void ChangesTest::revertFromTheContextMenu() {
    QVERIFY(readImage(exampleImage("pump-station-2.2", "pump-station-2.2.qim")));
    auto* phone = child<QLineEdit>(*editor, "phone3");
    const QString before = phone->text();
    change(phone, "1");
    QMenu* menu = nullptr;
    // The zero-length timer is queued before the context event is sent. It therefore runs while
    // the field's menu is open, finds it as the active popup, triggers the "Revert field" entry
    // and closes the menu.
    QTimer::singleShot(0, [&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* item : menu->actions())
            if (item->text() == "Revert field")
                item->trigger();
        menu->close();
    });
    // A mouse context event at (5, 5) inside the field, with the matching global position taken
    // from mapToGlobal.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), phone->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(phone, &event);
    QTRY_VERIFY(menu);
    QCOMPARE(phone->text(), before);
}

void ChangesTest::showChangedOnly() {
    QVERIFY(readImage(exampleImage("pump-station-2.2", "pump-station-2.2.qim")));
    // An empty text is enough here, since change() clicks a box and ignores the text.
    change(child<QWidget>(*editor, "maska_di_1_vstupu_prijemce_2"), {});
    auto* changedOnly = child<QCheckBox>(*editor, "showChangedOnly");
    // Clicking the box hides every field that has not changed, and every group left without a
    // field.
    changedOnly->click();
    // The generated row of the changed box stays, the others of its group go.
    QVERIFY(!child<QWidget>(*editor, "maska_di_1_vstupu_prijemce_0")->isHidden());
    QVERIFY(child<QWidget>(*editor, "maska_di_0_vstupu_prijemce_0")->isHidden());
    QVERIFY(child<QWidget>(*editor, "di_timer_const_0")->isHidden());
    // Designer fields go too, and so does every group left without a field.
    QVERIFY(child<QWidget>(*editor, "smsc")->isHidden());
    QVERIFY(child<QWidget>(*editor, "grpDIResponse")->isHidden());
    QVERIFY(!child<QWidget>(*editor, "grpDIAlarmMask")->isHidden());
    // A second click shows everything again: the designer field, the emptied group and the
    // generated rows.
    changedOnly->click();
    QVERIFY(!child<QWidget>(*editor, "smsc")->isHidden());
    QVERIFY(!child<QWidget>(*editor, "grpDIResponse")->isHidden());
    QVERIFY(!child<QWidget>(*editor, "maska_di_0_vstupu_prijemce_0")->isHidden());
    QVERIFY(!child<QWidget>(*editor, "di_timer_const_0")->isHidden());
}

void ChangesTest::moduleReadIsTheBase() {
    const QString image = exampleImage("pump-station-2.2", "pump-station-2.2.qim");
    QVERIFY(!image.isEmpty());
    BenchLink bench;
    // The bench is started with the pump-station image, so the module read gives that image's
    // values. Its opening uses the fixture's longer link timeout.
    QVERIFY2(bench.open("serial", {"--image", image}, GenerousLinkTimeoutMs), qPrintable(bench.failure));
    // The editor receives the link's replies, and the link outlives the editor, which is why the
    // editor is reset before the function's locals go.
    bench.link->receiver = editor.get();
    editor->setCommParam(bench.link->protocol, bench.link.get(), "Pump 3", nullptr, BenchAdminPassword, 0);
    QSignalSpy handled(editor.get(), &frmProject::codecRunHandled);
    // A module read runs the codec like a file read, so the same signal marks its end, and the
    // base becomes the module.
    editor->ReadEEPROM_runo();
    QVERIFY(handled.wait(WaitMs));
    QCOMPARE(label("changeStatus"), QStringLiteral("0 change(s) since the module was read"));
    change(child<QWidget>(*editor, "smsc"), "1");
    QCOMPARE(label("changeStatus"), QStringLiteral("1 change(s) since the module was read"));
    // After a module read, the old value in a mark's tool tip is labelled "Module: " instead of
    // "File: ".
    QVERIFY(child<QLabel>(*editor, "changeMark_smsc")->toolTip().startsWith("Module: "));
    // The read button is enabled again once the module exchange is over, so nothing is still in
    // flight on the link when the editor is destroyed.
    QVERIFY(QTest::qWaitFor([&] { return child<QPushButton>(*editor, "btnReadEEPROM")->isEnabled(); }, WaitMs));
    editor.reset(); // before the link it points to
}

void ChangesTest::search_data() {
    // The columns are the language, the text typed, a key that must be among the matches, and the
    // key expected as the first match. The rows cover the English and Czech captions (Czech
    // without its accents too), a key name, a tool tip and a value.
    QTest::addColumn<bool>("czech");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("key"); // among the matches; the first is chosen
    QTest::addColumn<QString>("first");
    QTest::newRow("English caption") << false << "sms center" << "smsc" << "smsc";
    QTest::newRow("Czech caption") << true << "SMS centrum" << "smsc" << "smsc";
    QTest::newRow("Czech caption without accents") << true << "doba odezvy" << "di_timer_const_0" << "di_timer_const_0";
    QTest::newRow("key") << false << "di_timer_const_3" << "di_timer_const_3" << "di_timer_const_3";
    QTest::newRow("tool tip") << false << "PIN number" << "pin" << "pin";
    QTest::newRow("value") << false << "420603052000" << "smsc" << "smsc";
}

void ChangesTest::search() {
    QFETCH(bool, czech);
    QFETCH(QString, typed);
    QFETCH(QString, key);
    QFETCH(QString, first);
    QTranslator translator;
    // installTranslator posts a LanguageChange event; sending the posted events at once
    // retranslates the application before the file is read and searched.
    if (czech) {
        QVERIFY(loadTranslation(translator, QLocale(QLocale::Czech, QLocale::CzechRepublic)));
        QCoreApplication::installTranslator(&translator);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }
    QVERIFY(readImage(exampleImage("pump-station-2.2", "pump-station-2.2.qim")));
    // The third tab is made current, so choosing a match on another tab has to bring that tab
    // forward.
    child<QTabWidget>(*editor, "tab_widget")->setCurrentIndex(2);

    // Ctrl+F sent to the window must put the focus into the search field.
    QTest::keyClick(editor.get(), Qt::Key_F, Qt::ControlModifier);
    auto* box = child<QLineEdit>(*editor, "searchField");
    // The accessible name is checked in English only; in Czech it is compared with itself.
    QCOMPARE(box->accessibleName(), czech ? box->accessibleName() : QStringLiteral("Search settings"));
    QVERIFY(box->hasFocus());
    QTest::keyClicks(box, typed);
    auto* list = child<QListWidget>(*editor, "searchMatches");
    QVERIFY(list->isVisible());
    QStringList found;
    // Each match item holds its field's key under Qt::UserRole, whatever its visible text.
    for (int i = 0; i < list->count(); ++i)
        found << list->item(i)->data(Qt::UserRole).toString();
    if (czech) {
        // The translator is removed again before the checks, so the field lookups after this see
        // the English form.
        QCoreApplication::removeTranslator(&translator);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }
    QVERIFY2(found.contains(key), qPrintable(found.join(' ')));
    if (first.isEmpty())
        return;
    QCOMPARE(found.first(), first);

    // Choosing the match shows its tab and puts the focus into the field.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QWidget* field = child<QWidget>(*editor, first);
    QVERIFY(field->isVisible());
    QVERIFY(field->hasFocus());
}

// The matches shown follow the values: a value typed away is no match any more.
void ChangesTest::matchesFollowTheValues() {
    QVERIFY(readImage(exampleImage("pump-station-2.2", "pump-station-2.2.qim")));
    auto* box = child<QLineEdit>(*editor, "searchField");
    box->setFocus();
    // The search field is focused directly, without Ctrl+F, and the value read into smsc is typed.
    QTest::keyClicks(box, "420603052000");
    auto* list = child<QListWidget>(*editor, "searchMatches");
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->data(Qt::UserRole).toString(), QStringLiteral("smsc"));
    // A value set in code counts as a change too: the match list is rebuilt from the new value,
    // and undo brings the old one back.
    child<QLineEdit>(*editor, "smsc")->setText("+420603052001");
    QVERIFY(list->isVisible());
    QCOMPARE(list->count(), 1);
    // With no match, the list stays open with one row that says so.
    QCOMPARE(list->item(0)->text(), QStringLiteral("No field matches \"420603052000\"."));
    action("editUndoAction")->trigger();
    // Undo restores the old smsc value, so the search matches smsc again.
    QCOMPARE(list->item(0)->data(Qt::UserRole).toString(), QStringLiteral("smsc"));
}

void ChangesTest::enterGoesToTheNextMatch() {
    QVERIFY(readImage(exampleImage("pump-station-2.2", "pump-station-2.2.qim")));
    auto* box = child<QLineEdit>(*editor, "searchField");
    box->setFocus();
    QTest::keyClicks(box, "di_timer_const_");
    auto* list = child<QListWidget>(*editor, "searchMatches");
    // Six match rows are expected for the typed prefix.
    QCOMPARE(list->count(), 6);
    // Return in the search field goes to the first match.
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(child<QWidget>(*editor, "di_timer_const_0")->hasFocus());
    // Enter in the field reached goes on, and no button of the window is pressed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(child<QWidget>(*editor, "di_timer_const_1")->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QVERIFY(child<QWidget>(*editor, "di_timer_const_2")->hasFocus());
    QVERIFY(editor->isVisible());
    QCOMPARE(boxes->texts(), QStringList());
}

void ChangesTest::escapeEndsTheSearchOnly() {
    auto* box = child<QLineEdit>(*editor, "searchField");
    box->setFocus();
    QTest::keyClicks(box, "phone");
    QVERIFY(child<QListWidget>(*editor, "searchMatches")->isVisible());
    // Escape hides the list and clears the text, but it neither closes the window nor acts on any
    // other part of it.
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(!child<QListWidget>(*editor, "searchMatches")->isVisible());
    QCOMPARE(box->text(), QString());
    QVERIFY(editor->isVisible());
}

void ChangesTest::convert_data() {
    // The columns are the example read, the target version, the filter's data value for a kind of
    // setting, and a key of that kind. A "dropped" key must be absent after the conversion, and a
    // "new" or "kept" key must be present.
    QTest::addColumn<QString>("example");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("kind"); // shown by the filter
    QTest::addColumn<QString>("key");  // a setting of that kind
    QTest::newRow("2.2 to 1.4, dropped") << "pump-station-2.2" << "1.4" << "dropped" << "exclusive_acc_0";
    QTest::newRow("2.2 to 1.4, new") << "pump-station-2.2" << "1.4" << "new" << "propojka";
    QTest::newRow("1.4 to 2.2, kept") << "well-1.4" << "2.2" << "kept" << "smsc";
}

// The report first, filtered; "Convert" then changes version, tabs and values in one step.
void ChangesTest::convert() {
    QFETCH(QString, example);
    QFETCH(QString, target);
    QFETCH(QString, kind);
    QFETCH(QString, key);
    QVERIFY(readImage(exampleImage(example, example + ".qim")));
    const QString from = editor->configuration().version();
    // The configuration text as read, compared byte for byte after undo and after revert.
    const QByteArray before = editor->configuration().text();
    const QStringList tabsBefore = tabCaptions(*editor);
    boxes->boxes.clear(); // the read's own warning about another version
    QStringList shownKeys;
    QString summary;
    // The handler drives the dialog while it is shown; dialogs.titles records the title of each
    // dialog that appeared.
    ShownWindows dialogs("ConvertDialog", [&](QWidget* dialog) {
        QVERIFY(versionsListed(dialog));
        auto* versions = child<QComboBox>(*dialog, "convertVersion");
        versions->setCurrentIndex(versions->findText(target));
        auto* button = child<QPushButton>(*dialog, "convertButton");
        // Convert is enabled only once the report for the chosen version is ready. If that never
        // happens, nothing is clicked and the checks below fail.
        if (!QTest::qWaitFor([&] { return button->isEnabled(); }, WaitMs))
            return;
        auto* filter = child<QComboBox>(*dialog, "convertFilter");
        filter->setCurrentIndex(filter->findData(kind));
        auto* table = child<QTableWidget>(*dialog, "convertReport");
        // Only the rows left visible by the filter are collected, each through the key stored in
        // its first column.
        for (int row = 0; row < table->rowCount(); ++row)
            if (!table->isRowHidden(row))
                shownKeys << table->item(row, 0)->data(ConvertDialog::KeyRole).toString();
        // The summary is kept only for the failure message below.
        summary = child<QLabel>(*dialog, "convertSummary")->text();
        button->click();
    });
    action("fileConvertAction")->trigger();
    QCOMPARE(dialogs.titles, QStringList{"Convert to version"});
    QVERIFY2(shownKeys.contains(key), qPrintable(summary + ": " + shownKeys.join(' ')));
    QCOMPARE(editor->configuration().version(), target);
    // The conversion also sets the remembered version.
    QCOMPARE(frmProject::lastVersion(), target); // the next editor starts with it
    QCOMPARE(action("editUndoAction")->text(), "&Undo Convert to " + target);
    // Clearing the read's warning earlier means any box here came from the conversion itself.
    QVERIFY2(boxes->texts().isEmpty(), qPrintable(boxes->texts().join('|')));
    // The form writes what ostrel made of it.
    const QList<configtext::Section> written = configtext::parse(editor->configuration().text());
    QCOMPARE(configtext::find(written, key) != nullptr, kind != "dropped");

    // Undo restores version and text exactly, so the conversion was a single step.
    action("editUndoAction")->trigger();
    QCOMPARE(editor->configuration().version(), from);
    QCOMPARE(editor->configuration().text(), before);

    // Back to the converted form, then everything as read: version, values and tabs.
    action("editRedoAction")->trigger();
    QCOMPARE(editor->configuration().version(), target);
    // Revert everything after a redo returns to the form as read, including the version and the
    // tabs, and is itself the step now offered for undo.
    action("editRevertAllAction")->trigger();
    QCOMPARE(editor->configuration().version(), from);
    QCOMPARE(editor->configuration().text(), before);
    QCOMPARE(tabCaptions(*editor), tabsBefore);
    QCOMPARE(action("editUndoAction")->text(), QStringLiteral("&Undo Revert everything"));
}

// The version is changed just as the report of the one chosen before has been made, before the
// window has heard of it: "Convert" waits for the new report and converts to the version shown.
void ChangesTest::versionChosenAsTheLastRunEnds() {
    QVERIFY(readImage(exampleImage("pump-station-2.2", "pump-station-2.2.qim")));
    bool staleOffered = true;
    ShownWindows dialogs("ConvertDialog", [&](QWidget* dialog) {
        QVERIFY(versionsListed(dialog));
        auto* versions = child<QComboBox>(*dialog, "convertVersion");
        auto* button = child<QPushButton>(*dialog, "convertButton");
        // The only QProcess child when the dialog first shows is the report run for the
        // preselected version, which must differ from 1.4 so that choosing 1.4 is a real change.
        auto* run = dialog->findChild<QProcess*>();
        QVERIFY(run && versions->currentText() != "1.4");
        // Ended but not yet reaped: a zombie, which only the event loop would report.
        const QString stat = QStringLiteral("/proc/%1/stat").arg(run->processId());
        QDeadlineTimer deadline(WaitMs);
        // The loop polls without processing events, so the QProcess cannot report the end yet. The
        // dialog is still waiting on the old run when the version changes.
        for (;;) {
            QFile file(stat);
            // The test fails if the deadline passes or the stat file cannot be opened.
            QVERIFY(!deadline.hasExpired() && file.open(QIODevice::ReadOnly));
            const QByteArray line = file.readAll();
            if (line.mid(line.lastIndexOf(')') + 2, 1) == "Z")
                break;
        }
        versions->setCurrentIndex(versions->findText("1.4"));
        // Convert must not be enabled right after the change, or the finished report for the old
        // version would be offered for 1.4.
        staleOffered = button->isEnabled();
        if (QTest::qWaitFor([&] { return button->isEnabled(); }, WaitMs))
            button->click();
    });
    action("fileConvertAction")->trigger();
    QCOMPARE(dialogs.titles.size(), 1);
    QVERIFY(!staleOffered);
    // The conversion that runs is to the version shown when Convert was clicked.
    QCOMPARE(editor->configuration().version(), "1.4");
}

void ChangesTest::convertCancelledLeavesTheForm() {
    QVERIFY(readImage(exampleImage("pump-station-2.2", "pump-station-2.2.qim")));
    const QByteArray before = editor->configuration().text();
    bool reported = false;
    ShownWindows dialogs("ConvertDialog", [&](QWidget* dialog) {
        // The handler waits for the report but never clicks Convert, so the dialog goes without
        // converting.
        reported = QTest::qWaitFor([&] { return child<QPushButton>(*dialog, "convertButton")->isEnabled(); }, WaitMs);
    });
    action("fileConvertAction")->trigger();
    QCOMPARE(dialogs.titles.size(), 1);
    QVERIFY(reported);
    QCOMPARE(editor->configuration().text(), before);
    // The form's text is unchanged, and no "Convert" step was added to the undo history.
    QVERIFY(!action("editUndoAction")->text().startsWith("&Undo Convert"));
}

// A configuration for a module that is not connected: 1.4's fields with a new form's values,
// counted from those, saved and decoded back by ostrel.
void ChangesTest::newConfigurationSavedAndDecoded() {
    ShownWindows dialogs("VersionChoice", [](QWidget* dialog) {
        // The choice offered for a new form lists twelve versions; 1.4 is picked and the dialog
        // accepted.
        auto* versions = child<QComboBox>(*dialog, "newVersion");
        QCOMPARE(versions->count(), 12);
        versions->setCurrentIndex(versions->findText("1.4"));
        static_cast<QDialog*>(dialog)->accept();
    });
    action("fileNewAction")->trigger();
    QCOMPARE(editor->configuration().version(), QStringLiteral("1.4"));
    // A new form's base is the chosen version's defaults, and the status names them.
    QCOMPARE(label("changeStatus"), QStringLiteral("0 change(s) from the defaults of 1.4"));
    // propojka, a setting new in 1.4 compared with 2.2, must be there and usable.
    QVERIFY(child<QWidget>(*editor, "propojka")->isEnabled());
    // phone0 is empty by default, so the typed text becomes its whole value.
    change(child<QWidget>(*editor, "phone0"), "+420777000111");
    change(child<QWidget>(*editor, "heslo"), "abc");
    QCOMPARE(label("changeStatus"), QStringLiteral("2 change(s) from the defaults of 1.4"));
    QCOMPARE(child<QLabel>(*editor, "changeMark_phone0")->toolTip(), QStringLiteral("Default: (empty)"));

    boxes->answerFile(workspace->path("new-1.4.qim"));
    QSignalSpy handled(editor.get(), &frmProject::codecRunHandled);
    // The recorder's file name answers the Save As, and the codec run ends with codecRunHandled.
    action("fileSaveAsAction")->trigger();
    QVERIFY(handled.wait(WaitMs));
    QVERIFY2(handled.first().first().toBool(), qPrintable(boxes->texts().join('|')));
    QProcess ostrel;
    // "-d" has ostrel decode the saved image into text, so the values are checked by the real
    // decoder and not by the form.
    ostrel.start(programFiles::ostrelProgram(), {"-d", workspace->path("new-1.4.qim"), workspace->path("back.txt")});
    QVERIFY(ostrel.waitForFinished(WaitMs) && ostrel.exitCode() == 0);
    const QList<configtext::Section> back = configtext::parse(workspace->readFile("back.txt"));
    QCOMPARE(configtext::find(back, "version")->values, QStringList{"1.4"});
    QCOMPARE(configtext::find(back, "phone0")->values, QStringList{"+420777000111"});
    QCOMPARE(configtext::find(back, "heslo")->values, QStringList{"abc"});
}

// A form of 2.2 and a module of 2.1: the write offers the conversion; declined, it is refused as
// before, naming both versions; accepted, the form is converted and nothing is written yet.
void ChangesTest::writeToAnotherVersionOffersTheConversion() {
    QProcess encode;
    // "-e" has ostrel encode the 2.1 example into an image for the bench to serve as the module.
    encode.start(programFiles::ostrelProgram(), {"-e", RUNO_EXAMPLES_DIR "/boiler-room-2.1.txt", workspace->path("module.qim")});
    QVERIFY(encode.waitForFinished(WaitMs) && encode.exitCode() == 0);
    // The module's bytes are kept, to show at the end that nothing was written to it.
    const QByteArray module = workspace->readFile("module.qim");
    BenchLink bench;
    // The bench reports EEPROM version 2.1 while the form read below is 2.2.
    QVERIFY2(bench.open("serial", {"--image", workspace->path("module.qim"), "--eeprom-version", "2.1"},
                        GenerousLinkTimeoutMs),
             qPrintable(bench.failure));
    bench.link->receiver = editor.get();
    editor->setCommParam(bench.link->protocol, bench.link.get(), "Boiler", nullptr, BenchAdminPassword, 0);
    QVERIFY(readImage(exampleImage("pump-station-2.2", "pump-station-2.2.qim")));
    // Idle means the read button is enabled again and no codec run is going on; each write is
    // waited out this way.
    const auto idle = [&] { return child<QPushButton>(*editor, "btnReadEEPROM")->isEnabled() && !editor->codecRunning(); };
    QVERIFY(QTest::qWaitFor(idle, WaitMs));

    // The first write is answered "No" to the offered conversion.
    boxes->answer(QMessageBox::No);
    editor->WriteEEPROM_runo();
    QVERIFY(QTest::qWaitFor(idle, WaitMs));
    // Declining gives two boxes: the question first, then the refusal naming both versions.
    QVERIFY2(boxes->texts().size() == 2, qPrintable(boxes->texts().join('|')));
    QVERIFY(boxes->texts().first().contains("Convert the form to version 2.1 first?"));
    QCOMPARE(boxes->texts().mid(1),
             QStringList{"The form holds a configuration of EEPROM version 2.2, but the module uses version 2.1. "
                         "Read the module, or load a configuration of version 2.1, before writing."});

    boxes->boxes.clear();
    // The second write is answered "Yes", which opens the conversion dialog.
    boxes->answer(QMessageBox::Yes);
    ShownWindows dialogs("ConvertDialog", [](QWidget* dialog) {
        QVERIFY(versionsListed(dialog));
        // The dialog preselects the module's version.
        QCOMPARE(child<QComboBox>(*dialog, "convertVersion")->currentText(), QStringLiteral("2.1"));
        auto* button = child<QPushButton>(*dialog, "convertButton");
        if (QTest::qWaitFor([&] { return button->isEnabled(); }, WaitMs))
            button->click();
    });
    editor->WriteEEPROM_runo();
    QVERIFY(QTest::qWaitFor(idle, WaitMs));
    QCOMPARE(editor->configuration().version(), QStringLiteral("2.1"));
    QCOMPARE(boxes->texts().size(), 1); // the question only
    // Accepting the conversion only converts the form, so the module's image is byte for byte as
    // it was.
    QCOMPARE(workspace->readFile("module.qim"), module);
    editor.reset(); // before the link it points to
}

void ChangesTest::leavingWithChanges_data() {
    // Per the rows, Save then lets a close go on, but the read does not follow (the form stays
    // 2.2); Discard goes on, and Cancel stops both.
    QTest::addColumn<bool>("closing"); // else a file read over the changes
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("goesOn"); // closed, or the file read
    QTest::newRow("close, save") << true << int(QMessageBox::Save) << true;
    QTest::newRow("close, discard") << true << int(QMessageBox::Discard) << true;
    QTest::newRow("close, cancel") << true << int(QMessageBox::Cancel) << false;
    QTest::newRow("read, save") << false << int(QMessageBox::Save) << false;
    QTest::newRow("read, discard") << false << int(QMessageBox::Discard) << true;
    QTest::newRow("read, cancel") << false << int(QMessageBox::Cancel) << false;
}

void ChangesTest::leavingWithChanges() {
    QFETCH(bool, closing);
    QFETCH(int, answer);
    QFETCH(bool, goesOn);
    const QString image = exampleImage("well-1.4", "well-1.4.qim");
    QVERIFY(readImage(exampleImage("pump-station-2.2", "pump-station-2.2.qim")));
    // Nothing changed since the read: no question.
    boxes->boxes.clear();
    // With nothing changed since the read, the close asks nothing and succeeds, and the window is
    // shown again for the test proper.
    QVERIFY(editor->close());
    QCOMPARE(boxes->texts(), QStringList());
    editor->show();
    change(child<QWidget>(*editor, "smsc"), "1");

    boxes->answer(QMessageBox::StandardButton(answer));
    const QString saved = workspace->path("kept.qim");
    // Save needs a file name for the save. A read that goes on needs the file to read, so the
    // recorder is given the well-1.4 image.
    if (answer == QMessageBox::Save)
        boxes->answerFile(saved);
    else if (!closing)
        boxes->answerFile(image);
    QSignalSpy handled(editor.get(), &frmProject::codecRunHandled);
    if (closing)
        editor->close();
    else
        editor->ReadFromFile();
    // value(0) gives an empty string when no box was shown, so a missing question fails the
    // comparison instead of crashing.
    QCOMPARE(boxes->texts().value(0).startsWith("The form holds changes since the last read, load or save"), true);
    // A codec run follows a save, and a read that goes on, so the test waits for it in those cases
    // only.
    if (answer == QMessageBox::Save || (goesOn && !closing))
        QVERIFY(handled.wait(WaitMs));
    if (answer == QMessageBox::Save)
        QVERIFY(QFile::exists(saved));
    if (closing)
        QTRY_COMPARE(editor->isVisible(), !goesOn);
    else
        QCOMPARE(editor->configuration().version(), QString(goesOn ? "1.4" : "2.2"));
}

// Pictures of the window for a person to look at, when EDITOR_SHOTS names a folder and the test
// runs on a real display.
void ChangesTest::screenshots() {
    // Without the variable the test is skipped, so ordinary runs take no pictures.
    const QString folder = qEnvironmentVariable("EDITOR_SHOTS");
    if (folder.isEmpty())
        QSKIP("EDITOR_SHOTS is not set");
    const auto shoot = [&](const QString& name) {
        // The pause lets the window repaint before the external import program grabs the whole
        // root window into the folder; QProcess::execute waits for it to exit.
        QTest::qWait(300);
        QProcess::execute("import", {"-window", "root", folder + "/" + name});
    };
    // The window is put at the top-left so that it lies on the captured screen.
    editor->move(0, 0);
    QVERIFY(readImage(exampleImage("pump-station-2.2", "pump-station-2.2.qim")));
    for (const QString& key : fiveKeys)
        change(child<QWidget>(*editor, key), "9");
    // The Digital Inputs tab is shown with its two marks and its caption count.
    child<QTabWidget>(*editor, "tab_widget")->setCurrentIndex(1);
    shoot("editor-changes.png");
    auto* box = child<QLineEdit>(*editor, "searchField");
    box->setFocus();
    // setText fills in the search so its match list shows for the picture, and the clear
    // afterwards hides it.
    box->setText("input");
    shoot("editor-search.png");
    box->clear();
    // The dialog is pictured with its report and again with the "dropped" filter. Convert is never
    // clicked, so the form stays as it is.
    ShownWindows dialogs("ConvertDialog", [&](QWidget* dialog) {
        dialog->move(40, 60);
        QVERIFY(versionsListed(dialog));
        auto* versions = child<QComboBox>(*dialog, "convertVersion");
        versions->setCurrentIndex(versions->findText("1.4"));
        auto* button = child<QPushButton>(*dialog, "convertButton");
        if (QTest::qWaitFor([&] { return button->isEnabled(); }, WaitMs))
            shoot("editor-convert.png");
        auto* filter = child<QComboBox>(*dialog, "convertFilter");
        filter->setCurrentIndex(filter->findData("dropped"));
        shoot("editor-convert-dropped.png");
    });
    action("fileConvertAction")->trigger();
}

// QTEST_MAIN builds the application and runs the private slots in order. The included moc file is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(ChangesTest)
#include "tst_changes.moc"
