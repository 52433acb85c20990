// View > Traffic log offscreen: frames of a real link to runo-bench, pause, filters, search,
// clear and "Save..." to a log that reads back frame by frame.

#include "benchFixture.h"
#include "guiFixture.h"
#include "linkTraffic.h"
#include "simulation/frmSimulation.h"
#include "simulation/simulateThread.h"
#include "simulationFixture.h"
#include "trace/frmTrafficLog.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// A version query and an I/O state query told to the window as a link tells them.
void playVersionAndIo(LinkTraffic& traffic) {
    traffic.sent("#F\r");
    traffic.received(">2122Runo bench\r");
    traffic.sent("#R");
    traffic.received(std::string_view("\x01\x00\x02\x00\x03\x00\x04\x00\x05\x00\x06\x00", 12));
}

} // namespace

class tst_frmtrafficlog : public QObject {
    Q_OBJECT

    // Settings (the window's place) in a folder of the test's own, never the user's.
    Workspace work;

private slots:
    void closedWindowFollowsNothing();
    void opensWhereItWasClosed();
    void staysUsableAboveAModalTool();
    void followsARealLink_data();
    void followsARealLink();
    void followsTheSimulatorsModemLine();
    void filters_data();
    void filters();
    void pauseHoldsTheViewNotTheFrames();
    void clearEmptiesIt();
    void saveWritesEveryFrame();
};

void tst_frmtrafficlog::closedWindowFollowsNothing() {
    frmTrafficLog window;
    // The window is never shown, so followLink hands back an empty pointer, which the test reads
    // as false.
    QVERIFY(!window.followLink(false, nullptr));
}

void tst_frmtrafficlog::opensWhereItWasClosed() {
    QRect left; // where its frame was and the size it had
    {
        frmTrafficLog window;
        window.show();
        // The geometry is set after show and the test waits for exposure, so pos() and size()
        // report where the window really ended up.
        window.setGeometry(60, 70, 640, 300);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Read just before close(): the window constructed further down, and never shown, must
        // come back at exactly this place and size.
        left = QRect(window.pos(), window.size());
        window.close();
    }
    QCOMPARE(left.size(), QSize(640, 300));
    frmTrafficLog again;
    QCOMPARE(QRect(again.pos(), again.size()), left);
}

// A modal tool window blocks all windows but its children: the log is one while the tool runs.
void tst_frmtrafficlog::staysUsableAboveAModalTool() {
    QWidget home;
    // The log is a child of home, the widget it must return to once the tool window has finished.
    auto* window = new frmTrafficLog(&home);
    window->show();
    QDialog tool;
    // The result is held in a variable, so the link stays followed while the tool runs; meanwhile
    // the log is moved under the tool and stays visible.
    const auto traced = window->followLink(false, &tool);
    QCOMPARE(window->parentWidget(), &tool);
    QVERIFY(window->isVisible());
    // Ending the dialog moves the log back under home, and it stays a top-level window.
    tool.done(QDialog::Accepted);
    QCOMPARE(window->parentWidget(), &home);
    QVERIFY(window->isWindow());
}

void tst_frmtrafficlog::followsARealLink_data() {
    QTest::addColumn<QString>("transport");
    QTest::newRow("serial") << "serial";
    QTest::newRow("tcp") << "tcp";
}

void tst_frmtrafficlog::followsARealLink() {
    QFETCH(QString, transport);
    frmTrafficLog window;
    window.show();
    BenchLink bench;
    // The bench is opened over the row's transport with no extra arguments and a 5000 ms limit; on
    // failure its reason is printed.
    QVERIFY2(bench.open(transport, {}, 5000), qPrintable(bench.failure));
    // The flag is true only for the tcp row.
    const std::unique_ptr<LinkTraffic> traced = window.followLink(transport == QLatin1String("tcp"), nullptr);
    QVERIFY(traced);
    // From here on, every frame the link sends or receives reaches the window.
    bench.link->traffic = traced.get();
    if (transport == QLatin1String("tcp"))
        QCOMPARE(bench.link->login(BenchAdminPassword), 0);
    QString firmware, eeprom, model;
    QCOMPARE(bench.link->readVersion(firmware, eeprom, model), 0);
    const QStringList lines = window.shownLines();
    // Only the last two lines are checked by content, because the version query and its reply come
    // last for both transports.
    QCOMPARE(lines.size(), transport == QLatin1String("tcp") ? 5 : 2);
    // Each line ends with direction, kind, length, hex bytes, text and meaning: "#F\r" is the
    // three bytes 23 46 0d, and the carriage return is shown as a dot.
    QVERIFY(lines[lines.size() - 2].endsWith(QStringLiteral("> version 3 | 23 46 0d | #F. | version query")));
    QVERIFY(lines.last().endsWith(QStringLiteral("| version reply")));
    // The password sent at login must not appear on any shown line.
    QVERIFY(!lines.join(QLatin1Char('\n')).contains(BenchAdminPassword));
}

// The worker explains the line in its own thread; the window gets the frames in its own. The
// PIN the module sends is masked.
void tst_frmtrafficlog::followsTheSimulatorsModemLine() {
    frmTrafficLog window;
    window.show();
    PtyPair pair;
    QVERIFY(pair.start());
    QString failure;
    const std::unique_ptr<QSerialPort> port = openLine(pair.a, &failure);
    ModuleEnd module;
    // port is tested before module.open is tried, and failure gathers the reasons from both ends.
    QVERIFY2(port && module.open(pair.b), qPrintable(failure + module.failure));
    frmSimulation simulation;
    simulation.setCommParam(port.get());
    simulateThread worker(&simulation, port.get());
    // Traffic is followed before the worker starts, so the greeting is logged too.
    worker.followTraffic(window.followModemLine(nullptr));
    worker.start();
    // The worker greets with OK on start, which becomes the first line of the log.
    QVERIFY(module.waitFor("OK\r\n"));
    module.exchange("AT+CPIN=2468\r", "OK\r\n");
    // The three lines are the greeting, the PIN command and its OK. QTRY is needed because the
    // frames reach the window through its own thread.
    QTRY_COMPARE(window.shownLines().size(), 3);
    // The worker is stopped and joined before the lines are read, so no frame arrives in the
    // middle of the checks.
    worker.requestStop();
    worker.wait();
    const QStringList lines = window.shownLines();
    QVERIFY(lines[0].endsWith(QStringLiteral("> reply 6 | 0d 0a 4f 4b 0d 0a | ..OK.. | reply OK")));
    QVERIFY(
        lines[1].endsWith(QStringLiteral("< pin 13 | withheld | AT+CPIN=****. | SIM PIN entry (masked)")));
    QVERIFY(!lines.join(QLatin1Char('\n')).contains(QStringLiteral("2468")));
}

void tst_frmtrafficlog::filters_data() {
    QTest::addColumn<int>("direction"); // 0 both, 1 sent, 2 received
    QTest::addColumn<QString>("kind");  // empty: all
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("meanings");
    // This is the meaning the window must give the 12-byte I/O reply that playVersionAndIo sends.
    const QString inputs =
        QStringLiteral("I/O state: inputs 0x05, outputs 0x06, status 0x00, analog 1 2 3 4");
    QTest::newRow("everything") << 0 << QString() << QString()
                                << QStringList{"version query", "version reply", "I/O state query", inputs};
    QTest::newRow("sent") << 1 << QString() << QString() << QStringList{"version query", "I/O state query"};
    // "io" is the item data of the I/O kind in cmbKind.
    QTest::newRow("received i/o") << 2 << "io" << QString() << QStringList{inputs};
    // The search ignores case: "RUNO BENCH" finds the reply that says "Runo bench".
    QTest::newRow("search, any case") << 0 << QString() << "RUNO BENCH" << QStringList{"version reply"};
    // No sent frame is of the eeprom kind, so nothing is shown.
    QTest::newRow("nothing") << 1 << "eeprom" << QString() << QStringList();
}

void tst_frmtrafficlog::filters() {
    QFETCH(int, direction);
    QFETCH(QString, kind);
    QFETCH(QString, search);
    QFETCH(QStringList, meanings);
    frmTrafficLog window;
    window.show();
    playVersionAndIo(*window.followLink(false, nullptr));
    window.findChild<QComboBox*>("cmbDirection")->setCurrentIndex(direction);
    auto* kinds = window.findChild<QComboBox*>("cmbKind");
    // An empty kind must find the "all" item; if no item had that data, findData would return -1
    // and clear the selection.
    kinds->setCurrentIndex(kinds->findData(kind));
    // keyClicks types the text one character at a time; for an empty search it types nothing.
    QTest::keyClicks(window.findChild<QLineEdit*>("leSearch"), search);
    QStringList shown;
    for (const QString& line : window.shownLines())
        shown << line.section(QStringLiteral(" | "), 3);
    QCOMPARE(shown, meanings);
}

void tst_frmtrafficlog::pauseHoldsTheViewNotTheFrames() {
    frmTrafficLog window;
    window.show();
    auto traffic = window.followLink(false, nullptr);
    traffic->sent("#Z");
    auto* pause = window.findChild<QToolButton*>("btnPause");
    // After the first frame the view is paused.
    pause->click();
    traffic->received(">");
    // The frame received while paused is kept but not yet shown.
    QCOMPARE(window.shownLines().size(), 1);
    pause->click();
    // Resuming shows the held frame, so nothing was lost during the pause.
    QCOMPARE(window.shownLines().size(), 2);
    // A lone ">" after "#Z" is listed as calibration, one byte 3e, meaning acknowledge.
    QVERIFY(window.shownLines().last().endsWith(QStringLiteral("< calibration 1 | 3e | > | acknowledge")));
}

void tst_frmtrafficlog::clearEmptiesIt() {
    frmTrafficLog window;
    window.show();
    playVersionAndIo(*window.followLink(false, nullptr));
    window.findChild<QToolButton*>("btnClear")->click();
    QCOMPARE(window.shownLines(), QStringList());
    QTemporaryDir dir;
    QString error;
    // Saving a log that has been cleared still succeeds; on failure, error would say why.
    QVERIFY(window.saveTo(dir.filePath("empty.trace"), error));
    QFile saved(dir.filePath("empty.trace"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll().count('\n'), 1); // the opening comment only
}

// The filters choose what is shown; the file gets every frame, so that it can be replayed.
void tst_frmtrafficlog::saveWritesEveryFrame() {
    QTemporaryDir dir;
    // The recorder answers the Save dialog with this path and collects the text of any message
    // box.
    BoxRecorder boxes;
    boxes.answerFile(dir.filePath("field.trace"));
    frmTrafficLog window;
    window.show();
    playVersionAndIo(*window.followLink(false, nullptr));
    // Only sent frames are shown from here on, to prove the file ignores the filter.
    window.findChild<QComboBox*>("cmbDirection")->setCurrentIndex(1);
    {
        // With umask 022 a new file would be readable by others; the file must still come out
        // 0600. The scope restores the umask before the checks.
        const UmaskScope umask(022);
        window.findChild<QToolButton*>("btnSave")->click();
    }
    // No message box means the save succeeded.
    QCOMPARE(boxes.boxTexts(), QStringList());
    QCOMPARE(fileMode(dir.filePath("field.trace")), 0600u);
    QFile saved(dir.filePath("field.trace"));
    QVERIFY(saved.open(QIODevice::ReadOnly | QIODevice::Text));
    const QList<QByteArray> lines = saved.readAll().split('\n');
    QVERIFY(lines[0].startsWith("# runo traffic log: module link, Telvor, started "));
    std::vector<traffic::Frame> frames;
    for (const QByteArray& line : lines)
        if (auto frame = traffic::readFrame(line.toStdString()))
            frames.push_back(*frame);
    // All four frames are saved, although the filter shows only the two sent ones.
    QCOMPARE(frames.size(), std::size_t(4));
    // The second frame is the version reply, kept byte for byte.
    QCOMPARE(QByteArray::fromStdString(frames[1].bytes), QByteArray(">2122Runo bench\r"));

    // A path inside a missing folder makes the save fail, and that failure is reported in exactly
    // one box.
    boxes.answerFile(dir.filePath("no/such/folder/x.trace"));
    window.findChild<QToolButton*>("btnSave")->click();
    QCOMPARE(boxes.boxTexts().size(), 1);
    QVERIFY(boxes.boxTexts()[0].startsWith(QStringLiteral("The traffic log could not be saved to ")));
}

QTEST_MAIN(tst_frmtrafficlog)
#include "tst_frmtrafficlog.moc"
