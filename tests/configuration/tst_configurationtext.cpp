// The configuration text reader line by line: each row a few bytes and the sections read from
// them, with ostrel's rules (the closer is the line's last non-blank character, nothing is
// escaped) and the lines ostrel would refuse left out.

#include "configText.h"

#include <QTest>

namespace {

// A section as one line of text, so that a failing row shows what was read: [key] "v1" "v2".
QStringList shown(const QList<configtext::Section>& sections) {
    QStringList out;
    for (const configtext::Section& section : sections) {
        QString line = QLatin1Char('[') + section.key + QLatin1Char(']');
        for (const QString& value : section.values)
            line += QStringLiteral(" \"") + value + QLatin1Char('"');
        out << line;
    }
    return out;
}

} // namespace

class tst_configurationtext : public QObject {
    Q_OBJECT

private slots:
    void edgeLines_data();
    void edgeLines();
    void writtenTextReadsBack();
};

void tst_configurationtext::edgeLines_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("sections"); // as shown() gives them

    QTest::newRow("a lone quote is no value") << QByteArray("[a]\n\"\n\"1\"") << QStringList{"[a] \"1\""};
    QTest::newRow("a lone quote and blanks is no value")
        << QByteArray("[a]\n\" \t\r\n\"1\"") << QStringList{"[a] \"1\""};
    QTest::newRow("two quotes are an empty value") << QByteArray("[a]\n\"\"") << QStringList{"[a] \"\""};
    QTest::newRow("a lone bracket is no section") << QByteArray("[a]\n[\n\"1\"") << QStringList{"[a] \"1\""};
    QTest::newRow("brackets alone are an empty name") << QByteArray("[]\n\"1\"") << QStringList{"[] \"1\""};
    QTest::newRow("inner quotes and brackets are literal")
        << QByteArray("[a]b]\n\"x\"y\"\n\"\"\"\"") << QStringList{"[a]b] \"x\"y\" \"\"\"\""};
    QTest::newRow("blanks after the closer, carriage returns")
        << QByteArray("[a] \t\r\n\"1\" \r\n\" 2 \"\r\n") << QStringList{"[a] \"1\" \" 2 \""};
    QTest::newRow("text after the closer leaves the line out")
        << QByteArray("[a] x\n\"1\"\n[b]\n\"2\" x\n\"3\"") << QStringList{"[b] \"3\""};
    QTest::newRow("indented lines and comments are skipped")
        << QByteArray(" [a]\n# [b]\n[c]\n\t\"1\"\n#\"2\"\n\"3\"") << QStringList{"[c] \"3\""};
    QTest::newRow("a value before any section is left out")
        << QByteArray("\"1\"\n[a]\n\"2\"") << QStringList{"[a] \"2\""};
    QTest::newRow("a section without values")
        << QByteArray("[a]\n[b]\n\"1\"") << QStringList{"[a]", "[b] \"1\""};
    QTest::newRow("no line feed at the end") << QByteArray("[a]\n\"1\"") << QStringList{"[a] \"1\""};
    QTest::newRow("nothing") << QByteArray() << QStringList();
    QTest::newRow("UTF-8 kept") << QByteArray("[a]\n\"Čerpadlo\"") << QStringList{"[a] \"Čerpadlo\""};
}

void tst_configurationtext::edgeLines() {
    QFETCH(QByteArray, text);
    QFETCH(QStringList, sections);
    QCOMPARE(shown(configtext::parse(text)), sections);
}

// What the writer gives, the reader takes back unchanged, the edge values included.
void tst_configurationtext::writtenTextReadsBack() {
    const QList<configtext::Section> sections{
        {"a", {""}}, {"b", {}}, {"c", {"\"", " x ", "a]b"}}, {"", {"\"\""}}};
    const QByteArray text = configtext::write(QStringLiteral("2.2"), sections);
    QCOMPARE(shown(configtext::parse(text)),
             shown(QList<configtext::Section>{{"version", {"2.2"}}} + sections));
}

QTEST_GUILESS_MAIN(tst_configurationtext)
#include "tst_configurationtext.moc"
