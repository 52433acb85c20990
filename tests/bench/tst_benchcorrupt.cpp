// runo-bench --corrupt-after-write: the write is acknowledged as usual over both transports, and
// the image the bench keeps (and sends back) differs from the one received at exactly that byte.

#include "benchFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_benchcorrupt : public QObject {
    Q_OBJECT

private slots:
    void keptImage_data();
    void keptImage();
};

void tst_benchcorrupt::keptImage_data() {
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("size");   // bytes written
    QTest::addColumn<int>("offset"); // --corrupt-after-write
    QTest::addColumn<int>("kept");   // bytes the bench keeps: the written ones padded to whole blocks

    QTest::newRow("serial, first byte") << "serial" << 300 << 0 << 300;
    QTest::newRow("serial, last byte") << "serial" << 300 << 299 << 300;
    QTest::newRow("tcp, inside the image") << "tcp" << 300 << 130 << 384;
    // The padding is the module's too: a byte there is kept inverted like any other.
    QTest::newRow("tcp, in the padding") << "tcp" << 300 << 383 << 384;
    QTest::newRow("serial, past the image: kept as received") << "serial" << 300 << 300 << 300;
}

void tst_benchcorrupt::keptImage() {
    QFETCH(QString, transport);
    QFETCH(int, size);
    QFETCH(int, offset);
    QFETCH(int, kept);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString benchImage = dir.filePath("bench.qim");
    BenchLink bench;
    QVERIFY2(bench.openReady(transport,
                             {"--image", benchImage, "--corrupt-after-write", QString::number(offset)}, 2000),
             qPrintable(bench.failure));
    const QByteArray written = imagePattern(size);
    QFile source(dir.filePath("out.qim"));
    QVERIFY(writeFileBytes(source.fileName(), written));
    QCOMPARE(bench.link->writeEEPROM(source, BenchAdminPassword), 0);

    QByteArray expected = written + QByteArray(kept - size, '\0');
    if (offset < kept)
        expected[offset] = char(~expected[offset]);
    QCOMPARE(fileBytes(benchImage), expected);
    QFile back(dir.filePath("back.qim"));
    QCOMPARE(bench.link->readEEPROM(back, BenchAdminPassword), 0);
    QCOMPARE(fileBytes(back.fileName()), expected);
}

QTEST_GUILESS_MAIN(tst_benchcorrupt)
#include "tst_benchcorrupt.moc"
