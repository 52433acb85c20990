// The live I/O and calibration commands against runo-bench over TCP and a pseudo-terminal, and the
// exact bytes of the output command on a bare pseudo-terminal pair.

#include "MyEvent.h"
#include "benchFixture.h"
#include "ptyPair.h"

#include <QFileInfo>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

namespace {

// state() and calibration() lower the link's time-out to this only on rows that expect no complete
// reply; answered rows keep GenerousLinkTimeoutMs, so a loaded machine cannot make them fail.
constexpr int SilenceTimeoutMs = 400; // for a bench that has gone silent
// Each data function adds one row per entry here, so every case runs over both TCP and the
// pseudo-terminal.
const QStringList Transports{"tcp", "serial"};

} // namespace

class tst_linkio : public QObject {
    Q_OBJECT

private slots:
    void state_data();
    void state();
    void outputsReachTheModule_data();
    void outputsReachTheModule();
    void outputCommandBytes();
    void calibration_data();
    void calibration();
};

void tst_linkio::state_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QStringList>("benchArguments");
    QTest::addColumn<int>("result");
    QTest::addColumn<QList<int>>("values"); // inputs, outputs, analog 0 to 3, status

    // Seven -1 entries: a failed read is expected to leave every output at the sentinel it started
    // with.
    const QList<int> untouched{-1, -1, -1, -1, -1, -1, -1};
    for (const QString& transport : Transports) {
        // The reply 00 08, FF 0F, 00 00, 34 12, 05, 07, 02, 00.
        QTest::addRow("%s, decoded", qPrintable(transport))
            << transport << QStringList{"--analog", "2048,4095,0,4660", "--inputs", "0x05", "--status",
                                        "7",        "--outputs",        "0x02"}
            << 0 << QList<int>{0x05, 0x02, 2048, 4095, 0, 4660, 7};
        // The login takes 11 bytes on TCP; the state reply then stops one byte short.
        QTest::addRow("%s, 11 bytes then silence", qPrintable(transport))
            << transport << QStringList{"--silent-after", transport == "tcp" ? "22" : "11"} << -1
            << untouched;
    }
}

void tst_linkio::state() {
    QFETCH(QString, transport);
    QFETCH(QStringList, benchArguments);
    QFETCH(int, result);
    QFETCH(QList<int>, values);

    BenchLink bench;
    QVERIFY2(bench.openReady(transport, benchArguments, GenerousLinkTimeoutMs), qPrintable(bench.failure));
    // Lowered only after openReady, so on TCP the login still runs under the generous time-out.
    if (result != 0)
        bench.link->timeoutMs = SilenceTimeoutMs;
    // Bytes start at 0xFF and ints at -1, so any field the link never writes shows up as -1 once
    // asRead has mapped it.
    quint8 inputs = 0xFF, outputs = 0xFF, status = 0xFF;
    int analog0 = -1, analog1 = -1, analog2 = -1, analog3 = -1;
    QCOMPARE(bench.link->readIOState(inputs, outputs, analog0, analog1, analog2, analog3, status), result);
    // In the decoded row, inputs 0x05 become 5 and status 7 stays 7; an untouched 0xFF becomes -1
    // to match the untouched list.
    const auto asRead = [](quint8 byte) { return byte == 0xFF ? -1 : int(byte); };
    QCOMPARE(
        (QList<int>{asRead(inputs), asRead(outputs), analog0, analog1, analog2, analog3, asRead(status)}),
        values);
}

void tst_linkio::outputsReachTheModule_data() {
    QTest::addColumn<QString>("transport");
    for (const QString& transport : Transports)
        QTest::newRow(qPrintable(transport)) << transport;
}

// The module answers nothing to the output command; the next command's reply is not disturbed.
void tst_linkio::outputsReachTheModule() {
    QFETCH(QString, transport);
    BenchLink bench;
    QVERIFY2(bench.openReady(transport, {"--garbage", "3"}, GenerousLinkTimeoutMs),
             qPrintable(bench.failure));
    // The second pattern replaces the first, so a state read that still showed 0x03 would fail the
    // second round.
    for (const quint8 wanted : {quint8(0x03), quint8(0xA5)}) {
        // The first argument is 0, the byte outputCommandBytes sees third on the wire, after "#W".
        QCOMPARE(bench.link->writeOutputs(0, wanted), 0);
        quint8 inputs = 0, outputs = 0, status = 0;
        int analog0 = 0, analog1 = 0, analog2 = 0, analog3 = 0;
        // With --garbage the bench adds stray bytes after replies; a clean state read here shows
        // neither those nor the unanswered output command shifts the next reply.
        QCOMPARE(bench.link->readIOState(inputs, outputs, analog0, analog1, analog2, analog3, status), 0);
        QCOMPARE(outputs, wanted);
    }
}

// Exactly "#", "W", the first byte and the output byte, sent at once and without waiting for a reply.
void tst_linkio::outputCommandBytes() {
    PtyPair pair;
    QVERIFY2(pair.start(), "socat did not make a pseudo-terminal pair");
    // near is driven by the link; far stands in for the module and only reads.
    QSerialPort near(pair.a), far(pair.b);
    QVERIFY(near.open(QIODevice::ReadWrite));
    QVERIFY(far.open(QIODevice::ReadWrite));
    NoticeRecorder recorder;
    // The time-out is long: had writeOutputs waited for an answer, it would stall here instead of
    // returning 0 at once.
    runoServis link(&near, ProtocolSerial, 60000, &recorder);

    QCOMPARE(link.writeOutputs(0x00, 0x03), 0);
    QByteArray received;
    // The bytes may arrive in pieces, so they are gathered until at least four are in.
    QVERIFY(QTest::qWaitFor(
        [&] {
            received += far.readAll();
            return received.size() >= 4;
        },
        5000));
    QTest::qWait(50); // nothing more follows
    received += far.readAll();
    // The length is given because the expected bytes hold a NUL; without it the literal would end
    // at "#W".
    QCOMPARE(received, QByteArray("#W\x00\x03", 4));
}

void tst_linkio::calibration_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<bool>("gain");
    QTest::addColumn<QStringList>("benchArguments");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("timeouts");

    for (const QString& transport : Transports) {
        for (const bool gain : {false, true}) {
            // The lambda returns the row so each call can append its remaining columns after
            // transport and gain.
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::addRow("%s, %s, %s", qPrintable(transport), gain ? "gain" : "zero", name)
                       << transport << gain;
            };
            row("acknowledged") << QStringList() << 0 << 0;
            // A refusal returns -1 without a time-out notice, and calibration() also expects no
            // error notice for it.
            row("refused") << QStringList{"--refuse-calibration"} << -1 << 0;
            // On TCP the first 11 bytes are the salt and the login verdict; on the serial line the
            // bench is silent from the start.
            row("silence") << QStringList{"--silent-after", transport == "tcp" ? "11" : "0"} << -1 << 1;
        }
    }
}

void tst_linkio::calibration() {
    QFETCH(QString, transport);
    QFETCH(bool, gain);
    QFETCH(QStringList, benchArguments);
    QFETCH(int, result);
    QFETCH(int, timeouts);

    BenchLink bench;
    QVERIFY2(bench.openReady(transport, benchArguments, GenerousLinkTimeoutMs), qPrintable(bench.failure));
    if (timeouts > 0)
        bench.link->timeoutMs = SilenceTimeoutMs;
    QCOMPARE(gain ? bench.link->calibrateGain() : bench.link->calibrateZero(), result);
    // Notices arrive as posted events, so they are delivered to the recorder before it is counted.
    QCoreApplication::sendPostedEvents(&bench.recorder);
    QCOMPARE(bench.recorder.count(EventTimeout), timeouts);
    // Neither a refusal nor silence raises an error notice; silence reports only through the
    // result and one time-out notice.
    QCOMPARE(bench.recorder.count(EventError), 0);
}

QTEST_GUILESS_MAIN(tst_linkio)
#include "tst_linkio.moc"
