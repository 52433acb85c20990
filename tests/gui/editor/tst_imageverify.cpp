// Checking a written image against the module's read-back: bytes up to the link's padding, and
// the sections that differ as the real ostrel decodes both images.

#include "imageVerify.h"
#include "guiFixture.h"
#include "ostrelRun.h"
#include "runoServis.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Each int is narrowed to char, so values above 127 wrap. The rows below stay small to keep the
// byte values exact.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray result;
    for (const int value : values)
        result.append(char(value));
    return result;
}

// The example's text with one value replaced, encoded by ostrel in the workspace.
QByteArray encoded(Workspace& work, const QByteArray& from, const QByteArray& to) {
    // Every failing step returns an empty array. Callers only need the isEmpty check to catch a
    // missing example, a failed write or a failed or timed-out encode.
    QFile example(QStringLiteral(RUNO_EXAMPLES_DIR "/pump-station-2.2.txt"));
    if (!example.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = example.readAll();
    // An empty from leaves the example's text untouched, so the same input gives the unchanged
    // image.
    if (!from.isEmpty())
        text.replace(from, to);
    if (!work.writeFile("in.txt", text))
        return {};
    OstrelRun run;
    // The spy is attached before encode starts, so a finished signal emitted early is still
    // counted.
    QSignalSpy done(&run, &OstrelRun::finished);
    // The wait happens only if encode started, and it gives up after ten seconds.
    if (!run.encode("in.txt", "out.qim") || !done.wait(10000) || !run.succeeded())
        return {};
    return work.readFile("out.qim");
}

} // namespace

class tst_imageverify : public QObject {
    Q_OBJECT

private slots:
    void compareBytes_data() {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QByteArray>("readBack");
        QTest::addColumn<int>("protocol");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("first");

        const QByteArray image = bytes({1, 2, 3, 4, 5});
        // The serial read-back carries one extra zero byte beyond the five sent. The compared
        // length is therefore six, and the result is no difference with first offset -1.
        QTest::newRow("serial, equal up to the padding byte")
            << image << image + '\0' << int(ProtocolSerial) << 0 << -1;
        // The 123 zeros bring the five sent bytes to 128.
        QTest::newRow("tcp, equal up to the padding block")
            << image << image + QByteArray(123, '\0') << int(ProtocolTcp) << 0 << -1;
        QTest::newRow("empty") << QByteArray() << QByteArray() << int(ProtocolTcp) << 0 << -1;
        // Offsets 1 and 3 differ, so count is 2 and first is 1. The trailing zero is padding.
        QTest::newRow("two bytes differ")
            << image << bytes({1, 9, 3, 9, 5, 0}) << int(ProtocolSerial) << 2 << 1;
        // A non-zero byte in the padding position, offset 5, counts as a difference.
        QTest::newRow("padding not zero")
            << image << bytes({1, 2, 3, 4, 5, 7}) << int(ProtocolSerial) << 1 << 5;
        // The expected serial length is six, so offsets 3, 4 and 5 are missing. That gives count 3
        // and first 3.
        QTest::newRow("read-back short") << image << bytes({1, 2, 3}) << int(ProtocolSerial) << 3 << 3;
        QTest::newRow("read-back short and differing before its end")
            << image << bytes({1, 7, 3}) << int(ProtocolSerial) << 4 << 1;
        // The eight bytes overrun the expected six by two, so count is 2 and the first extra is at
        // offset 6.
        QTest::newRow("read-back long") << image << image + bytes({0, 0, 0}) << int(ProtocolSerial) << 2 << 6;
        // All six expected bytes count as missing, starting at offset 0.
        QTest::newRow("nothing read back") << image << QByteArray() << int(ProtocolSerial) << 6 << 0;
    }
    void compareBytes() {
        QFETCH(QByteArray, sent);
        QFETCH(QByteArray, readBack);
        QFETCH(int, protocol);
        QFETCH(int, count);
        QFETCH(int, first);
        const imageVerify::ByteDifference difference =
            imageVerify::compareBytes(sent, readBack, runoServis::writeBlockSize(protocol));
        QCOMPARE(difference.count, count);
        QCOMPARE(difference.firstOffset, first);
    }

    void differingSections_data() {
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QByteArray>("actual");
        QTest::addColumn<QStringList>("sections");

        // Each section is a bracketed name followed by one or more quoted values on their own
        // lines.
        const QByteArray text = "[version]\n\"2.2\"\n[phone0]\n\"+420123\"\n[di_text_0_0]\n\"a\"\n\"b\"\n";
        QTest::newRow("same") << text << text << QStringList();
        QTest::newRow("one value") << text << QByteArray(text).replace("+420123", "+420124")
                                   << QStringList{"phone0"};
        QTest::newRow("second value of a section")
            << text << QByteArray(text).replace("\"b\"", "\"c\"") << QStringList{"di_text_0_0"};
        QTest::newRow("a value fewer")
            << text << QByteArray(text).replace("\"b\"\n", "") << QStringList{"di_text_0_0"};
        QTest::newRow("section only in one")
            << text << QByteArray(text).replace("[phone0]\n\"+420123\"\n", "[pin]\n\"1234\"\n")
            << QStringList{"phone0", "pin"};
        // Only the line endings change, and no section is reported.
        QTest::newRow("line ends of another platform")
            << text << QByteArray(text).replace("\n", "\r\n") << QStringList();
    }
    void differingSections() {
        QFETCH(QByteArray, expected);
        QFETCH(QByteArray, actual);
        QFETCH(QStringList, sections);
        QCOMPARE(imageVerify::differingSections(expected, actual), sections);
    }

    void decodedSections_data() {
        QTest::addColumn<QByteArray>("from"); // replaced in the read-back's text; empty: the same image
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<bool>("garbage"); // the read-back is not an image ostrel can decode
        QTest::addColumn<bool>("decoded");
        QTest::addColumn<QStringList>("sections");

        QTest::newRow("same image") << QByteArray() << QByteArray() << false << true << QStringList();
        QTest::newRow("a password differs")
            << QByteArray("\"Pumpa7\"") << QByteArray("\"Pumpa8\"") << false << true << QStringList{"heslo"};
        QTest::newRow("read-back undecodable")
            << QByteArray() << QByteArray() << true << false << QStringList();
    }
    void decodedSections() {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(bool, garbage);
        QFETCH(bool, decoded);
        QFETCH(QStringList, sections);

        Workspace work;
        // The second encode below overwrites the same workspace files, so the unchanged image is
        // read into sent first.
        const QByteArray sent = encoded(work, {}, {});
        QVERIFY(!sent.isEmpty());
        const QByteArray readBack =
            garbage ? QByteArray("\x7f\x7f garbage", 10) : imageVerify::padded(encoded(work, from, to), 128);
        QVERIFY(!readBack.isEmpty());

        SectionComparison comparison;
        QSignalSpy done(&comparison, &SectionComparison::finished);
        // Both sides are padded to 128 bytes, as a read-back would be.
        QVERIFY(comparison.start(imageVerify::padded(sent, 128), readBack));
        // A second start while the first comparison runs is refused.
        QVERIFY(!comparison.start(sent, readBack));
        QVERIFY(done.wait(20000));
        // Exactly one finished signal arrives, so the refused start emitted none.
        QCOMPARE(done.count(), 1);
        QCOMPARE(comparison.decoded(), decoded);
        QCOMPARE(comparison.sections(), sections);
        QVERIFY(!comparison.isRunning());
    }
};

// QTEST_MAIN supplies the main function that runs every private slot as a test.
QTEST_MAIN(tst_imageverify)
#include "tst_imageverify.moc"
