// Each field explains itself: its tool tip keeps its own text first and adds what the setting
// takes in the form's version, as the real ostrel describes it; a duration the module stores
// rounded says what it will store; an error mark's tool tip wins while the field is red.

#include "editor/fieldHelp.h"
#include "editor/frmProject.h"
#include "guiFixture.h"
#include "versionSchema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

class FieldHelpTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void toolTipsExplainTheSetting_data();
    void toolTipsExplainTheSetting();
    void durationRangeFollowsItsUnit();
    void versionOstrelCannotDescribe();
    void roundedDurationShowsTheStoredValue_data();
    void roundedDurationShowsTheStoredValue();
    void roundedAnalogShowsTheStoredValue_data();
    void roundedAnalogShowsTheStoredValue();
    void errorMarkWinsWhileRed();
    void czechDecimalComma();

private:
    void openEditor(const QString& version);
    // The editor's field of `key`; the test stops when the form lacks it.
    template <class T = QWidget> T* field(const QString& key) {
        auto* widget = editor->findChild<T*>(key);
        if (!widget)
            qFatal("the editor has no field %s", qPrintable(key));
        return widget;
    }
    std::unique_ptr<Workspace> workspace;
    std::unique_ptr<BoxRecorder> boxes;
    std::unique_ptr<frmProject> editor;
};

void FieldHelpTest::init() {
    workspace = std::make_unique<Workspace>();
    boxes = std::make_unique<BoxRecorder>();
}

void FieldHelpTest::cleanup() {
    editor.reset();
    boxes.reset();
    workspace.reset();
}

void FieldHelpTest::openEditor(const QString& version) {
    frmProject::setLastVersion(version);
    editor = std::make_unique<frmProject>();
}

void FieldHelpTest::toolTipsExplainTheSetting_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("lines"); // the whole tool tip, line by line

    QTest::newRow("duration") << "2.2"
                              << "di_timer_const_0"
                              << QStringList{"Minimum active time needed to trigger alarm message.",
                                             "Key: di_timer_const_0", "Range: 0 to 42949672.95 s",
                                             "Stored in steps of 0.01 s", "Default: 0 s"};
    QTest::newRow("unit") << "2.2"
                          << "di_timer_unit_0"
                          << QStringList{"Key: di_timer_unit_0", "Units: s, min, h", "Default: s"};
    QTest::newRow("fixed text") << "2.2"
                                << "phone_prefix0"
                                << QStringList{"Prefix will be added at the beginning of the alarm message.",
                                               "Key: phone_prefix0",
                                               "Length: at most 30 bytes, charset ASCII", "Default: empty"};
    QTest::newRow("text area") << "2.2"
                               << "di_text_0_0"
                               << QStringList{"Key: di_text_0_0",
                                              "Length: all texts share 1634 bytes, charset CP437 and GSM",
                                              "Default: empty"};
    QTest::newRow("flag") << "2.2"
                          << "mask_di_0_alarm_0"
                          << QStringList{"Key: mask_di_0_alarm_0", "Values: 0 (off) or 1 (on)", "Default: 0"};
    // A secret shows no default.
    QTest::newRow("secret") << "2.2"
                            << "pin"
                            << QStringList{"Enter the PIN number of the SIM card.", "Key: pin",
                                           "Length: at most 8 bytes, charset ASCII"};
    QTest::newRow("integer") << "1.4"
                             << "max_sms_plc"
                             << QStringList{"Key: max_sms_plc", "Range: 0 to 255", "Default: 0"};
    QTest::newRow("list") << "1.4"
                          << "sender_allowed"
                          << QStringList{"Key: sender_allowed",
                                         "Any number of entries, together at most 5796 bytes, charset ASCII"};
    // No version yet: the field's own text alone.
    QTest::newRow("no version") << ""
                                << "phone2"
                                << QStringList{
                                       "Enter the phone number of the 3rd receipient in the international "
                                       "format (+xxx)."};
    QTest::newRow("analog format") << "1.4"
                                   << "ai_format_0"
                                   << QStringList{"Key: ai_format_0", "Range: 0 to 4", "Default: not used"};
}

void FieldHelpTest::toolTipsExplainTheSetting() {
    QFETCH(QString, version);
    QFETCH(QString, key);
    QFETCH(QStringList, lines);
    openEditor(version);
    QCOMPARE(editor->configuration().version(), version);
    QCOMPARE(field<QWidget>(key)->toolTip().split('\n'), lines);
}

void FieldHelpTest::durationRangeFollowsItsUnit() {
    openEditor("2.2");
    auto* unit = field<QComboBox>("di_lock_unit_3");
    auto* amount = field<QLineEdit>("di_lock_const_3");
    unit->setCurrentIndex(int(frmProject::timeUnits.indexOf("h")));
    QCOMPARE(editor->configuration().values("di_lock_unit_3"), QStringList{"h"});
    QVERIFY2(amount->toolTip().split('\n').contains("Range: 0 to 11930.4647083 h"),
             qPrintable(amount->toolTip()));
    unit->setCurrentIndex(int(frmProject::timeUnits.indexOf("min")));
    QVERIFY2(amount->toolTip().split('\n').contains("Range: 0 to 715827.8825 min"),
             qPrintable(amount->toolTip()));
}

void FieldHelpTest::versionOstrelCannotDescribe() {
    const VersionSchema& none = VersionSchema::of("9.9");
    QVERIFY(none.isEmpty());
    QCOMPARE(none.reason(), QStringLiteral("G: Unsupported EEPROM format version \"9.9\"."));
    QVERIFY(VersionSchema::of("../2.2").reason().contains("not a plain version"));
    VersionSchema parsed;
    QVERIFY(!parsed.read("{\"settings\": [}"));
    QVERIFY(!parsed.reason().isEmpty());
}

void FieldHelpTest::roundedDurationShowsTheStoredValue_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("stored"); // the tool tip's last line while typing; empty: stored as typed

    QTest::newRow("rounded up") << "42.016"
                                << "s"
                                << "Stored as 42.02 s";
    QTest::newRow("rounded down") << "85.004"
                                  << "s"
                                  << "Stored as 85 s";
    QTest::newRow("exact") << "85.02"
                           << "s" << QString();
    QTest::newRow("minutes") << "1.00001"
                             << "min"
                             << "Stored as 1 min";
    QTest::newRow("hours") << "0.123456"
                           << "h"
                           << "Stored as 0.123455555556 h";
    QTest::newRow("whole") << "7"
                           << "h" << QString();
}

void FieldHelpTest::roundedDurationShowsTheStoredValue() {
    QFETCH(QString, typed);
    QFETCH(QString, unit);
    QFETCH(QString, stored);
    openEditor("2.2");
    auto* units = field<QComboBox>("di_timer_unit_2");
    auto* amount = field<QLineEdit>("di_timer_const_2");
    units->setCurrentIndex(int(frmProject::timeUnits.indexOf(unit)));
    amount->clear();
    QTest::keyClicks(amount, typed);
    QCOMPARE(editor->configuration().values("di_timer_const_2"), QStringList{typed});
    const QStringList lines = amount->toolTip().split('\n');
    if (stored.isEmpty())
        QVERIFY2(!amount->toolTip().contains("Stored as"), qPrintable(amount->toolTip()));
    else
        QCOMPARE(lines.last(), stored);
    // After the pause the field holds the stored amount itself.
    if (!stored.isEmpty()) {
        const double amountStored = stored.section(' ', 2, 2).toDouble();
        QTRY_VERIFY_WITH_TIMEOUT(amount->text() != typed, 5000);
        QVERIFY2(qAbs(amount->text().toDouble() - amountStored) < 1e-9, qPrintable(amount->text()));
        QCOMPARE(editor->configuration().values("di_timer_const_2"), QStringList{amount->text()});
        QVERIFY2(!amount->toolTip().contains("Stored as"), qPrintable(amount->toolTip()));
    }
}

// An analog number's rounding depends on its input's format and gain: the hint comes from
// ostrel's own round trip of the form, once typing has paused.
void FieldHelpTest::roundedAnalogShowsTheStoredValue_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // what the field shows after the pause; empty: as typed
    QTest::newRow("alarm limit rounded") << "alarm_0_hi"
                                         << "4.5013"
                                         << "4.501";
    QTest::newRow("correction rounded") << "ai_kor_0"
                                        << "2.00037"
                                        << "2.000";
    QTest::newRow("alarm limit exact") << "alarm_0_hi"
                                       << "4.501" << QString();
    QTest::newRow("no limit") << "alarm_0_hi"
                              << "+inf" << QString();
}

void FieldHelpTest::roundedAnalogShowsTheStoredValue() {
    QFETCH(QString, key);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    openEditor("2.1");
    const QString image = exampleImage("boiler-room-2.1", "boiler.qim");
    QVERIFY(!image.isEmpty());
    QSignalSpy handled(editor.get(), &frmProject::codecRunHandled);
    editor->ReadAndTranslateQimFile(image);
    QVERIFY(handled.wait(20000));
    auto* help = editor->findChild<FieldHelp*>("fieldHelp");
    auto* edit = field<QLineEdit>(key);
    edit->clear();
    QTest::keyClicks(edit, typed);
    QCOMPARE(editor->configuration().values(key), QStringList{typed});
    QTRY_VERIFY_WITH_TIMEOUT(!help->checkPending(), 20000);
    // After the pause the field and the model hold what the module stores.
    QTRY_COMPARE_WITH_TIMEOUT(edit->text(), stored.isEmpty() ? typed : stored, 20000);
    QCOMPARE(editor->configuration().values(key), QStringList{edit->text()});
    QVERIFY2(!edit->toolTip().contains("Stored as"), qPrintable(edit->toolTip()));
}

void FieldHelpTest::errorMarkWinsWhileRed() {
    openEditor("2.2");
    auto* phone0 = field<QLineEdit>("phone0");
    phone0->setText("+4201234567890123456789");
    QString image = ".buffer.qim", version = "2.2";
    editor->CreateQimFile(&image, &version);
    QSignalSpy handled(editor.get(), &frmProject::codecRunHandled);
    QVERIFY(handled.wait(15000));
    QCOMPARE(phone0->palette().color(QPalette::Base), QColor(Qt::red));
    QCOMPARE(phone0->toolTip(), QStringLiteral("String value too long."));
    // Help that follows the model leaves a red field's tool tip alone.
    editor->findChild<FieldHelp*>("fieldHelp")->refresh();
    QCOMPARE(phone0->toolTip(), QStringLiteral("String value too long."));
    // Typing clears ostrel's mark; a value still too long stays red with the reason of its own.
    QTest::keyClick(phone0, Qt::Key_Backspace);
    QCOMPARE(phone0->palette().color(QPalette::Base), QColor(Qt::red));
    QCOMPARE(phone0->toolTip(),
             QStringLiteral("General > Alarm phone numbers – 1st recipient: "
                            "\"+420123456789012345678\" is too long: 22 bytes, at most 16 fit"));
    // A value that fits: the field's own text and its help come back.
    phone0->setText(QStringLiteral("+420601"));
    QVERIFY(phone0->palette().color(QPalette::Base) != QColor(Qt::red));
    const QStringList lines = phone0->toolTip().split('\n');
    QCOMPARE(lines.value(1), QStringLiteral("Key: phone0"));
    QVERIFY(lines.contains("Length: at most 16 bytes, charset ASCII"));
}

// In Czech a response time typed "0,5" is half a second in the model (and so in the module), and
// "0,5x" in an alarm limit is red before any write, with the reason in its tool tip and the status
// line.
void FieldHelpTest::czechDecimalComma() {
    const QLocale before;
    QLocale::setDefault(QLocale(QStringLiteral("cs_CZ")));
    openEditor("2.1");
    QLocale::setDefault(before);
    auto* amount = field<QLineEdit>("di_timer_const_0");
    amount->clear();
    QTest::keyClicks(amount, "0,5");
    QCOMPARE(amount->text(), QStringLiteral("0,5"));
    QCOMPARE(editor->configuration().values("di_timer_const_0"), QStringList{"0.5"});
    QVERIFY(amount->palette().color(QPalette::Base) != QColor(Qt::red));

    editor->findChild<QCheckBox*>("chkAIUsed0")->setChecked(true);
    editor->findChild<QCheckBox*>("chk_ai_alarm_0")->setChecked(true);
    auto* limit = field<QLineEdit>("alarm_0_hi");
    limit->setText("0,5x");
    QCOMPARE(limit->palette().color(QPalette::Base), QColor(Qt::red));
    QVERIFY2(limit->toolTip().endsWith(": 0,5x: not a number"), qPrintable(limit->toolTip()));
    QCOMPARE(editor->findChild<QLabel*>("lblStatus")->text(), limit->toolTip());
    limit->setText("0,5");
    QCOMPARE(editor->configuration().values("alarm_0_hi"), QStringList{"0.5"});
    QVERIFY(limit->palette().color(QPalette::Base) != QColor(Qt::red));
}

QTEST_MAIN(FieldHelpTest)
#include "tst_fieldhelp.moc"
