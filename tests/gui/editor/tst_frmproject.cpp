// The editor's form: object names and captions, the field table's order and kinds, the
// definition files of a version applied from small fixtures, the allowed-senders list, the
// response-time range and the analog fields following their boxes.

#include "editor/fieldTable.h"
#include "editor/frmProject.h"
#include "guiFixture.h"
#include "programFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

namespace {

// Looks the widget up by object name anywhere under the window. A missing one stops the whole run
// through qFatal instead of failing one row, so a renamed widget shows up at once and not as a
// null dereference further on.
template <class T> T* child(QWidget& window, const QString& name) {
    auto* widget = window.findChild<T*>(name);
    if (!widget)
        qFatal("no child %s", qPrintable(name));
    return widget;
}

// Reads the captions of the pages the tab widget holds now, in their shown order. Pages a tab file
// has taken off are not counted, which is how the definition tests see which tabs a version keeps.
QStringList tabCaptions(frmProject& editor) {
    auto* tabs = child<QTabWidget>(editor, "tab_widget");
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions << tabs->tabText(i);
    return captions;
}

// Collects, in table order, the object names of the field-table entries whose enabled flag is set.
// This reads the table's flag, not the widget's state, which ownEnabled reads.
QStringList enabledKeys(const frmProject& editor) {
    QStringList keys;
    for (const frmProject::FieldEntry& entry : editor.fieldTable())
        if (entry.enabled)
            keys << entry.widget->objectName();
    return keys;
}

// Names the widget's kind in the words the fieldTable rows use. Any other class falls back to its
// meta-object class name, so a mismatch reads plainly in the failure message.
QString kindOf(QWidget* widget) {
    if (qobject_cast<QLineEdit*>(widget))
        return "line edit";
    if (qobject_cast<QCheckBox*>(widget))
        return "check box";
    if (qobject_cast<QComboBox*>(widget))
        return "combo box";
    if (qobject_cast<QListWidget*>(widget))
        return "list box";
    return widget->metaObject()->className();
}

// A field's own state: a field on a page that is not shown is still "enabled" for its version.
bool ownEnabled(const QWidget* widget) {
    // WA_ForceDisabled is set only when the widget itself was disabled, while isEnabled also turns
    // false under a disabled parent page or group. Reading the attribute keeps tab visibility out
    // of the comparison.
    return !widget->testAttribute(Qt::WA_ForceDisabled);
}

// Sends a focus-out straight to the widget, so the form's check on leaving a field runs without a
// real focus change and without showing the window.
void focusOut(QWidget* widget) {
    QFocusEvent lost(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(widget, &lost);
}

// The eight captions in the order the form builds them. Tests compare against it for a new form,
// for a version whose tab file is missing or rejected, and for the compare layout.
const QStringList allTabs = {"General",      "Digital Inputs",         "Digital Outputs", "Analog Inputs",
                             "PLC settings", "Water Counter Settings", "Pulse Meter",     "GPRS Settings"};

} // namespace

// QtTest runs each private slot as a test function, with init before and cleanup after each one,
// and a matching _data slot feeding rows. Each test builds its own frmProject, so no form state
// carries from one test to the next.
class FrmProjectTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void form_data();
    void form();
    void tabsAndMenu();
    void startState();
    void fieldTable_data();
    void fieldTable();
    void comboItems();

    void definitions_data();
    void definitions();
    void definitionsAppliedTwice_data();
    void definitionsAppliedTwice();
    void sendersFollowTheirList();

    void senders();
    void responseRange_data();
    void responseRange();
    void analogFieldsFollowTheirBoxes();
    void unitIndex_data();
    void unitIndex();
    void compareLayout_data();
    void compareLayout();
    void layoutOfHiddenTabs();

private:
    // Scratch folder holding the fixtures. It is reset in cleanup only after the definitions
    // folder has been pointed back.
    std::unique_ptr<Workspace> workspace;
    // Collects the message boxes raised during a test. definitions and definitionsAppliedTwice
    // compare boxTexts() with the messages a row expects.
    std::unique_ptr<BoxRecorder> boxes;
    // Folder under the workspace that definition files are read from while a test runs.
    // writeFixture puts its files here.
    QString fixtures;
    // Writes one definition file for a version into fixtures. A failed open or a short write marks
    // the current test failed through QVERIFY.
    void writeFixture(const QString& version, const char* suffix, const QByteArray& text);
};

// Each test function gets a new workspace and recorder. The definitions folder is redirected
// before any frmProject is built, so each form reads only the fixtures its own test writes.
void FrmProjectTest::init() {
    workspace = std::make_unique<Workspace>();
    boxes = std::make_unique<BoxRecorder>();
    fixtures = workspace->path("edf");
    // Made up front because QFile::open creates no folders, and writeFixture only opens files.
    QDir().mkpath(fixtures);
    programFiles::overrideDefinitionsDir(fixtures);
}

// Runs in the reverse order of init: the override is cleared before the workspace it points into
// is reset.
void FrmProjectTest::cleanup() {
    programFiles::overrideDefinitionsDir({});
    boxes.reset();
    workspace.reset();
}

// The name follows e-<version><suffix>. For version "t" and suffix ".edf" this gives fixtures +
// "/e-t.edf", the same path definitions puts into the expected missing-file message.
void FrmProjectTest::writeFixture(const QString& version, const char* suffix, const QByteArray& text) {
    QFile file(fixtures + "/e-" + version + suffix);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
}

// Each row pairs an object name with the text shown on it: a group box's title or a button's text.
// Check boxes count as buttons.
void FrmProjectTest::form_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("test") << "btnTestConnection" << "&Test";
    QTest::newRow("read") << "btnReadEEPROM" << "&read EEPROM";
    QTest::newRow("write") << "btnWriteEEPROM" << "&write EEPROM";
    QTest::newRow("calibrate") << "btnCalib" << "&Calibrate AI";
    QTest::newRow("add") << "btnAdd" << "Add";
    QTest::newRow("remove") << "btnRemove" << "Remove";
    QTest::newRow("remove all") << "btnRemoveAll" << "Remove all";
    QTest::newRow("connection") << "grpConnection" << "Connection";
    QTest::newRow("eeprom") << "grpEEPROM" << "EEPROM";
    QTest::newRow("prefixes") << "grpPrefix" << "Prefixes";
    QTest::newRow("voice call") << "grpCall" << "Voice alarm call";
    QTest::newRow("receivers") << "grpReceivers" << "Alarm phone numbers";
    QTest::newRow("exclusive") << "grpExcl" << "Exclusive access";
    QTest::newRow("not active") << "grpDI0" << "not acive";
    QTest::newRow("active") << "grpDI1" << "active";
    QTest::newRow("di recipients") << "grpDIAlarmMask" << "Alarm recipients";
    QTest::newRow("response") << "grpDIResponse" << "Input time response";
    QTest::newRow("lock") << "grpDILock" << "Lock Time-out";
    QTest::newRow("counter") << "grpCounter" << "Counter";
    QTest::newRow("switch off") << "grpDO0" << "switch off";
    QTest::newRow("switch on") << "grpDO1" << "switch on";
    QTest::newRow("ai general") << "grpAI" << "General Settings";
    QTest::newRow("ai recipients") << "grpAIAlarmMask" << "Alarm Recipients";
    QTest::newRow("ai limits") << "grpAILimits" << "Alarm AI";
    QTest::newRow("counter values") << "grpCounterValues" << "Counter Settings";
    QTest::newRow("other settings") << "grpOtherSettings" << "General Settings";
    QTest::newRow("low battery") << "send_accu" << "Send low battery";
    QTest::newRow("power failure") << "send_pwr" << "Send power failure";
    QTest::newRow("acknowledge") << "send_acknowledge" << "Command acknowledge";
    QTest::newRow("sender into plc") << "sender_in_plc" << "write sender ID into PLC";
    QTest::newRow("debug") << "enable_dbg" << "Debug mode";
    QTest::newRow("ai alarm 0") << "chk_ai_alarm_0" << "AI 0";
    QTest::newRow("ai alarm 3") << "chk_ai_alarm_3" << "AI 3";
    QTest::newRow("ai used 2") << "chkAIUsed2" << "AI 2";
}

void FrmProjectTest::form() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    frmProject editor;
    QWidget* widget = child<QWidget>(editor, name);
    // Group boxes are tried first because QGroupBox is not a QAbstractButton. Check boxes such as
    // send_accu reach the button branch, and any other class fails the row.
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        QCOMPARE(group->title(), caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        QCOMPARE(button->text(), caption);
    else
        QFAIL("neither a group nor a button");
}

// Checks the structure of a new form: the tab captions, the page object names behind them, the
// File menu's entries with separators as "-", and that the window can be resized.
void FrmProjectTest::tabsAndMenu() {
    frmProject editor;
    // The captions come from the tab widget and the page names from the form's own tab list. On a
    // new form both follow the build order.
    QCOMPARE(tabCaptions(editor), allTabs);
    QStringList pages;
    for (const frmProject::TabEntry& tab : editor.tabList())
        pages << tab.page->objectName();
    QCOMPARE(pages, (QStringList{"tab", "tab1", "TabPage", "TabPage1", "TabPage2", "TabPage3", "TabPage4",
                                 "TabPage5"}));
    QCOMPARE(editor.windowTitle(), QStringLiteral("Project"));

    QMenu* file = child<QMenu>(editor, "fileMenu");
    QCOMPARE(file->title(), QStringLiteral("&File"));
    QStringList items;
    for (QAction* action : file->actions())
        items << (action->isSeparator() ? "-" : action->text());
    QCOMPARE(items, (QStringList{"&New…", "&Read", "&Save", "Save &as", "Con&vert to version…", "&Compare…",
                                 "&History…", "&Export sheet…", "&Print…", "Recent &files", "-", "E&xit"}));
    // No File action carries a keyboard shortcut; the ampersands give mnemonics only.
    for (QAction* action : file->actions())
        QVERIFY(action->shortcut().isEmpty());
    // The window resizes; its smallest size fits a 1024x768 screen.
    QVERIFY(editor.minimumSize() != editor.maximumSize());
    // Only the size hint is checked against 1024x768 here; the form is never shown.
    QVERIFY(editor.minimumSizeHint().width() <= 1024 && editor.minimumSizeHint().height() <= 768);
}

// Values a form holds right after construction, before any file or module is read: field defaults,
// the hardware box's waiting text, two help texts, the analog fields' state and the version.
void FrmProjectTest::startState() {
    frmProject editor;
    // This waiting text is what the rights test in the frame tests polls for, until it changes
    // after a connection.
    QCOMPARE(child<QTextEdit>(editor, "teHW")->toPlainText(), QStringLiteral("Communication in progress, please wait."));
    QCOMPARE(child<QLineEdit>(editor, "flow_window")->text(), QStringLiteral("100"));
    QCOMPARE(child<QLineEdit>(editor, "rds92_addr")->text(), QStringLiteral("1"));
    QCOMPARE(child<QLineEdit>(editor, "ip_mask")->text(), QStringLiteral("255.255.255.255"));
    QCOMPARE(child<QLineEdit>(editor, "tcp_port")->text(), QStringLiteral("6045"));
    QCOMPARE(child<QLineEdit>(editor, "di_timer_const_3")->text(), QStringLiteral("1"));
    QCOMPARE(child<QLineEdit>(editor, "counter_delay7")->text(), QStringLiteral("10"));
    QVERIFY(child<QCheckBox>(editor, "maska_di_7_vstupu_prijemce_4")->isChecked());
    QVERIFY(child<QCheckBox>(editor, "maska_a_0_vstupu_prijemce_0")->isChecked());
    QVERIFY(!child<QCheckBox>(editor, "exclusive_acc_0")->isChecked());
    QCOMPARE(child<QListWidget>(editor, "sender_allowed")->count(), 0);
    // The field's own text first; what the setting takes follows.
    QCOMPARE(child<QLineEdit>(editor, "phone2")->toolTip().section('\n', 0, 0),
             QStringLiteral("Enter the phone number of the 3rd receipient in the international format (+xxx)."));
    QCOMPARE(child<QLineEdit>(editor, "pin")->whatsThis(), QStringLiteral("Enter the PIN number of the SIM card."));
    // Analog inputs start unused, their alarms unset.
    QVERIFY(!child<QComboBox>(editor, "gain0")->isEnabled());
    QVERIFY(!child<QLineEdit>(editor, "alarm_0_lo")->isEnabled());
    QCOMPARE(editor.configuration().version(), QStringLiteral("1.8"));
    // Every line edit in the field table is expected to be 20 pixels high, even though this form
    // is never shown.
    for (const frmProject::FieldEntry& entry : editor.fieldTable())
        if (qobject_cast<QLineEdit*>(entry.widget))
            QCOMPARE(entry.widget->height(), 20);
}

// Spot checks of the field table by position. The fixed positions pin both the order of the listed
// keys and how many entries lie between them, so an inserted or dropped field moves every later
// row.
void FrmProjectTest::fieldTable_data() {
    QTest::addColumn<int>("entry"); // counted from 1
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("kind");
    const QList<std::tuple<int, const char*, const char*>> rows = {
        {1, "pin", "line edit"},
        {4, "phone_provider", "line edit"},
        {7, "send_acknowledge", "check box"},
        {8, "max_sms_plc", "line edit"},
        {13, "sender_in_plc", "check box"},
        {15, "enable_dbg", "check box"},
        {18, "sender_allowed", "list box"},
        {27, "apn_name", "line edit"},
        {28, "phone0", "line edit"},
        {32, "phone4", "line edit"},
        {33, "exclusive_acc_0", "check box"},
        {38, "phone_prefix0", "line edit"},
        {47, "maska_prozvaneni_4", "check box"},
        {48, "di_text_0_0", "line edit"},
        {49, "mask_di_0_alarm_0", "check box"},
        {63, "mask_di_7_alarm_0", "check box"},
        {64, "di_text_0_1", "line edit"},
        {80, "maska_di_0_vstupu_prijemce_0", "check box"},
        {85, "maska_di_1_vstupu_prijemce_0", "check box"},
        {119, "maska_di_7_vstupu_prijemce_4", "check box"},
        {120, "di_timer_const_0", "line edit"},
        {121, "di_timer_unit_0", "combo box"},
        {136, "di_lock_const_0", "line edit"},
        {151, "di_lock_unit_7", "combo box"},
        {152, "counter_mask_0", "check box"},
        {160, "do_text_0_0", "line edit"},
        {161, "do_text_0_1", "line edit"},
        {175, "do_text_7_1", "line edit"},
        {176, "maska_a_0_vstupu_prijemce_0", "check box"},
        {195, "maska_a_3_vstupu_prijemce_4", "check box"},
        {196, "gain0", "combo box"},
        {197, "ai_text_0", "line edit"},
        {198, "ai_format_0", "combo box"},
        {201, "ai_kor_0", "line edit"},
        {219, "ai_kor_3", "line edit"},
        {220, "alarm_0_lo", "line edit"},
        {227, "alarm_3_hi", "line edit"},
        {228, "counter_value0", "line edit"},
        {229, "counter_delay0", "line edit"},
        {243, "counter_delay7", "line edit"},
        {244, "propojka", "combo box"},
        {245, "ao_uof", "line edit"},
        {247, "ao_format", "combo box"},
        {249, "ao_unit", "line edit"},
        {250, "size0", "line edit"},
        {253, "water_counter2_1", "line edit"},
    };
    // Row names join position and key, e.g. "18 sender_allowed", so a failing row shows both.
    for (const auto& [entry, key, kind] : rows)
        QTest::addRow("%d %s", entry, key) << entry << QString(key) << QString(kind);
}

// The form's table must be as long as fieldtable::fields(). The entry at the given position must
// carry the listed key and kind, and findField must return the address of that very entry, not of
// a copy.
void FrmProjectTest::fieldTable() {
    QFETCH(int, entry);
    QFETCH(QString, key);
    QFETCH(QString, kind);
    frmProject editor;
    QCOMPARE(editor.fieldTable().size(), fieldtable::fields().size());
    // entry counts from 1, so row 1 reads index 0.
    const frmProject::FieldEntry& field = editor.fieldTable()[std::size_t(entry - 1)];
    QCOMPARE(field.widget->objectName(), key);
    QCOMPARE(kindOf(field.widget), kind);
    QCOMPARE(editor.findField(key), &editor.fieldTable()[std::size_t(entry - 1)]);
}

// gain0, gain3 and propojka share the same eight ranges, each half the one before, starting at 10
// V. The lock unit combo holds three items, the last being hours.
void FrmProjectTest::comboItems() {
    frmProject editor;
    const QStringList gains = {"10 V",     "5 V",       "2.5 V",     "1.25 V",
                               "0.625 V",  "0.3125 V",  "0.15625 V", "0.078125 V"};
    for (const char* name : {"gain0", "gain3", "propojka"}) {
        auto* combo = child<QComboBox>(editor, name);
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        QCOMPARE(items, gains);
    }
    auto* unit = child<QComboBox>(editor, "di_lock_unit_2");
    QCOMPARE(unit->count(), 3);
    QCOMPARE(unit->itemText(2), QStringLiteral("hours"));
    QCOMPARE(child<QComboBox>(editor, "ai_format_1")->itemText(4), QStringLiteral("####"));
    // timeUnits is the list unitIndex searches, compared here in full: short names and an empty
    // fourth entry.
    QCOMPARE(frmProject::timeUnits, (QStringList{"s", "min", "h", ""}));
}

// A null QByteArray means the file is not written at all, while an empty one would still write an
// empty file. tabs and enabled are the expected outcome and messages the expected box texts, whose
// %1 the test function fills in.
void FrmProjectTest::definitions_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QByteArray>("tdf"); // null: no file
    QTest::addColumn<QByteArray>("edf"); // null: no file
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QStringList>("messages");

    const QString missing = "Internal error, cannot find the eeprom definition file '%1'";
    const QString unknown = "Error searching in the edf file, unknown value '%1'.";
    const QString badTab = "Error in the tdf file, incorrect TAB_BAR value";
    const QStringList all; // every field keeps its first state
    // CRLF and LF line ends, a blank line, a comment and an unknown line are all passed over.
    // TAB_BAR:5 is listed before TAB_BAR:0, yet General still comes first.
    QTest::newRow("listed tabs keep the form's order")
        << "t" << QByteArray("TAB_BAR:5\r\n\n# comment\nTAB_BAR:0\nother line\n") << QByteArray("pin\nheslo\n")
        << QStringList{"General", "Water Counter Settings"} << QStringList{"pin", "heslo"} << QStringList();
    QTest::newRow("no number reads as tab 0")
        << "t" << QByteArray("TAB_BAR:\n") << QByteArray("pin\n") << QStringList{"General"} << QStringList{"pin"}
        << QStringList();
    // A tab file that exists but names no TAB_BAR leaves no page at all, unlike a missing tab
    // file, which leaves all eight.
    QTest::newRow("a tab file without tabs empties the tab widget")
        << "t" << QByteArray("# nothing\n") << QByteArray("pin\n") << QStringList() << QStringList{"pin"}
        << QStringList();
    QTest::newRow("no tab file leaves the tabs")
        << "t" << QByteArray() << QByteArray("heslo\n") << allTabs << QStringList{"heslo"} << QStringList();
    // TAB_BAR:0 comes before the bad value and yet all eight tabs remain. The whole tab file is
    // judged before any page is removed, and the field file is then not applied.
    QTest::newRow("a value above 19 stops before the field file")
        << "t" << QByteArray("TAB_BAR:0\nTAB_BAR:20\n") << QByteArray("pin\n") << allTabs << all
        << QStringList{badTab};
    // Only 0 to 7 name one of the eight pages, so 8 gives the same message as 20.
    QTest::newRow("a value from 8 to 19 names no tab either")
        << "t" << QByteArray("TAB_BAR:8\n") << QByteArray("pin\n") << allTabs << all << QStringList{badTab};
    QTest::newRow("a negative value is a huge one")
        << "t" << QByteArray("TAB_BAR:-1\n") << QByteArray("pin\n") << allTabs << all << QStringList{badTab};
    // Lines starting with # are skipped in the field file as in the tab file, so #pin does not
    // enable pin. TAB_BAR:7 keeps only GPRS Settings.
    QTest::newRow("comment lines and line ends of either kind")
        << "t" << QByteArray("TAB_BAR:7\n") << QByteArray("#pin\r\nheslo\r\n\r\n# smsc\nsmsc\n")
        << QStringList{"GPRS Settings"} << QStringList{"heslo", "smsc"} << QStringList();
    // A bad key leaves every field as it was: the keys of a new form.
    QTest::newRow("a trailing space is part of the key")
        << "t" << QByteArray("TAB_BAR:0\n") << QByteArray("heslo\npin \nsmsc\n") << QStringList{"General"}
        << all << QStringList{unknown.arg("pin ")};
    // Keys are matched as written, without trimming, and the message quotes the key with its
    // space. The tab file already applied stays applied.
    QTest::newRow("a leading space names no key")
        << "t" << QByteArray("TAB_BAR:0\n") << QByteArray(" pin\n") << QStringList{"General"} << all
        << QStringList{unknown.arg(" pin")};
    // The tabs from the tab file are applied, but no field changes, and the missing-file message
    // names the fixture path.
    QTest::newRow("no field file")
        << "t" << QByteArray("TAB_BAR:0\n") << QByteArray() << QStringList{"General"} << all
        << QStringList{missing};
    // A version with a path part reads neither file, so all eight tabs stay.
    QTest::newRow("a version that is no plain name reads no files")
        << "../t" << QByteArray() << QByteArray() << allTabs << all << QStringList{missing};
}

// Writes the row's files, then records the table flags and each widget's own state on a new form.
// It applies the version and then checks the boxes, the tabs and the field states.
void FrmProjectTest::definitions() {
    QFETCH(QString, version);
    QFETCH(QByteArray, tdf);
    QFETCH(QByteArray, edf);
    QFETCH(QStringList, tabs);
    QFETCH(QStringList, enabled);
    QFETCH(QStringList, messages);
    if (!tdf.isNull())
        writeFixture(version, ".tdf", tdf);
    if (!edf.isNull())
        writeFixture(version, ".edf", edf);

    frmProject editor;
    QStringList before = enabledKeys(editor);
    QList<bool> widgetsBefore;
    for (const frmProject::FieldEntry& entry : editor.fieldTable())
        widgetsBefore << ownEnabled(entry.widget);

    editor.SetEnableAllEEPVer(&version);

    // Fills %1 with the path of the field file the form reports. For version t this is fixtures +
    // "/e-t.edf"; for ../t, which reads no file, it is the relative edf/e-../t.edf.
    for (QString& message : messages)
        if (message.contains("%1"))
            message = message.arg(version.startsWith("..") ? "edf/e-" + version + ".edf"
                                                            : fixtures + "/e-" + version + ".edf");
    QCOMPARE(boxes->boxTexts(), messages);
    QCOMPARE(tabCaptions(editor), tabs);
    // An empty enabled list together with a message means nothing may change: both the table flags
    // and every widget's own state must match the new form.
    if (enabled.isEmpty() && !messages.isEmpty()) {
        // The field file was not read, or a bad key in it stopped the step before any field or
        // widget changed.
        QCOMPARE(enabledKeys(editor), before);
        QList<bool> widgetsAfter;
        for (const frmProject::FieldEntry& entry : editor.fieldTable())
            widgetsAfter << ownEnabled(entry.widget);
        QCOMPARE(widgetsAfter, widgetsBefore);
        return;
    }
    QCOMPARE(enabledKeys(editor), enabled);
    // Reached when a row expects both enabled keys and a message. The flags are compared first,
    // and the widgets' own states must still match the new form.
    if (!messages.isEmpty()) {
        QList<bool> widgetsAfter;
        for (const frmProject::FieldEntry& entry : editor.fieldTable())
            widgetsAfter << ownEnabled(entry.widget);
        QCOMPARE(widgetsAfter, widgetsBefore);
        return;
    }
    // On success each widget's own state follows its entry's flag. The gain, ai_ and alarm_
    // widgets are left out because their state also follows their check boxes, as
    // analogFieldsFollowTheirBoxes shows.
    for (const frmProject::FieldEntry& entry : editor.fieldTable())
        if (!entry.widget->objectName().startsWith("gain") && !entry.widget->objectName().startsWith("ai_") &&
            !entry.widget->objectName().startsWith("alarm_"))
            QCOMPARE(ownEnabled(entry.widget), entry.enabled);
}

// Each row applies version a and then b, both enabling only pin. tabs is the order expected after
// b.
void FrmProjectTest::definitionsAppliedTwice_data() {
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QStringList>("tabs");
    // After a, General and Water Counter Settings remain. b lists 1 and 5: Water Counter Settings
    // keeps its place, and Digital Inputs, brought back, goes after it rather than in form order.
    QTest::newRow("a page listed again comes back after the present ones")
        << QByteArray("TAB_BAR:0\nTAB_BAR:5\n") << QByteArray("TAB_BAR:1\nTAB_BAR:5\n")
        << QStringList{"Water Counter Settings", "Digital Inputs"};
    // After a, only GPRS Settings remains. b lists 3, 0 and 7: GPRS Settings stays first, then
    // Analog Inputs and General follow in the order b lists them.
    QTest::newRow("pages come back in the order they are listed")
        << QByteArray("TAB_BAR:7\n") << QByteArray("TAB_BAR:3\nTAB_BAR:0\nTAB_BAR:7\n")
        << QStringList{"GPRS Settings", "Analog Inputs", "General"};
    // Both pages are already present, so listing them in reverse in b does not reorder them.
    QTest::newRow("the same tabs again keep their places")
        << QByteArray("TAB_BAR:2\nTAB_BAR:4\n") << QByteArray("TAB_BAR:4\nTAB_BAR:2\n")
        << QStringList{"Digital Outputs", "PLC settings"};
}

// No message box is expected, so the tab order comes only from applying b on top of what a left.
void FrmProjectTest::definitionsAppliedTwice() {
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QStringList, tabs);
    writeFixture("a", ".tdf", first);
    writeFixture("a", ".edf", "pin\n");
    writeFixture("b", ".tdf", second);
    writeFixture("b", ".edf", "pin\n");
    frmProject editor;
    QString a = "a", b = "b";
    editor.SetEnableAllEEPVer(&a);
    editor.SetEnableAllEEPVer(&b);
    QCOMPARE(boxes->boxTexts(), QStringList());
    QCOMPARE(tabCaptions(editor), tabs);
}

// The editing controls follow the list: they are enabled only when the version's field file names
// sender_allowed. Running "without" and then "with" on one form checks both directions.
void FrmProjectTest::sendersFollowTheirList() {
    writeFixture("with", ".edf", "sender_allowed\n");
    writeFixture("without", ".edf", "pin\n");
    frmProject editor;
    const QStringList controls = {"btnAdd", "btnRemove", "btnRemoveAll", "lePhoneToAdd", "sender_allowed"};
    for (const char* version : {"without", "with"}) {
        QString v = version;
        editor.SetEnableAllEEPVer(&v);
        for (const QString& name : controls)
            QCOMPARE(child<QWidget>(editor, name)->isEnabled(), v == "with");
    }
}

void FrmProjectTest::senders() {
    frmProject editor;
    auto* list = child<QListWidget>(editor, "sender_allowed");
    auto* phone = child<QLineEdit>(editor, "lePhoneToAdd");
    editor.removeAllSenders(); // nothing to remove
    editor.removeSender();
    editor.insertSender(); // an empty number is not added
    QCOMPARE(list->count(), 0);
    // Each click adds the number and makes it the current item. The phone field keeps the last
    // number typed, as checked after the loop.
    for (const char* number : {"+420111", "+420222", "+420333"}) {
        phone->setText(number);
        QTest::mouseClick(child<QPushButton>(editor, "btnAdd"), Qt::LeftButton);
        QCOMPARE(list->currentItem()->text(), QString(number));
    }
    QCOMPARE(phone->text(), QStringLiteral("+420333"));
    // Row 1 holds +420222, so Remove takes out the middle entry and the other two keep their
    // order.
    list->setCurrentRow(1);
    QTest::mouseClick(child<QPushButton>(editor, "btnRemove"), Qt::LeftButton);
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), QStringLiteral("+420111"));
    QCOMPARE(list->item(1)->text(), QStringLiteral("+420333"));
    QTest::mouseClick(child<QPushButton>(editor, "btnRemoveAll"), Qt::LeftButton);
    QCOMPARE(list->count(), 0);
}

// Times under a tenth of a second, including empty or unreadable text, become 0.1 with the unit
// reset to seconds. Times above 11930 hours are cut to 11930 h: 720000 min is 12000 h, so it also
// ends as 11930 with the unit changed to hours.
void FrmProjectTest::responseRange_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<int>("shownUnit");
    QTest::newRow("zero seconds") << "0" << 0 << "0.1" << 0;
    QTest::newRow("empty") << "" << 1 << "0.1" << 0;
    QTest::newRow("minus sign only") << "-" << 2 << "0.1" << 0;
    QTest::newRow("a tenth stays") << "0.1" << 0 << "0.1" << 0;
    QTest::newRow("a little under a tenth") << "0.09" << 0 << "0.1" << 0;
    QTest::newRow("in range") << "5" << 1 << "5" << 1;
    QTest::newRow("twelve thousand hours") << "12000" << 2 << "11930" << 2;
    QTest::newRow("720000 minutes") << "720000" << 1 << "11930" << 2;
    // 11930 h is the top of the range and is kept as it is.
    QTest::newRow("11930 hours stay") << "11930" << 2 << "11930" << 2;
}

// The check runs when the amount field loses focus, so text and unit are set first and only then
// is the focus-out sent. Input 4 is used throughout.
void FrmProjectTest::responseRange() {
    QFETCH(QString, text);
    QFETCH(int, unit);
    QFETCH(QString, shownText);
    QFETCH(int, shownUnit);
    frmProject editor;
    auto* amount = child<QLineEdit>(editor, "di_timer_const_4");
    auto* units = child<QComboBox>(editor, "di_timer_unit_4");
    amount->setText(text);
    units->setCurrentIndex(unit);
    focusOut(amount);
    QCOMPARE(amount->text(), shownText);
    QCOMPARE(units->currentIndex(), shownUnit);

    // The lock times have no such check.
    auto* lock = child<QLineEdit>(editor, "di_lock_const_4");
    lock->setText("0");
    focusOut(lock);
    QCOMPARE(lock->text(), QStringLiteral("0"));
}

// Before any version is applied, ticking the used box for AI 1 enables its six fields and fills
// the offset with 0 and the factor with 1, while AI 2 stays off. Ticking the alarm box for AI 1
// enables both limits.
void FrmProjectTest::analogFieldsFollowTheirBoxes() {
    writeFixture("ai", ".edf", "gain1\nai_text_1\nai_format_1\nai_unit_1\nai_uof_1\nai_kor_1\nalarm_1_lo\n");
    frmProject editor;
    auto* used = child<QCheckBox>(editor, "chkAIUsed1");
    auto* uof = child<QLineEdit>(editor, "ai_uof_1");
    auto* kor = child<QLineEdit>(editor, "ai_kor_1");
    used->setChecked(true);
    for (const char* name : {"gain1", "ai_text_1", "ai_format_1", "ai_unit_1", "ai_uof_1", "ai_kor_1"})
        QVERIFY2(child<QWidget>(editor, name)->isEnabled(), name);
    QCOMPARE(uof->text(), QStringLiteral("0"));
    QCOMPARE(kor->text(), QStringLiteral("1"));
    QVERIFY(!child<QWidget>(editor, "ai_text_2")->isEnabled());

    auto* alarm = child<QCheckBox>(editor, "chk_ai_alarm_1");
    alarm->setChecked(true);
    QVERIFY(child<QWidget>(editor, "alarm_1_lo")->isEnabled());
    QVERIFY(child<QWidget>(editor, "alarm_1_hi")->isEnabled());

    // A version without some of these keys keeps them off whatever the boxes say: an edit there
    // would never be written.
    QString version = "ai";
    // The ai fixture lists alarm_1_lo but not alarm_1_hi, and no AI 0 key, so those stay off even
    // though the boxes for AI 1 are ticked.
    editor.SetEnableAllEEPVer(&version);
    QVERIFY(child<QWidget>(editor, "ai_kor_1")->isEnabled());
    QVERIFY(child<QWidget>(editor, "alarm_1_lo")->isEnabled());
    QVERIFY(!child<QWidget>(editor, "alarm_1_hi")->isEnabled());
    QVERIFY(!child<QWidget>(editor, "chkAIUsed0")->isEnabled());
    QVERIFY(!child<QWidget>(editor, "chk_ai_alarm_0")->isEnabled());

    // Unticking disables the factor again but leaves its text at 1.
    used->setChecked(false);
    QVERIFY(!kor->isEnabled());
    QCOMPARE(kor->text(), QStringLiteral("1"));
}

// The expected indexes show a search for text contained in a timeUnits entry, not an exact match.
// m lies inside min, and the empty string already matches the first entry, s. sec and H lie in no
// entry and give -1.
void FrmProjectTest::unitIndex_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("index");
    QTest::newRow("s") << "s" << 0;
    QTest::newRow("min") << "min" << 1;
    QTest::newRow("h") << "h" << 2;
    QTest::newRow("m is inside min") << "m" << 1;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("sec") << "sec" << -1;
    QTest::newRow("case matters") << "H" << -1;
}

void FrmProjectTest::unitIndex() {
    QFETCH(QString, unit);
    QFETCH(int, index);
    frmProject editor;
    QCOMPARE(editor.unitIndex(unit), index);
}

// Each setting under its tab and the words the form shows around it, as the compare window, the
// sheets, the undo steps and screen readers name it. A first row of fields heads no column.
void FrmProjectTest::compareLayout_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("caption"); // in the compare layout
    QTest::addColumn<QString>("title");   // in messages
    // Captions join their parts with " / ". Titles put the tab first with " > " and separate the
    // rest with " – ".
    QTest::newRow("check box under another") << "send_pwr"
                                             << "General"
                                             << "Messages / Send power failure"
                                             << "General > Messages – Send power failure";
    QTest::newRow("first of its column") << "send_accu"
                                         << "General"
                                         << "Messages / Send low battery"
                                         << "General > Messages – Send low battery";
    QTest::newRow("check box under a field") << "sender_in_plc"
                                             << "PLC settings"
                                             << "Write to PLC / write sender ID into PLC"
                                             << "PLC settings > Write to PLC – write sender ID into PLC";
    // A digital input's text field joins the column heading (active), the row label (6) and its
    // own label (name).
    QTest::newRow("column heading and row label") << "di_text_6_1"
                                                  << "Digital Inputs"
                                                  << "active / 6 / name"
                                                  << "Digital Inputs > active – 6 – name";
    QTest::newRow("row label a box of no setting") << "alarm_1_hi"
                                                   << "Analog Inputs"
                                                   << "Alarm AI / AI 1 / high alarm value"
                                                   << "Analog Inputs > Alarm AI – AI 1 – high alarm value";
    // A field with no group has only its label as its caption.
    QTest::newRow("last tab") << "apn_name"
                              << "GPRS Settings"
                              << "APN Name"
                              << "GPRS Settings > APN Name";
}

// The key must appear under exactly one tab of the compare layout, with the expected caption.
// findField must give the form's own widget for the key, and pageOf with tabCaption, and
// fieldTitle, must agree with the row.
void FrmProjectTest::compareLayout() {
    QFETCH(QString, key);
    QFETCH(QString, tab);
    QFETCH(QString, caption);
    QFETCH(QString, title);
    frmProject editor;
    const FormIndex& index = editor.formIndex();
    QStringList tabsOfKey;
    for (const CompareTab& page : index.compareLayout())
        for (const CompareField& field : page.fields)
            if (field.key == key) {
                tabsOfKey << page.caption;
                QCOMPARE(field.caption, caption);
            }
    QCOMPARE(tabsOfKey, QStringList{tab});
    const FormIndex::FieldEntry* entry = index.findField(key);
    QVERIFY(entry && entry->widget == child<QWidget>(editor, key));
    QCOMPARE(index.tabCaption(index.pageOf(key)), tab);
    QCOMPARE(index.fieldTitle(entry->widget), title);
}

// Every tab as built and every field once, in table order, whatever the version shows.
void FrmProjectTest::layoutOfHiddenTabs() {
    // Version a shows only two tabs, yet the compare layout below still lists all eight captions
    // in build order.
    writeFixture("a", ".tdf", "TAB_BAR:5\nTAB_BAR:1\n");
    writeFixture("a", ".edf", "pin\n");
    frmProject editor;
    QString a = "a";
    editor.SetEnableAllEEPVer(&a);
    QCOMPARE(tabCaptions(editor), (QStringList{"Digital Inputs", "Water Counter Settings"}));
    QStringList captions;
    QStringList keys;
    for (const CompareTab& page : editor.formIndex().compareLayout()) {
        captions << page.caption;
        for (const CompareField& field : page.fields)
            keys << field.key;
    }
    QCOMPARE(captions, allTabs);
    QStringList tableOrder;
    for (const frmProject::FieldEntry& entry : editor.fieldTable())
        tableOrder << entry.widget->objectName();
    // Within each tab the table's order; across tabs the tabs' order.
    QCOMPARE(keys.size(), tableOrder.size());
    // Turning the keys into a set catches a key listed twice, whether under two tabs or twice in
    // one.
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    // Only neighbours on the same page are compared, so the table's order is required within a
    // page and not across a page boundary.
    for (qsizetype i = 1; i < keys.size(); ++i)
        if (editor.formIndex().pageOf(keys[i]) == editor.formIndex().pageOf(keys[i - 1]))
            QVERIFY2(tableOrder.indexOf(keys[i - 1]) < tableOrder.indexOf(keys[i]), qPrintable(keys[i]));
}

// Creates the application object the widgets need and runs the private slots in the order they are
// declared.
QTEST_MAIN(FrmProjectTest)
#include "tst_frmproject.moc"
