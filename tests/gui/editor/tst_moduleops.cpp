// The editor on a module: the connection test, reading the module into the form, writing the form
// back with a backup first and a read-back check after, calibration and a lost TCP connection,
// against runo-bench over TCP loopback and a pseudo-terminal with the real ostrel.

#include "MyEvent.h"
#include "benchFixture.h"
#include "configText.h"
#include "editor/frmProject.h"
#include "guiFixture.h"
#include "ostrelRun.h"
#include "runoServis.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTextEdit>
#include <QtTest>

namespace {

constexpr int WaitMs = 20000;
const QString Example = QStringLiteral(RUNO_EXAMPLES_DIR "/pump-station-2.2.txt");
const QString Station = QStringLiteral("Pump 3");

// ostrel -e of a text, in the working directory; empty on failure.
QByteArray encodeText(const QByteArray& text) {
    QFile file(QStringLiteral("encode-in.txt"));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return {};
    file.close();
    OstrelRun run;
    QSignalSpy done(&run, &OstrelRun::finished);
    if (!run.encode(file.fileName(), QStringLiteral("encode-out.qim")) || !done.wait(WaitMs) || !run.succeeded())
        return {};
    return fileBytes(QStringLiteral("encode-out.qim"));
}

QByteArray exampleText() {
    QFile file(Example);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray textOf(const QString& name) {
    QFile file(QStringLiteral(RUNO_EXAMPLES_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ostrel -d of an image, as sections; empty on failure.
QList<configtext::Section> decodeImage(const QByteArray& image) {
    if (!writeFileBytes(QStringLiteral("decode-in.qim"), image))
        return {};
    OstrelRun run;
    QSignalSpy done(&run, &OstrelRun::finished);
    if (!run.decode(QStringLiteral("decode-in.qim"), QStringLiteral("decode-out.txt")) || !done.wait(WaitMs) ||
        !run.succeeded())
        return {};
    return configtext::parse(fileBytes(QStringLiteral("decode-out.txt")));
}

QByteArray padded(const QByteArray& image, int block) {
    QByteArray result = image;
    result.append((block - result.size() % block) % block, '\0');
    return result;
}

} // namespace

class tst_moduleops : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void connectionTest_data();
    void connectionTest();
    void firstTestAfterHandOver_data();
    void firstTestAfterHandOver();
    void unknownVersion();
    void userLogin();
    void shortPassword();
    void readIntoForm_data();
    void readIntoForm();
    void writeVerified_data();
    void writeVerified();
    void backupFails();
    void corruptedWrite();
    void silentReadBack();
    void refusedWhileConverting();
    void refusedWhileBusy();
    void calibration_data();
    void calibration();
    void tcpDisconnect();
    void tcpDisconnectOffersToSave();
    void exitSavesAfterAWrite();
    void quietClose();
    void fileOfAnotherVersion();
    void closingDuringAWrite();
    void oneResultWhenStopped_data();
    void oneResultWhenStopped();
    void workingFilesGoOnClose();
    void fileReadThenTest();

private:
    // Starts the bench with an EEPROM file holding `image` (none when null), opens the editor on
    // it and hands the connection over; on TCP after a login with `password`.
    bool openEditor(const QString& transport, const QByteArray& image, const QStringList& benchArguments,
                    const QString& password = BenchAdminPassword);
    QString shown() const { return editor->findChild<QTextEdit*>("teHW")->toPlainText(); }
    QPushButton* button(const char* name) const { return editor->findChild<QPushButton*>(name); }
    QLineEdit* field(const char* key) const { return editor->findChild<QLineEdit*>(key); }
    // Runs the module read and waits until the form is filled.
    bool readModule();
    // Waits until no module operation or conversion is going.
    bool settled();

    std::unique_ptr<Workspace> work;
    std::unique_ptr<BoxRecorder> boxes;
    std::unique_ptr<BenchLink> bench;
    std::unique_ptr<frmProject> editor;
    QString benchImage;
    QByteArray example; // the example encoded
};

void tst_moduleops::init() {
    work = std::make_unique<Workspace>();
    boxes = std::make_unique<BoxRecorder>();
    benchImage = work->path("bench-eeprom.qim");
    example = encodeText(exampleText());
    QVERIFY(!example.isEmpty());
}

void tst_moduleops::cleanup() {
    editor.reset(); // before the link it points to
    bench.reset();
    boxes.reset();
    work.reset();
}

bool tst_moduleops::openEditor(const QString& transport, const QByteArray& image, const QStringList& benchArguments,
                               const QString& password) {
    if (!image.isNull() && !writeFileBytes(benchImage, image))
        return false;
    bench = std::make_unique<BenchLink>();
    bench->bench.captureReports = true;
    if (!bench->open(transport, QStringList{"--image", benchImage} + benchArguments, GenerousLinkTimeoutMs)) {
        qWarning() << bench->failure;
        return false;
    }
    int level = 0;
    if (transport == "tcp" && (level = bench->link->login(password)) < 0)
        return false;
    editor = std::make_unique<frmProject>();
    bench->link->receiver = editor.get();
    editor->show();
    editor->setCommParam(bench->link->protocol, bench->link.get(), Station,
                         qobject_cast<QTcpSocket*>(bench->device.get()), password, level);
    return true;
}

bool tst_moduleops::settled() {
    return QTest::qWaitFor([&] { return button("btnReadEEPROM")->isEnabled() && !editor->codecRunning(); }, WaitMs);
}

bool tst_moduleops::readModule() {
    QSignalSpy handled(editor.get(), &frmProject::codecRunHandled);
    editor->ReadEEPROM_runo();
    return handled.wait(WaitMs) && handled.first().first().toBool() && settled();
}

void tst_moduleops::connectionTest_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QString>("version");
    for (const QString transport : {"serial", "tcp"})
        for (const QString version : {"2.2", "2.0", "1.4"})
            QTest::addRow("%s, %s", qPrintable(transport), qPrintable(version)) << transport << version;
}

void tst_moduleops::connectionTest() {
    QFETCH(QString, transport);
    QFETCH(QString, version);
    QVERIFY(openEditor(transport, example, {"--eeprom-version", version, "--model", "Runo <b>bench</b>"}));
    QCOMPARE(editor->TestConnection(), 0);
    // The module's texts stay plain text, markup and all.
    QCOMPARE(shown(), "Model: Runo <b>bench</b>\nFirmware version: 2.1\nEEPROM version: " + version);
    QCOMPARE(editor->configuration().version(), version);
    QCOMPARE(editor->windowTitle(), "Project, " + Station);
    QVERIFY(button("btnWriteEEPROM")->isEnabled());
    QCOMPARE(boxes->boxTexts(), QStringList());
}

void tst_moduleops::firstTestAfterHandOver_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("notBeforeMs");
    QTest::newRow("serial, after 250 ms") << "serial" << 150;
    QTest::newRow("tcp, after 5000 ms") << "tcp" << 4500;
}

void tst_moduleops::firstTestAfterHandOver() {
    QFETCH(QString, transport);
    QFETCH(int, notBeforeMs);
    QVERIFY(openEditor(transport, example, {}));
    QElapsedTimer clock;
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(shown().startsWith("Model: Runo bench"), 10000);
    QVERIFY2(clock.elapsed() >= notBeforeMs, qPrintable(QString::number(clock.elapsed())));
}

void tst_moduleops::unknownVersion() {
    QVERIFY(openEditor("serial", example, {"--eeprom-version", "../../x"}));
    const QString formVersion = editor->configuration().version();
    QCOMPARE(editor->TestConnection(), 0);
    QCOMPARE(boxes->boxes.size(), 1);
    QCOMPARE(boxes->boxes[0].kind, messages::Kind::Warning);
    QVERIFY2(boxes->boxes[0].text.contains("\"../../x\""), qPrintable(boxes->boxes[0].text));
    QVERIFY(shown().endsWith("Writing is disabled: the module's EEPROM version is unknown."));
    QVERIFY(!button("btnWriteEEPROM")->isEnabled());
    QVERIFY(button("btnReadEEPROM")->isEnabled());
    QCOMPARE(editor->configuration().version(), formVersion); // no definition file named by it
    editor->WriteEEPROM_runo();
    QCOMPARE(fileBytes(benchImage), example);
}

void tst_moduleops::userLogin() {
    QVERIFY(openEditor("tcp", example, {}, BenchUserPassword));
    QVERIFY(!button("btnWriteEEPROM")->isEnabled());
    QCOMPARE(editor->TestConnection(), 0);
    QVERIFY(!button("btnWriteEEPROM")->isEnabled());
    QVERIFY(button("btnReadEEPROM")->isEnabled());
    QVERIFY(button("btnTestConnection")->isEnabled());
    field("heslo")->setText("Pumpa7");
    editor->WriteEEPROM_runo(); // as if the disabled button were pressed
    QVERIFY(settled());
    QVERIFY(!bench->bench.reports().contains("write"));
    // The typed password is a change the read would replace: asked once, and discarded.
    boxes->answer(QMessageBox::Discard);
    editor->ReadEEPROM_runo();
    QVERIFY(settled());
    QTRY_VERIFY(bench->bench.reports().contains("runo-bench: read,"));
    QCOMPARE(fileBytes(".buffer.qim"), padded(example, 128));
    QCOMPARE(boxes->boxTexts(), QStringList{"The form holds changes since the last read, load or save, and the read "
                                            "replaces them. Save them first?"});
}

// Nothing reaches the module or ".buffer.qim" before the password rule is met.
void tst_moduleops::shortPassword() {
    QVERIFY(openEditor("serial", example, {}));
    QTRY_VERIFY(shown().startsWith("Model: "));
    QVERIFY(work->writeFile(".buffer.qim", "earlier image"));
    field("heslo")->setText("ab");
    editor->WriteEEPROM_runo();
    QCOMPARE(boxes->boxes.size(), 1);
    QCOMPARE(boxes->boxes[0].kind, messages::Kind::Information);
    QCOMPARE(boxes->boxes[0].title, QStringLiteral("Password needed"));
    // The form has several passwords: the box names the one it means, and its tab.
    QCOMPARE(boxes->boxes[0].text,
             QStringLiteral("Please select the password (3 characters at least). It is the "
                            "field \"SIM card and module, Password\" on the General tab."));
    QCOMPARE(work->readFile(".buffer.qim"), QByteArray("earlier image"));
    QVERIFY(!QFileInfo::exists("backups"));
    QCOMPARE(fileBytes(benchImage), example);
    QVERIFY(settled());
    QVERIFY(!bench->bench.reports().contains("write"));
}

void tst_moduleops::readIntoForm_data() {
    QTest::addColumn<QString>("transport");
    QTest::newRow("serial") << "serial";
    QTest::newRow("tcp") << "tcp";
}

void tst_moduleops::readIntoForm() {
    QFETCH(QString, transport);
    QVERIFY(openEditor(transport, example, {}));
    QVERIFY(readModule());
    QCOMPARE(field("heslo")->text(), QStringLiteral("Pumpa7"));
    QCOMPARE(editor->configuration().version(), QStringLiteral("2.2"));
    QCOMPARE(boxes->boxTexts(), QStringList());
}

void tst_moduleops::writeVerified_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("block");
    QTest::newRow("serial") << "serial" << 2;
    QTest::newRow("tcp") << "tcp" << 128;
}

void tst_moduleops::writeVerified() {
    QFETCH(QString, transport);
    QFETCH(int, block);
    QVERIFY(openEditor(transport, example, {}));
    QVERIFY(readModule());
    const QString phone = field("phone0")->text();
    QVERIFY(!phone.isEmpty());
    field("phone0")->setText("+420777000111");

    editor->WriteEEPROM_runo();
    QVERIFY(settled());
    QCOMPARE(boxes->boxTexts(), QStringList());
    const QByteArray expected = encodeText(exampleText().replace(phone.toUtf8(), "+420777000111"));
    QVERIFY(!expected.isEmpty());
    QCOMPARE(fileBytes(benchImage), padded(expected, block));

    const QStringList backups = QDir("backups").entryList(QDir::Files);
    QCOMPARE(backups.size(), 1);
    QVERIFY2(QRegularExpression("^Pump_3-Runo_bench-2\\.2-\\d{8}T\\d{6}Z\\.qim$").match(backups[0]).hasMatch(),
             qPrintable(backups[0]));
    QCOMPARE(fileBytes("backups/" + backups[0]), padded(example, block));
    QCOMPARE(QFileInfo("backups/" + backups[0]).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
             QFile::Permissions());
    QCOMPARE(shown(), "The configuration was written and verified.\nBackup of the previous configuration: backups/" +
                          backups[0]);

    // A second write in the same editor keeps a backup of what the first one wrote, and names it.
    field("phone0")->setText(phone);
    editor->WriteEEPROM_runo();
    QVERIFY(settled());
    QStringList second = QDir("backups").entryList(QDir::Files);
    QCOMPARE(second.size(), 2);
    second.removeOne(backups[0]);
    QCOMPARE(fileBytes("backups/" + second[0]), padded(expected, block));
    QCOMPARE(fileBytes(benchImage), padded(example, block));
    QCOMPARE(shown(), "The configuration was written and verified.\nBackup of the previous configuration: backups/" +
                          second[0]);
}

// The backup cannot be kept: the technician is asked, and "No" leaves the module untouched.
void tst_moduleops::backupFails() {
    QVERIFY(openEditor("serial", example, {}));
    QVERIFY(readModule());
    QVERIFY(work->writeFile("backups", "a file in the way"));
    field("phone0")->setText("+420777000111");
    boxes->answer(QMessageBox::No);
    editor->WriteEEPROM_runo();
    QVERIFY(settled());
    QCOMPARE(boxes->boxes.size(), 1);
    QCOMPARE(boxes->boxes[0].kind, messages::Kind::Critical);
    QCOMPARE(boxes->boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    QVERIFY2(boxes->boxes[0].text.startsWith("The module's current configuration could not be kept as a backup: "
                                             "Cannot create the folder"),
             qPrintable(boxes->boxes[0].text));
    QCOMPARE(fileBytes(benchImage), example);

    boxes->answer(QMessageBox::Yes); // write anyway
    editor->WriteEEPROM_runo();
    QVERIFY(settled());
    QCOMPARE(boxes->boxes.size(), 2);
    QCOMPARE(shown(), QStringLiteral("The configuration was written and verified."));
    QVERIFY(fileBytes(benchImage) != example);
}

void tst_moduleops::corruptedWrite() {
    // The bench keeps the password's first letter inverted.
    const int offset = int(example.indexOf("Pumpa7"));
    QVERIFY(offset > 0);
    QVERIFY(openEditor("tcp", example, {"--corrupt-after-write", QString::number(offset)}));
    QVERIFY(readModule());
    editor->WriteEEPROM_runo();
    QVERIFY(settled());
    const QStringList backups = QDir("backups").entryList(QDir::Files);
    QCOMPARE(backups.size(), 1);
    QCOMPARE(boxes->boxTexts(),
             QStringList{QString("The module's configuration differs from the one written: 1 byte(s) differ, the "
                                 "first at offset %1.\nSettings whose values differ: heslo.\nThe module's previous "
                                 "configuration is kept in backups/%2; write it back to restore the module.")
                             .arg(offset)
                             .arg(backups[0])});
    QVERIFY(shown().startsWith("The configuration was written, but the module holds a different one."));
}

// The module takes the write and then falls silent: the write is reported as not verified.
void tst_moduleops::silentReadBack() {
    // On a serial line the bench sends: three version replies (the first test, the read's and the
    // write's), the read and the backup's read (a 3-byte header and the image each), then ">" for
    // the write command, one ">" per word and the closing carriage return.
    const QByteArray version = "firmware-version: 2.1\reeprom-version: 2.2\rmodel: Runo bench\r\r";
    const qsizetype image = padded(example, 2).size();
    const qsizetype beforeReadBack = 3 * version.size() + 2 * (3 + image) + 1 + image / 2 + 1;
    QVERIFY(openEditor("serial", example, {"--silent-after", QString::number(beforeReadBack)}));
    bench->link->timeoutMs = 1500; // the read-back must end in a time-out
    QTRY_VERIFY(shown().startsWith("Model: "));
    QVERIFY(readModule());
    editor->WriteEEPROM_runo();
    QVERIFY(settled());
    QCOMPARE(boxes->boxTexts().size(), 1);
    QVERIFY2(boxes->boxTexts()[0].startsWith("The configuration was written, but it could not be verified"),
             qPrintable(boxes->boxTexts()[0]));
    QVERIFY(boxes->boxTexts()[0].contains("kept in backups/"));
    QVERIFY(shown().startsWith("The configuration was written, but it could not be verified."));
    QVERIFY(bench->bench.reports().contains("kept"));
}

// A module read while ostrel converts would overwrite ".buffer.qim" under it: refused.
void tst_moduleops::refusedWhileConverting() {
    QVERIFY(openEditor("serial", example, {}));
    QTRY_VERIFY(shown().startsWith("Model: "));
    QVERIFY(work->writeFile("saved.qim", example));
    editor->ReadAndTranslateQimFile("saved.qim");
    QVERIFY(editor->codecRunning());
    QVERIFY(!button("btnReadEEPROM")->isEnabled());
    QVERIFY(!button("btnWriteEEPROM")->isEnabled());
    QVERIFY(!button("btnCalib")->isEnabled());
    editor->ReadEEPROM_runo();
    QCOMPARE(boxes->boxTexts(), QStringList{"Ostrel is still converting the configuration. Wait for it to finish, "
                                            "then try again."});
    QVERIFY(settled());
    QVERIFY(button("btnWriteEEPROM")->isEnabled());
    QVERIFY(!bench->bench.reports().contains("read,"));
}

// The link runs one exchange at a time: while a read goes on, the buttons are disabled and a
// second operation is refused.
void tst_moduleops::refusedWhileBusy() {
    QVERIFY(openEditor("serial", example, {"--byte-delay", "2"}));
    QTRY_VERIFY_WITH_TIMEOUT(shown().startsWith("Model: "), 5000);
    QStringList disabled;
    QTimer::singleShot(300, editor.get(), [&] {
        for (const char* name : {"btnTestConnection", "btnReadEEPROM", "btnWriteEEPROM", "btnCalib"})
            if (!button(name)->isEnabled())
                disabled << name;
        editor->WriteEEPROM_runo();
        editor->TestConnection();
    });
    editor->ReadEEPROM_runo();
    QVERIFY(settled());
    QCOMPARE(disabled, (QStringList{"btnTestConnection", "btnReadEEPROM", "btnWriteEEPROM", "btnCalib"}));
    const QString refusal = "Another operation on the module is still running. Wait for it to finish.";
    QCOMPARE(boxes->boxTexts(), (QStringList{refusal, refusal}));
    QVERIFY(button("btnWriteEEPROM")->isEnabled());
    QCOMPARE(fileBytes(".buffer.qim"), example);
}

void tst_moduleops::calibration_data() {
    QTest::addColumn<QStringList>("benchArguments");
    QTest::addColumn<QList<int>>("answers"); // to the two prompts
    QTest::addColumn<QStringList>("texts"); // of the boxes shown, the first prompt first
    QTest::addColumn<QStringList>("steps");  // as the bench reports them

    const QString zero = "Please connect input 0 to GND and press OK.";
    const QString gain = "Please connect all analog inputs to 8V power source and press OK.";
    QTest::newRow("acknowledged") << QStringList() << QList<int>{QMessageBox::Ok, QMessageBox::Ok}
                                  << QStringList{zero, gain, "Calibration successful."}
                                  << QStringList{"zero step", "gain step"};
    QTest::newRow("refused") << QStringList{"--refuse-calibration"} << QList<int>{QMessageBox::Ok}
                             << QStringList{zero, "Calibration failed."} << QStringList{"zero step refused"};
    QTest::newRow("second prompt cancelled") << QStringList() << QList<int>{QMessageBox::Ok, QMessageBox::Cancel}
                                             << QStringList{zero, gain} << QStringList{"zero step"};
    QTest::newRow("first prompt cancelled") << QStringList() << QList<int>{QMessageBox::Cancel}
                                            << QStringList{zero} << QStringList();
}

void tst_moduleops::calibration() {
    QFETCH(QStringList, benchArguments);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, steps);

    // 2.1 has the analog inputs' page, where the button is.
    QVERIFY(openEditor("serial", example, QStringList{"--eeprom-version", "2.1"} + benchArguments));
    QTRY_VERIFY(shown().startsWith("Model: "));
    for (const int answer : answers)
        boxes->answer(QMessageBox::StandardButton(answer));
    button("btnCalib")->click();
    QCOMPARE(boxes->boxTexts(), texts);
    QCOMPARE(boxes->boxes[0].title, QStringLiteral("Calibration"));
    QCOMPARE(boxes->boxes[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QVERIFY(button("btnCalib")->isEnabled());

    // What reached the bench: its reports come in order, one line per calibration command. The
    // bench reports a step before it answers it, so every line is on its way once the click is
    // over; they are waited for, however long a busy machine takes to pass them on.
    const auto seen = [this] {
        QStringList reported;
        for (const QString& line : bench->bench.reports().split('\n'))
            if (line.startsWith("runo-bench: calibration, "))
                reported << line.mid(QStringLiteral("runo-bench: calibration, ").size());
        return reported;
    };
    QTRY_COMPARE_WITH_TIMEOUT(seen(), steps, WaitMs);
}

void tst_moduleops::tcpDisconnect() {
    QVERIFY(openEditor("tcp", example, {}));
    QCOMPARE(editor->TestConnection(), 0);
    bench->bench.stop();
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(boxes->boxTexts(), QStringList{"Connection finished."});
    QCOMPARE(boxes->boxes[0].title, QStringLiteral("Error"));
}

// The form's edits need no module: before the editor closes on a lost link, they may go to a file.
void tst_moduleops::tcpDisconnectOffersToSave() {
    QVERIFY(openEditor("tcp", example, {}));
    QVERIFY(readModule());
    field("phone0")->setText("+420777000111");
    boxes->answer(QMessageBox::Ok);      // "Connection finished."
    boxes->answer(QMessageBox::Save);    // save the changes
    boxes->answerFile(work->path("kept")); // as kept.qim
    bench->bench.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!editor->isVisible(), WaitMs);
    QCOMPARE(boxes->boxTexts().first(), QStringLiteral("Connection finished."));
    QVERIFY(QFile::exists(work->path("kept.qim")));
    const QList<configtext::Section> kept = decodeImage(fileBytes(work->path("kept.qim")));
    QCOMPARE(configtext::find(kept, "phone0")->values, QStringList{"+420777000111"});
}

// File > Exit > Save after a write: the editor closes once the file is saved, and says nothing of
// the write before (it was no part of this close).
void tst_moduleops::exitSavesAfterAWrite() {
    QVERIFY(openEditor("serial", example, {}));
    QVERIFY(readModule());
    field("phone0")->setText("+420777000111");
    editor->WriteEEPROM_runo();
    QVERIFY(settled());
    QVERIFY(shown().startsWith("The configuration was written and verified."));
    field("phone1")->setText("+420777000222");
    boxes->answer(QMessageBox::Save);      // save the changes
    boxes->answerFile(work->path("kept")); // as kept.qim
    editor->findChild<QAction*>("fileExitAction")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!editor->isVisible(), WaitMs);
    QVERIFY(QFile::exists(work->path("kept.qim")));
    QCOMPARE(boxes->boxTexts(),
             QStringList{"The form holds changes since the last read, load or save. Save them "
                         "before the editor closes?"});
    QCOMPARE(boxes->questions().size(), 1); // the file
}

// A module of 2.1, then an image of 2.2 read from a file: the form holds exactly the file's
// configuration (no value of the module's 2.1 settings stays behind), and writing it into the
// 2.1 module is refused with both versions named.
void tst_moduleops::fileOfAnotherVersion() {
    const QByteArray module21 = encodeText(textOf("boiler-room-2.1.txt"));
    QVERIFY(!module21.isEmpty());
    QVERIFY(openEditor("serial", module21, {"--eeprom-version", "2.1"}));
    QVERIFY(readModule());
    QCOMPARE(editor->configuration().version(), QStringLiteral("2.1"));

    QVERIFY(work->writeFile("pump.qim", example));
    QSignalSpy handled(editor.get(), &frmProject::codecRunHandled);
    editor->ReadAndTranslateQimFile("pump.qim");
    QVERIFY(handled.wait(WaitMs));
    QVERIFY(settled());
    QCOMPARE(editor->configuration().version(), QStringLiteral("2.2"));
    // The same settings with the same values; the form writes them in its own order.
    const QList<configtext::Section> held = configtext::parse(editor->configuration().text());
    const QList<configtext::Section> file = decodeImage(example);
    QVERIFY(!file.isEmpty());
    QCOMPARE(held.size(), file.size());
    for (const configtext::Section& section : file) {
        const configtext::Section* mine = configtext::find(held, section.key);
        QVERIFY2(mine, qPrintable(section.key));
        QCOMPARE(mine->values, section.values);
    }

    boxes->boxes.clear();
    editor->WriteEEPROM_runo();
    QVERIFY(settled());
    // The conversion offered first is declined (the recorder's answer): the write is refused.
    QCOMPARE(boxes->boxTexts(),
             (QStringList{"The form holds a configuration of EEPROM version 2.2, but the module uses version 2.1. "
                          "Convert the form to version 2.1 first? Nothing is written now; check the converted form, "
                          "then write again.",
                          "The form holds a configuration of EEPROM version 2.2, but the module uses version 2.1. "
                          "Read the module, or load a configuration of version 2.1, before writing."}));
    QCOMPARE(fileBytes(benchImage), module21);
    QVERIFY(!QDir("backups").exists());
}

// Escape while the module is written: no box while the module is busy; the editor says it will
// close, stays until the write and its check have ended, then closes and shows their one result.
void tst_moduleops::closingDuringAWrite() {
    QVERIFY(openEditor("serial", example, {"--byte-delay", "1"}));
    QVERIFY(readModule());
    field("phone0")->setText("+420777000111");
    // The link waits run the event loop: Escape arrives while the blocks go out.
    bool stayed = false;
    connect(&editor->moduleSession(), &ModuleSession::stepChanged, editor.get(), [&](ModuleSession::Step step) {
        if (step != ModuleSession::Step::Writing)
            return;
        QTimer::singleShot(50, editor.get(), [&] {
            QTest::keyClick(editor.get(), Qt::Key_Escape);
            stayed = editor->isVisible() && boxes->texts().isEmpty();
        });
    });
    editor->WriteEEPROM_runo();
    QTRY_VERIFY_WITH_TIMEOUT(!editor->isVisible(), WaitMs);
    QVERIFY(stayed);
    QCOMPARE(
        editor->findChild<QLabel*>("lblStatus")->text(),
        QStringLiteral("The editor closes when the module operation has ended and its result is shown."));
    QCOMPARE(boxes->texts().size(), 1);
    QVERIFY2(boxes->texts()[0].startsWith("The configuration was written and verified."),
             qPrintable(boxes->texts()[0]));
    const QList<configtext::Section> written = decodeImage(fileBytes(benchImage));
    QCOMPARE(configtext::find(written, "phone0")->values, QStringList{"+420777000111"});
}

// A read or write that stops short ends in one box, shown once the operation has ended, that
// says where it stopped, why, and what the module holds; the status box ends with the same words.
void tst_moduleops::oneResultWhenStopped_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QStringList>("benchArguments");
    QTest::addColumn<QString>("operation");  // "read" or "write"
    QTest::addColumn<int>("killInStep");     // the bench is killed once this step has moved bytes; -1: never
    QTest::addColumn<QString>("startsWith"); // of the one result
    QTest::addColumn<QStringList>("says");   // also in it
    QTest::addColumn<bool>("asksWriteBack"); // the result asks to write the backup back
    QTest::addColumn<bool>("closes");        // the editor closes after it (the connection is gone)

    using Step = ModuleSession::Step;
    const QStringList partial{"may now hold a partial image", "Error writing EEPROM.",
                              "Its previous configuration is kept in backups/"};
    QTest::newRow("block 3 refused, serial")
        << "serial" << QStringList{"--no-ack-block", "3"} << "write" << -1
        << "Writing the module stopped at block 3 of " << partial << false << false;
    QTest::newRow("block 3 refused, TCP")
        << "tcp" << QStringList{"--no-ack-block", "3"} << "write" << -1
        << "Writing the module stopped at block 3 of 5 (byte 256 of 640)" << partial << true << false;
    QTest::newRow("module off during a read")
        << "tcp" << QStringList{"--byte-delay", "4"} << "read" << int(Step::Reading)
        << "Reading the module stopped at byte "
        << QStringList{"Connection finished.", "The form is unchanged, and so is the module."} << false
        << true;
    QTest::newRow("module off during the backup read")
        << "tcp" << QStringList{"--byte-delay", "4"} << "write" << int(Step::BackingUp)
        << "Nothing was written: reading the module's current configuration for its backup stopped at byte "
        << QStringList{"Connection finished.", "The module still holds its previous configuration."} << false
        << true;
}

void tst_moduleops::oneResultWhenStopped() {
    QFETCH(QString, transport);
    QFETCH(QStringList, benchArguments);
    QFETCH(QString, operation);
    QFETCH(int, killInStep);
    QFETCH(QString, startsWith);
    QFETCH(QStringList, says);
    QFETCH(bool, asksWriteBack);
    QFETCH(bool, closes);
    QVERIFY(openEditor(transport, example, benchArguments));
    const bool write = operation == "write";
    if (write) {
        QVERIFY(readModule());
        field("phone0")->setText("+420777000111");
    } else {
        QVERIFY(settled());
    }

    ModuleSession& session = editor->moduleSession();
    int boxesWhileRunning = 0;
    bool killed = false;
    connect(&session, &ModuleSession::transferProgress, editor.get(), [&](qint64 done, qint64) {
        boxesWhileRunning = std::max(boxesWhileRunning, int(boxes->boxes.size()));
        if (!killed && killInStep >= 0 && int(session.step()) == killInStep && done > 0) {
            killed = true;
            bench->bench.stop();
        }
    });
    if (closes && write) {
        boxes->answer(QMessageBox::Ok);      // the result
        boxes->answer(QMessageBox::Discard); // the changes, asked about once the result was shown
    }
    if (write)
        editor->WriteEEPROM_runo();
    else
        editor->ReadEEPROM_runo();
    QTRY_VERIFY_WITH_TIMEOUT(!boxes->boxes.isEmpty() && session.isIdle(), WaitMs);
    QTest::qWait(100);
    QCOMPARE(boxesWhileRunning, 0);
    QVERIFY(killed == (killInStep >= 0));
    const messages::Box result = boxes->boxes.first();
    QVERIFY2(result.text.startsWith(startsWith), qPrintable(result.text));
    for (const QString& part : says)
        QVERIFY2(result.text.contains(part), qPrintable(part + "\n--- not in ---\n" + result.text));
    QCOMPARE(result.kind, asksWriteBack ? messages::Kind::Question : messages::Kind::Critical);
    QCOMPARE(shown(), result.text.section("\n\n", 0, 0));
    if (closes) {
        QTRY_VERIFY_WITH_TIMEOUT(!editor->isVisible(), WaitMs);
        QCOMPARE(boxes->boxes.size(), write ? 2 : 1);
        if (write)
            QCOMPARE(boxes->boxes[1].title, QStringLiteral("Unsaved changes"));
    } else {
        QVERIFY(editor->isVisible());
        QCOMPARE(boxes->boxes.size(), 1);
    }
}

// The working files hold the module's passwords: owner-only while they exist, gone when the
// editor closes.
void tst_moduleops::workingFilesGoOnClose() {
    QVERIFY(openEditor("serial", example, {}));
    QVERIFY(readModule());
    for (const char* name : {".buffer.qim", ".qim.tmp"}) {
        QVERIFY2(QFile::exists(name), name);
        QCOMPARE(QFile(name).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }
    editor->close();
    QVERIFY(!QFile::exists(".buffer.qim"));
    QVERIFY(!QFile::exists(".qim.tmp"));
}

// An image of another version read from a file: the warning box does not turn the connection
// test after it into a time-out.
void tst_moduleops::fileReadThenTest() {
    QVERIFY(openEditor("serial", example, {}));
    QTRY_VERIFY(shown().startsWith("Model: "));
    QVERIFY(work->writeFile("boiler.qim", encodeText(textOf("boiler-room-2.1.txt"))));
    boxes->answerFile(work->path("boiler.qim"));
    QSignalSpy handled(editor.get(), &frmProject::codecRunHandled);
    editor->ReadFromFile();
    QVERIFY(handled.wait(WaitMs));
    QVERIFY(settled());
    QTRY_VERIFY(shown().startsWith("Model: "));
    QVERIFY(!shown().contains("Timeout"));
    QCOMPARE(boxes->boxTexts().size(), 1); // the version warning
    QVERIFY(boxes->boxTexts()[0].startsWith("Data format doesn't match"));
}

void tst_moduleops::quietClose() {
    QVERIFY(openEditor("tcp", example, {}));
    QCOMPARE(editor->TestConnection(), 0);
    editor->close();
    bench->device->close(); // as the main window does after the editor's run
    bench->bench.stop();
    QTest::qWait(100);
    QCOMPARE(boxes->boxTexts(), QStringList());
}

QTEST_MAIN(tst_moduleops)
#include "tst_moduleops.moc"
