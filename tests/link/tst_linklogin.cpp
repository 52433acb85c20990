// The TCP handshake against runo-bench: salt, XTEA answer and the module's verdict.

#include "MyEvent.h"
#include "benchFixture.h"

#include <QTest>

class tst_linklogin : public QObject {
    Q_OBJECT

private slots:
    void login_data();
    void login();
    void peerThatIsNoModule_data();
    void peerThatIsNoModule();
};

void tst_linklogin::login_data() {
    QTest::addColumn<QStringList>("benchArguments");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("trace");
    QTest::addColumn<int>("timeoutNotices");

    // Short only where the bench falls silent: a busy machine cannot make a reply late.
    const int quick = 400;
    const int answered = GenerousLinkTimeoutMs;
    QTest::newRow("administrator") << QStringList() << BenchAdminPassword << answered << 0 << QString() << 0;
    QTest::newRow("user") << QStringList() << BenchUserPassword << answered << 1 << QString() << 0;
    QTest::newRow("level other than 0 and 1 is passed on")
        << QStringList{"--user-level", "2"} << BenchUserPassword << answered << 2 << QString() << 0;
    QTest::newRow("wrong password") << QStringList() << "nimda" << answered << -1 << "rejected" << 0;
    QTest::newRow("three characters, padded with spaces")
        << QStringList{"--admin-password", "abc"} << "abc" << answered << 0 << QString() << 0;
    QTest::newRow("only the first sixteen characters count")
        << QStringList{"--admin-password", "0123456789abcdef"} << "0123456789abcdefXYZ" << answered << 0
        << QString() << 0;
    // Seven gaps of 500 ms take longer than the time-out; only the gap between bytes counts, and a
    // gap has six times its length to spare on a busy machine.
    QTest::newRow("slow salt") << QStringList{"--byte-delay", "500"} << BenchAdminPassword << 3000 << 0
                               << QString() << 0;
    QTest::newRow("seven salt bytes, then silence")
        << QStringList{"--short-salt", "7"} << BenchAdminPassword << quick << -1
        << "error, only -1 chars of salt received..." << 1;
    QTest::newRow("no salt at all") << QStringList{"--short-salt", "0"} << BenchAdminPassword << quick << -1
                                    << "error, only -1 chars of salt received..." << 1;
    QTest::newRow("\">A\" then silence") << QStringList{"--silent-after", "10"} << BenchAdminPassword << quick
                                         << -1 << "timed out, chars: -1" << 1;
}

void tst_linklogin::login() {
    QFETCH(QStringList, benchArguments);
    QFETCH(QString, password);
    QFETCH(int, timeoutMs);
    QFETCH(int, level);
    QFETCH(QString, trace);
    QFETCH(int, timeoutNotices);

    BenchLink bench;
    QVERIFY2(bench.open("tcp", benchArguments, timeoutMs), qPrintable(bench.failure));
    TraceCapture traces;
    QCOMPARE(bench.link->login(password), level);
    if (!trace.isEmpty())
        QVERIFY2(traces.lines.contains(trace), qPrintable(traces.lines.join(" | ")));
    QCoreApplication::sendPostedEvents(&bench.recorder);
    QCOMPARE(bench.recorder.count(EventTimeout), timeoutNotices);
}

void tst_linklogin::peerThatIsNoModule_data() {
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("errors");
    const auto noModule = [](const QString& detail) {
        return QStringList{QStringLiteral("not a Runo module (protocol error at login: %1)").arg(detail)};
    };
    QTest::newRow("a stream instead of the salt")
        << QStringList{"send:" + QString(600, QLatin1Char('x'))} << noModule("more than 8 salt bytes");
    QTest::newRow("escape sequences instead of a verdict")
        << QStringList{"send:SALTSALT", "wait:8", "send:\\e[2J\\e[H"}
        << noModule("the reply 1b 5b is not a login verdict");
    QTest::newRow("a level that is no digit")
        << QStringList{"send:SALTSALT", "wait:8", "send:>Ax"} << noModule("access level 0x78 is not a digit");
    // A refusal is the module's word on the password: no error of the link's own.
    QTest::newRow("password refused") << QStringList{"send:SALTSALT", "wait:8", "send:>E"} << QStringList();
}

// A peer that does not speak the login is told apart from a module that refused the password.
void tst_linklogin::peerThatIsNoModule() {
    QFETCH(QStringList, script);
    QFETCH(QStringList, errors);
    BenchLink peer;
    peer.program = QStringLiteral(SCRIPTED_PEER_PATH);
    QVERIFY2(peer.open("tcp", script, 2000), qPrintable(peer.failure));
    QCOMPARE(peer.link->login(BenchAdminPassword), -1);
    QCOMPARE(peer.link->loginFault(), errors.value(0));
    QCoreApplication::sendPostedEvents(&peer.recorder);
    QCOMPARE(peer.recorder.texts(EventError), errors);
    QCOMPARE(peer.recorder.count(EventTimeout), 0);
}

QTEST_GUILESS_MAIN(tst_linklogin)
#include "tst_linklogin.moc"
