// The editor by keyboard alone, in the real window offscreen with the real ostrel and runo-bench:
// a module read, a field found by the search, changed, ended with Enter, undone, redone and
// written by key presses only; Enter in a field; Alt chords; the Tab order; mnemonics; the secret
// fields and the recipients' numbering.

#include "benchFixture.h"
#include "editor/fieldCaption.h"
#include "editor/frmProject.h"
#include "guiFixture.h"
#include "keyboard.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTcpSocket>
#include <QTextEdit>
#include <QtTest>

namespace {

constexpr int WaitMs = 20000;
constexpr int LinkTimeoutMs = 1500;

template <class T> T* child(QWidget& window, const QString& name) {
    auto* widget = window.findChild<T*>(name);
    if (!widget)
        qFatal("no child %s", qPrintable(name));
    return widget;
}

// How an undo step names a field: the words the form shows around it.
QString stepCaption(const QWidget* field) {
    QStringList parts = fieldcaption::partsOf(field);
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" – "));
}

QString focusName() {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// A key as the user presses it: to the widget that has the focus.
void press(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    QTest::keyClick(target, key, modifiers);
}

void type(QWidget& window, const QString& text) {
    QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : &window, text);
}

// The Alt letters of a window's menu bar and of its buttons, by the text that carries each.
QMultiHash<QString, QString> windowMnemonics(QWidget& window) {
    QMultiHash<QString, QString> letters;
    const auto note = [&](const QString& text) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(text);
        letters.insert(mnemonic.isEmpty() ? QString() : mnemonic.toString().toLower(), text);
    };
    for (QMenuBar* bar : window.findChildren<QMenuBar*>())
        for (QAction* menu : bar->actions())
            note(menu->text());
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->window() == &window && button->text().contains('&'))
            note(button->text());
    return letters;
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keyboardOnlyPass();
    void enterInAFieldIsTab_data();
    void enterInAFieldIsTab();
    void altChordTypesNothing_data();
    void altChordTypesNothing();
    void tabOrderByColumns();
    void mnemonicsDoNotClash();
    void secretsMaskedWithShow_data();
    void secretsMaskedWithShow();
    void recipientsNumberedFromOne_data();
    void recipientsNumberedFromOne();
    void headerUnderTheMenus();

private:
    std::unique_ptr<Workspace> workspace;
    std::unique_ptr<BoxRecorder> boxes;
    std::unique_ptr<BenchLink> bench;
    std::unique_ptr<frmProject> editor;

    void openEditor();
    bool settled();
    QAction* action(const QString& name) { return child<QAction>(*editor, name); }
};

void KeyboardTest::initTestCase() {
    keyboard::guardAltChords(); // as Telvor's start does
}

void KeyboardTest::init() {
    workspace = std::make_unique<Workspace>();
    boxes = std::make_unique<BoxRecorder>();
    frmProject::setLastVersion("2.2");
}

void KeyboardTest::cleanup() {
    editor.reset(); // before the link it points to
    bench.reset();
    boxes.reset();
    workspace.reset();
}

void KeyboardTest::openEditor() {
    editor = std::make_unique<frmProject>();
    editor->show();
    QVERIFY(QTest::qWaitForWindowActive(editor.get()));
}

bool KeyboardTest::settled() {
    return QTest::qWaitFor(
        [&] { return child<QPushButton>(*editor, "btnReadEEPROM")->isEnabled() && !editor->codecRunning(); },
        WaitMs);
}

// Read, search, change, Enter, undo, redo, write and close: keys only. The module then holds what
// the form showed, and the undo stack had every step.
void KeyboardTest::keyboardOnlyPass() {
    const QString image = exampleImage("pump-station-2.2", "bench-eeprom.qim");
    QVERIFY(!image.isEmpty());
    bench = std::make_unique<BenchLink>();
    bench->bench.captureReports = true;
    QVERIFY2(bench->open("serial", {"--image", image}, LinkTimeoutMs), qPrintable(bench->failure));
    openEditor();
    bench->link->receiver = editor.get();
    editor->setCommParam(bench->link->protocol, bench->link.get(), "Pump 3", nullptr, QString(), 0);
    auto* status = child<QTextEdit>(*editor, "teHW");
    QTRY_VERIFY_WITH_TIMEOUT(status->toPlainText().startsWith("Model: "), WaitMs);

    // Alt+R: "read EEPROM"; the focus comes back to the button when the read is done.
    child<QPushButton>(*editor, "btnReadEEPROM")->setFocus();
    QSignalSpy handled(editor.get(), &frmProject::codecRunHandled);
    press(*editor, Qt::Key_R, Qt::AltModifier);
    QVERIFY(handled.wait(WaitMs));
    QVERIFY(settled());
    QCOMPARE(focusName(), QStringLiteral("btnReadEEPROM"));
    const ConfigurationModel::Values asRead = editor->configuration().allValues();

    // Ctrl+F, the key typed, Enter: the field has the focus and the list is gone.
    press(*editor, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(focusName(), QStringLiteral("searchField"));
    type(*editor, "phone2");
    QVERIFY(child<QListWidget>(*editor, "searchMatches")->isVisible());
    press(*editor, Qt::Key_Return);
    QCOMPARE(focusName(), QStringLiteral("phone2"));
    QVERIFY(!child<QListWidget>(*editor, "searchMatches")->isVisible());

    // Escape in the box ends the search, not the editor; Tab leads to the field again.
    press(*editor, Qt::Key_F, Qt::ControlModifier);
    press(*editor, Qt::Key_Escape);
    QVERIFY(editor->isVisible());
    QCOMPARE(child<QLineEdit>(*editor, "searchField")->text(), QString());
    for (int i = 0; i < 40 && focusName() != QStringLiteral("phone2"); ++i)
        press(*editor, Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("phone2"));

    // The edit ended with Enter is a step, the focus goes on to the next field, no connection test ran.
    auto* phone = child<QLineEdit>(*editor, "phone2");
    const QString before = phone->text();
    press(*editor, Qt::Key_End);
    type(*editor, "9");
    const QString shownBefore = status->toPlainText();
    press(*editor, Qt::Key_Return);
    QCOMPARE(focusName(), QStringLiteral("phone3"));
    QVERIFY(settled());
    QCOMPARE(status->toPlainText(), shownBefore);
    QCOMPARE(action("editUndoAction")->text(), "&Undo Edit " + stepCaption(phone));
    QCOMPARE(child<QLabel>(*editor, "changeStatus")->text(),
             QStringLiteral("1 change(s) since the module was read"));

    press(*editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(phone->text(), before);
    press(*editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(phone->text(), before + "9");
    const ConfigurationModel::Values written = editor->configuration().allValues();
    QVERIFY(written != asRead);

    // Alt+W: "write EEPROM"; then the module read again holds what the form showed. The fields are
    // off while the module is busy; the focus comes back into the one that had it.
    press(*editor, Qt::Key_W, Qt::AltModifier);
    QVERIFY(settled());
    QTRY_VERIFY_WITH_TIMEOUT(status->toPlainText().startsWith("The configuration was written and verified."),
                             WaitMs);
    QCOMPARE(focusName(), QStringLiteral("phone3")); // where it was when Alt+W was pressed
    handled.clear();
    press(*editor, Qt::Key_R, Qt::AltModifier);
    QVERIFY(handled.wait(WaitMs));
    QVERIFY(settled());
    QCOMPARE(editor->configuration().allValues(), written);
    QCOMPARE(boxes->boxTexts(), QStringList());

    // Escape closes the editor that has nothing left to lose.
    press(*editor, Qt::Key_Escape);
    QTRY_VERIFY(!editor->isVisible());
}

void KeyboardTest::enterInAFieldIsTab_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("enter");
    QTest::newRow("SMS center, Return") << "smsc" << int(Qt::Key_Return);
    QTest::newRow("recipient, keypad Enter") << "phone4" << int(Qt::Key_Enter);
    QTest::newRow("response time, Return") << "di_timer_const_3" << int(Qt::Key_Return);
}

// Enter ends the edit as Tab does: the step is on the undo stack and no button is pressed.
void KeyboardTest::enterInAFieldIsTab() {
    QFETCH(QString, key);
    QFETCH(int, enter);
    openEditor();
    auto* field = child<QLineEdit>(*editor, key);
    auto* tabs = child<QTabWidget>(*editor, "tab_widget");
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(field))
            tabs->setCurrentIndex(i);
    field->setFocus();
    field->end(false);
    QTest::keyClicks(field, "7");
    QTest::keyClick(field, Qt::Key(enter));
    QVERIFY(!field->hasFocus());
    QVERIFY(editor->isVisible());
    QCOMPARE(action("editUndoAction")->text(), "&Undo Edit " + stepCaption(field));
    QCOMPARE(boxes->texts(), QStringList()); // no module operation ran
    for (QPushButton* button : editor->findChildren<QPushButton*>())
        QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(button->objectName()));
}

void KeyboardTest::altChordTypesNothing_data() {
    QTest::addColumn<QString>("key");
    QTest::newRow("GSM provider") << "phone_provider";
    QTest::newRow("password") << "heslo";
    QTest::newRow("search") << "searchField";
}

// An Alt letter that names nothing in the window types nothing into the field.
void KeyboardTest::altChordTypesNothing() {
    QFETCH(QString, key);
    openEditor();
    auto* field = child<QLineEdit>(*editor, key);
    field->setText("Telekom");
    field->setFocus();
    QTest::keyClick(field, Qt::Key_J, Qt::AltModifier);
    QTest::keyClick(field, Qt::Key_Q, Qt::AltModifier);
    QCOMPARE(field->text(), QStringLiteral("Telekom"));
    QTest::keyClick(field, Qt::Key_E);
    QCOMPARE(field->text(), QStringLiteral("Telekome"));
}

// On General the left column goes top to bottom before the right one; no scroll area is a stop.
void KeyboardTest::tabOrderByColumns() {
    openEditor();
    child<QLineEdit>(*editor, "heslo")->setFocus();
    QStringList order{"heslo"};
    for (int i = 0; i < 40; ++i) {
        press(*editor, Qt::Key_Tab);
        QVERIFY2(!qobject_cast<QScrollArea*>(QApplication::focusWidget()), qPrintable(order.join(' ')));
        order << focusName();
    }
    const QStringList expected{
        "heslo",          "hesloShow", "pin",      "pinShow",          "smsc",
        "phone_provider", "send_accu", "send_pwr", "send_acknowledge", "phone0",
        "phone1",         "phone2",    "phone3",   "phone4",           "phone_prefix0"};
    QCOMPARE(order.mid(0, expected.size()), expected);
    const int call = order.indexOf("maska_prozvaneni_0");
    const int exclusive = order.indexOf("exclusive_acc_0");
    QVERIFY2(call > order.indexOf("phone_prefix4") && exclusive > call, qPrintable(order.join(' ')));
}

// Every menu and main button has its Alt letter, and no two share one in the window or a menu.
void KeyboardTest::mnemonicsDoNotClash() {
    openEditor();
    const QMultiHash<QString, QString> letters = windowMnemonics(*editor);
    QVERIFY2(!letters.contains(QString()), qPrintable(letters.values(QString()).join(", ")));
    for (const QString& letter : letters.uniqueKeys())
        QVERIFY2(letters.count(letter) == 1, qPrintable(letters.values(letter).join(", ")));
    for (const char* name :
         {"btnTestConnection", "btnReadEEPROM", "btnWriteEEPROM", "btnCalib", "showChangedOnly"})
        QVERIFY2(!QKeySequence::mnemonic(child<QAbstractButton>(*editor, name)->text()).isEmpty(), name);
    for (QMenu* menu : {child<QMenu>(*editor, "fileMenu"), child<QMenu>(*editor, "editMenu")}) {
        emit menu->aboutToShow();
        QSet<QString> seen;
        for (QAction* item : menu->actions()) {
            if (item->isSeparator())
                continue;
            const QString letter = QKeySequence::mnemonic(item->text()).toString().toLower();
            QVERIFY2(!letter.isEmpty(), qPrintable(item->text()));
            QVERIFY2(!seen.contains(letter), qPrintable(item->text()));
            seen.insert(letter);
        }
    }
}

void KeyboardTest::secretsMaskedWithShow_data() {
    QTest::addColumn<QString>("key");
    for (const char* key : {"heslo", "pin", "root_password", "user_password"})
        QTest::newRow(key) << key;
}

void KeyboardTest::secretsMaskedWithShow() {
    QFETCH(QString, key);
    openEditor();
    auto* field = child<QLineEdit>(*editor, key);
    auto* show = child<QCheckBox>(*editor, key + "Show");
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    QVERIFY(!show->accessibleName().isEmpty());
    QCOMPARE(show->parentWidget(), field->parentWidget());
    show->setChecked(true);
    QCOMPARE(field->echoMode(), QLineEdit::Normal);
    show->setChecked(false);
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    QVERIFY(!action("editUndoAction")->isEnabled()); // showing is no edit
}

void KeyboardTest::recipientsNumberedFromOne_data() {
    QTest::addColumn<QString>("group");
    QTest::newRow("digital inputs") << "grpDIAlarmMask";
    QTest::newRow("analog inputs") << "grpAIAlarmMask";
}

// The five recipients are 1 to 5 wherever their columns stand, as on General.
void KeyboardTest::recipientsNumberedFromOne() {
    QFETCH(QString, group);
    openEditor();
    auto* grid = qobject_cast<QGridLayout*>(child<QGroupBox>(*editor, group)->layout());
    QVERIFY(grid);
    QStringList headings;
    for (int column = 0; column < grid->columnCount(); ++column)
        if (QLayoutItem* item = grid->itemAtPosition(0, column))
            if (auto* label = qobject_cast<QLabel*>(item->widget()))
                headings << label->text();
    QCOMPARE(headings, (QStringList{"1", "2", "3", "4", "5"}));
}

// The header is a row of its own: the menu bar holds only the menus, and keeps them at 700x500.
void KeyboardTest::headerUnderTheMenus() {
    openEditor();
    auto* bar = child<QMenuBar>(*editor, "menuBar");
    QCOMPARE(bar->cornerWidget(Qt::TopRightCorner), nullptr);
    editor->resize(700, 500);
    QTRY_COMPARE(editor->size(), QSize(700, 500));
    for (QAction* menu : bar->actions()) {
        const QRect place = bar->actionGeometry(menu);
        QVERIFY2(place.isValid() && bar->rect().contains(place), qPrintable(menu->text()));
    }
    QCOMPARE(bar->actions().size(), 2);
    auto* count = child<QLabel>(*editor, "changeStatus");
    auto* search = child<QLineEdit>(*editor, "searchField");
    QCOMPARE(search->accessibleName(), QStringLiteral("Search settings"));
    QVERIFY(count->accessibleName().startsWith("Changes: "));
    QVERIFY(count->focusPolicy() & Qt::TabFocus);
    QVERIFY(editor->rect().contains(QRect(search->mapTo(editor.get(), QPoint()), search->size())));
    // Tab from the count reaches the switch and the search box.
    count->setFocus();
    press(*editor, Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("showChangedOnly"));
    press(*editor, Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("searchField"));
}

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
