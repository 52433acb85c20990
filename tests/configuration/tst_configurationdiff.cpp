// The comparison of two configurations: setting by setting after ostrel's canonical form, with the
// real ostrel and the example texts.

#include "configurationDiff.h"
#include "programFiles.h"
#include "textEdit.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using configurationDiff::Status;

namespace {

// Builds the path from RUNO_EXAMPLES_DIR. If the file cannot be opened it returns an empty array,
// so a missing example shows up later as a failed or empty comparison rather than an error here.
QByteArray example(const QString& name) {
    QFile file(QStringLiteral(RUNO_EXAMPLES_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The sections of an image or text in canonical form, run through the real ostrel.
QList<configtext::Section> canonical(const QByteArray& bytes, bool* ok = nullptr) {
    CanonicalForm form;
    // The spy is created before start() so that a finished signal emitted quickly is still
    // recorded. On a 30 s timeout the function only warns and still returns whatever sections the
    // form holds; callers that care pass ok and check succeeded().
    QSignalSpy done(&form, &CanonicalForm::finished);
    form.start(bytes);
    if (!done.wait(30000))
        qWarning("ostrel did not finish");
    if (ok)
        *ok = form.succeeded();
    return form.sections();
}

// The image ostrel encodes from `text`.
QByteArray imageOf(const QByteArray& text) {
    // The temporary folder and both files are removed when the function returns, so the output is
    // read back before that. Any failure returns an empty array: a short write, a start or finish
    // timeout, or a nonzero exit code.
    QTemporaryDir dir;
    QFile in(dir.filePath("in.txt"));
    if (!in.open(QIODevice::WriteOnly) || in.write(text) != text.size())
        return {};
    in.close();
    QProcess ostrel;
    // ostrel is run as "-e input output", the same call tst_modulesession uses to make its module
    // image.
    ostrel.start(programFiles::ostrelProgram(), {"-e", in.fileName(), dir.filePath("out.qim")});
    if (!ostrel.waitForFinished(30000) || ostrel.exitCode() != 0)
        return {};
    QFile out(dir.filePath("out.qim"));
    return out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
}

// Drops Same rows and formats the rest as "key status", the same form the data rows list. An
// identical pair therefore gives an empty list.
QStringList differences(const QList<configurationDiff::Row>& rows) {
    QStringList out;
    for (const configurationDiff::Row& row : rows)
        if (row.status != Status::Same)
            out << row.key + QLatin1Char(' ') + configurationDiff::statusName(row.status);
    return out;
}

} // namespace

class tst_configurationdiff : public QObject {
    Q_OBJECT

private slots:
    void compareRows_data();
    void compareRows();
    void canonicalComparison_data();
    void canonicalComparison();
    void acrossVersions();
    void unreadableText();
    void secrets_data();
    void secrets();
    void masked_data();
    void masked();
    void mergeKeepsBaseKeys();
};

void tst_configurationdiff::compareRows_data() {
    QTest::addColumn<QList<configtext::Section>>("left");
    QTest::addColumn<QList<configtext::Section>>("right");
    QTest::addColumn<QStringList>("rows"); // every row: "key status"

    // The two version sections carry different values. Because "versions are no setting" still
    // expects only "a same", compare must not produce a row for the version key at all.
    const configtext::Section version21{"version", {"2.1"}};
    const configtext::Section version22{"version", {"2.2"}};
    QTest::newRow("equal") << QList<configtext::Section>{version22, {"a", {"1"}}}
                           << QList<configtext::Section>{version22, {"a", {"1"}}} << QStringList{"a same"};
    QTest::newRow("versions are no setting")
        << QList<configtext::Section>{version21, {"a", {"1"}}}
        << QList<configtext::Section>{version22, {"a", {"1"}}} << QStringList{"a same"};
    // Rows come in left's key order (a, b, c), followed by keys only right has, in right's order
    // (d). Here a is 1 against 9, so it differs, even though it sits last on the right.
    QTest::newRow("only left, only right, in left's order then right's")
        << QList<configtext::Section>{{"a", {"1"}}, {"b", {"2"}}, {"c", {"3"}}}
        << QList<configtext::Section>{{"d", {"4"}}, {"c", {"3"}}, {"a", {"9"}}}
        << QStringList{"a differs", "b only left", "c same", "d only right"};
    // Lists compare item by item in order: the same two numbers swapped count as a difference, and
    // so does one extra item.
    QTest::newRow("list: order counts") << QList<configtext::Section>{{"sender_allowed", {"+1", "+2"}}}
                                        << QList<configtext::Section>{{"sender_allowed", {"+2", "+1"}}}
                                        << QStringList{"sender_allowed differs"};
    QTest::newRow("list: one more item") << QList<configtext::Section>{{"sender_allowed", {"+1"}}}
                                         << QList<configtext::Section>{{"sender_allowed", {"+1", "+2"}}}
                                         << QStringList{"sender_allowed differs"};
    QTest::newRow("list: empty on both sides")
        << QList<configtext::Section>{{"sender_allowed", {}}}
        << QList<configtext::Section>{{"sender_allowed", {}}} << QStringList{"sender_allowed same"};
    // A single empty string and an empty list are told apart, so [""] against [] differs.
    QTest::newRow("empty value against no value")
        << QList<configtext::Section>{{"a", {""}}} << QList<configtext::Section>{{"a", {}}}
        << QStringList{"a differs"};
}

void tst_configurationdiff::compareRows() {
    QFETCH(QList<configtext::Section>, left);
    QFETCH(QList<configtext::Section>, right);
    QFETCH(QStringList, rows);
    QStringList got;
    for (const configurationDiff::Row& row : configurationDiff::compare(left, right))
        got << row.key + QLatin1Char(' ') + configurationDiff::statusName(row.status);
    QCOMPARE(got, rows);
}

void tst_configurationdiff::canonicalComparison_data() {
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("right");
    QTest::addColumn<QStringList>("differences");

    // One example is version 2.2 and the other 2.1. The 2.1 one carries the analog alarm limits
    // used in the last two rows.
    const QByteArray pump = example("pump-station-2.2.txt");
    const QByteArray boiler = example("boiler-room-2.1.txt");
    QTest::newRow("the same text both sides") << pump << pump << QStringList();
    // A text and the image ostrel encodes from it must canonicalise to identical sections.
    QTest::newRow("a text and its image") << pump << imageOf(pump) << QStringList();
    // Differences are expected in the order of the left side's keys, which ostrel's canonical form
    // decides.
    QTest::newRow("three settings on two tabs")
        << imageOf(pump)
        << withValues(pump,
                      {{"phone0", "+420601000000"}, {"di_lock_const_0", "7"}, {"di_text_0_0", "Pumpe aus"}})
        << QStringList{"phone0 differs", "di_lock_const_0 differs", "di_text_0_0 differs"};
    // The expectation is that ostrel stores 0.5004 with the same bytes as the example's own limit,
    // so no difference appears after canonicalisation, while 0.51 does not round to the same
    // bytes.
    QTest::newRow("an analog limit that rounds to the same bytes")
        << boiler << withValues(boiler, {{"alarm_0_lo", "0.5004"}}) << QStringList();
    QTest::newRow("an analog limit that does not")
        << boiler << withValues(boiler, {{"alarm_0_lo", "0.51"}}) << QStringList{"alarm_0_lo differs"};
}

void tst_configurationdiff::canonicalComparison() {
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, right);
    QFETCH(QStringList, differences);
    bool leftOk = false, rightOk = false;
    const QList<configtext::Section> l = canonical(left, &leftOk);
    const QList<configtext::Section> r = canonical(right, &rightOk);
    // Both sides must succeed first. Otherwise a failed run could return no sections on both
    // sides, and that would pass as "no differences".
    QVERIFY(leftOk && rightOk);
    // Qualified with :: because the fetched local QStringList named differences hides the helper
    // function.
    QCOMPARE(::differences(configurationDiff::compare(l, r)), differences);
}

// 2.1 has the GPRS settings and analog inputs that 2.2 lacks; 2.2 has none that 2.1 lacks.
void tst_configurationdiff::acrossVersions() {
    // Version 2.1 is on the left, so keys that only 2.1 has must come out as OnlyLeft.
    const QList<configurationDiff::Row> rows = configurationDiff::compare(
        canonical(example("boiler-room-2.1.txt")), canonical(example("pump-station-2.2.txt")));
    QHash<QString, Status> status;
    for (const configurationDiff::Row& row : rows)
        status.insert(row.key, row.status);
    for (const char* key : {"apn_name", "root_password", "tcp_port", "alarm_0_lo", "di_text_7_0"})
        QCOMPARE(status.value(key), Status::OnlyLeft);
    QCOMPARE(status.value("phone0"), Status::Differs);
    QCOMPARE(status.value("send_acknowledge"), Status::Same);
    // Swapping the sides must turn every OnlyLeft into OnlyRight. Comparing the two counts checks
    // that compare treats both sides alike.
    const QList<configurationDiff::Row> reversed = configurationDiff::compare(
        canonical(example("pump-station-2.2.txt")), canonical(example("boiler-room-2.1.txt")));
    QCOMPARE(std::count_if(reversed.begin(), reversed.end(),
                           [](const auto& row) { return row.status == Status::OnlyRight; }),
             std::count_if(rows.begin(), rows.end(),
                           [](const auto& row) { return row.status == Status::OnlyLeft; }));
}

void tst_configurationdiff::unreadableText() {
    CanonicalForm form;
    QSignalSpy done(&form, &CanonicalForm::finished);
    // start() is expected to return true here, because the process does run. The bad value
    // surfaces only once it finishes: succeeded() is false and the diagnostics name the offending
    // key.
    QVERIFY(form.start(withValues(example("pump-station-2.2.txt"), {{"send_acknowledge", "2"}})));
    QVERIFY(done.wait(30000));
    QVERIFY(!form.succeeded());
    // On failure, QVERIFY2 prints the whole diagnostics text so the row shows what ostrel actually
    // reported.
    QVERIFY2(form.diagnostics().join('\n').contains("send_acknowledge"),
             qPrintable(form.diagnostics().join('\n')));
}

void tst_configurationdiff::secrets_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("secret");
    // Passwords, PINs, phone numbers, the SMS centre, the allowed-sender list and the APN name are
    // all expected to be secret.
    for (const char* key : {"pin", "heslo", "root_password", "user_password", "phone0", "phone4",
                            "master_phone", "smsc", "phone_provider", "sender_allowed", "apn_name"})
        QTest::newRow(key) << QString(key) << true;
    // phone_prefix0 starts like phone0 but must not count as secret, so isSecret cannot be a plain
    // prefix match on "phone".
    for (const char* key : {"phone_prefix0", "tcp_port", "di_text_0_0", "alarm_0_lo", "ip_mask"})
        QTest::newRow(key) << QString(key) << false;
}

void tst_configurationdiff::secrets() {
    QFETCH(QString, key);
    QFETCH(bool, secret);
    QCOMPARE(configurationDiff::isSecret(key), secret);
}

void tst_configurationdiff::masked_data() {
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("shown");
    // Any value that is not empty shows as six stars whatever its length, so "1234" gives
    // "******". Empty values and no values show as nothing.
    QTest::newRow("a value") << QStringList{"1234"} << "******";
    QTest::newRow("an empty value") << QStringList{""} << "";
    QTest::newRow("no value") << QStringList() << "";
    QTest::newRow("a list of empty values") << QStringList{"", ""} << "";
    // One non-empty item anywhere in the list is enough to mask the whole list.
    QTest::newRow("a list with one number") << QStringList{"", "+420601"} << "******";
}

void tst_configurationdiff::masked() {
    QFETCH(QStringList, values);
    QFETCH(QString, shown);
    QCOMPARE(configurationDiff::masked(values), shown);
}

void tst_configurationdiff::mergeKeepsBaseKeys() {
    // Merging keeps the base's version (2.1) and only the base's keys. b takes the changes' whole
    // two-item list, and apn_name, which the base lacks, is left out.
    const QList<configtext::Section> base{{"version", {"2.1"}}, {"a", {"1"}}, {"b", {"2"}}};
    const QList<configtext::Section> changes{{"version", {"2.2"}}, {"b", {"5", "6"}}, {"apn_name", {"x"}}};
    const QList<configtext::Section> expected{{"version", {"2.1"}}, {"a", {"1"}}, {"b", {"5", "6"}}};
    QCOMPARE(configurationDiff::merge(base, changes), expected);
}

QTEST_GUILESS_MAIN(tst_configurationdiff)
#include "tst_configurationdiff.moc"
