// The version query, the drain before a command, time-outs and stopLink, over TCP and a
// pseudo-terminal against runo-bench.

#include "MyEvent.h"
#include "benchFixture.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

namespace {

// Only silenceTimesOut lowers the link's time-out to this; rows that expect a reply keep
// GenerousLinkTimeoutMs.
constexpr int SilenceTimeoutMs = 400; // for a bench that has gone silent
const QStringList Transports{"tcp", "serial"};

// The newer reply is 71 bytes with the bench's defaults, plus the padding line's characters.
constexpr int ReplyWithoutPadding = 71;
// Padding of 4096 - 71 = 4025 characters makes the reply fill this exactly; 4026 puts it one byte
// past.
constexpr int ReplyBuffer = 4096;

} // namespace

class tst_linkversion : public QObject {
    Q_OBJECT

private slots:
    void version_data();
    void version();
    void staleBytesAreDrained_data();
    void staleBytesAreDrained();
    void silenceTimesOut_data();
    void silenceTimesOut();
    void stopLinkEndsPendingRead_data();
    void stopLinkEndsPendingRead();
};

void tst_linkversion::version_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QStringList>("benchArguments");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("versions"); // firmware, EEPROM version, model
    QTest::addColumn<int>("errorNotices");

    // The identity flags and, on the next line, the firmware, EEPROM version and model they must
    // come back as.
    const QStringList identity{"--firmware", "3.4", "--eeprom-version", "2.1", "--model", "RUNO GPRS"};
    const QStringList expected{"3.4", "2.1", "RUNO GPRS"};
    for (const QString& transport : Transports) {
        const auto row = [&](const char* name) -> QTestData& {
            return QTest::addRow("%s, %s", qPrintable(transport), name);
        };
        row("newer form") << transport << identity << 0 << expected << 0;
        row("older form") << transport << identity + QStringList{"--version-format", "old"} << 0 << expected
                          << 0;
        // The model itself holds a colon and must come back whole; the two versions are the
        // bench's defaults, 2.1 and 2.2.
        row("line with two colons") << transport << QStringList{"--model", "RUNO: GPRS"} << 0
                                    << QStringList{"2.1", "2.2", "RUNO: GPRS"} << 0;
        // A 4096-byte reply still parses completely, with no error notice.
        row("reply fills the buffer exactly")
            << transport
            << QStringList{"--overlong-version", QString::number(ReplyBuffer - ReplyWithoutPadding)} << 0
            << QStringList{"2.1", "2.2", "Runo bench"} << 0;
        // A 4097-byte reply fails with -1, leaves all three strings empty and raises one error
        // notice.
        row("reply one byte past the buffer")
            << transport
            << QStringList{"--overlong-version", QString::number(ReplyBuffer - ReplyWithoutPadding + 1)} << -1
            << QStringList{"", "", ""} << 1;
        // In the older form both versions are already read when the 5000-character model overruns
        // the buffer, so they are kept and only the model stays empty.
        row("older form, model past the buffer")
            << transport << QStringList{"--version-format", "old", "--model", QString(5000, 'm')} << -1
            << QStringList{"2.1", "2.2", ""} << 1;
    }
}

void tst_linkversion::version() {
    QFETCH(QString, transport);
    QFETCH(QStringList, benchArguments);
    QFETCH(int, result);
    QFETCH(QStringList, versions);
    QFETCH(int, errorNotices);

    BenchLink bench;
    QVERIFY2(bench.openReady(transport, benchArguments, GenerousLinkTimeoutMs), qPrintable(bench.failure));
    QString firmware, eeprom, model;
    QCOMPARE(bench.link->readVersion(firmware, eeprom, model), result);
    QCOMPARE((QStringList{firmware, eeprom, model}), versions);
    QCoreApplication::sendPostedEvents(&bench.recorder);
    QCOMPARE(bench.recorder.count(EventError), errorNotices);
    QCOMPARE(bench.recorder.count(EventTimeout), 0);
}

void tst_linkversion::staleBytesAreDrained_data() {
    QTest::addColumn<QString>("transport");
    for (const QString& transport : Transports)
        QTest::newRow(qPrintable(transport)) << transport;
}

// The bench sends stray ">" bytes after every reply; had they stayed, the next reply would be
// read as the older form.
void tst_linkversion::staleBytesAreDrained() {
    QFETCH(QString, transport);
    BenchLink bench;
    QVERIFY2(bench.openReady(transport, {"--garbage", "5"}, GenerousLinkTimeoutMs),
             qPrintable(bench.failure));
    // Three rounds show the stray bytes are drained before every command, not only the first.
    for (int round = 0; round < 3; ++round) {
        QString firmware, eeprom, model;
        QCOMPARE(bench.link->readVersion(firmware, eeprom, model), 0);
        QCOMPARE((QStringList{firmware, eeprom, model}), (QStringList{"2.1", "2.2", "Runo bench"}));
    }
}

void tst_linkversion::silenceTimesOut_data() {
    // The same one row per transport as staleBytesAreDrained.
    staleBytesAreDrained_data();
}

void tst_linkversion::silenceTimesOut() {
    QFETCH(QString, transport);
    BenchLink bench;
    // On TCP the bench still sends the salt and the login verdict (11 bytes), then nothing.
    const QString silentAfter = transport == QLatin1String("tcp") ? "11" : "0";
    QVERIFY2(bench.openReady(transport, {"--silent-after", silentAfter}, GenerousLinkTimeoutMs),
             qPrintable(bench.failure));
    // Set after openReady, so on TCP the login is not cut short.
    bench.link->timeoutMs = SilenceTimeoutMs;
    QString firmware, eeprom, model;
    QCOMPARE(bench.link->readVersion(firmware, eeprom, model), -1);
    QCoreApplication::sendPostedEvents(&bench.recorder);
    // Exactly one time-out notice for the single unanswered query.
    QCOMPARE(bench.recorder.count(EventTimeout), 1);
}

void tst_linkversion::stopLinkEndsPendingRead_data() {
    staleBytesAreDrained_data();
}

void tst_linkversion::stopLinkEndsPendingRead() {
    QFETCH(QString, transport);
    BenchLink bench;
    const QString silentAfter = transport == QLatin1String("tcp") ? "11" : "0";
    // With a 60 s time-out, a wait that ends within half of it can only have been ended by
    // stopLink.
    const int longTimeoutMs = 60000;
    QVERIFY2(bench.openReady(transport, {"--silent-after", silentAfter}, longTimeoutMs),
             qPrintable(bench.failure));
    // The test relies on readVersion running the event loop while it waits, so this timer fires
    // 200 ms into the wait; with the link as context, the call is dropped if the link is gone
    // first.
    QTimer::singleShot(200, bench.link.get(), [&] { bench.link->stopLink(); });
    QElapsedTimer clock;
    clock.start();
    QString firmware, eeprom, model;
    QCOMPARE(bench.link->readVersion(firmware, eeprom, model), -1);
    QVERIFY(clock.elapsed() < longTimeoutMs / 2);
    QCoreApplication::sendPostedEvents(&bench.recorder);
    // A read ended by stopLink still returns -1 but is not reported as a time-out.
    QCOMPARE(bench.recorder.count(EventTimeout), 0);
}

QTEST_GUILESS_MAIN(tst_linkversion)
#include "tst_linkversion.moc"
