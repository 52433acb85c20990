// The traffic log's lines: what a frame becomes, what reads back, what is refused.

#include "trafficTrace.h"

#include <QRegularExpression>
#include <QTest>

using traffic::Direction;
using traffic::Frame;

// Each pair of slots follows QTest's data-driven form: the _data slot adds named rows of columns,
// and the slot without the suffix runs once per row, taking the row's values with QFETCH.
class tst_traffictrace : public QObject {
    Q_OBJECT

private slots:
    void lineOfAFrame_data();
    void lineOfAFrame();
    void timeSinceThePreviousFrame();
    void malformedLinesAreNoFrames_data();
    void malformedLinesAreNoFrames();
};

// Each row gives a frame's parts and the line expected from the third space-separated field on:
// direction sign, kind, length, hex bytes, printable bytes with dots, and the meaning. The
// withheld row carries no bytes, yet its line shows length 8 because the test sets that length
// itself.
void tst_traffictrace::lineOfAFrame_data() {
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("withheld");
    QTest::addColumn<QString>("line"); // after the two time columns

    QTest::newRow("command") << int(Direction::Out) << "version" << QByteArray("#F\r") << false
                             << "> version 3 | 23 46 0d | #F. | meaning";
    // The explicit length 7 keeps the leading zero byte; 0x00, 0x7f, 0x80 and 0xff all show as
    // dots, while space, '~' and '|' print as themselves, so the text column holds a '|' of its
    // own.
    QTest::newRow("every byte value shows in hex, the unprintable as dots")
        << int(Direction::In) << "data" << QByteArray("\x00\x7f\x80\xff ~|", 7) << false
        << "< data 7 | 00 7f 80 ff 20 7e 7c | .... ~| | meaning";
    QTest::newRow("withheld") << int(Direction::In) << "login" << QByteArray() << true
                              << "< login 8 | withheld |  | meaning";
    QTest::newRow("empty") << int(Direction::Out) << "data" << QByteArray() << false
                           << "> data 0 |  |  | meaning";
}

// Every row reads back as the frame it came from: direction, kind, length and bytes.
void tst_traffictrace::lineOfAFrame() {
    QFETCH(int, direction);
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, withheld);
    QFETCH(QString, line);
    // A withheld frame claims 8 bytes while carrying none, so both the line and the read-back must
    // keep the claimed length, not the size of the empty bytes.
    Frame frame{traffic::Clock::now(),
                Direction(direction),
                kind.toStdString(),
                withheld ? 8u : std::size_t(bytes.size()),
                withheld,
                bytes.toStdString(),
                "meaning"};
    const std::string text = traffic::formatLine(frame, std::nullopt);
    // Latin-1 turns each byte into exactly one character, so high bytes cannot shift the split;
    // section from field 2 on drops the two time columns.
    QCOMPARE(QString::fromLatin1(text.c_str()).section(QLatin1Char(' '), 2), line);

    const std::optional<Frame> back = traffic::readFrame(text);
    QVERIFY(back);
    QCOMPARE(int(back->direction), direction);
    QCOMPARE(QString::fromStdString(back->kind), kind);
    QCOMPARE(back->length, frame.length);
    QCOMPARE(back->withheld, withheld);
    // A withheld frame reads back with no bytes, since its line holds none, but with its length
    // and flag.
    QCOMPARE(QByteArray::fromStdString(back->bytes), withheld ? QByteArray() : bytes);
}

void tst_traffictrace::timeSinceThePreviousFrame() {
    const auto start = traffic::Clock::now();
    // The frame is 1250 ms after the start given as the previous time, so the second column shows
    // the gap in seconds with three decimals: +1.250.
    Frame frame{start + std::chrono::milliseconds(1250), Direction::Out, "io", 0, false, "", "m"};
    const QString line = QString::fromStdString(traffic::formatLine(frame, start));
    QCOMPARE(line.section(QLatin1Char(' '), 1, 1), QStringLiteral("+1.250"));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} ")).match(line).hasMatch());
}

void tst_traffictrace::malformedLinesAreNoFrames_data() {
    QTest::addColumn<QString>("line");
    // A line starting with # is a header comment, not a frame.
    QTest::newRow("comment") << "# runo traffic log: module link, started 2026-01-01 00:00:00";
    QTest::newRow("empty") << "";
    QTest::newRow("no fields") << "10:00:00.000 +0.000 > io 2";
    QTest::newRow("no direction") << "10:00:00.000 +0.000 io 2 | 23 52 | #R | m";
    // The header says 3 bytes but only two hex bytes follow, so the line is refused rather than
    // read as a shorter frame.
    QTest::newRow("length differs from the bytes") << "10:00:00.000 +0.000 > io 3 | 23 52 | #R | m";
    QTest::newRow("not hex") << "10:00:00.000 +0.000 > io 2 | 23 5g | #R | m";
    QTest::newRow("odd digit") << "10:00:00.000 +0.000 > io 2 | 23 5 | #R | m";
    QTest::newRow("length not a number") << "10:00:00.000 +0.000 > io x2 | 23 52 | #R | m";
}

void tst_traffictrace::malformedLinesAreNoFrames() {
    QFETCH(QString, line);
    QVERIFY(!traffic::readFrame(line.toStdString()));
}

QTEST_APPLESS_MAIN(tst_traffictrace)
#include "tst_traffictrace.moc"
