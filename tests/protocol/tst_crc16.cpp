// The block CRC against the published CRC-16/MODBUS check value and two Modbus frames.

#include "crc16.h"

#include <QTest>

class tst_crc16 : public QObject {
    Q_OBJECT

private slots:
    void crc_data();
    void crc();
};

void tst_crc16::crc_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("crc");

    QTest::newRow("check value") << QByteArray("123456789") << 0x4B37;
    QTest::newRow("nothing: the initial value") << QByteArray() << 0xFFFF;
    // Read one holding register of unit 1: the frame ends 0x84 0x0A, low byte first.
    QTest::newRow("Modbus frame 01 03 00 00 00 01") << QByteArray::fromHex("010300000001") << 0x0A84;
    QTest::newRow("Modbus frame 01 03 00 00 00 0A") << QByteArray::fromHex("01030000000A") << 0xCDC5;
}

void tst_crc16::crc() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, crc);
    QCOMPARE(crc16(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::uint16_t(bytes.size())),
             crc);
}

QTEST_APPLESS_MAIN(tst_crc16)
#include "tst_crc16.moc"
