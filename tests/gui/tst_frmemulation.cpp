// The live I/O window against runo-bench over TCP loopback and a pseudo-terminal: captions and
// scaling from the bench's EEPROM decoded by the built ostrel, colours, output switching, time-outs,
// a failed decode, and the CSV record.

#include "benchFixture.h"
#include "emulation/frmEmulation.h"
#include "emulation/moduleLabels.h"
#include "emulation/trendChart.h"
#include "guiFixture.h"
#include "translation.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTcpSocket>
#include <QTextEdit>
#include <QTranslator>
#include <QtTest>

#include <csignal>

namespace {

constexpr int SettleMs = 20000;
const QString ExamplesDir = QStringLiteral(RUNO_EXAMPLES_DIR);
const QString Ostrel = QStringLiteral(RUNO_OSTREL_PATH);

// An example configuration with some sections' first values replaced.
QByteArray exampleWith(const QString& example, const QMap<QString, QString>& values) {
    QFile file(ExamplesDir + QLatin1Char('/') + example);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const QString name = lines[i].mid(1, lines[i].size() - 2);
        if (lines[i].startsWith(QLatin1Char('[')) && values.contains(name))
            lines[i + 1] = QLatin1Char('"') + values[name] + QLatin1Char('"');
    }
    return lines.join(QLatin1Char('\n')).toUtf8();
}

// The 2.1 example with input 0 scaled by -1 on the 2.5 V range, its low limit "-inf" written
// before the gain: values below zero.
QByteArray negativeInput0() {
    return exampleWith("boiler-room-2.1.txt",
                       {{"ai_kor_0", "-1"}, {"alarm_0_lo", "-inf"}, {"alarm_0_hi", "-1"}, {"gain0", "2"}});
}

// The EEPROM image of a configuration text, made by the built ostrel.
bool encodeImage(const Workspace& work, const QByteArray& text, const QString& imageName) {
    if (!work.writeFile("config.txt", text))
        return false;
    QProcess ostrel;
    ostrel.start(Ostrel, {"-q", "-e", work.path("config.txt"), work.path(imageName)});
    return ostrel.waitForFinished(10000) && ostrel.exitStatus() == QProcess::NormalExit &&
           ostrel.exitCode() == 0;
}

bool isRed(const QWidget* widget, QPalette::ColorRole role) {
    return widget->palette().color(role) == QColor(Qt::red);
}

// A live window on a bench module: the window gets the link's notices, as from the main window.
struct LiveWindow {
    Workspace work;
    BoxRecorder boxes;
    BenchLink bench;
    std::unique_ptr<frmEmulation> window;
    QStringList statuses; // every text the status box showed

    // Starts the bench on `image` (made from `text` when given) and opens the window on it.
    bool open(const QString& transport, const QByteArray& text, QStringList benchArguments,
              const QString& password = BenchAdminPassword, int linkTimeoutMs = GenerousLinkTimeoutMs) {
        if (!text.isEmpty()) {
            if (!encodeImage(work, text, "bench.qim"))
                return false;
            benchArguments << "--image" << work.path("bench.qim");
        }
        if (!bench.openReady(transport, benchArguments, linkTimeoutMs, password)) {
            qWarning() << bench.failure;
            return false;
        }
        int level = 0;
        if (transport == QLatin1String("tcp") && password == BenchUserPassword)
            level = 1;
        window = std::make_unique<frmEmulation>();
        window->tcpPollMs = 100;
        window->serialPollMs = 50;
        bench.link->receiver = window.get();
        auto* status = window->findChild<QTextEdit*>("teCommunication");
        QObject::connect(status, &QTextEdit::textChanged,
                         [this, status] { statuses << status->toPlainText(); });
        auto* socket = qobject_cast<QTcpSocket*>(bench.device.get());
        window->setCommParam(socket ? ProtocolTcp : ProtocolSerial, bench.link.get(), "Bench", socket,
                             password, level);
        window->show();
        return true;
    }

    template <typename T> T* child(const QString& name) const { return window->findChild<T*>(name); }
    QString text(const QString& name) const { return child<QLineEdit>(name)->text(); }
    int polls() const { return window->findChild<TrendChart*>()->sampleCount(); }
    bool waitPolls(int count) const {
        const int target = polls() + count;
        return QTest::qWaitFor([&] { return polls() >= target; }, SettleMs);
    }
    bool settled() const {
        return QTest::qWaitFor([&] { return window->labelsSettled() && polls() > 0; }, SettleMs);
    }
    // The bench is about to be stopped: from the next poll on, a short time-out, so that the
    // stop is seen at once. Until then the polls had the generous one a busy machine needs.
    bool stopWillTimeOut() {
        bench.link->timeoutMs = 300;
        return waitPolls(1);
    }

    // The bench's outputs as the module reports them, asked after the window has stopped.
    int benchOutputs() {
        window->close();
        quint8 inputs = 0, outputs = 0, status = 0;
        int a0, a1, a2, a3;
        return bench.link->readIOState(inputs, outputs, a0, a1, a2, a3, status) == 0 ? outputs : -1;
    }
};

} // namespace

class tst_frmemulation : public QObject {
    Q_OBJECT

private slots:
    // Parts of a decoded text as ostrel writes them, and what the window takes from them.
    void scaling_data() {
        QTest::addColumn<QString>("sections");
        QTest::addColumn<int>("raw");
        QTest::addColumn<QString>("voltage");
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");

        QTest::newRow("full scale at gain 0") << "[gain0]\n\"0\"\n[ai_kor_0]\n\"1\"\n"
                                              << 4095 << "9.9976"
                                              << "9.9976" << 0.0 << 0.0;
        QTest::newRow("kor 2, uof 1") << "[ai_uof_0]\n\"1\"\n[ai_kor_0]\n\"2\"\n"
                                      << 2048 << "5.0000"
                                      << "12.0000" << 0.0 << 0.0;
        QTest::newRow("-inf with kor -1")
            << "[ai_uof_0]\n\"0\"\n[ai_kor_0]\n\"-1\"\n[alarm_0_lo]\n\"-inf\"\n[alarm_0_hi]\n\"0\"\n"
            << 2048 << "5.0000"
            << "-5.0000" << -9.99755859375 << 0.0;
        QTest::newRow("+inf with kor 2, uof 1")
            << "[ai_uof_0]\n\"1\"\n[ai_kor_0]\n\"2\"\n[alarm_0_lo]\n\"-inf\"\n[alarm_0_hi]\n\"+inf\"\n"
            << 0 << "0.0000"
            << "2.0000" << 2.0 << 21.9951171875;
        // The gain section follows the alarm sections: the limits use this text's gain all the same.
        QTest::newRow("gain after the limits")
            << "[ai_kor_0]\n\"-1\"\n[alarm_0_lo]\n\"-inf\"\n[alarm_0_hi]\n\"-1\"\n[gain0]\n\"2\"\n"
            << 4095 << "2.4994"
            << "-2.4994" << -2.49938964844 << -1.0;
        QTest::newRow("index outside the inputs is skipped")
            << "[ai_kor_4]\n\"3\"\n[gain4]\n\"2\"\n[ai_kor_0]\n\"1\"\n"
            << 4096 << "10.0000"
            << "10.0000" << 0.0 << 0.0;
        // The older layouts have one range for all inputs, wherever its section stands.
        QTest::newRow("shared range") << "[ai_kor_0]\n\"1\"\n[alarm_0_lo]\n\"-inf\"\n[propojka]\n\"2\"\n"
                                      << 4095 << "2.4994"
                                      << "2.4994" << 0.0 << 0.0;
        QTest::newRow("no scaling in the text") << "[version]\n\"2.2\"\n"
                                                << 2048 << "5.0000"
                                                << "0.0000" << 0.0 << 0.0;
        // The value shows as many decimals as the input's format: "####" none, "##.##" two.
        QTest::newRow("format ####") << "[ai_kor_0]\n\"32.6171875\"\n[ai_format_0]\n\"4\"\n"
                                     << 2048 << "5.0000"
                                     << "163" << 0.0 << 0.0;
        QTest::newRow("format ##.##") << "[ai_kor_0]\n\"32.6171875\"\n[ai_format_0]\n\"2\"\n"
                                      << 2048 << "5.0000"
                                      << "163.09" << 0.0 << 0.0;
        QTest::newRow("format .####") << "[ai_kor_0]\n\"0.01\"\n[ai_format_0]\n\"0\"\n"
                                      << 2048 << "5.0000"
                                      << "0.0500" << 0.0 << 0.0;
    }
    void scaling() {
        QFETCH(QString, sections);
        QFETCH(int, raw);
        QFETCH(QString, voltage);
        QFETCH(QString, value);
        QFETCH(double, low);
        QFETCH(double, high);
        Workspace work;
        QVERIFY(work.writeFile("decoded.txt", ("[version]\n\"2.1\"\n" + sections).toUtf8()));
        ModuleLabels labels;
        QVERIFY(readModuleLabels(work.path("decoded.txt"), labels));
        const AnalogInput& input = labels.analog[0];
        const double volts = input.voltage(raw);
        QCOMPARE(QString::number(volts, 'f', 4), voltage);
        QCOMPARE(QString::number(input.value(volts), 'f', input.decimals), value);
        QCOMPARE(input.low, float(low));
        QCOMPARE(input.high, float(high));
    }

    void captions_data() {
        QTest::addColumn<QString>("sections");
        QTest::addColumn<QString>("off3");
        QTest::addColumn<QString>("on3");
        QTest::addColumn<QString>("log1Output3");

        QTest::newRow("on text of input 3") << "[di_text_3_1]\n\"Door shut\"\n"
                                            << ""
                                            << "Door shut"
                                            << "";
        QTest::newRow("quotes inside a caption are kept")
            << "[di_text_3_0]\n\"say \"hi\"\"\n[do_text_3_1]\n\"a\"b\"\n"
            << "say \"hi\""
            << ""
            << "a\"b";
        QTest::newRow("a caption naming a section is only a caption")
            << "[di_text_3_0]\n\"gain0\"\n[di_text_3_1]\n\"do_text_3_1\"\n[do_text_3_1]\n\"Pump\"\n"
            << "gain0"
            << "do_text_3_1"
            << "Pump";
        QTest::newRow("a section without a value") << "[di_text_3_0]\n[di_text_3_1]\n\"On\"\n"
                                                   << ""
                                                   << "On"
                                                   << "";
    }
    void captions() {
        QFETCH(QString, sections);
        QFETCH(QString, off3);
        QFETCH(QString, on3);
        QFETCH(QString, log1Output3);
        Workspace work;
        QVERIFY(work.writeFile("decoded.txt", ("[version]\n\"2.1\"\n" + sections).toUtf8()));
        ModuleLabels labels;
        QVERIFY(readModuleLabels(work.path("decoded.txt"), labels));
        QCOMPARE(labels.inputTexts[3][0], off3);
        QCOMPARE(labels.inputTexts[3][1], on3);
        QCOMPARE(labels.outputTexts[3][1], log1Output3);
        QCOMPARE(labels.analog[0].gain, 0.0f);
    }

    // The window reads the bench's EEPROM, has ostrel decode it and names and scales its rows.
    void fromTheModule_data() {
        QTest::addColumn<QString>("transport");
        QTest::addColumn<QString>("example");
        QTest::addColumn<QString>("off0");
        QTest::addColumn<QString>("log0Output0");
        QTest::addColumn<QString>("raw0");
        QTest::addColumn<QString>("voltage0");
        QTest::addColumn<QString>("value0");

        QTest::newRow("2.2 over TCP")
            << "tcp"
            << "pump-station-2.2.txt" << QString::fromUtf8("Pumpe gestört") << "Pumpe 1 ein"
            << "2048" << "5.0000 V" << "0.0000 ";
        // 1.4 has one range for all inputs, 2.5 V in the example: raw 725 is 0.4425 V, times 2, shown
        // with the two decimals of its format "##.##".
        QTest::newRow("1.4 over a pseudo-terminal")
            << "serial"
            << "well-1.4.txt" << QString::fromUtf8("Pumpe gestört") << "Pumpe ein"
            << "725" << "0.4425 V" << "0.89 m";
    }
    void fromTheModule() {
        QFETCH(QString, transport);
        QFETCH(QString, example);
        QFETCH(QString, off0);
        QFETCH(QString, log0Output0);
        QFETCH(QString, raw0);
        QFETCH(QString, voltage0);
        QFETCH(QString, value0);
        LiveWindow live;
        QVERIFY(live.open(transport, exampleWith(example, {}), {"--analog", raw0 + ",0,0,0"}));
        QVERIFY(live.settled());
        QCOMPARE(live.text("diOff0"), off0);
        QCOMPARE(live.child<QRadioButton>("doLog0_0")->text(), log0Output0);
        QVERIFY(live.waitPolls(1));
        QCOMPARE(live.text("aiVoltage0"), voltage0);
        QCOMPARE(live.text("aiValue0"), value0);
        QVERIFY(live.boxes.boxes.isEmpty());
        QCOMPARE(live.window->windowTitle(), QStringLiteral("Emulation, Bench"));
        // The decoded text holds the module's passwords.
        QCOMPARE(QFile(frmEmulation::TextFile).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                 QFile::Permissions());
    }

    void captionAmpersandIsALetter() {
        LiveWindow live;
        QVERIFY(
            live.open("serial", exampleWith("pump-station-2.2.txt", {{"do_text_2_1", "Fill & drain"}}), {}));
        QVERIFY(live.settled());
        QCOMPARE(live.child<QRadioButton>("doLog1_2")->text(), QStringLiteral("Fill && drain"));
    }

    void colours() {
        LiveWindow live;
        // Input 0 and 2 on; analog 0 at full scale above its 4.5 bar limit, analog 1 within 5..85 C.
        const QByteArray text = exampleWith("boiler-room-2.1.txt", {});
        QVERIFY(live.open("serial", text, {"--inputs", "0x05", "--analog", "4095,1200,0,0"}));
        QVERIFY(live.settled());
        QVERIFY(live.waitPolls(1));
        for (int i = 0; i < 8; ++i) {
            const bool on = i == 0 || i == 2;
            const auto* offBox = live.child<QLineEdit>(QStringLiteral("diOff%1").arg(i));
            const auto* onBox = live.child<QLineEdit>(QStringLiteral("diOn%1").arg(i));
            QCOMPARE(offBox->palette().color(QPalette::Base) == QColor(Qt::green), !on);
            QCOMPARE(onBox->palette().color(QPalette::Base) == QColor(Qt::green), on);
        }
        QVERIFY(isRed(live.child<QLineEdit>("aiValue0"), QPalette::Base));
        QVERIFY(!isRed(live.child<QLineEdit>("aiValue1"), QPalette::Base));
    }

    // A "-inf" limit stands before its gain section in the decoded text; the limit is still the
    // lowest value on this input's own range, so a value beyond it is red.
    void limitUsesTheGainOfItsText() {
        LiveWindow live;
        QVERIFY(live.open("serial", negativeInput0(), {"--analog", "5000,0,0,0"}));
        QVERIFY(live.settled());
        QVERIFY(live.waitPolls(1));
        QCOMPARE(live.window->moduleLabels().analog[0].low, float(-40950.0 / 16384));
        QCOMPARE(live.text("aiValue0"), QStringLiteral("-3.05 bar")); // the two decimals of "##.##"
        QVERIFY(isRed(live.child<QLineEdit>("aiValue0"), QPalette::Base));
    }

    void userMayNotSwitch() {
        LiveWindow live;
        QVERIFY(live.open("tcp", exampleWith("pump-station-2.2.txt", {}), {}, BenchUserPassword));
        QVERIFY(live.settled());
        auto* on3 = live.child<QRadioButton>("doLog1_3");
        QTRY_VERIFY(on3->isEnabled());
        QTest::mouseClick(on3, Qt::LeftButton);
        QCOMPARE(live.boxes.boxTexts(), QStringList{"You have no sufficent rights to set outputs."});
        QCOMPARE(live.boxes.boxes.first().kind, messages::Kind::Warning);
        QVERIFY(!on3->isChecked());
        QVERIFY(live.child<QRadioButton>("doLog0_3")->isChecked());
        QVERIFY(live.waitPolls(3));
        QCOMPARE(live.benchOutputs(), 0);
    }

    // The rights of the login beside the buttons; outputs a user may not set say why.
    void rightsShown_data() {
        QTest::addColumn<QString>("transport");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("outputsAllowed");
        QTest::newRow("administrator over TCP") << "tcp" << BenchAdminPassword << "Rights: administrator" << true;
        QTest::newRow("user over TCP") << "tcp" << BenchUserPassword << "Rights: user (read only)" << false;
        QTest::newRow("serial") << "serial" << BenchAdminPassword << "Rights: administrator" << true;
    }

    void rightsShown() {
        QFETCH(QString, transport);
        QFETCH(QString, password);
        QFETCH(QString, shown);
        QFETCH(bool, outputsAllowed);
        LiveWindow live;
        QVERIFY(live.open(transport, exampleWith("pump-station-2.2.txt", {}), {}, password));
        QCOMPARE(live.child<QLabel>("lblRights")->text(), shown);
        const QString tip = live.child<QGroupBox>("grpDO")->toolTip();
        QCOMPARE(tip.isEmpty(), outputsAllowed);
        if (!outputsAllowed)
            QVERIFY(tip.startsWith("Setting the outputs needs administrator rights"));
    }

    void administratorSwitchesOutput1() {
        LiveWindow live;
        QVERIFY(live.open("serial", exampleWith("pump-station-2.2.txt", {}), {}));
        QVERIFY(live.settled());
        auto* on1 = live.child<QRadioButton>("doLog1_1");
        QTRY_VERIFY(on1->isEnabled());
        QTest::mouseClick(on1, Qt::LeftButton);
        QVERIFY(isRed(on1, QPalette::WindowText));
        QVERIFY(!isRed(live.child<QRadioButton>("doLog1_2"), QPalette::WindowText));
        // Sent on one poll, confirmed by the next.
        QTRY_VERIFY_WITH_TIMEOUT(!isRed(on1, QPalette::WindowText), SettleMs);
        QVERIFY(live.boxes.boxes.isEmpty());
        QCOMPARE(live.benchOutputs(), 0x02);
    }

    void pollTimeOut() {
        LiveWindow live;
        QVERIFY(live.open("serial", exampleWith("pump-station-2.2.txt", {}), {}));
        QVERIFY(live.settled());
        QVERIFY(live.stopWillTimeOut());
        const qint64 pid = live.bench.bench.processId();
        QCOMPARE(::kill(pid_t(pid), SIGSTOP), 0);
        QTRY_VERIFY_WITH_TIMEOUT(live.statuses.contains("Timeout error."), SettleMs);
        const int before = live.polls();
        QCOMPARE(::kill(pid_t(pid), SIGCONT), 0);
        QTRY_VERIFY_WITH_TIMEOUT(live.polls() > before, SettleMs);
        QVERIFY(live.boxes.boxes.isEmpty());
    }

    // The window says when the module last answered, and warns while it does not.
    void linkHealth() {
        LiveWindow live;
        QVERIFY(live.open("serial", exampleWith("pump-station-2.2.txt", {}), {}));
        auto* health = live.child<QLabel>("lblLinkHealth");
        QVERIFY(live.settled());
        QVERIFY(live.stopWillTimeOut());
        QVERIFY2(health->text().startsWith("Last successful poll at "), qPrintable(health->text()));
        const QString answeredAt = health->text().mid(QStringLiteral("Last successful poll at ").size(), 8);
        QVERIFY2(QTime::fromString(answeredAt, "HH:mm:ss").isValid(), qPrintable(health->text()));

        const qint64 pid = live.bench.bench.processId();
        QCOMPARE(::kill(pid_t(pid), SIGSTOP), 0);
        QTRY_VERIFY_WITH_TIMEOUT(health->text().startsWith("The module has not answered"), SettleMs);
        QVERIFY2(health->text().contains(answeredAt), qPrintable(health->text()));
        QCOMPARE(health->palette().color(QPalette::WindowText), QColor(Qt::red));

        QCOMPARE(::kill(pid_t(pid), SIGCONT), 0);
        QTRY_VERIFY_WITH_TIMEOUT(health->text().startsWith("Last successful poll at "), SettleMs);
        QVERIFY(health->palette().color(QPalette::WindowText) != QColor(Qt::red));
    }

    // Never answered: no time to name.
    void linkHealthWithoutAnswer() {
        LiveWindow live;
        QVERIFY(live.open("serial", exampleWith("pump-station-2.2.txt", {}), {}, BenchAdminPassword, 300));
        auto* health = live.child<QLabel>("lblLinkHealth");
        QCOMPARE(health->text(), QStringLiteral("Waiting for the module's first answer."));
        QCOMPARE(::kill(pid_t(live.bench.bench.processId()), SIGSTOP), 0);
        QTRY_VERIFY_WITH_TIMEOUT(health->text().contains("none has succeeded yet"), SettleMs);
        QCOMPARE(::kill(pid_t(live.bench.bench.processId()), SIGCONT), 0);
    }

    // The window stays where the user put it: the first poll and the captions do not resize it,
    // and with the trend on it still fits a 1024x768 screen, Exit and Record in view.
    void sizeFitsTheScreen() {
        LiveWindow live;
        QVERIFY(live.open("tcp", exampleWith("boiler-room-2.1.txt", {}), {"--demo"}));
        QVERIFY2(live.window->screen()->geometry().size() == QSize(1024, 768),
                 "run with the 1024x768 offscreen screen (see tests/gui/CMakeLists.txt)");
        const QSize opened = live.window->size();
        QVERIFY(live.settled());
        QVERIFY(live.waitPolls(2));
        QCOMPARE(live.window->size(), opened);
        // Opened large enough for the module's captions: nothing to scroll yet.
        auto* scroll = live.child<QScrollArea>("scrollArea");
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        QVERIFY(!scroll->verticalScrollBar()->isVisible());

        live.child<QCheckBox>("chkTrend")->click();
        QVERIFY(live.waitPolls(1));
        const QRect area = live.window->screen()->availableGeometry();
        const QRect frame = live.window->frameGeometry();
        QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1x%2 at %3,%4 on %5x%6")
                                                      .arg(frame.width()).arg(frame.height())
                                                      .arg(frame.x()).arg(frame.y())
                                                      .arg(area.width()).arg(area.height())));
        QVERIFY(frame.width() <= 1024 && frame.height() <= 768);
        for (const char* button : {"btnExit", "btnRecord", "chkTrend"}) {
            auto* widget = live.child<QWidget>(button);
            const QRect inWindow(widget->mapTo(live.window.get(), QPoint()), widget->size());
            QVERIFY2(live.window->rect().contains(inWindow), button);
        }
        QVERIFY(live.window->minimumWidth() <= 1024 && live.window->minimumHeight() <= 700);
        QVERIFY(live.window->maximumHeight() > 768); // resizable
    }

    // A stale decoded text is never taken for the module's: the image does not decode, the rows
    // keep their numbers and the status box says why.
    void failedDecodeKeepsNumbers() {
        LiveWindow live;
        QVERIFY(live.work.writeFile(frmEmulation::TextFile, "[di_text_0_0]\n\"Stale\"\n"));
        QVERIFY(live.work.writeFile("garbage.qim", imagePattern(64)));
        QVERIFY(live.open("serial", {}, {"--image", live.work.path("garbage.qim")}));
        QVERIFY(live.settled());
        QCOMPARE(live.text("diOff0"), QString());
        QCOMPARE(live.child<QRadioButton>("doLog0_0")->text(), QStringLiteral("Log 0"));
        QVERIFY(live.boxes.boxes.isEmpty());
        QVERIFY(live.waitPolls(1));
        const QString status = live.child<QTextEdit>("teCommunication")->toPlainText();
        // ostrel's reason, as the user reads it (without its "G: " prefix).
        QVERIFY2(status.contains("could not be decoded") &&
                     status.contains("by number (Corrupted EEPROM format version identifier."),
                 qPrintable(status));
    }

    // The module switched off: the window keeps the last values, says when the link was lost, asks
    // nothing, and connects again on Reconnect once the module is back on the same address.
    void lostConnectionKeepsTheValues() {
        LiveWindow live;
        QVERIFY(live.open("tcp", exampleWith("pump-station-2.2.txt", {}), {"--analog", "2048,0,0,0"}));
        QVERIFY(live.settled());
        QVERIFY(live.waitPolls(1));
        const QString voltage = live.text("aiVoltage0");
        QVERIFY(voltage.endsWith(" V"));
        const quint16 port = live.bench.bench.port;
        QCOMPARE(::kill(pid_t(live.bench.bench.processId()), SIGTERM), 0);
        auto* health = live.child<QLabel>("lblLinkHealth");
        QTRY_VERIFY_WITH_TIMEOUT(health->text().startsWith("Link lost at "), SettleMs);
        QVERIFY2(health->text().contains("; last values shown"), qPrintable(health->text()));
        QVERIFY(live.window->isVisible());
        QCOMPARE(live.text("aiVoltage0"), voltage);
        QVERIFY(live.boxes.boxes.isEmpty());
        auto* reconnect = live.child<QPushButton>("btnReconnect");
        QVERIFY(reconnect->isVisible());
        const int polls = live.polls();
        QTest::qWait(300);
        QCOMPARE(live.polls(), polls); // no polling into a closed connection

        // Still off: the window says so and offers Reconnect again.
        QTest::mouseClick(reconnect, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(reconnect->isEnabled(), SettleMs);
        const QString refused = live.child<QTextEdit>("teCommunication")->toPlainText();
        QVERIFY2(refused.contains("Reconnecting to ") && refused.contains("failed"), qPrintable(refused));

        BenchProcess again;
        QVERIFY2(again.start({"--tcp", QString::number(port), "--image", live.work.path("bench.qim"),
                              "--analog", "4095,0,0,0"}),
                 qPrintable(again.failure));
        QTest::mouseClick(reconnect, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!reconnect->isVisible(), SettleMs);
        QVERIFY(live.waitPolls(1));
        QTRY_VERIFY_WITH_TIMEOUT(live.text("aiVoltage0") != voltage, SettleMs); // the new module's value
        QVERIFY2(health->text().startsWith("Last successful poll at "), qPrintable(health->text()));
        QVERIFY(live.boxes.boxes.isEmpty());
    }

    // A picture of the window after the module went off: EMULATION_SHOTS names the folder,
    // EMULATION_SHOTS_CZECH=1 takes it in Czech (run under Xvfb with the xcb platform).
    void screenshots() {
        const QString folder = qEnvironmentVariable("EMULATION_SHOTS");
        if (folder.isEmpty())
            QSKIP("EMULATION_SHOTS is not set");
        const bool czech = qEnvironmentVariableIntValue("EMULATION_SHOTS_CZECH") == 1;
        QTranslator translator;
        if (czech && loadTranslation(translator, QLocale(QLocale::Czech, QLocale::CzechRepublic)))
            QCoreApplication::installTranslator(&translator);
        LiveWindow live;
        QVERIFY(live.open("tcp", exampleWith("boiler-room-2.1.txt", {}), {"--demo"}));
        live.window->move(0, 0);
        QVERIFY(live.settled());
        QVERIFY(live.waitPolls(2));
        QCOMPARE(::kill(pid_t(live.bench.bench.processId()), SIGTERM), 0);
        QTRY_VERIFY_WITH_TIMEOUT(live.child<QPushButton>("btnReconnect")->isVisible(), SettleMs);
        QTest::qWait(400);
        QProcess::execute("import",
                          {"-window", "root",
                           folder + (czech ? "/emulation-link-lost-cs.png" : "/emulation-link-lost.png")});
        if (czech)
            QCoreApplication::removeTranslator(&translator);
    }

    // The image and its text hold the module's passwords: they go with the window.
    void closingRemovesWorkingFiles() {
        LiveWindow live;
        QVERIFY(live.open("serial", exampleWith("pump-station-2.2.txt", {}), {}));
        QVERIFY(live.settled());
        QVERIFY(QFileInfo::exists(frmEmulation::ImageFile) && QFileInfo::exists(frmEmulation::TextFile));
        live.child<QPushButton>("btnExit")->click();
        QVERIFY(!live.window->isVisible());
        QVERIFY(!QFileInfo::exists(frmEmulation::ImageFile));
        QVERIFY(!QFileInfo::exists(frmEmulation::TextFile));
    }

    // "Last successful poll" names a poll whose values are on show, never the configuration read.
    void lastPollOnlyAfterValues() {
        LiveWindow live;
        QVERIFY(live.open("serial", exampleWith("pump-station-2.2.txt", {}), {}, BenchAdminPassword, 300));
        auto* health = live.child<QLabel>("lblLinkHealth");
        QStringList said;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (said.isEmpty() || said.last() != health->text())
                said << health->text() + (live.polls() > 0 ? "|values" : "|none");
        });
        watch.start(1);
        QVERIFY(live.settled());
        QVERIFY(live.waitPolls(1));
        QTest::qWait(20);
        for (const QString& line : said)
            QVERIFY2(!line.startsWith("Last successful poll") || line.endsWith("|values"),
                     qPrintable(said.join("; ")));
    }

    void recordsEveryPoll() {
        LiveWindow live;
        QVERIFY(live.open("serial",
                          exampleWith("pump-station-2.2.txt", {{"di_text_1_1", "Level, \"normal\""}}),
                          {"--inputs", "0x81", "--outputs", "0x06", "--analog", "1,2,4095,65535"}));
        QVERIFY(live.settled());
        const QString csv = live.work.path("record");
        live.boxes.answerFile(csv);
        auto* record = live.child<QPushButton>("btnRecord");
        {
            const UmaskScope umask(022);
            QTest::mouseClick(record, Qt::LeftButton);
        }
        QCOMPARE(fileMode(csv + ".csv"), 0600u); // the record holds the module's traffic
        QCOMPARE(live.boxes.questions().size(), 1);
        QCOMPARE(live.boxes.questions().first().kind, messages::Kind::SaveFile);
        QCOMPARE(live.boxes.questions().first().text, QDir::currentPath()); // opens in the working folder
        QCOMPARE(record->text(), QStringLiteral("Stop &recording"));
        QVERIFY(live.waitPolls(3));
        live.window->close();
        const QByteArray written = fileBytes(csv + ".csv");
        QVERIFY(live.waitPolls(0));
        QTest::qWait(200);
        QCOMPARE(fileBytes(csv + ".csv"), written); // nothing after the window closed

        const QList<QByteArray> lines = written.split('\n');
        QVERIFY(lines.size() >= 4 + 1);
        QCOMPARE(lines.last(), QByteArray());
        const QString header = QString::fromUtf8(lines[0]);
        QVERIFY2(header.startsWith(QString::fromUtf8("UTC time,DI0 Pumpe gestört / Pumpe läuft,"
                                                     "\"DI1 Füllstand hoch / Level, \"\"normal\"\"\",")),
                 qPrintable(header));
        QVERIFY2(header.contains(",DO0 Pumpe 1 ein / Pumpe 1 aus,"), qPrintable(header));
        QVERIFY2(header.endsWith(",DO7,AI0 raw,AI1 raw,AI2 raw,AI3 raw,AI0,AI1,AI2,AI3"), qPrintable(header));
        for (int i = 1; i < lines.size() - 1; ++i) {
            const QList<QByteArray> fields = lines[i].split(',');
            QCOMPARE(fields.size(), 25);
            const QDateTime time = QDateTime::fromString(QString::fromLatin1(fields[0]), Qt::ISODateWithMs);
            QVERIFY(time.isValid());
            QCOMPARE(time.timeSpec(), Qt::UTC);
            QCOMPARE(
                fields.mid(1, 24).join(','),
                QByteArray("1,0,0,0,0,0,0,1,0,1,1,0,0,0,0,0,1,2,4095,65535,0.0000,0.0000,0.0000,0.0000"));
        }
    }

    // A negative value is a number in the record, never text kept from a spreadsheet's formulas.
    void recordsNegativeValuesAsNumbers() {
        LiveWindow live;
        QVERIFY(live.open("serial", negativeInput0(), {"--analog", "5000,0,0,0"}));
        QVERIFY(live.settled());
        const QString csv = live.work.path("negative");
        live.boxes.answerFile(csv);
        QTest::mouseClick(live.child<QPushButton>("btnRecord"), Qt::LeftButton);
        QVERIFY(live.waitPolls(2));
        live.window->close();
        const QList<QByteArray> lines = fileBytes(csv + ".csv").split('\n');
        QVERIFY(lines.size() >= 3);
        const QList<QByteArray> fields = lines[1].split(',');
        QCOMPARE(fields.size(), 25);
        QCOMPARE(fields[21], QByteArray("-3.0518"));
    }

    void recordFileThatCannotBeWritten() {
        LiveWindow live;
        QVERIFY(live.open("serial", exampleWith("pump-station-2.2.txt", {}), {}));
        QVERIFY(live.settled());
        live.boxes.answerFile("/dev/full");
        auto* record = live.child<QPushButton>("btnRecord");
        QTest::mouseClick(record, Qt::LeftButton);
        QCOMPARE(live.boxes.boxTexts().size(), 1);
        QVERIFY2(live.boxes.boxTexts().first().startsWith("Cannot record to /dev/full: "),
                 qPrintable(live.boxes.boxTexts().first()));
        QCOMPARE(record->text(), QStringLiteral("&Record…"));
        QVERIFY(live.waitPolls(2)); // polling goes on
    }
};

QTEST_MAIN(tst_frmemulation)
#include "tst_frmemulation.moc"
