// The editor's fields as configuration text and back, and its runs of the real ostrel: red marks
// from encode errors, "Save as" and "Read" through the file-dialog seam, the faults mended around
// the working files.

#include "editor/frmProject.h"
#include "emulation/moduleLabels.h"
#include "guiFixture.h"
#include "programFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Looks a widget up by object name among all descendants (findChild searches recursively by
// default). When it is missing, qFatal aborts the whole run, so a renamed widget stops the suite
// at once instead of giving a null pointer to the test.
template <class T> T* child(QWidget& window, const QString& name) {
    auto* widget = window.findChild<T*>(name);
    if (!widget)
        qFatal("no child %s", qPrintable(name));
    return widget;
}

// A field's state as one text: a line edit's text, "checked"/"unchecked", a combo's index, a
// list's items joined by "|".
QString stateOf(QWidget* w) {
    // The casts are tried in this order. Any widget that is not a line edit, check box or combo is
    // taken as a QListWidget, so only those four kinds of field may be passed here.
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* box = qobject_cast<QCheckBox*>(w))
        return box->isChecked() ? "checked" : "unchecked";
    // A combo with nothing chosen has index -1 and gives "-1". errorOnACombo sets that state on
    // purpose.
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return QString::number(combo->currentIndex());
    auto* list = qobject_cast<QListWidget*>(w);
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items.join('|');
}

// Inverse of stateOf for the same four kinds of widget. Only the exact text "checked" ticks a box.
// For a combo, text that is not a number converts to index 0.
void setState(QWidget* w, const QString& state) {
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(state);
    else if (auto* box = qobject_cast<QCheckBox*>(w))
        box->setChecked(state == "checked");
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setCurrentIndex(state.toInt());
    else {
        auto* list = qobject_cast<QListWidget*>(w);
        list->clear();
        // Without this check, "".split('|') yields one empty string, so the list would hold one
        // blank item instead of none. stateOf would still report "", but the count would differ.
        if (!state.isEmpty())
            list->addItems(state.split('|'));
    }
}

// A field counts as marked only when its Base palette colour is exactly QColor("red"). Any other
// shade would read as unmarked.
bool isRed(QWidget* w) {
    return w->palette().color(QPalette::Base) == QColor("red");
}

// Runs the built ostrel; its exit status.
int ostrel(const QStringList& arguments) {
    // Runs synchronously, waiting up to ten seconds. A crashed or killed process is not a
    // NormalExit and gives -1. Callers compare the result with 0, so a crash fails them just as a
    // nonzero exit code does.
    QProcess process;
    process.start(programFiles::ostrelProgram(), arguments);
    process.waitForFinished(10000);
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

// QtTest runs each private slot in declaration order, calling init before it and cleanup after it.
// Every test therefore starts with a fresh workspace, a fresh recorder and a fresh form.
class ConfigTextTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writeAndRead_data();
    void writeAndRead();
    void textOfAVersion();
    void readingEdgeCases();
    void versionWarning();
    void sameValuesAsTheLiveWindow();

    void encodeErrorsMarkFields();
    void marksGoWithASuccessfulEncode();
    void refusedValueNamesFieldAndTab();
    void loneGeneralLine();
    void errorOnACombo();
    void markClearedKeepsTheRangeCheck();
    void saveAsNames_data();
    void saveAsNames();
    void saveAsCancelled();
    void failedSaveLeavesTheFileWhole();
    void readAnExampleChangeAndSave();
    void failedDecodeKeepsTheFields();
    void textThatCannotBeCreated();
    void oneRunAtATime();
    void workingFilesAreOwnerOnly();

private:
    // The tests use bare names such as ".qim.tmp" and workspace->path() of the same name for one
    // file, and create folders and files under both forms.
    std::unique_ptr<Workspace> workspace;
    // Captures each box the editor shows, with its text, kind and detail, and each file dialog it
    // raises. answerFile sets what the next dialog returns. With no answer set, a dialog is
    // cancelled, which is what saveAsCancelled relies on.
    std::unique_ptr<BoxRecorder> boxes;
    // Built last in init and destroyed first in cleanup, so the form never outlives the recorder
    // or the workspace it works in.
    std::unique_ptr<frmProject> editor;
    bool waitForRun();
    QString imageOfExample(const QString& name);
};

// The last version is set to "2.2" before the form is constructed, so construction already sees
// it. versionWarning depends on that starting point when it reads a 2.0 text.
void ConfigTextTest::init() {
    workspace = std::make_unique<Workspace>();
    boxes = std::make_unique<BoxRecorder>();
    frmProject::setLastVersion("2.2");
    editor = std::make_unique<frmProject>();
}

// Teardown runs in reverse order of init. The definitions folder override is reset to empty so
// that writeAndRead's private "9.9" definition does not leak into the next test.
void ConfigTextTest::cleanup() {
    editor.reset();
    programFiles::overrideDefinitionsDir({});
    boxes.reset();
    workspace.reset();
}

// The codec runs asynchronously; codecRunning() is already true right after the call that starts
// it. The signal is delivered only while an event loop turns, and wait() spins one. So a spy made
// after the run was started still catches it, or returns false after 15 seconds.
bool ConfigTextTest::waitForRun() {
    QSignalSpy handled(editor.get(), &frmProject::codecRunHandled);
    return handled.wait(15000);
}

// Encodes an example text with "ostrel -e" into the workspace. For example, "well-1.4" reads
// RUNO_EXAMPLES_DIR/well-1.4.txt and writes well-1.4.qim. An empty result means the encode failed,
// and every caller verifies that it is not empty.
QString ConfigTextTest::imageOfExample(const QString& name) {
    const QString image = workspace->path(name + ".qim");
    if (ostrel({"-e", QStringLiteral(RUNO_EXAMPLES_DIR "/") + name + ".txt", image}) != 0)
        return {};
    return image;
}

// Each row sets one field, writes it, then reads a different value back. The combo rows trace the
// mapping: index 2 writes "h", and reading "s" gives 0 while "m" gives 1. The check box rows show
// that reading "7" checks the box and "yes" unchecks it.
void ConfigTextTest::writeAndRead_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("setup"); // "used" or "alarm": the analog input's box is checked
    QTest::addColumn<QString>("state");
    QTest::addColumn<QByteArray>("written"); // the section with its values
    QTest::addColumn<QByteArray>("read");    // value lines read back
    QTest::addColumn<QString>("stateAfter");

    QTest::newRow("line edit") << "pin" << "" << "1234" << QByteArray("[pin]\n\"1234\"") << QByteArray("\"9876\"")
                               << "9876";
    QTest::newRow("line edit keeps spaces and brackets")
        << "phone_provider" << "" << " [a] " << QByteArray("[phone_provider]\n\" [a] \"")
        << QByteArray("\" [a] \"") << " [a] ";
    QTest::newRow("a double quote is written and read as it is")
        << "smsc" << "" << "a\"b" << QByteArray("[smsc]\n\"a\"b\"") << QByteArray("\"a\"b\"") << "a\"b";
    QTest::newRow("only the first value of a field is read")
        << "heslo" << "" << "x" << QByteArray("[heslo]\n\"x\"") << QByteArray("\"one\"\n\"two\"") << "one";
    QTest::newRow("check box checked") << "send_pwr" << "" << "checked" << QByteArray("[send_pwr]\n\"1\"")
                                       << QByteArray("\"0\"") << "unchecked";
    QTest::newRow("check box: any number but 0 checks")
        << "send_accu" << "" << "unchecked" << QByteArray("[send_accu]\n\"0\"") << QByteArray("\"7\"") << "checked";
    QTest::newRow("check box: no number reads as 0")
        << "enable_dbg" << "" << "checked" << QByteArray("[enable_dbg]\n\"1\"") << QByteArray("\"yes\"")
        << "unchecked";
    QTest::newRow("unit combo hours") << "di_timer_unit_3" << "" << "2" << QByteArray("[di_timer_unit_3]\n\"h\"")
                                      << QByteArray("\"s\"") << "0";
    QTest::newRow("unit m is found in min") << "di_lock_unit_0" << "" << "0"
                                            << QByteArray("[di_lock_unit_0]\n\"s\"") << QByteArray("\"m\"") << "1";
    // For analog keys the state is the combo index as it stands, so index 6 is written as "6". The
    // "used" setup ticks the input's box first, and input 2 is taken from the key "gain2".
    QTest::newRow("gain code 6") << "gain2" << "used" << "6" << QByteArray("[gain2]\n\"6\"") << QByteArray("\"7\"")
                                 << "7";
    QTest::newRow("format") << "ai_format_1" << "used" << "4" << QByteArray("[ai_format_1]\n\"4\"")
                            << QByteArray("\"2\"") << "2";
    // "propojka" has no digit, but its setup is empty, so the input number taken from the key is
    // never used.
    QTest::newRow("shared gain") << "propojka" << "" << "5" << QByteArray("[propojka]\n\"5\"")
                                 << QByteArray("\"undefined\"") << "0";
    QTest::newRow("allowed senders") << "sender_allowed" << "" << "+420111|+420222"
                                     << QByteArray("[sender_allowed]\n\"+420111\"\n\"+420222\"")
                                     << QByteArray("\"+1\"\n\"+2\"\n\"+3\"") << "+1|+2|+3";
    QTest::newRow("no allowed senders") << "sender_allowed" << "" << "" << QByteArray("[sender_allowed]")
                                        << QByteArray("") << "";
    // Reading a list section with no value line empties the list. In readingEdgeCases, a line edit
    // section with no value keeps its old text instead.
    QTest::newRow("no allowed senders read over a filled list")
        << "sender_allowed" << "" << "+420111|+420222" << QByteArray("[sender_allowed]\n\"+420111\"\n\"+420222\"")
        << QByteArray("") << "";
    QTest::newRow("kor of a used input") << "ai_kor_0" << "used" << "2.5" << QByteArray("[ai_kor_0]\n\"2.5\"")
                                         << QByteArray("\"-1.25\"") << "-1.25";
    // With the input's used box unticked, "undefined" is written whatever the field holds, and
    // reading "undefined" leaves the field empty. The limit rows work the same way when the alarm
    // is off: the empty low limit is written as "-inf".
    QTest::newRow("kor of an unused input") << "ai_kor_0" << "" << "2.5" << QByteArray("[ai_kor_0]\n\"undefined\"")
                                            << QByteArray("\"undefined\"") << "";
    QTest::newRow("low limit set") << "alarm_1_lo" << "alarm" << "3" << QByteArray("[alarm_1_lo]\n\"3\"")
                                   << QByteArray("\"-inf\"") << "";
    QTest::newRow("low limit empty") << "alarm_1_lo" << "alarm" << "" << QByteArray("[alarm_1_lo]\n\"-inf\"")
                                     << QByteArray("\"0.5\"") << "0.5";
    QTest::newRow("low limit of an alarm that is off")
        << "alarm_1_lo" << "" << "3" << QByteArray("[alarm_1_lo]\n\"-inf\"") << QByteArray("\"-inf\"") << "";
    QTest::newRow("high limit empty") << "alarm_2_hi" << "alarm" << "" << QByteArray("[alarm_2_hi]\n\"+inf\"")
                                      << QByteArray("\"+inf\"") << "";
    QTest::newRow("analog output not used") << "ao_kor" << "" << "" << QByteArray("[ao_kor]\n\"undefined\"")
                                            << QByteArray("\"undefined\"") << "";
    QTest::newRow("analog output kor") << "ao_kor" << "" << "0.5" << QByteArray("[ao_kor]\n\"0.5\"")
                                       << QByteArray("\"2\"") << "2";
}

void ConfigTextTest::writeAndRead() {
    QFETCH(QString, key);
    QFETCH(QString, setup);
    QFETCH(QString, state);
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, read);
    QFETCH(QString, stateAfter);

    // A version whose definition lists only this key.
    QDir().mkpath(workspace->path("edf"));
    // The definition lists one key per line. Holding just this key makes the written text exactly
    // the version section followed by this key's section.
    QVERIFY(workspace->writeFile("edf/e-9.9.edf", key.toLatin1() + "\n"));
    programFiles::overrideDefinitionsDir(workspace->path("edf"));
    // The form shows that version, so that the key holds a value.
    QString version = "9.9";
    editor->SetEnableAllEEPVer(&version);
    QWidget* field = child<QWidget>(*editor, key);
    // The first digit of the key picks the input. For example, "alarm_1_lo" gives "1", whose box
    // is "chk_ai_alarm_1", and "ai_kor_0" gives "0" for "chkAIUsed0".
    const QString input = key.mid(key.indexOf(QRegularExpression("\\d")), 1);
    if (setup == "used")
        child<QCheckBox>(*editor, "chkAIUsed" + input)->setChecked(true);
    if (setup == "alarm")
        child<QCheckBox>(*editor, "chk_ai_alarm_" + input)->setChecked(true);
    setState(field, state);

    // The expected text has no newline after the last value. For the pin row it is
    // "[version]\n\"9.9\"\n[pin]\n\"1234\"". No box may appear for any row.
    QVERIFY(editor->writeConfigurationText(".qim.tmp", "9.9"));
    QCOMPARE(workspace->readFile(".qim.tmp"), "[version]\n\"9.9\"\n" + written);
    QCOMPARE(boxes->boxTexts(), QStringList());

    // The input text always ends with a newline after the value lines. When `read` is empty, the
    // key's section is followed by nothing.
    QVERIFY(workspace->writeFile("in.txt", "[version]\n\"9.9\"\n[" + key.toLatin1() + "]\n" + read + "\n"));
    editor->readConfigurationText("in.txt");
    QCOMPARE(boxes->boxTexts(), QStringList());
    QCOMPARE(stateOf(field), stateAfter);
}

void ConfigTextTest::textOfAVersion() {
    child<QLineEdit>(*editor, "pin")->setText("1111");
    QVERIFY(editor->writeConfigurationText(".qim.tmp", "2.2"));
    const QByteArray text = workspace->readFile(".qim.tmp");
    // Sections appear in the definition table's order for version 2.2, starting with pin and then
    // heslo. The written text does not end with a newline.
    QVERIFY2(text.startsWith("[version]\n\"2.2\"\n[pin]\n\"1111\"\n[heslo]\n"), text.left(60).constData());
    QVERIFY(!text.endsWith('\n'));
    // Only the keys of 2.2, in the table's order: the analog inputs are not there.
    QVERIFY(!text.contains("[gain0]"));
    QVERIFY(text.indexOf("[phone4]") < text.indexOf("[exclusive_acc_0]"));
    QCOMPARE(boxes->boxTexts(), QStringList());
}

// A single text covers several edge cases: CRLF line ends, a commented section, a blank line, an
// unknown key, an unknown unit, a stray line, a name holding "]", and a section with no value.
// Only the unknown names raise boxes, in file order, and the "\r" is stripped from "+420777".
void ConfigTextTest::readingEdgeCases() {
    QVERIFY(workspace->writeFile("in.txt", "[version]\n\"2.2\"\r\n"
                                           "# [pin]\n"
                                           "\n"
                                           "[no_such_key]\n\"1\"\n"
                                           "[di_timer_unit_0]\n\"sec\"\n"
                                           "[di_timer_unit_1]\n\"min\"\n"
                                           "[phone0]\r\n\"+420777\"\r\n"
                                           "stray line\n"
                                           "[pho]ne1]\n\"+420888\"\n"
                                           "[phone2]\n[phone3]\n\"+420999\"\n"));
    // Index 2 is set beforehand so that the refused "sec" can be seen to leave the combo unchanged
    // rather than resetting it to 0.
    child<QComboBox>(*editor, "di_timer_unit_0")->setCurrentIndex(2);
    child<QLineEdit>(*editor, "phone2")->setText("kept");
    editor->readConfigurationText("in.txt");
    // A section name ends at the line's last "]": "pho]ne1" is a key of its own.
    QCOMPARE(boxes->boxTexts(), (QStringList{"Error searching in the edf file, unknown value 'no_such_key'.",
                                             "Error, unknown unit 'sec'.",
                                             "Error searching in the edf file, unknown value 'pho]ne1'."}));
    QCOMPARE(child<QComboBox>(*editor, "di_timer_unit_0")->currentIndex(), 2);
    QCOMPARE(child<QComboBox>(*editor, "di_timer_unit_1")->currentIndex(), 1);
    QCOMPARE(child<QLineEdit>(*editor, "phone0")->text(), QStringLiteral("+420777"));
    QCOMPARE(child<QLineEdit>(*editor, "phone1")->text(), QString());
    // A section without a value leaves its field and does not take the next section's line.
    QCOMPARE(child<QLineEdit>(*editor, "phone2")->text(), QStringLiteral("kept"));
    QCOMPARE(child<QLineEdit>(*editor, "phone3")->text(), QStringLiteral("+420999"));

    // A missing text reads as empty.
    boxes->boxes.clear();
    // Reading a file that does not exist shows no box at all.
    editor->readConfigurationText("missing.txt");
    QCOMPARE(boxes->boxTexts(), QStringList());
}

// The file claims 2.0 while the form starts at 2.2 from init, so exactly one box of kind Warning
// appears and the configuration switches to 2.0. The second read finds the form already at 2.0 and
// stays silent.
void ConfigTextTest::versionWarning() {
    const QString warning = "Data format doesn't match with the version of the EEPROM supported by the module.\n"
                            "This could happen when old configuration is stored in the new module. After the "
                            "upload it will be OK.";
    QVERIFY(workspace->writeFile("in.txt", "[version]\n\"2.0\"\n[ai_kor_1]\n\"2\"\n[alarm_1_hi]\n\"5\"\n"));
    editor->readConfigurationText("in.txt");
    QCOMPARE(boxes->boxTexts(), QStringList{warning});
    QCOMPARE(boxes->boxes.first().kind, messages::Kind::Warning);
    QCOMPARE(editor->configuration().version(), QStringLiteral("2.0"));
    // The analog boxes follow the values read: input 1 used, its alarm on with only a high limit.
    QVERIFY(child<QCheckBox>(*editor, "chkAIUsed1")->isChecked());
    QVERIFY(!child<QCheckBox>(*editor, "chkAIUsed0")->isChecked());
    QVERIFY(child<QCheckBox>(*editor, "chk_ai_alarm_1")->isChecked());
    QVERIFY(child<QLineEdit>(*editor, "alarm_1_lo")->isEnabled());
    QVERIFY(child<QLineEdit>(*editor, "ai_uof_1")->isEnabled());

    // The same version again: no warning.
    boxes->boxes.clear();
    editor->readConfigurationText("in.txt");
    QCOMPARE(boxes->boxTexts(), QStringList());
}

// The editor and the live window read one text alike: quotes inside a caption stay, and of a
// section with two values both windows take the first.
void ConfigTextTest::sameValuesAsTheLiveWindow() {
    // The outer quotes are stripped and the inner ones kept. In "a\"b" followed by "second", only
    // the first value is taken.
    QVERIFY(workspace->writeFile("in.txt", "[version]\n\"2.2\"\n"
                                           "[di_text_3_0]\n\"say \"hi\"\"\n"
                                           "[do_text_3_1]\n\"a\"b\"\n\"second\"\n"
                                           "[di_text_2_1]\n\"[x]\"\n"));
    editor->readConfigurationText("in.txt");
    ModuleLabels labels;
    // readModuleLabels is the other reader of the same file. The comparisons at 308–310 check that
    // it agrees with the form, and those at 311–313 pin down the expected text itself.
    QVERIFY(readModuleLabels(workspace->path("in.txt"), labels));
    QCOMPARE(child<QLineEdit>(*editor, "di_text_3_0")->text(), labels.inputTexts[3][0]);
    QCOMPARE(child<QLineEdit>(*editor, "do_text_3_1")->text(), labels.outputTexts[3][1]);
    QCOMPARE(child<QLineEdit>(*editor, "di_text_2_1")->text(), labels.inputTexts[2][1]);
    QCOMPARE(labels.inputTexts[3][0], QStringLiteral("say \"hi\""));
    QCOMPARE(labels.outputTexts[3][1], QStringLiteral("a\"b"));
    QCOMPARE(labels.inputTexts[2][1], QStringLiteral("[x]"));
}

void ConfigTextTest::encodeErrorsMarkFields() {
    auto* phone0 = child<QLineEdit>(*editor, "phone0");
    auto* phone1 = child<QLineEdit>(*editor, "phone1");
    auto* phone2 = child<QLineEdit>(*editor, "phone2");
    // Both numbers are 23 characters long and are refused as too long. ostrel counts them in a
    // single box, "Found 2 errors", and the image is not created.
    phone0->setText("+4201234567890123456789");
    phone1->setText("+4209876543210987654321");
    QString image = ".buffer.qim", version = "2.2";
    editor->CreateQimFile(&image, &version);
    QVERIFY(editor->codecRunning());
    QVERIFY(waitForRun());
    QCOMPARE(boxes->boxTexts(),
             QStringList{"Error creating EEPROM data, non-correct values are displayed in red colour.\n"
                         "Found 2 errors, exiting."});
    QVERIFY(isRed(phone0));
    QVERIFY(isRed(phone1));
    QVERIFY(!isRed(phone2));
    QCOMPARE(phone0->toolTip(), QStringLiteral("String value too long."));
    QVERIFY(!QFile::exists(".buffer.qim"));

    // The first keystroke clears the mark and gives the field its own tool tip back (a value
    // still too long would stay red for that reason of its own).
    phone0->selectAll();
    // selectAll and then one key press replaces the text with "5". That single keystroke already
    // removes the red mark and the "String value too long." tip.
    QTest::keyClick(phone0, Qt::Key_5);
    QVERIFY(!isRed(phone0));
    // The field's own tip follows a pattern of ordinal and key. For example, phone2's tip with
    // "3rd" changed to "1st" and "phone2" changed to "phone0" equals phone0's tip.
    QCOMPARE(phone0->toolTip(), phone2->toolTip().replace("3rd", "1st").replace("phone2", "phone0"));
    QVERIFY(isRed(phone1));

    // Right values: the image is made, no box.
    boxes->boxes.clear();
    phone0->setText("+420601");
    phone1->setText("+420602");
    editor->CreateQimFile(&image, &version);
    QVERIFY(waitForRun());
    QCOMPARE(boxes->boxTexts(), QStringList());
    QVERIFY(QFile::exists(".buffer.qim"));
}

// A limit pair marked red is mended in one of its fields: the other keeps its mark until ostrel
// takes the whole configuration, and the box lists ostrel's reasons under its own text.
void ConfigTextTest::marksGoWithASuccessfulEncode() {
    // The example is encoded, then read back through the editor, to get a valid 2.1 configuration
    // with analog inputs to edit.
    const QString example = imageOfExample("boiler-room-2.1");
    QVERIFY(!example.isEmpty());
    editor->ReadAndTranslateQimFile(example);
    QVERIFY(waitForRun());
    boxes->boxes.clear();
    auto* low = child<QLineEdit>(*editor, "alarm_0_lo");
    auto* high = child<QLineEdit>(*editor, "alarm_0_hi");
    // A low limit of 3 with a high limit of 1 is an empty range. ostrel counts one error, yet the
    // detail names two fields, one line each, in the form "Analog Inputs > …: <reason>".
    low->setText("3");
    high->setText("1");
    QString image = ".buffer.qim", version = "2.1";
    editor->CreateQimFile(&image, &version);
    QVERIFY(waitForRun());
    QCOMPARE(boxes->boxTexts(),
             QStringList{"Error creating EEPROM data, non-correct values are displayed in red colour.\n"
                         "Found 1 errors, exiting."});
    // Each field ostrel names, with its tab.
    const QStringList named = boxes->boxes[0].detail.split('\n');
    QCOMPARE(named.size(), 2);
    for (const QString& line : named)
        QVERIFY2(line.startsWith("Analog Inputs > ") &&
                     line.endsWith(": Alarm limits should define a nonempty subset of [0.000000,4.998779]."),
                 qPrintable(line));
    QVERIFY(isRed(low));
    QVERIFY(isRed(high));

    boxes->boxes.clear();
    // Raising the high limit to 4 makes the pair valid. It clears only the edited field's mark;
    // the low field stays red until the next successful encode clears every mark.
    high->setText("4");
    QVERIFY(isRed(low));
    editor->CreateQimFile(&image, &version);
    QVERIFY(waitForRun());
    QCOMPARE(boxes->boxTexts(), QStringList());
    QVERIFY(!isRed(low));
    QVERIFY(!isRed(high));
}

// A value read from a file, never typed, that ostrel refuses at the write: the box names the field
// and its tab in the words the form uses while typing, and that tab comes to the front.
void ConfigTextTest::refusedValueNamesFieldAndTab() {
    QFile example(RUNO_EXAMPLES_DIR "/pump-station-2.2.txt");
    QVERIFY(example.open(QIODevice::ReadOnly));
    QByteArray text = example.readAll();
    const QByteArray section = "[di_text_5_0]\n";
    // `at` is the start of the value line after the section header. The value line is replaced up
    // to its newline with a UTF-8 caption containing letters outside CP437 and GSM.
    const qsizetype at = text.indexOf(section) + section.size();
    text.replace(at, text.indexOf('\n', at) - at, QStringLiteral("\"Kouř v kotelně\"").toUtf8());
    QVERIFY(workspace->writeFile("in.txt", text));
    editor->readConfigurationText("in.txt");
    auto* tabs = child<QTabWidget>(*editor, "tab_widget");
    // Tab 0 is put in front first, so that moving to "Digital Inputs" is seen to be caused by the
    // refusal.
    tabs->setCurrentIndex(0);
    auto* name = child<QLineEdit>(*editor, "di_text_5_0");
    QCOMPARE(name->text(), QStringLiteral("Kouř v kotelně"));
    boxes->boxes.clear();

    QString image = ".buffer.qim", version = "2.2";
    editor->CreateQimFile(&image, &version);
    QVERIFY(waitForRun());
    QCOMPARE(boxes->boxTexts(),
             QStringList{"Error creating EEPROM data, non-correct values are displayed in red colour.\n"
                         "Found 1 errors, exiting."});
    const QString named = boxes->boxes.first().detail;
    QVERIFY2(named.startsWith("Digital Inputs > ") &&
                 named.endsWith(QStringLiteral(": \"Kouř v kotelně\" has letters outside CP437 and GSM")),
             qPrintable(named));
    QVERIFY(isRed(name));
    // The '&' shortcut markers are removed from the tab text before comparing. The check at 420
    // confirms that the refused field sits on that front tab.
    QCOMPARE(tabs->tabText(tabs->currentIndex()).remove('&'), QStringLiteral("Digital Inputs"));
    QVERIFY(tabs->currentWidget()->isAncestorOf(name));
    QVERIFY(!QFile::exists(".buffer.qim"));
}

void ConfigTextTest::loneGeneralLine() {
    // ostrel cannot write its output (the image it makes first for "Save as"): a general message
    // about no field.
    QVERIFY(QDir().mkdir(".save.qim"));
    QString image = "out.qim", version = "2.2";
    editor->CreateQimFile(&image, &version);
    QVERIFY(waitForRun());
    // One box for each of ostrel's general lines.
    QVERIFY(!boxes->boxTexts().isEmpty());
    QVERIFY(boxes->boxTexts().first().contains(".save.qim"));
    for (const QString& text : boxes->boxTexts()) {
        QVERIFY2(text.startsWith("Unexpected error: "), qPrintable(text));
        QVERIFY(text.endsWith("\nPlease contact the author."));
    }
}

void ConfigTextTest::errorOnACombo() {
    QString version = "2.0";
    editor->SetEnableAllEEPVer(&version);
    child<QCheckBox>(*editor, "chkAIUsed0")->setChecked(true);
    // Under 2.0, with input 0 used, the format combo has no item chosen. The error ostrel reports
    // lands on a combo rather than a line edit, and the box text shows that.
    child<QComboBox>(*editor, "ai_format_0")->setCurrentIndex(-1);
    QString image = ".buffer.qim";
    editor->CreateQimFile(&image, &version);
    QVERIFY(waitForRun());
    QCOMPARE(boxes->boxTexts(),
             QStringList{"Unexpected error: non-correct widget is not QLineEdit, please contact the author."});
}

void ConfigTextTest::markClearedKeepsTheRangeCheck() {
    auto* amount = child<QLineEdit>(*editor, "di_timer_const_0");
    auto* unit = child<QComboBox>(*editor, "di_timer_unit_0");
    amount->setText("999999");
    // A count of 999999 with unit index 2 is refused, and the amount is marked red.
    unit->setCurrentIndex(2); // beyond what the module counts: ostrel refuses it
    QString image = ".buffer.qim", version = "2.2";
    editor->CreateQimFile(&image, &version);
    QVERIFY(waitForRun());
    QVERIFY(isRed(amount));
    // setText alone clears the mark. The FocusOut event then runs the form's own range check,
    // which is still active: "0" becomes "0.1" and the unit goes to index 0.
    amount->setText("0");
    QVERIFY(!isRed(amount));
    QFocusEvent lost(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(amount, &lost);
    QCOMPARE(amount->text(), QStringLiteral("0.1"));
    QCOMPARE(unit->currentIndex(), 0);
}

// ".qim" is appended unless the name ends in exactly ".qim", in lower case. For example,
// "pump.bin" becomes "pump.bin.qim", and the dot in "a.b/pump" is not taken as an extension.
void ConfigTextTest::saveAsNames_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("saved");
    QTest::newRow("no dot") << "pump" << "pump.qim";
    QTest::newRow("ends in .qim") << "pump.qim" << "pump.qim";
    QTest::newRow("another extension is kept") << "pump.bin" << "pump.bin.qim";
    QTest::newRow("upper case is another extension") << "pump.QIM" << "pump.QIM.qim";
    QTest::newRow("a dot in a folder name only") << "a.b/pump" << "a.b/pump.qim";
}

void ConfigTextTest::saveAsNames() {
    QFETCH(QString, chosen);
    QFETCH(QString, saved);
    // "a.b" is needed for the last row. mkdir simply returns false when the folder exists, and
    // that result is ignored.
    QDir().mkdir("a.b");
    boxes->answerFile(workspace->path(chosen));
    editor->SaveToFile();
    QVERIFY(waitForRun());
    QCOMPARE(boxes->boxTexts(), QStringList());
    const messages::Box dialog = boxes->questions().first();
    QCOMPARE(dialog.kind, messages::Kind::SaveFile);
    QCOMPARE(dialog.title, QStringLiteral("Choose a file to save"));
    // The dialog opens in the current folder, with the *.qim filter.
    QCOMPARE(dialog.text, QDir::currentPath()); // the working folder
    QCOMPARE(dialog.filter, QStringLiteral("EEPROM files (*.qim)"));
    QVERIFY(QFile::exists(workspace->path(saved)));
    // The intermediate .save.qim is gone after the save. Decoding the saved file with "ostrel -d"
    // must succeed and start with the 2.2 version section.
    QVERIFY(!QFile::exists(".save.qim"));
    QCOMPARE(ostrel({"-d", workspace->path(saved), "back.txt"}), 0);
    QVERIFY(workspace->readFile("back.txt").startsWith("[version]\n\"2.2\"\n"));
    // The status label names the saved file with native separators.
    QVERIFY(child<QLabel>(*editor, "lblStatus")->text().contains(QDir::toNativeSeparators(workspace->path(saved))));
}

void ConfigTextTest::saveAsCancelled() {
    // With no answer set, nothing runs and no .qim.tmp is left behind.
    editor->SaveToFile(); // the recorder cancels the dialog
    QVERIFY(!editor->codecRunning());
    QVERIFY(!QFile::exists(".qim.tmp"));
    QCOMPARE(boxes->boxTexts(), QStringList());
}

void ConfigTextTest::failedSaveLeavesTheFileWhole() {
    QVERIFY(workspace->writeFile("kept.qim", "old image"));
    // A too-long phone makes the encode fail, and the existing kept.qim keeps its old bytes.
    child<QLineEdit>(*editor, "phone0")->setText("+4201234567890123456789");
    boxes->answerFile(workspace->path("kept.qim"));
    editor->SaveToFile();
    QVERIFY(waitForRun());
    QCOMPARE(boxes->boxTexts().size(), 1);
    QCOMPARE(workspace->readFile("kept.qim"), QByteArray("old image"));

    // A folder that cannot be written: the message names the file.
    boxes->boxes.clear();
    child<QLineEdit>(*editor, "phone0")->setText("+420601");
    // The /proc path gives a folder where the file cannot be written. The box names the file and
    // says it is unchanged, and its detail carries further text.
    boxes->answerFile("/proc/telvor-test.qim");
    editor->SaveToFile();
    QVERIFY(waitForRun());
    QCOMPARE(boxes->boxTexts(), QStringList{"Cannot save the EEPROM image to '/proc/telvor-test.qim'; the file is "
                                            "unchanged. Choose another file or folder."});
    QVERIFY(!boxes->boxes.last().detail.isEmpty());
}

void ConfigTextTest::readAnExampleChangeAndSave() {
    const QString example = imageOfExample("well-1.4");
    QVERIFY(!example.isEmpty());
    // The image is decoded by ostrel itself into before.txt, the reference for the single-change
    // check below.
    QCOMPARE(ostrel({"-d", example, "before.txt"}), 0);

    boxes->answerFile(example);
    editor->ReadFromFile();
    QVERIFY(waitForRun());
    const messages::Box dialog = boxes->questions().first();
    QCOMPARE(dialog.kind, messages::Kind::OpenFile);
    QCOMPARE(dialog.title, QStringLiteral("Choose a file to open"));
    QCOMPARE(editor->configuration().version(), QStringLiteral("1.4"));
    // Reading a 1.4 image leaves propojka enabled and fills the allowed-senders list.
    QCOMPARE(child<QWidget>(*editor, "propojka")->isEnabled(), true);
    QVERIFY(child<QListWidget>(*editor, "sender_allowed")->count() > 0);

    auto* phone = child<QLineEdit>(*editor, "phone3");
    phone->setText("+420777000111");
    boxes->answerFile(workspace->path("changed.qim"));
    editor->SaveToFile();
    QVERIFY(waitForRun());
    QCOMPARE(ostrel({"-d", workspace->path("changed.qim"), "after.txt"}), 0);
    // The image holds the module's passwords: readable by its owner only, as a backup is.
    QCOMPARE(QFile(workspace->path("changed.qim")).permissions() &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());

    // Exactly that one value differs.
    const QList<QByteArray> before = workspace->readFile("before.txt").split('\n');
    const QList<QByteArray> after = workspace->readFile("after.txt").split('\n');
    QCOMPARE(after.size(), before.size());
    QStringList changed;
    // A value line follows its section line, so before[i - 1] is the section of each changed
    // value. The single change is expected as "[phone3] \"+420777000111\"".
    for (qsizetype i = 0; i < before.size(); ++i)
        if (before[i] != after[i])
            changed << QString::fromUtf8(before[i - 1] + " " + after[i]);
    QCOMPARE(changed, QStringList{"[phone3] \"+420777000111\""});
}

void ConfigTextTest::failedDecodeKeepsTheFields() {
    const QString example = imageOfExample("pump-station-2.2");
    QVERIFY(!example.isEmpty());
    editor->ReadAndTranslateQimFile(example);
    QVERIFY(waitForRun());
    const QString pin = child<QLineEdit>(*editor, "pin")->text();
    // A non-empty pin is needed here, or the equality at 578 and the search at 580 would prove
    // nothing.
    QVERIFY(!pin.isEmpty());

    // Only the first 20 bytes are kept, so ostrel cannot decode the file. There is one box
    // starting with the path, the detail is not empty, and the fields keep the values read before.
    QVERIFY(workspace->writeFile("cut.qim", workspace->readFile(example).left(20)));
    boxes->boxes.clear();
    editor->ReadAndTranslateQimFile(workspace->path("cut.qim"));
    QVERIFY(waitForRun());
    QCOMPARE(boxes->boxTexts().size(), 1);
    QVERIFY(boxes->boxTexts().first().startsWith("Ostrel cannot read the EEPROM image '" + workspace->path("cut.qim")));
    QVERIFY(!boxes->boxes.last().detail.isEmpty());
    QCOMPARE(child<QLineEdit>(*editor, "pin")->text(), pin);
    // The text of the earlier image is gone.
    QVERIFY(!workspace->readFile(".qim.tmp").contains(pin.toUtf8()));
}

void ConfigTextTest::textThatCannotBeCreated() {
    // A folder named .qim.tmp, kept non-empty so it cannot be removed, blocks the working text.
    // Both CreateQimFile and ReadAndTranslateQimFile then fail before any run starts, with one box
    // each.
    QVERIFY(QDir().mkdir(".qim.tmp"));
    QVERIFY(workspace->writeFile(".qim.tmp/x", "keeps the folder from being removed"));
    QString image = "out.qim", version = "2.2";
    editor->CreateQimFile(&image, &version);
    QVERIFY(!editor->codecRunning());
    QCOMPARE(boxes->boxTexts().size(), 1);
    QVERIFY(boxes->boxTexts().first().contains(workspace->path(".qim.tmp")));
    QVERIFY(!boxes->boxes.last().detail.isEmpty());
    QVERIFY(!QFile::exists("out.qim"));

    boxes->boxes.clear();
    editor->ReadAndTranslateQimFile("out.qim");
    QVERIFY(!editor->codecRunning());
    QCOMPARE(boxes->boxTexts().size(), 1);
}

void ConfigTextTest::oneRunAtATime() {
    QString image = ".buffer.qim", version = "2.2";
    editor->CreateQimFile(&image, &version);
    // While this run is going, the other three entry points open no dialog and leave a note in the
    // status label. After the run there are no boxes.
    QVERIFY(editor->codecRunning());
    editor->ReadFromFile();
    editor->SaveToFile();
    editor->ReadAndTranslateQimFile("other.qim");
    QCOMPARE(boxes->questions().size(), 0);
    QVERIFY(!child<QLabel>(*editor, "lblStatus")->text().isEmpty());
    QVERIFY(waitForRun());
    QVERIFY(!editor->codecRunning());
    QCOMPARE(boxes->boxTexts(), QStringList());
}

void ConfigTextTest::workingFilesAreOwnerOnly() {
    QVERIFY(workspace->writeFile(".qim.tmp", "old"));
    // A leftover .qim.tmp that others can read is not kept as it is. After the run, it and
    // .buffer.qim have permission bits of exactly 0600, with the file-type bits masked off by
    // 0777.
    QFile::setPermissions(".qim.tmp", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    QString image = ".buffer.qim", version = "2.2";
    editor->CreateQimFile(&image, &version);
    QVERIFY(waitForRun());
    for (const char* name : {".qim.tmp", ".buffer.qim"}) {
        struct stat st {};
        QCOMPARE(::stat(name, &st), 0);
        QCOMPARE(st.st_mode & 0777, 0600u);
    }
    // Decoding writes .qim.tmp again, and it must still come out at 0600.
    editor->ReadAndTranslateQimFile(".buffer.qim");
    QVERIFY(waitForRun());
    struct stat st {};
    QCOMPARE(::stat(".qim.tmp", &st), 0);
    QCOMPARE(st.st_mode & 0777, 0600u);
}

// QTEST_MAIN builds the application object and runs the slots. The moc include that follows is
// required because a Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(ConfigTextTest)
#include "tst_configtext.moc"
