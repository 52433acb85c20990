// The module session without any window, against runo-bench over TCP loopback: a read and a write
// cancelled at each of their steps end with one result that says what the module holds, the
// module keeps what it held (or the whole new image once it confirmed it), and the session is idle
// with the link answering the next connection test.

#include "benchFixture.h"
#include "configText.h"
#include "imageVerify.h"
#include "moduleSession.h"
#include "toolRun.h"
#include "workingFiles.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int WaitMs = 60000; // a net only: every wait ends on the session's own signal
constexpr int TcpBlock = 128;

// The image ostrel encodes from `text`, through files in `dir`.
QByteArray encoded(const QByteArray& text, const QString& dir) {
    const QString in = dir + "/in.txt", out = dir + "/out.qim";
    if (!writeFileBytes(in, text) || runTool(QStringLiteral(OSTREL_PATH), {"-e", in, out}).exitCode != 0)
        return {};
    return fileBytes(out);
}

} // namespace

class tst_modulesession : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cancelledRead_data();
    void cancelledRead();
    void cancelledWrite_data();
    void cancelledWrite();

private:
    bool open(const QStringList& benchArguments = {});
    // Cancels once the session enters `step` and, for a transfer, once `bytes` of it are done.
    void cancelAt(ModuleSession::Step step, qint64 bytes);
    bool linkAnswers() { return session->test() == 0 && session->isIdle(); }

    std::unique_ptr<QTemporaryDir> dir;
    QString previousFolder;
    QString benchImage;
    QByteArray moduleImage; // what the bench holds at the start
    QByteArray newText;     // a configuration that differs from it in one phone number
    std::unique_ptr<BenchLink> bench;
    std::unique_ptr<ModuleSession> session;
};

void tst_modulesession::init() {
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    // The session keeps its working files and backups in the current folder, as in Telvor.
    previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir->path()));
    QFile example(QStringLiteral(RUNO_EXAMPLES_DIR "/pump-station-2.2.txt"));
    QVERIFY(example.open(QIODevice::ReadOnly));
    const QByteArray text = example.readAll();
    moduleImage = encoded(text, dir->path());
    QVERIFY(!moduleImage.isEmpty());
    QList<configtext::Section> sections = configtext::parse(text);
    const QString version = configtext::version(sections);
    sections.removeIf([](const configtext::Section& s) { return s.key == QLatin1String("version"); });
    for (configtext::Section& section : sections)
        if (section.key == QLatin1String("phone0"))
            section.values = {QStringLiteral("+420777000111")};
    newText = configtext::write(version, sections);
    benchImage = dir->filePath("bench-eeprom.qim");
}

void tst_modulesession::cleanup() {
    session.reset();
    bench.reset();
    QDir::setCurrent(previousFolder);
    dir.reset();
}

bool tst_modulesession::open(const QStringList& benchArguments) {
    if (!writeFileBytes(benchImage, moduleImage))
        return false;
    bench = std::make_unique<BenchLink>();
    bench->bench.captureReports = true;
    if (!bench->openReady("tcp", QStringList{"--image", benchImage} + benchArguments, WaitMs)) {
        qWarning() << bench->failure;
        return false;
    }
    session = std::make_unique<ModuleSession>();
    session->attach({bench->link->protocol, bench->link.get(), QStringLiteral("Pump 3"),
                     qobject_cast<QTcpSocket*>(bench->device.get()), BenchAdminPassword, 0});
    return true;
}

void tst_modulesession::cancelAt(ModuleSession::Step step, qint64 bytes) {
    auto pressed = std::make_shared<bool>(false);
    auto press = [this, step, bytes, pressed](qint64 done) {
        if (!*pressed && session->step() == step && done >= bytes) {
            *pressed = true;
            session->cancel();
        }
    };
    connect(session.get(), &ModuleSession::stepChanged, session.get(), [press] { press(0); });
    connect(session.get(), &ModuleSession::transferProgress, session.get(),
            [press](qint64 done, qint64) { press(done); });
}

void tst_modulesession::cancelledRead_data() {
    QTest::addColumn<ModuleSession::Step>("step");
    QTest::addColumn<qint64>("bytes");
    QTest::newRow("during the connection test") << ModuleSession::Step::Testing << qint64(0);
    QTest::newRow("as the read starts") << ModuleSession::Step::Reading << qint64(0);
    QTest::newRow("after a block") << ModuleSession::Step::Reading << qint64(TcpBlock);
}

void tst_modulesession::cancelledRead() {
    QFETCH(ModuleSession::Step, step);
    QFETCH(qint64, bytes);
    QVERIFY(open());
    cancelAt(step, bytes);
    QSignalSpy cancelled(session.get(), &ModuleSession::readCancelled);
    QSignalSpy decoded(session.get(), &ModuleSession::decoded);
    QSignalSpy idle(session.get(), &ModuleSession::idle);
    // The link's transfer runs inside the call: a read cancelled there ends before it returns.
    session->readModule();
    QTRY_COMPARE_WITH_TIMEOUT(idle.size(), 1, WaitMs);
    QCOMPARE(cancelled.size(), 1);
    QCOMPARE(decoded.size(), 0);
    QVERIFY(!session->cancelling());
    QVERIFY(linkAnswers());
    QCOMPARE(fileBytes(benchImage), moduleImage);

    // The next read goes through whole.
    idle.clear();
    QVERIFY(session->readModule());
    QTRY_COMPARE_WITH_TIMEOUT(idle.size(), 1, WaitMs);
    QCOMPARE(decoded.size(), 1);
}

void tst_modulesession::cancelledWrite_data() {
    QTest::addColumn<ModuleSession::Step>("step");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<int>("kind");      // a WriteOutcome::Kind
    QTest::addColumn<bool>("partial");  // the module may hold a part of the new image
    QTest::addColumn<bool>("backup");   // a backup of the module's image was kept
    QTest::addColumn<bool>("newImage"); // the module holds the new image afterwards
    constexpr int NotWritten = int(WriteOutcome::Kind::NotWritten);
    constexpr int NotVerified = int(WriteOutcome::Kind::NotVerified);
    using S = ModuleSession::Step;
    QTest::newRow("while encoding") << S::Encoding << qint64(0) << NotWritten << false << false << false;
    QTest::newRow("while backing up")
        << S::BackingUp << qint64(TcpBlock) << NotWritten << false << false << false;
    QTest::newRow("while writing") << S::Writing << qint64(2 * TcpBlock) << NotWritten << true << true
                                   << false;
    QTest::newRow("while reading back")
        << S::Verifying << qint64(TcpBlock) << NotVerified << false << true << true;
}

void tst_modulesession::cancelledWrite() {
    QFETCH(ModuleSession::Step, step);
    QFETCH(qint64, bytes);
    QFETCH(int, kind);
    QFETCH(bool, partial);
    QFETCH(bool, backup);
    QFETCH(bool, newImage);
    QVERIFY(open());
    cancelAt(step, bytes);
    QList<WriteOutcome> written;
    connect(session.get(), &ModuleSession::written, this,
            [&](const WriteOutcome& outcome) { written << outcome; });
    QSignalSpy idle(session.get(), &ModuleSession::idle);
    QVERIFY(session->writeModule(newText));
    QTRY_COMPARE_WITH_TIMEOUT(idle.size(), 1, WaitMs);
    QCOMPARE(written.size(), 1);
    const WriteOutcome& outcome = written.first();
    QCOMPARE(int(outcome.kind), kind);
    QVERIFY(outcome.cancelled);
    QCOMPARE(outcome.partialImage, partial);
    QCOMPARE(!outcome.backupPath.isEmpty(), backup);
    if (backup)
        QCOMPARE(imageVerify::padded(fileBytes(outcome.backupPath), TcpBlock),
                 imageVerify::padded(moduleImage, TcpBlock));
    // The bench takes an image whole or not at all.
    const QByteArray held = fileBytes(benchImage);
    QCOMPARE(held != moduleImage, newImage);
    QVERIFY(!session->cancelling());
    QVERIFY(linkAnswers());

    // The next write goes through and is verified.
    written.clear();
    idle.clear();
    QVERIFY(session->writeModule(newText));
    QTRY_COMPARE_WITH_TIMEOUT(idle.size(), 1, WaitMs);
    QCOMPARE(written.size(), 1);
    QCOMPARE(int(written.first().kind), int(WriteOutcome::Kind::Verified));
}

QTEST_GUILESS_MAIN(tst_modulesession)
#include "tst_modulesession.moc"
