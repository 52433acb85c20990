// The time fields' validator: what may be typed, as a table of texts.

#include "editor/myValidFloat.h"

#include <QLineEdit>
#include <QtTest>

class MyValidFloatTest : public QObject {
    Q_OBJECT

private slots:
    void validate_data();
    void validate();
    void validateInLocale_data();
    void validateInLocale();
    void fieldRefusesTyping();
};

// Each row pairs a text with whether a validator built for 0 to 999999 must take it; 999999.5 and
// 1e6 are refused while 999999 and 1e3 pass, so the limit is checked on the parsed value, not on
// the number of digits.
void MyValidFloatTest::validate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("top") << "999999" << true;
    QTest::newRow("above top by a half") << "999999.5" << false;
    QTest::newRow("a million") << "1000000" << false;
    QTest::newRow("bottom") << "0" << true;
    QTest::newRow("fraction") << "0.1" << true;
    QTest::newRow("leading dot") << ".5" << true;
    // Empty text and a lone minus are partial input that may still become a number; "-1" parses
    // and is refused for being below 0, while "-0" is zero and passes.
    QTest::newRow("empty while typing") << "" << true;
    QTest::newRow("minus while typing") << "-" << true;
    QTest::newRow("minus one is below 0") << "-1" << false;
    QTest::newRow("negative zero") << "-0" << true;
    QTest::newRow("exponent") << "1e3" << true;
    QTest::newRow("exponent above top") << "1e6" << false;
    QTest::newRow("letters") << "abc" << false;
    QTest::newRow("number then letter") << "12a" << false;
    QTest::newRow("decimal comma") << "1,5" << false;
    // Texts a float parser could read as infinity or not-a-number are still refused.
    QTest::newRow("infinity is no time") << "inf" << false;
    QTest::newRow("nan is no time") << "nan" << false;
}

// The user's own decimal mark is taken too; a group separator is not.
void MyValidFloatTest::validateInLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("cs comma") << "cs_CZ"
                              << "0,5" << true;
    QTest::newRow("cs point") << "cs_CZ"
                              << "0.5" << true;
    QTest::newRow("cs comma then letter") << "cs_CZ"
                                          << "0,5x" << false;
    QTest::newRow("cs comma above top") << "cs_CZ"
                                        << "999999,5" << false;
    QTest::newRow("cs group separator") << "cs_CZ"
                                        << "1\u00a0000" << false;
    QTest::newRow("en comma is no decimal mark") << "en_US"
                                                 << "1,5" << false;
    QTest::newRow("en thousands") << "en_US"
                                  << "1,000" << false;
}

void MyValidFloatTest::validateInLocale() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, allowed);
    myValidFloat validator(0, 999999, nullptr);
    // The locale is set after construction, so the row's decimal mark and group separator are what
    // the validator sees.
    validator.setLocale(QLocale(locale));
    int pos = 0;
    QCOMPARE(validator.validate(text, pos), allowed ? QValidator::Intermediate : QValidator::Invalid);
}

void MyValidFloatTest::validate() {
    QFETCH(QString, text);
    QFETCH(bool, allowed);
    myValidFloat validator(0, 999999, nullptr);
    int pos = 0;
    // Allowed text stays intermediate: the field never reports editing as finished.
    QCOMPARE(validator.validate(text, pos), allowed ? QValidator::Intermediate : QValidator::Invalid);
}

// keyClicks types one character at a time; 'x' after the dot and '-' after the last 9 are refused
// where they fall, leaving "99999.9". Since the text is never Acceptable, QLineEdit does not emit
// returnPressed on Return.
void MyValidFloatTest::fieldRefusesTyping() {
    QLineEdit field;
    // The field is the validator's parent, so the field deletes it.
    field.setValidator(new myValidFloat(0, 999999, &field));
    QSignalSpy finished(&field, &QLineEdit::returnPressed);
    QTest::keyClicks(&field, "99999.x9-");
    QCOMPARE(field.text(), QStringLiteral("99999.9"));
    QTest::keyClick(&field, Qt::Key_Return);
    QCOMPARE(finished.count(), 0);
}

QTEST_MAIN(MyValidFloatTest)
#include "tst_myvalidfloat.moc"
