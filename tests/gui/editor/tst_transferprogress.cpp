// The editor's progress of module transfers: the bytes of every read, write and read-back rise to
// their total, and Cancel ends a read or a write after the block in flight with the module still
// answering, against runo-bench over TCP loopback and a pseudo-terminal with the real ostrel.

#include "benchFixture.h"
#include "editor/frmProject.h"
#include "editor/transferProgress.h"
#include "guiFixture.h"
#include "imageVerify.h"
#include "ostrelRun.h"

#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTextEdit>
#include <QtTest>

namespace {

constexpr int LinkTimeoutMs = GenerousLinkTimeoutMs;
constexpr int WaitMs = 30000;
// Example is encoded with ostrel before every test, and both the bench's image and the expected
// transfer sizes come from it.
const QString Example = QStringLiteral(RUNO_EXAMPLES_DIR "/pump-station-2.2.txt");

// Writes example.qim into the current directory, which is the test's workspace once init has
// created it. Returns an empty array if ostrel refuses the job, does not finish within WaitMs, or
// fails; init rejects that.
QByteArray exampleImage() {
    OstrelRun run;
    QSignalSpy done(&run, &OstrelRun::finished);
    if (!run.encode(Example, QStringLiteral("example.qim")) || !done.wait(WaitMs) || !run.succeeded())
        return {};
    return fileBytes(QStringLiteral("example.qim"));
}

// One transferProgress notice: bytes done so far and the transfer's total.
struct Bytes {
    qint64 done;
    qint64 total;
};

// The notices of one operation cut into its transfers: each starts again from 0.
QList<QList<Bytes>> transfers(const QList<Bytes>& notices) {
    // A new transfer starts when done drops below the last notice's done, or on a (0, 0) notice.
    // For example, (0,1024) (512,1024) (1024,1024) (0,1024) (1024,1024) gives two transfers, split
    // where 0 follows 1024.
    QList<QList<Bytes>> result;
    for (const Bytes& notice : notices) {
        if (result.isEmpty() || notice.done < result.last().last().done ||
            (notice.done == 0 && notice.total == 0))
            result.append(QList<Bytes>());
        result.last().append(notice);
    }
    return result;
}

} // namespace

// Each test gets a fresh workspace, bench and editor from init and openEditor; cleanup tears them
// down.
class tst_transferprogress : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void bytesRiseToTotal_data();
    void bytesRiseToTotal();
    void cancelRead_data();
    void cancelRead();
    void cancelWrite_data();
    void cancelWrite();
    void timeLeft_data();
    void timeLeft();

private:
    bool openEditor(const QString& transport, const QStringList& benchArguments = {});
    ModuleSession& session() const { return editor->moduleSession(); }
    QString shown() const { return editor->findChild<QTextEdit*>("teHW")->toPlainText(); }
    QLineEdit* field(const char* key) const { return editor->findChild<QLineEdit*>(key); }
    QPushButton* cancelButton() const { return editor->findChild<QPushButton*>("btnCancelTransfer"); }
    // True once the session is idle and no codec run is going, polled for up to WaitMs.
    bool settled() const {
        return QTest::qWaitFor([&] { return session().isIdle() && !editor->codecRunning(); }, WaitMs);
    }
    bool readModule();
    // Presses Cancel once, when the session is in `step` with at least `bytes` done.
    void cancelAt(ModuleSession::Step step, qint64 bytes);

    // cleanup resets these in reverse order. The editor goes first because openEditor hands it raw
    // pointers into the bench's link and device. The workspace goes last, so its directory stays
    // current until everything else is gone.
    std::unique_ptr<Workspace> work;
    std::unique_ptr<BoxRecorder> boxes;
    std::unique_ptr<BenchLink> bench;
    std::unique_ptr<frmProject> editor;
    QString benchImage;
    QByteArray example;
    // Filled by the connection made in openEditor. It is cleared in init and before each operation
    // whose transfers are counted on their own.
    QList<Bytes> notices;
};

void tst_transferprogress::init() {
    work = std::make_unique<Workspace>();
    boxes = std::make_unique<BoxRecorder>();
    benchImage = work->path("bench-eeprom.qim");
    example = exampleImage();
    QVERIFY(!example.isEmpty());
    notices.clear();
}

void tst_transferprogress::cleanup() {
    editor.reset();
    bench.reset();
    boxes.reset();
    work.reset();
}

// Gives the bench its own copy of the example image. Only a tcp link logs in, and a nonzero login
// result fails. Every transferProgress notice is then recorded into notices.
bool tst_transferprogress::openEditor(const QString& transport, const QStringList& benchArguments) {
    if (!writeFileBytes(benchImage, example))
        return false;
    bench = std::make_unique<BenchLink>();
    bench->bench.captureReports = true;
    if (!bench->open(transport, QStringList{"--image", benchImage} + benchArguments, LinkTimeoutMs)) {
        qWarning() << bench->failure;
        return false;
    }
    if (transport == "tcp" && bench->link->login(BenchAdminPassword) != 0)
        return false;
    editor = std::make_unique<frmProject>();
    bench->link->receiver = editor.get();
    editor->show();
    editor->setCommParam(bench->link->protocol, bench->link.get(), "Pump 3",
                         qobject_cast<QTcpSocket*>(bench->device.get()), BenchAdminPassword, 0);
    // With the editor as context, the connection ends when cleanup destroys the editor.
    connect(&session(), &ModuleSession::transferProgress, editor.get(), [this](qint64 done, qint64 total) {
        notices.append({done, total});
    });
    return true;
}

bool tst_transferprogress::readModule() {
    QSignalSpy handled(editor.get(), &frmProject::codecRunHandled);
    editor->ReadEEPROM_runo();
    // Succeeds only if codecRunHandled comes within WaitMs, its first argument is true, and the
    // session then settles.
    return handled.wait(WaitMs) && handled.first().first().toBool() && settled();
}

void tst_transferprogress::cancelAt(ModuleSession::Step step, qint64 bytes) {
    // The flag is shared because the lambda is copied into the connection. It makes Cancel fire
    // only on the first notice in `step` with at least `bytes` done. The connection stays for the
    // rest of the test but does nothing after that.
    auto pressed = std::make_shared<bool>(false);
    connect(&session(), &ModuleSession::transferProgress, editor.get(),
            [this, step, bytes, pressed](qint64 done, qint64) {
                if (!*pressed && session().step() == step && done >= bytes) {
                    *pressed = true;
                    cancelButton()->click();
                }
            });
}

void tst_transferprogress::bytesRiseToTotal_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("block");
    // The block is the unit by which imageVerify::padded pads the example to the size each
    // transfer is expected to reach.
    QTest::newRow("serial") << "serial" << 2;
    QTest::newRow("tcp") << "tcp" << 128;
}

void tst_transferprogress::bytesRiseToTotal() {
    QFETCH(QString, transport);
    QFETCH(int, block);
    QVERIFY(openEditor(transport));
    QVERIFY(readModule());
    const qint64 image = imageVerify::padded(example, block).size();
    QList<QList<Bytes>> seen = transfers(notices);
    // A read is one transfer; the write that follows adds a backup read, the write and a
    // read-back, four in all.
    QCOMPARE(seen.size(), 1);

    // The backup read, the write and the read-back, each from 0 to the image's size.
    notices.clear();
    field("phone0")->setText("+420777000111");
    editor->WriteEEPROM_runo();
    QVERIFY(settled());
    QCOMPARE(boxes->boxTexts(), QStringList());
    QVERIFY(shown().startsWith("The configuration was written and verified."));
    seen += transfers(notices);
    QCOMPARE(seen.size(), 4);
    for (const QList<Bytes>& transfer : seen) {
        // At least three notices per transfer, so a transfer reported only at its start and end
        // fails.
        QVERIFY(transfer.size() >= 3);
        for (qsizetype i = 1; i < transfer.size(); ++i) {
            QVERIFY(transfer[i].done >= transfer[i - 1].done);
            QVERIFY(transfer[i].done <= transfer[i].total);
        }
        QCOMPARE(transfer.last().done, image);
        QCOMPARE(transfer.last().total, image);
    }
    const auto* bar = editor->findChild<QProgressBar*>("barTransfer");
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(bar->maximum(), int(image));
    QVERIFY(editor->findChild<QWidget*>("transferProgress")->isHidden()); // idle again
}

void tst_transferprogress::cancelRead_data() {
    QTest::addColumn<QString>("transport");
    QTest::newRow("serial") << "serial";
    QTest::newRow("tcp") << "tcp";
}

void tst_transferprogress::cancelRead() {
    QFETCH(QString, transport);
    // Slowed, so that the serial module still streams when the read stops.
    QVERIFY(openEditor(transport, {"--byte-delay", "1"}));
    // The editor shows the model line once the link is up; reading before that would race the
    // start-up query.
    QTRY_VERIFY_WITH_TIMEOUT(shown().startsWith("Model: "), WaitMs);
    // Kept so the cancelled read can be shown to leave the form's text as it was.
    const QByteArray before = editor->configuration().text();
    cancelAt(ModuleSession::Step::Reading, 128);
    QSignalSpy cancelled(&session(), &ModuleSession::readCancelled);
    editor->ReadEEPROM_runo();
    QVERIFY(settled());
    QCOMPARE(cancelled.size(), 1);
    QCOMPARE(shown(), QStringLiteral("Reading the module was cancelled; the form is unchanged."));
    QCOMPARE(editor->configuration().text(), before);
    QCOMPARE(boxes->boxTexts(), QStringList());
    // The cancelled read made no edit, so there is nothing to undo.
    QVERIFY(!editor->configuration().canUndo());

    // The module answers the next read in full.
    QVERIFY(readModule());
    // This value comes from the example image, so the form was filled by the full read after the
    // cancel.
    QCOMPARE(field("heslo")->text(), QStringLiteral("Pumpa7"));
    QCOMPARE(boxes->boxTexts(), QStringList());
}

void tst_transferprogress::cancelWrite_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("block");
    // The answer given to the write-back question. The serial row offers none and expects a
    // Critical box instead of a Question.
    QTest::addColumn<QMessageBox::StandardButton>("writeBack"); // NoButton: not offered
    QTest::newRow("tcp, backup kept") << "tcp" << 128 << QMessageBox::No;
    QTest::newRow("tcp, backup written back") << "tcp" << 128 << QMessageBox::Yes;
    QTest::newRow("serial, backup shown") << "serial" << 2 << QMessageBox::NoButton;
}

void tst_transferprogress::cancelWrite() {
    QFETCH(QString, transport);
    QFETCH(int, block);
    QFETCH(QMessageBox::StandardButton, writeBack);
    // On a serial line nothing ends the module's receiving but its own time-out.
    QVERIFY(openEditor(transport, {"--write-timeout", "500"}));
    QVERIFY(readModule());
    const QByteArray before = imageVerify::padded(example, block);
    field("phone0")->setText("+420777000111");
    if (writeBack != QMessageBox::NoButton)
        boxes->answer(writeBack);
    // Cancel is pressed once at least two blocks are out, e.g. 256 bytes over tcp or 4 over
    // serial.
    cancelAt(ModuleSession::Step::Writing, 2 * block);
    QList<WriteOutcome> written;
    // Kept so the lambda, which captures the local list by reference, can be disconnected before
    // the later write at the end of the test.
    const QMetaObject::Connection results = connect(&session(), &ModuleSession::written, editor.get(),
                                                    [&](const WriteOutcome& outcome) { written << outcome; });
    editor->WriteEEPROM_runo();
    QVERIFY(settled());
    disconnect(results);
    QCOMPARE(written.size(), 1);
    QVERIFY(written[0].cancelled);
    QVERIFY(written[0].partialImage);
    // The box may come after the session settles, so it is polled for.
    QTRY_COMPARE_WITH_TIMEOUT(boxes->boxes.size(), 1, WaitMs);
    const messages::Box box = boxes->boxes[0];
    QCOMPARE(box.kind,
             writeBack == QMessageBox::NoButton ? messages::Kind::Critical : messages::Kind::Question);
    QVERIFY2(box.text.contains("the module may hold a partial image"), qPrintable(box.text));
    // Over tcp the bench reports the partial image failing its CRC; over serial it gives up
    // waiting for the rest.
    QTRY_VERIFY_WITH_TIMEOUT(bench->bench.reports().contains(transport == "tcp" ? "has a wrong CRC, stopped"
                                                                                : "did not come, given up"),
                             WaitMs);
    QCOMPARE(imageVerify::padded(fileBytes(benchImage), block), before); // the bench keeps only a whole image

    // The backup named holds the module's image from before the write (writing it back keeps
    // one more, of what the module held then).
    const QStringList backups = QDir("backups").entryList(QDir::Files);
    QVERIFY(!backups.isEmpty());
    // Picks the backup whose path the box text names; other files may sit in the folder.
    const auto named = std::find_if(backups.begin(), backups.end(), [&](const QString& name) {
        return box.text.contains("backups/" + name);
    });
    QVERIFY(named != backups.end());
    QCOMPARE(fileBytes("backups/" + *named), before);

    if (writeBack == QMessageBox::Yes) {
        // The backup goes back into the module and is checked there.
        QTRY_VERIFY_WITH_TIMEOUT(shown().startsWith("The configuration was written and verified."), WaitMs);
        QVERIFY(settled());
        // After the write-back the bench holds exactly the pre-write image again.
        QCOMPARE(fileBytes(benchImage), before);
    } else {
        QVERIFY(shown().startsWith("Writing the module was cancelled; the module may hold a partial image."));
    }

    // The next write goes through and is verified.
    field("phone0")->setText("+420777000222");
    editor->WriteEEPROM_runo();
    QVERIFY(settled());
    QVERIFY2(shown().startsWith("The configuration was written and verified."), qPrintable(shown()));
    // Still only the cancel's box: a verified write adds none.
    QCOMPARE(boxes->boxes.size(), 1);
    QVERIFY(fileBytes(benchImage) != before);
}

void tst_transferprogress::timeLeft_data() {
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<int>("noticeCount");
    QTest::addColumn<qint64>("leftMs"); // -1: not shown
    // Rows fix the rules: no estimate with fewer than three notices, when done reaches total, with
    // no elapsed time, or with an unknown total. In "rate so far", 256 bytes took 100 ms, 768
    // remain, and 768 × 100 / 256 gives 300 ms.
    QTest::newRow("first blocks: none yet") << qint64(256) << qint64(1024) << qint64(100) << 2 << qint64(-1);
    QTest::newRow("rate so far") << qint64(256) << qint64(1024) << qint64(100) << 3 << qint64(300);
    QTest::newRow("done") << qint64(1024) << qint64(1024) << qint64(400) << 8 << qint64(-1);
    QTest::newRow("no time measured") << qint64(256) << qint64(1024) << qint64(0) << 3 << qint64(-1);
    QTest::newRow("size unknown") << qint64(0) << qint64(0) << qint64(100) << 3 << qint64(-1);
}

void tst_transferprogress::timeLeft() {
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    QFETCH(qint64, elapsedMs);
    QFETCH(int, noticeCount);
    QFETCH(qint64, leftMs);
    const std::optional<qint64> left = TransferProgress::timeLeftMs(done, total, elapsedMs, noticeCount);
    QCOMPARE(left.value_or(-1), leftMs);
}

QTEST_MAIN(tst_transferprogress)
#include "tst_transferprogress.moc"
