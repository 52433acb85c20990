// A line that goes away under the link: a scripted peer hangs up a pseudo-terminal or closes its
// TCP connection at exact points of an exchange. The wait ends at once with -1 and one error
// notice naming the cause; a live but silent line still waits for its time-out.

#include "MyEvent.h"
#include "benchFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Long enough that a wait ended by the time-out cannot pass for one ended by the hang-up.
constexpr int LongTimeoutMs = 20000;
constexpr int ShortTimeoutMs = 300;

const QString SerialClosed = QStringLiteral("The serial line was closed.");
const QString ModuleClosed = QStringLiteral("The module closed the connection.");

// What the module says on TCP before any command: a salt, then "administrator" whatever the key.
const QStringList TcpLogin{"send:saltsalt", "wait:8", "send:>A0"};

// Runs one link operation by name; the image files live in `dir`.
int runOperation(runoServis& link, const QString& operation, const QTemporaryDir& dir) {
    if (operation == QLatin1String("zero"))
        return link.calibrateZero();
    if (operation == QLatin1String("version")) {
        QString firmware, eeprom, model;
        return link.readVersion(firmware, eeprom, model);
    }
    if (operation == QLatin1String("io")) {
        quint8 inputs = 0, outputs = 0, status = 0;
        int a0 = 0, a1 = 0, a2 = 0, a3 = 0;
        return link.readIOState(inputs, outputs, a0, a1, a2, a3, status);
    }
    if (operation == QLatin1String("read")) {
        QFile file(dir.filePath("read.qim"));
        return link.readEEPROM(file, BenchAdminPassword);
    }
    if (operation == QLatin1String("write")) {
        QFile file(dir.filePath("write.qim"));
        return link.writeEEPROM(file, BenchAdminPassword);
    }
    if (operation == QLatin1String("login"))
        return link.login(BenchAdminPassword);
    qFatal("unknown operation %s", qPrintable(operation));
}

} // namespace

class tst_linkhangup : public QObject {
    Q_OBJECT

private slots:
    void lineGoesAway_data();
    void lineGoesAway();
    void deadSerialLineIsClosedAndStaysDead();
};

void tst_linkhangup::lineGoesAway_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QStringList>("script"); // the peer's steps after the TCP login, if any
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<int>("timeouts");

    // The write sends 100 bytes: 50 words on a serial line, one 128-byte block on TCP.
    QTest::newRow("serial, hang-up while a reply is awaited")
        << "serial" << QStringList{"expect:#Z", "close"} << "zero" << LongTimeoutMs << -1
        << QStringList{SerialClosed} << 0;
    QTest::newRow("serial, hang-up in the middle of a version reply")
        << "serial" << QStringList{"expect:#F\\r", "send:model: Ru", "close"} << "version" << LongTimeoutMs
        << -1 << QStringList{SerialClosed} << 0;
    QTest::newRow("serial, hang-up in the middle of a write")
        << "serial" << QStringList{"expect:#E\\x32\\x00", "send:>", "wait:2", "send:>", "wait:1", "close"}
        << "write" << LongTimeoutMs << -1 << QStringList{SerialClosed} << 0;
    QTest::newRow("serial, hang-up in the middle of a read")
        << "serial" << QStringList{"expect:#G\\r", "send:>\\x40\\x00", "send:0123456789", "close"} << "read"
        << LongTimeoutMs << -1 << QStringList{SerialClosed} << 0;
    QTest::newRow("tcp, close while a reply is awaited")
        << "tcp" << QStringList{"expect:#Z", "close"} << "zero" << LongTimeoutMs << -1
        << QStringList{ModuleClosed} << 0;
    QTest::newRow("tcp, close during a read")
        << "tcp" << QStringList{"expect:#H\\r", "send:>\\x40\\x00", "send:0123456789", "close"} << "read"
        << LongTimeoutMs << -1 << QStringList{ModuleClosed} << 0;
    QTest::newRow("tcp, close in the middle of a write")
        << "tcp" << QStringList{"expect:#I\\x40\\x00", "send:>", "wait:60", "close"} << "write"
        << LongTimeoutMs << -1 << QStringList{ModuleClosed} << 0;
    QTest::newRow("tcp, close in the middle of the state reply")
        << "tcp" << QStringList{"expect:#R", "send:0123", "close"} << "io" << LongTimeoutMs << -1
        << QStringList{ModuleClosed} << 0;
    QTest::newRow("tcp, close during the salt") << "tcp" << QStringList{"send:salt", "close"} << "login"
                                                << LongTimeoutMs << -1 << QStringList{ModuleClosed} << 0;
    // What came before the close still counts.
    QTest::newRow("tcp, whole reply, then close") << "tcp" << QStringList{"expect:#Z", "send:>", "close"}
                                                  << "zero" << LongTimeoutMs << 0 << QStringList() << 0;
    // A hang-up discards what the terminal still holds, as a pulled adapter does: the pause
    // lets the reply be taken in first.
    QTest::newRow("serial, whole reply, then hang-up")
        << "serial" << QStringList{"expect:#R", "send:0123456789ab", "pause:500", "close"} << "io"
        << LongTimeoutMs << 0 << QStringList() << 0;
    // A peer announcing more than any EEPROM holds is refused at once, its junk never read.
    const QString tooLarge = QStringLiteral("Runo protocol error: the module announces an image of 16384 "
                                            "bytes; no EEPROM holds more than 8064 bytes.");
    QTest::newRow("serial, a read announcing more than an image holds")
        << "serial" << QStringList{"expect:#G\\r", "send:>\\x00\\x20"} << "read" << LongTimeoutMs << -1
        << QStringList{tooLarge} << 0;
    QTest::newRow("tcp, a read announcing more than an image holds: refused with E")
        << "tcp" << QStringList{"expect:#H\\r", "send:>\\x00\\x20", "expect:E"} << "read" << LongTimeoutMs
        << -1 << QStringList{tooLarge} << 0;
    // A live line that says nothing is not a dead one: the time-out, and no error.
    QTest::newRow("serial, silent but open")
        << "serial" << QStringList{"expect:#Z"} << "zero" << ShortTimeoutMs << -1 << QStringList() << 1;
    QTest::newRow("tcp, silent but open")
        << "tcp" << QStringList{"expect:#Z"} << "zero" << ShortTimeoutMs << -1 << QStringList() << 1;
}

void tst_linkhangup::lineGoesAway() {
    QFETCH(QString, transport);
    QFETCH(QStringList, script);
    QFETCH(QString, operation);
    QFETCH(int, timeoutMs);
    QFETCH(int, result);
    QFETCH(QStringList, errors);
    QFETCH(int, timeouts);

    QTemporaryDir dir;
    QVERIFY(writeFileBytes(dir.filePath("write.qim"), imagePattern(100)));
    BenchLink peer;
    peer.program = QStringLiteral(SCRIPTED_PEER_PATH);
    const bool tcp = transport == QLatin1String("tcp");
    if (tcp && operation != QLatin1String("login"))
        script = TcpLogin + script;
    QVERIFY2(operation == QLatin1String("login") ? peer.open(transport, script, LongTimeoutMs)
                                                 : peer.openReady(transport, script, LongTimeoutMs),
             qPrintable(peer.failure));
    peer.link->timeoutMs = timeoutMs; // the login before the operation is never cut short

    QElapsedTimer elapsed;
    elapsed.start();
    QCOMPARE(runOperation(*peer.link, operation, dir), result);
    // Ended by the line, not by the time-out; the bound is loose on purpose.
    if (!errors.isEmpty())
        QVERIFY2(elapsed.elapsed() < timeoutMs / 2, qPrintable(QString::number(elapsed.elapsed())));
    QCoreApplication::sendPostedEvents(&peer.recorder);
    QCOMPARE(peer.recorder.texts(EventError), errors);
    QCOMPARE(peer.recorder.count(EventTimeout), timeouts);
    if (operation == QLatin1String("read") && result != 0)
        QVERIFY(!QFile::exists(dir.filePath("read.qim")));
}

// Once hung up, the port is closed so that it stops waking the event loop, and every later
// operation fails at once with the same cause instead of touching the device.
void tst_linkhangup::deadSerialLineIsClosedAndStaysDead() {
    BenchLink peer;
    peer.program = QStringLiteral(SCRIPTED_PEER_PATH);
    QVERIFY2(peer.open("serial", {"expect:#Z", "close"}, LongTimeoutMs), qPrintable(peer.failure));
    QCOMPARE(peer.link->calibrateZero(), -1);
    QVERIFY(QTest::qWaitFor([&] { return !peer.device->isOpen(); }, 5000));

    QElapsedTimer elapsed;
    elapsed.start();
    QString firmware, eeprom, model;
    QCOMPARE(peer.link->readVersion(firmware, eeprom, model), -1);
    QCOMPARE(peer.link->writeOutputs(0, 0x01), -1);
    QVERIFY2(elapsed.elapsed() < LongTimeoutMs / 2, qPrintable(QString::number(elapsed.elapsed())));
    QCoreApplication::sendPostedEvents(&peer.recorder);
    QCOMPARE(peer.recorder.texts(EventError), (QStringList{SerialClosed, SerialClosed}));
    QCOMPARE(peer.recorder.count(EventTimeout), 0);
}

QTEST_GUILESS_MAIN(tst_linkhangup)
#include "tst_linkhangup.moc"
