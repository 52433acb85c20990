// A version's schema as the real ostrel describes it: the keys of every version in table order,
// the secret and identity flags from the codec's tables, a typed value read in the user's
// language and checked against its kind, and a duration rounded as the module stores it.

#include "versionSchema.h"

#include <QTest>

class tst_VersionSchema : public QObject {
    Q_OBJECT

private slots:
    void everyVersionHasKeysInTableOrder();
    void flagsComeFromTheCodec_data();
    void flagsComeFromTheCodec();
    void fromUser_data();
    void fromUser();
    void toUser_data();
    void toUser();
    void check_data();
    void check();
    void storedAmount_data();
    void storedAmount();
    void unknownVersionHasNoSchema();
};

void tst_VersionSchema::everyVersionHasKeysInTableOrder() {
    const QStringList versions = VersionSchema::versions();
    QVERIFY2(versions.contains(QStringLiteral("2.2")) && versions.contains(QStringLiteral("1.1")),
             qPrintable(versions.join(' ')));
    for (const QString& version : versions) {
        const VersionSchema& schema = VersionSchema::of(version);
        QVERIFY2(!schema.isEmpty(), qPrintable(version + ": " + schema.reason()));
        // A key listed twice would make the set smaller than the list.
        QCOMPARE(schema.keys().size(),
                 qsizetype(QSet<QString>(schema.keys().begin(), schema.keys().end()).size()));
        for (const QString& key : schema.keys())
            QVERIFY(schema.find(key));
    }
    // The layout's order, not the editor's: 2.2 starts with the password and the PIN.
    const QStringList keys = VersionSchema::of(QStringLiteral("2.2")).keys();
    QCOMPARE(keys.mid(0, 3), (QStringList{"heslo", "pin", "smsc"}));
}

void tst_VersionSchema::flagsComeFromTheCodec_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("secret");
    QTest::addColumn<bool>("masked");
    // In every row a secret key is also masked. Phone numbers, the operator and the APN are masked
    // without being secret, and an unknown key is neither.
    QTest::newRow("password") << "heslo" << true << true;
    QTest::newRow("PIN") << "pin" << true << true;
    QTest::newRow("administrator password") << "root_password" << true << true;
    QTest::newRow("user password") << "user_password" << true << true;
    QTest::newRow("SMS centre") << "smsc" << false << true;
    QTest::newRow("recipient") << "phone3" << false << true;
    QTest::newRow("operator") << "phone_provider" << false << true;
    QTest::newRow("master number") << "master_phone" << false << true;
    QTest::newRow("APN") << "apn_name" << false << true;
    QTest::newRow("allowed senders") << "sender_allowed" << false << true;
    QTest::newRow("message prefix") << "phone_prefix0" << false << false;
    QTest::newRow("input name") << "di_text_0_0" << false << false;
    QTest::newRow("no such key") << "nothing" << false << false;
}

void tst_VersionSchema::flagsComeFromTheCodec() {
    QFETCH(QString, key);
    QFETCH(bool, secret);
    QFETCH(bool, masked);
    QCOMPARE(VersionSchema::isSecretKey(key), secret);
    QCOMPARE(VersionSchema::isMaskedKey(key), masked);
}

void tst_VersionSchema::fromUser_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("value");
    // All rows use the 2.1 schema. A decimal comma from a Czech user becomes the stored point.
    QTest::newRow("cs comma") << "cs_CZ"
                              << "di_timer_const_0"
                              << "0,5"
                              << "0.5";
    // A point is accepted in the Czech locale as well.
    QTest::newRow("cs point") << "cs_CZ"
                              << "di_timer_const_0"
                              << "0.5"
                              << "0.5";
    // The digits are kept as typed: "90,10" becomes "90.10", not "90.1".
    QTest::newRow("cs digits kept") << "cs_CZ"
                                    << "alarm_0_lo"
                                    << "90,10"
                                    << "90.10";
    QTest::newRow("cs negative") << "cs_CZ"
                                 << "ai_uof_0"
                                 << "-1,25"
                                 << "-1.25";
    // Text that does not parse as a number comes back unchanged, leaving check() to report it.
    QTest::newRow("cs not a number") << "cs_CZ"
                                     << "di_timer_const_0"
                                     << "0,5x"
                                     << "0,5x";
    // A group separator is not accepted, so the typed text is returned as it is.
    QTest::newRow("cs group separator") << "cs_CZ"
                                        << "alarm_0_lo"
                                        << "1\u00a0000"
                                        << "1\u00a0000";
    QTest::newRow("en point") << "en_US"
                              << "di_timer_const_0"
                              << "0.5"
                              << "0.5";
    // In English a comma separates groups, so "1,500" is not read as 1500 and stays unchanged.
    QTest::newRow("en comma is a group separator") << "en_US"
                                                   << "di_timer_const_0"
                                                   << "1,500"
                                                   << "1,500";
    QTest::newRow("de comma") << "de_DE"
                              << "alarm_0_hi"
                              << "2,5"
                              << "2.5";
    // Text settings are never converted, even when they look like numbers.
    QTest::newRow("text kept") << "cs_CZ"
                               << "di_text_0_0"
                               << "0,5"
                               << "0,5";
    // The "undefined" marker passes through unchanged.
    QTest::newRow("marker kept") << "cs_CZ"
                                 << "ai_kor_0"
                                 << "undefined"
                                 << "undefined";
    QTest::newRow("empty") << "cs_CZ"
                           << "alarm_0_lo"
                           << ""
                           << "";
}

void tst_VersionSchema::fromUser() {
    QFETCH(QString, locale);
    QFETCH(QString, key);
    QFETCH(QString, typed);
    QFETCH(QString, value);
    QCOMPARE(VersionSchema::of(QStringLiteral("2.1")).fromUser(key, typed, QLocale(locale)), value);
}

void tst_VersionSchema::toUser_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    // Numbers are shown with the locale's decimal sign.
    QTest::newRow("cs number") << "cs_CZ"
                               << "di_timer_const_0"
                               << "0.5"
                               << "0,5";
    QTest::newRow("en number") << "en_US"
                               << "di_timer_const_0"
                               << "0.5"
                               << "0.5";
    QTest::newRow("cs text") << "cs_CZ"
                             << "di_text_0_0"
                             << "0.5"
                             << "0.5";
    // "-inf" is not shown as a localised number.
    QTest::newRow("cs no number") << "cs_CZ"
                                  << "alarm_0_lo"
                                  << "-inf"
                                  << "-inf";
}

void tst_VersionSchema::toUser() {
    QFETCH(QString, locale);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    const VersionSchema& schema = VersionSchema::of(QStringLiteral("2.1"));
    QCOMPARE(schema.toUser(key, value, QLocale(locale)), shown);
    // Shown and typed back, a value is what it was.
    QCOMPARE(schema.fromUser(key, shown, QLocale(locale)), value);
}

void tst_VersionSchema::check_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("problem");
    // check() gives an empty string when a value is fine, otherwise the value followed by what is
    // wrong with it.
    QTest::newRow("number") << "di_timer_const_0"
                            << "0.5"
                            << "";
    QTest::newRow("not a number") << "di_timer_const_0"
                                  << "0,5x"
                                  << "0,5x: not a number";
    // A stored value must use a point; the comma is left for fromUser to convert.
    QTest::newRow("comma left over") << "alarm_0_lo"
                                     << "0,5"
                                     << "0,5: not a number";
    // Bare "inf" is refused for a low limit, while "+inf" marks an unset high limit.
    QTest::newRow("infinite") << "alarm_0_lo"
                              << "inf"
                              << "inf: not a number";
    QTest::newRow("unset limit") << "alarm_0_hi"
                                 << "+inf"
                                 << "";
    // "undefined" is accepted for an unused input.
    QTest::newRow("unused input") << "ai_kor_1"
                                  << "undefined"
                                  << "";
    // gain0 takes whole numbers from 0 to 7.
    QTest::newRow("whole number") << "gain0"
                                  << "7"
                                  << "";
    QTest::newRow("fraction of a whole number") << "gain0"
                                                << "1.5"
                                                << "1.5: not a whole number";
    QTest::newRow("above range") << "gain0"
                                 << "8"
                                 << "8: not between 0 and 7";
    QTest::newRow("text in charset") << "di_text_6_0"
                                     << "Kour v kotelne"
                                     << "";
    QTest::newRow("letter outside the charsets") << "di_text_6_0"
                                                 << "Kouř v kotelně"
                                                 << "\"Kouř v kotelně\" has letters outside CP437 and GSM";
    // ü exists in both charsets, so the text passes.
    QTest::newRow("letter in both charsets") << "di_text_6_0"
                                             << "Müll"
                                             << "";
    // Sixteen bytes fit; the next row's seventeen do not.
    QTest::newRow("phone number fits") << "phone0"
                                       << "+420123456789012"
                                       << "";
    QTest::newRow("phone number too long") << "phone0"
                                           << "+4201234567890123"
                                           << "\"+4201234567890123\" is too long: 17 bytes, at most 16 fit";
    // é is refused because phone numbers are limited to ASCII.
    QTest::newRow("ASCII only") << "phone0"
                                << "+420é"
                                << "\"+420é\" has letters outside ASCII";
}

void tst_VersionSchema::check() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, problem);
    const VersionSchema& schema = VersionSchema::of(QStringLiteral("2.1"));
    // The key must exist first, so a renamed key fails with its own name rather than with an odd
    // check result.
    QVERIFY2(schema.find(key), qPrintable(key));
    QCOMPARE(schema.check(key, value), problem);
}

void tst_VersionSchema::storedAmount_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("stored");
    // The rows fit a step of 0.01 s, with the result given back in the caller's unit.
    QTest::newRow("half a second") << 0.5 << "s" << 0.5;
    QTest::newRow("below a step") << 0.123 << "s" << 0.12;
    // 0.125 is exact in binary, so it is a true tie, and it goes to the even 0.12.
    QTest::newRow("tie to even") << 0.125 << "s" << 0.12;
    // 0.0001 min is 0.006 s, which rounds up to the 0.01 s step and is returned in minutes as
    // 0.01/60.
    QTest::newRow("minutes to a step") << 0.0001 << "min" << 0.01 / 60;
    QTest::newRow("hours") << 1.5 << "h" << 1.5;
}

void tst_VersionSchema::storedAmount() {
    QFETCH(double, amount);
    QFETCH(QString, unit);
    QFETCH(double, stored);
    const SettingSchema* d =
        VersionSchema::of(QStringLiteral("2.2")).find(QStringLiteral("di_timer_const_0"));
    QVERIFY(d);
    // Rounding applies to duration settings, so the kind is checked first.
    QCOMPARE(d->kind, QStringLiteral("duration"));
    const std::optional<double> got = VersionSchema::storedAmount(*d, amount, unit);
    QVERIFY(got);
    // QCOMPARE on doubles is fuzzy, so 0.01/60 matches without exact equality.
    QCOMPARE(*got, stored);
}

void tst_VersionSchema::unknownVersionHasNoSchema() {
    QVERIFY(VersionSchema::of(QStringLiteral("9.9")).isEmpty());
    // A version name with a path part is refused by name rather than looked up.
    QVERIFY(
        VersionSchema::of(QStringLiteral("../2.2")).reason().contains(QLatin1String("not a plain version")));
}

// Runs the test class without a GUI.
QTEST_GUILESS_MAIN(tst_VersionSchema)
#include "tst_versionschema.moc"
