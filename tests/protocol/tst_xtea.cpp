// The cipher against the published XTEA vectors, and the key the link derives from a password.

#include "passwordKey.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using Words2 = std::array<std::uint32_t, 2>;
// Both array types are registered so QTest can carry them in data columns and QCOMPARE them.
Q_DECLARE_METATYPE(Words2)
Q_DECLARE_METATYPE(XteaKey)

namespace {

// This is where the libcrypto++-utils package installs Crypto++'s test vectors; without the file
// the data slot fails instead of running no rows.
const char* const VectorFile = "/usr/share/crypto++/TestVectors/tea.txt";

// Splits on spaces, dropping empty parts, and reads each word as base 16.
QList<std::uint32_t> hexWords(const QString& text) {
    QList<std::uint32_t> words;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        words << word.toUInt(nullptr, 16);
    return words;
}

} // namespace

class tst_xtea : public QObject {
    Q_OBJECT

private slots:
    void publishedVectors_data();
    void publishedVectors();
    void bytesAreBigEndianWordsInIndependentBlocks();
    void keyFromPassword_data();
    void keyFromPassword();
};

// Every XTEA vector of Crypto++'s file, with its number of cycles (1 to 64).
void tst_xtea::publishedVectors_data() {
    QTest::addColumn<Words2>("plaintext");
    QTest::addColumn<XteaKey>("key");
    QTest::addColumn<int>("cycles");
    QTest::addColumn<Words2>("ciphertext");

    QFile file(QString::fromLatin1(VectorFile));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        QFAIL("the XTEA vectors of libcrypto++-utils are missing");
    // Fields pile up in one map and are never cleared, so a Test line uses the latest Plaintext,
    // Key, Ciphertext and Rounds seen; Rounds falls back to 32 only until the first Rounds line.
    bool inXtea = false;
    QMap<QString, QString> fields;
    int rows = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString name = line.left(colon), value = line.mid(colon + 1).trimmed();
        // Only the block after "Name: XTEA/ECB" counts; the next Name line ends it.
        if (name == QLatin1String("Name"))
            inXtea = value == QLatin1String("XTEA/ECB");
        fields[name] = value;
        if (!inXtea || name != QLatin1String("Test"))
            continue;
        const auto plain = hexWords(fields["Plaintext"]), key = hexWords(fields["Key"]),
                   cipher = hexWords(fields["Ciphertext"]);
        QTest::addRow("%s", qPrintable(fields["Comment"]))
            << Words2{plain[0], plain[1]} << XteaKey{key[0], key[1], key[2], key[3]}
            << fields.value("Rounds", "32").toInt() << Words2{cipher[0], cipher[1]};
        ++rows;
    }
    // A file read only partly, or a Name line missed, shows up here rather than as fewer passing
    // rows.
    QVERIFY2(rows == 64, "expected the 64 XTEA vectors");
}

void tst_xtea::publishedVectors() {
    QFETCH(Words2, plaintext);
    QFETCH(XteaKey, key);
    QFETCH(int, cycles);
    QFETCH(Words2, ciphertext);

    // Enciphers in place and then deciphers the result, so each row checks both directions with
    // the same cycle count.
    Words2 block = plaintext;
    xteaEncipherWords(block, key, cycles);
    QCOMPARE(block, ciphertext);
    xteaDecipherWords(block, key, cycles);
    QCOMPARE(block, plaintext);
}

// The 32-cycle vector as bytes on the wire: two identical blocks encipher alike.
void tst_xtea::bytesAreBigEndianWordsInIndependentBlocks() {
    // The 16 plaintext bytes are one 8-byte block twice. The expected output repeats its 8 bytes,
    // so each block is enciphered on its own, with no chaining, and af20a390 is read as the word
    // 0xaf20a390, high byte first.
    const XteaKey key{0x27f917b1, 0xc1da8993, 0x60e2acaa, 0xa6eb923d};
    const QByteArray plain = QByteArray::fromHex("af20a390547571aaaf20a390547571aa");
    QByteArray bytes = plain;
    std::span<std::uint8_t> span(reinterpret_cast<std::uint8_t*>(bytes.data()), std::size_t(bytes.size()));
    xteaEncipher(span, key);
    QCOMPARE(bytes.toHex(), QByteArray("d26428af0a202283d26428af0a202283"));
    xteaDecipher(span, key);
    QCOMPARE(bytes, plain);
}

void tst_xtea::keyFromPassword_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<XteaKey>("key");

    // Passwords are cut at 16 bytes, padded with spaces (0x20) and packed four bytes to a word,
    // first byte highest: "abc" gives 0x61626320 followed by three words of spaces.
    QTest::newRow("empty: sixteen spaces")
        << QString() << XteaKey{0x20202020, 0x20202020, 0x20202020, 0x20202020};
    QTest::newRow("three characters, padded")
        << "abc" << XteaKey{0x61626320, 0x20202020, 0x20202020, 0x20202020};
    QTest::newRow("sixteen characters")
        << "0123456789ABCDEF" << XteaKey{0x30313233, 0x34353637, 0x38394142, 0x43444546};
    QTest::newRow("seventeen: only the first sixteen count")
        << "0123456789ABCDEFG" << XteaKey{0x30313233, 0x34353637, 0x38394142, 0x43444546};
    // é is 0xe9 in Latin-1, so "été" packs as e9 74 e9 20; ř has no Latin-1 byte and becomes '?'
    // (0x3f).
    QTest::newRow("Latin-1 letter as its byte")
        << QString::fromUtf8("\u00e9t\u00e9") << XteaKey{0xe974e920, 0x20202020, 0x20202020, 0x20202020};
    QTest::newRow("outside Latin-1 becomes ?")
        << QString::fromUtf8("\u0159ez") << XteaKey{0x3f657a20, 0x20202020, 0x20202020, 0x20202020};
}

void tst_xtea::keyFromPassword() {
    QFETCH(QString, password);
    QFETCH(XteaKey, key);
    QCOMPARE(xteaKeyFromPassword(password), key);
}

QTEST_APPLESS_MAIN(tst_xtea)
#include "tst_xtea.moc"
