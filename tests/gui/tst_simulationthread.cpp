// The modem simulator's worker on a real line: a pseudo-terminal pair from socat, the worker and
// its window on one end, the test playing the module on the other. Also the main window starting
// and stopping it, and the module listing and deleting while the user fills the SIM.

#include "frmMain.h"
#include "guiFixture.h"
#include "settings.h"
#include "simulation/DisplayMessage.h"
#include "simulation/frmSimulation.h"
#include "simulation/simulateThread.h"
#include "simulationFixture.h"
#include "translation.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <QTextEdit>
#include <QTranslator>
#include <QTreeWidget>

#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

const QByteArray Ok = "\r\nOK\r\n";

QString status(frmSimulation& window) {
    return window.findChild<QTextEdit*>("teComm")->toPlainText();
}

// A window with its worker on the simulator's end of a fresh pair, and the module's end open.
struct Simulation {
    bool start() {
        if (!pair.start()) {
            failure = "socat gave no pseudo-terminal pair";
            return false;
        }
        port = openLine(pair.a, &failure);
        if (!port || !module.open(pair.b)) {
            failure += module.failure;
            return false;
        }
        window.setCommParam(port.get());
        worker = std::make_unique<simulateThread>(&window, port.get());
        worker->start();
        return module.waitFor(Ok);
    }
    ~Simulation() {
        if (worker) {
            worker->requestStop();
            worker->wait();
        }
    }

    PtyPair pair;
    frmSimulation window;
    std::unique_ptr<QSerialPort> port;
    std::unique_ptr<simulateThread> worker;
    ModuleEnd module;
    QString failure;
};

} // namespace

class tst_simulationthread : public QObject {
    Q_OBJECT

private slots:
    void init();
    void greeting();
    void conversation_data();
    void conversation();
    void simSlotsOverTheLine();
    void standardRepliesFromTheWindow();
    void storedMessageAnnounced_data();
    void storedMessageAnnounced();
    void stops_data();
    void stops();
    void lostLineIsShown();
    void mainWindowRunsTheWorker();
    void listingAndDeletingAgainstTheWindow();
    void screenshots();

private:
    std::unique_ptr<Workspace> workspace;
};

void tst_simulationthread::init() {
    workspace = std::make_unique<Workspace>();
}

void tst_simulationthread::greeting() {
    Simulation sim;
    QVERIFY2(sim.start(), qPrintable(sim.failure));
    QCOMPARE(sim.module.take(), Ok);
}

void tst_simulationthread::conversation_data() {
    QTest::addColumn<QList<QByteArray>>("chunks"); // written one after the other, a little apart
    QTest::addColumn<QByteArray>("reply");         // everything the module gets back, echo included
    QTest::addColumn<QString>("status");           // in the window's communication box afterwards
    QTest::addColumn<QStringList>("boxes");        // received-message boxes: phone|text
    QTest::addColumn<QStringList>("cards");        // what their cards say above|under the text

    QTest::newRow("AT") << QList<QByteArray>{"AT\r"} << QByteArray("AT\r\r\nOK\r\n")
                        << "Communication in progress." << QStringList{} << QStringList{};
    QTest::newRow("command split over two reads")
        << QList<QByteArray>{"at+c", "sq\r"} << QByteArray("at+csq\r\r\n+CSQ: 25, 99\r\n\r\nOK\r\n")
        << QString() << QStringList{} << QStringList{};
    QTest::newRow("SMS from the module")
        << QList<QByteArray>{"AT+CMGS=\"+420603111222\"\r", "Alarm\r\nDI1\x1a"}
        << QByteArray("AT+CMGS=\"+420603111222\"\r\r\n>Alarm\r\nDI1\x1a\r\n+CMGS: 0\r\n\r\nOK\r\n")
        << "Message received." << QStringList{"+420603111222|Alarm\nDI1"} << QStringList{"To +420603111222|"};
    QTest::newRow("SMS body in pieces")
        << QList<QByteArray>{"AT+CMGS=+420600\r", "Door ", "open\x1a"}
        << QByteArray("AT+CMGS=+420600\r\r\n>Door open\x1a\r\n+CMGS: 0\r\n\r\nOK\r\n") << "Message received."
        << QStringList{"+420600|Door open"} << QStringList{"To +420600|"};
    // The module writes its texts in its code page (CP437), one byte a character.
    QTest::newRow("SMS in the module's code page")
        << QList<QByteArray>{"AT+CMGS=\"+420603111222\"\r", "Kotelna: 91 \xF8"
                                                            "C, vstup \xA3\x1a"}
        << QByteArray("AT+CMGS=\"+420603111222\"\r\r\n>Kotelna: 91 \xF8"
                      "C, vstup \xA3\x1a\r\n+CMGS: 0\r\n\r\nOK\r\n")
        << "Message received." << QStringList{QString::fromUtf8("+420603111222|Kotelna: 91 °C, vstup ú")}
        << QStringList{"To +420603111222|"};
    QTest::newRow("SMS with a byte the code page lacks")
        << QList<QByteArray>{"AT+CMGS=\"602\"\r", "DI1\x07 on\x1a"}
        << QByteArray("AT+CMGS=\"602\"\r\r\n>DI1\x07 on\x1a\r\n+CMGS: 0\r\n\r\nOK\r\n") << "Message received."
        << QStringList{"602|DI1<07> on"}
        << QStringList{"To 602|1 byte(s) outside the module's character set (CP437), shown as <hex>."};
    // 160 accented letters are 160 characters of an SMS, not 320 bytes of UTF-8.
    QTest::newRow("SMS of 160 accented letters")
        << QList<QByteArray>{"AT+CMGS=\"602\"\r", QByteArray(160, '\x82') + "\x1a"}
        << QByteArray("AT+CMGS=\"602\"\r\r\n>" + QByteArray(160, '\x82') + "\x1a\r\n+CMGS: 0\r\n\r\nOK\r\n")
        << "Message received." << QStringList{"602|" + QString(160, QChar(0xE9))} << QStringList{"To 602|"};
    QTest::newRow("SMS of 230 characters refused")
        << QList<QByteArray>{"AT+CMGS=\"+420603111222\"\r", QByteArray(230, 'x') + "\x1a"}
        << QByteArray("AT+CMGS=\"+420603111222\"\r\r\n>" + QByteArray(230, 'x') +
                      "\x1a\r\n+CMS ERROR: 305\r\n")
        << "Message longer than 160 characters refused." << QStringList{"+420603111222|" + QString(230, 'x')}
        << QStringList{"Refused, to +420603111222|Message of 230 characters refused (+CMS ERROR: 305)"};
}

void tst_simulationthread::conversation() {
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QByteArray, reply);
    QFETCH(QString, status);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, cards);
    Simulation sim;
    QVERIFY2(sim.start(), qPrintable(sim.failure));
    sim.module.take();

    for (const QByteArray& chunk : chunks) {
        sim.module.send(chunk);
        QTest::qWait(50);
    }
    QVERIFY2(sim.module.waitFor(reply), sim.module.received.toHex(' ').constData());
    QCOMPARE(sim.module.take(), reply);
    QTRY_COMPARE(::status(sim.window), status);
    QStringList shown;
    for (DisplayMessage* box : sim.window.displayMessages())
        shown << box->phone + "|" + box->toPlainText();
    QCOMPARE(shown, boxes);
    QStringList said;
    for (DisplayMessage* box : sim.window.displayMessages()) {
        auto* note = box->parentWidget()->findChild<QLabel*>("lblNote");
        said << box->parentWidget()->findChild<QLabel*>("lblTo")->text() + "|" +
                    (note ? note->text() : QString());
    }
    QCOMPARE(said, cards);
}

void tst_simulationthread::simSlotsOverTheLine() {
    Simulation sim;
    QVERIFY2(sim.start(), qPrintable(sim.failure));
    sim.module.take();

    QCOMPARE(sim.module.exchange("AT+CMGL\r", Ok), QByteArray("AT+CMGL\r") + Ok);
    sim.window.addMessageToSIM("first", "+420111");
    sim.window.addMessageToSIM("second", "+420222");
    sim.window.addMessageToSIM("third", "+420333");
    sim.window.removeMessageFromSIM(0);
    QCOMPARE(sim.module.exchange("AT+CMGL\r", Ok),
             QByteArray("AT+CMGL\r\r\n+CMGL: 1,\"REC UNREAD\",\"+420222\",\r\nsecond"
                        "\r\n+CMGL: 2,\"REC UNREAD\",\"+420333\",\r\nthird") +
                 Ok);

    // The module deletes slot 2: the store at once, the window's slot on its own thread.
    QCOMPARE(sim.module.exchange("AT+CMGD=2\r", Ok), QByteArray("AT+CMGD=2\r") + Ok);
    QVERIFY(sim.window.slotEmpty(2));
    QTRY_COMPARE(sim.window.findChild<QLineEdit*>("leSlot2")->text(), QString());
    QTRY_COMPARE(status(sim.window), QStringLiteral("Message deleted."));
    QCOMPARE(sim.window.findChild<QLineEdit*>("leSlot1")->text(), QStringLiteral("second"));

    // No slot outside 0 to 9 exists: nothing is touched and the module hears so.
    QCOMPARE(sim.module.exchange("AT+CMGD=11\r", "ERROR\r\n"), QByteArray("AT+CMGD=11\r\r\nERROR\r\n"));
    QCOMPARE(sim.window.slotText(1), QStringLiteral("second"));
}

void tst_simulationthread::standardRepliesFromTheWindow() {
    Simulation sim;
    QVERIFY2(sim.start(), qPrintable(sim.failure));
    sim.module.take();
    QCOMPARE(sim.module.exchange("AT+CPIN?\r", "READY\r\n"), QByteArray("AT+CPIN?\r\r\n+CPIN: READY\r\n"));
    sim.window.findChild<QCheckBox*>("chkStandardReplies")->setChecked(true);
    QCOMPARE(sim.module.exchange("AT+CPIN?\r", Ok), QByteArray("AT+CPIN?\r\r\n+CPIN: READY\r\n") + Ok);
    sim.window.findChild<QCheckBox*>("chkStandardReplies")->setChecked(false);
    QCOMPARE(sim.module.exchange("AT+CPIN?\r", "READY\r\n"), QByteArray("AT+CPIN?\r\r\n+CPIN: READY\r\n"));
}

void tst_simulationthread::storedMessageAnnounced_data() {
    QTest::addColumn<bool>("standard");
    QTest::addColumn<QList<QByteArray>>("settings"); // sent before the user stores two messages
    QTest::addColumn<QByteArray>("announced");       // what the module gets then, before the next reply

    const QByteArray ask = "AT+CNMI=2,1,0,0,0\r";
    QTest::newRow("asked for") << true << QList<QByteArray>{ask}
                               << QByteArray("\r\n+CMTI: \"SM\",1\r\n\r\n+CMTI: \"SM\",2\r\n");
    QTest::newRow("asked for, then not")
        << true << QList<QByteArray>{ask, "AT+CNMI=0,0,0,0,0\r"} << QByteArray();
    QTest::newRow("kept in the modem") << true << QList<QByteArray>{"AT+CNMI=2,0,0,0,0\r"} << QByteArray();
    QTest::newRow("never asked") << true << QList<QByteArray>{} << QByteArray();
    QTest::newRow("module's own replies") << false << QList<QByteArray>{ask} << QByteArray();
}

// A message the user puts on the SIM while the module is connected is announced as it asked.
void tst_simulationthread::storedMessageAnnounced() {
    QFETCH(bool, standard);
    QFETCH(QList<QByteArray>, settings);
    QFETCH(QByteArray, announced);
    Simulation sim;
    QVERIFY2(sim.start(), qPrintable(sim.failure));
    sim.module.take();
    sim.window.findChild<QCheckBox*>("chkStandardReplies")->setChecked(standard);
    QCOMPARE(sim.module.exchange("ATE0\r", Ok), QByteArray("ATE0\r") + Ok);
    for (const QByteArray& setting : settings)
        QCOMPARE(sim.module.exchange(setting, Ok), Ok);

    sim.window.addMessageToSIM("first", "+420111");
    sim.window.addMessageToSIM("second", "+420222");
    // Whatever the worker announces goes out before its reply to a command sent afterwards.
    QCOMPARE(sim.module.exchange("AT\r", Ok), announced + Ok);
}

void tst_simulationthread::stops_data() {
    QTest::addColumn<bool>("wake"); // requestStop(); otherwise only the flag, then a byte arrives
    QTest::newRow("stop request wakes the worker") << true;
    QTest::newRow("flag seen at the next byte") << false;
}

void tst_simulationthread::stops() {
    QFETCH(bool, wake);
    Simulation sim;
    QVERIFY2(sim.start(), qPrintable(sim.failure));
    if (wake) {
        sim.worker->requestStop();
    } else {
        simulateThread::stopRequested = true;
        QTest::qWait(100);
        QVERIFY(sim.worker->isRunning());
        sim.module.send("A");
    }
    QVERIFY(sim.worker->wait(10000));
    // The port is back with its owner, still open, for the owner to close.
    QCOMPARE(sim.port->thread(), QThread::currentThread());
    QVERIFY(sim.port->isOpen());
    sim.port->close();
    QString failure;
    QVERIFY2(openLine(sim.pair.a, &failure), qPrintable(failure));
}

void tst_simulationthread::lostLineIsShown() {
    Simulation sim;
    QVERIFY2(sim.start(), qPrintable(sim.failure));
    sim.module.port->close();
    sim.pair.stop();
    QTRY_VERIFY_WITH_TIMEOUT(status(sim.window).startsWith("The serial line failed"), 10000);
    QVERIFY(sim.worker->wait(10000));
}

void tst_simulationthread::mainWindowRunsTheWorker() {
    PtyPair pair;
    QVERIFY(pair.start());
    {
        QSettings settings;
        settings.setValue(settingskeys::device, pair.a);
        settings.setValue(settingskeys::isSelected, true);
    }
    BoxRecorder boxes;
    frmMain main;
    ModuleEnd module;
    QVERIFY2(module.open(pair.b), qPrintable(module.failure));

    QByteArray greeting, reply;
    QString shownStatus;
    ShownWindows shown("frmSimulation", [&](QWidget* w) {
        module.waitFor(Ok);
        greeting = module.take();
        reply = module.exchange("AT\r", Ok);
        if (QTest::qWaitFor([&] { return !status(*static_cast<frmSimulation*>(w)).isEmpty(); }, 5000))
            shownStatus = status(*static_cast<frmSimulation*>(w));
    });
    main.openSimulation();
    QCOMPARE(shown.titles, QStringList{"Simulation"});
    QCOMPARE(boxes.boxTexts(), QStringList());
    QCOMPARE(greeting, Ok);
    QCOMPARE(reply, QByteArray("AT\r") + Ok);
    QCOMPARE(shownStatus, QStringLiteral("Communication in progress."));

    // The window closed: the worker ended and the port is closed, so it opens again.
    QString failure;
    QVERIFY2(openLine(pair.a, &failure), qPrintable(failure));
    module.send("AT\r");
    QTest::qWait(200);
    QCOMPARE(module.take(), QByteArray());
}

// The module lists and deletes as fast as the line allows while the user keeps filling the SIM
// from the window. Every listed slot must hold a whole message (phone and text of the same one),
// and once the notices are in, each slot on show is what the store holds.
void tst_simulationthread::listingAndDeletingAgainstTheWindow() {
    Simulation sim;
    QVERIFY2(sim.start(), qPrintable(sim.failure));
    sim.module.port->close(); // the module's end is driven from its own thread below

    std::atomic<bool> done{false};
    std::atomic<int> listings{0}, listed{0}, deletes{0};
    QStringList faults;
    std::thread module([&] {
        const int fd = ::open(sim.pair.b.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        if (fd < 0) {
            faults << "cannot open the module's end";
            done = true;
            return;
        }
        auto exchange = [&](const QByteArray& command) {
            if (::write(fd, command.constData(), size_t(command.size())) != command.size())
                return QByteArray();
            QByteArray in;
            while (!in.endsWith(Ok) && !in.endsWith("ERROR\r\n")) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 5000) <= 0)
                    return QByteArray();
                char buffer[4096];
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n <= 0)
                    return QByteArray();
                in.append(buffer, n);
            }
            return in;
        };
        const QRegularExpression entry(R"re(\+CMGL: (\d+),"REC UNREAD","\+(\d+)",\r\nmsg(\d+))re");
        QElapsedTimer elapsed;
        elapsed.start();
        for (int k = 0; elapsed.elapsed() < 2000; ++k) {
            const QByteArray listing = exchange("AT+CMGL\r");
            if (listing.isEmpty()) {
                faults << "no answer to a listing";
                break;
            }
            ++listings;
            for (auto it = entry.globalMatch(QString::fromLatin1(listing)); it.hasNext();) {
                const auto match = it.next();
                ++listed;
                if (match.captured(1).toInt() > 9 || match.captured(2) != match.captured(3))
                    faults << match.captured(0);
            }
            if (exchange(QByteArray("AT+CMGD=") + QByteArray::number(k % 10) + "\r").isEmpty()) {
                faults << "no answer to a delete";
                break;
            }
            ++deletes;
        }
        ::close(fd);
        done = true;
    });

    int added = 0;
    while (!done) {
        sim.window.addMessageToSIM(QStringLiteral("msg%1").arg(added), QStringLiteral("+%1").arg(added));
        ++added;
        QCoreApplication::processEvents();
    }
    module.join();
    QTest::qWait(200);
    QCoreApplication::sendPostedEvents(&sim.window);

    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    qInfo("%d adds, %d listings (%d entries), %d deletes", added, int(listings), int(listed), int(deletes));
    QVERIFY(listings > 10);
    QVERIFY(listed > 0);
    for (int i = 0; i < 10; ++i) {
        const QString shown = sim.window.findChild<QLineEdit*>(QStringLiteral("leSlot%1").arg(i))->text();
        QCOMPARE(shown, sim.window.slotEmpty(i) ? QString() : sim.window.slotText(i));
    }
}

// Pictures of the window as the module sends in its code page, a byte it lacks and a message too
// long, and of New SMS with a Czech text: SIM_SHOTS names the folder, SIM_SHOTS_CZECH=1 takes
// them in Czech (run under Xvfb with the xcb platform).
void tst_simulationthread::screenshots() {
    const QString folder = qEnvironmentVariable("SIM_SHOTS");
    if (folder.isEmpty())
        QSKIP("SIM_SHOTS is not set");
    const bool czech = qEnvironmentVariableIntValue("SIM_SHOTS_CZECH") == 1;
    QTranslator translator;
    if (czech && loadTranslation(translator, QLocale(QLocale::Czech, QLocale::CzechRepublic)))
        QCoreApplication::installTranslator(&translator);
    const QString suffix = czech ? "-cs.png" : ".png";
    const auto shoot = [&](const QString& name) {
        QTest::qWait(400);
        QProcess::execute("import", {"-window", "root", folder + "/" + name + suffix});
    };
    Simulation sim;
    QVERIFY2(sim.start(), qPrintable(sim.failure));
    sim.window.move(0, 0);
    sim.window.show();
    sim.module.take();
    sim.module.exchange("ATE0\r", Ok);
    sim.module.exchange("AT+CMGS=\"+420603111222\"\r", ">");
    QVERIFY(sim.module.waitFor(Ok, 5000, true) || true);
    sim.module.exchange("Kotelna: 91 \xF8"
                        "C, vstup \xA3 zapnut\x1a",
                        Ok);
    sim.module.exchange("AT+CMGS=\"602\"\r", ">");
    sim.module.exchange("DI1\x07 on\x1a", Ok);
    sim.module.exchange("AT+CMGS=\"+420777000111\"\r", ">");
    sim.module.exchange(QByteArray(230, 'x') + "\x1a", "305\r\n");
    sim.window.addMessageToList(QString::fromUtf8("Zapni čerpadlo"), "+420777000111");
    QTRY_COMPARE(sim.window.displayMessages().size(), 3);
    shoot("simulation-cards");

    ShownWindows dialogs("frmNewSMS", [&](QWidget* w) {
        w->move(100, 200);
        w->findChild<QLineEdit*>("leText")->setText(
            QString::fromUtf8("Teplota v kotelně přes 90 °C – zkontrolujte čerpadlo"));
        shoot("simulation-new-sms");
    });
    sim.window.findChild<QPushButton*>("btnNewSMS")->click();
    if (czech)
        QCoreApplication::removeTranslator(&translator);
}

QTEST_MAIN(tst_simulationthread)
#include "tst_simulationthread.moc"
