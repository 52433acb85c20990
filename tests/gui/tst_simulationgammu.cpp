// Gammu, a standard SMS tool, uses the simulation window's worker as its modem over a
// pseudo-terminal pair: with the window's "Standard modem replies" on, it identifies the modem,
// sends messages into the window and reads and deletes the messages the window put on the SIM.

#include "guiFixture.h"
#include "simulation/DisplayMessage.h"
#include "simulation/frmSimulation.h"
#include "simulation/simulateThread.h"
#include "simulationFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

class tst_simulationgammu : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void gammu_data();
    void gammu();
};

void tst_simulationgammu::initTestCase() {
    // A missing gammu fails the test case instead of skipping it.
    QVERIFY2(!QStandardPaths::findExecutable("gammu").isEmpty(), "gammu is not installed (scripts/setup.sh installs it)");
}

void tst_simulationgammu::gammu_data() {
    QTest::addColumn<QStringList>("sim");       // put on the SIM from the window first: phone|text
    QTest::addColumn<QStringList>("arguments"); // of gammu, after its configuration
    QTest::addColumn<QStringList>("output");    // lines gammu's output must hold
    QTest::addColumn<QStringList>("boxes");     // received-message boxes afterwards: phone|text
    QTest::addColumn<QList<int>>("emptySlots"); // of the window afterwards

    const QList<int> allEmpty{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Two messages put on the SIM first take slots 0 and 1.
    const QList<int> firstTwoFull{2, 3, 4, 5, 6, 7, 8, 9};
    QTest::newRow("identify") << QStringList{} << QStringList{"identify"} << QStringList{"Manufacturer"}
                              << QStringList{} << allEmpty;
    QTest::newRow("security status") << QStringList{} << QStringList{"getsecuritystatus"}
                                     << QStringList{"Nothing to enter"} << QStringList{} << allEmpty;
    // In the GSM alphabet these characters come from its extension table; the window must show the
    // text exactly as gammu was given it.
    QTest::newRow("send, GSM alphabet with its extension table")
        << QStringList{} << QStringList{"sendsms", "TEXT", "+420603111222", "-text", "Alarm {DI1} [1] ~ \\ | ^ €"}
        << QStringList{} << QStringList{"+420603111222|Alarm {DI1} [1] ~ \\ | ^ €"} << allEmpty;
    // -unicode makes gammu send the text as UCS2.
    QTest::newRow("send, UCS2")
        << QStringList{} << QStringList{"sendsms", "TEXT", "+420603111222", "-unicode", "-text", "Příliš žluťoučký kůň"}
        << QStringList{} << QStringList{"+420603111222|Příliš žluťoučký kůň"} << allEmpty;
    QTest::newRow("read all")
        << QStringList{"+420111000111|Hello €uro [1]", "+420222000222|Teplota čidla ř"}
        << QStringList{"getallsms"}
        << QStringList{"+420111000111", "Hello €uro [1]", "+420222000222", "Teplota čidla ř"} << QStringList{}
        << firstTwoFull;
    // gammu counts SIM locations from 1, so "deletesms 1 1" empties slot 0 and leaves slot 1 full.
    QTest::newRow("delete the first")
        << QStringList{"+420111000111|one", "+420222000222|two"} << QStringList{"deletesms", "1", "1"}
        << QStringList{} << QStringList{} << QList<int>{0, 2, 3, 4, 5, 6, 7, 8, 9};
}

void tst_simulationgammu::gammu() {
    QFETCH(QStringList, sim);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, output);
    QFETCH(QStringList, boxes);
    QFETCH(QList<int>, emptySlots);

    Workspace workspace;
    PtyPair pair;
    QVERIFY(pair.start());
    QString failure;
    std::unique_ptr<QSerialPort> port = openLine(pair.a, &failure);
    QVERIFY2(port, qPrintable(failure));
    frmSimulation window;
    // Standard replies are turned on before the worker starts, so gammu's first command already
    // gets them.
    window.findChild<QCheckBox*>("chkStandardReplies")->setChecked(true);
    for (const QString& message : sim)
        window.addMessageToSIM(message.section('|', 1), message.section('|', 0, 0));
    window.setCommParam(port.get());
    simulateThread worker(&window, port.get());
    worker.start();

    const QString rc = workspace.path("gammurc");
    // gammu is pointed at the other end of the pair and talks to it as an AT modem.
    QVERIFY(workspace.writeFile("gammurc", QStringLiteral("[gammu]\ndevice = %1\nconnection = at\n").arg(pair.b).toUtf8()));
    QProcess gammu;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A UTF-8 locale makes gammu print accented letters in UTF-8, which fromUtf8 below reads back.
    environment.insert("LC_ALL", "C.UTF-8");
    gammu.setProcessEnvironment(environment);
    gammu.start("gammu", QStringList{"-c", rc} + arguments);
    // The window's event loop runs meanwhile, so the worker's notices are handled as they come.
    QVERIFY(QTest::qWaitFor([&] { return gammu.state() == QProcess::NotRunning; }, 90000));
    // Standard output and error are read together, so the expected lines may come from either.
    const QString printed = QString::fromUtf8(gammu.readAllStandardOutput() + gammu.readAllStandardError());
    worker.requestStop();
    QVERIFY(worker.wait(10000));
    // The worker's last notices are delivered before the window's boxes and slots are read.
    QCoreApplication::sendPostedEvents(&window);

    // If gammu failed, all of its output is printed.
    QVERIFY2(gammu.exitStatus() == QProcess::NormalExit && gammu.exitCode() == 0, qPrintable(printed));
    for (const QString& line : output)
        QVERIFY2(printed.contains(line), qPrintable(line + " not in:\n" + printed));
    QStringList shown;
    for (DisplayMessage* box : window.displayMessages())
        shown << box->phone + "|" + box->toPlainText();
    QCOMPARE(shown, boxes);
    QList<int> empty;
    // The window has ten slots, 0 to 9.
    for (int i = 0; i < 10; ++i)
        if (window.slotEmpty(i))
            empty << i;
    QCOMPARE(empty, emptySlots);
}

QTEST_MAIN(tst_simulationgammu)
#include "tst_simulationgammu.moc"
