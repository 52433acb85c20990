// The one client of ostrel against the real program: a version's description, the version list,
// a conversion with its report, what ostrel says about bad inputs read into diagnostics (the same
// whether the run is waited for or not), and a converter that is missing.

#include "configText.h"
#include "ostrelRun.h"
#include "programFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using Kind = OstrelDiagnostic::Kind;
using Diagnostics = QList<OstrelDiagnostic>;

namespace {

// Passed to QSignalSpy::wait, which returns as soon as the signal arrives, so a normal run never
// waits this long.
constexpr int WaitMs = 60000; // bounds a hung run only

// Reads `<name>.txt` from the examples folder. A file that cannot be opened gives an empty array,
// which callers catch with an isEmpty check.
QByteArray example(const char* name) {
    QFile file(QStringLiteral(RUNO_EXAMPLES_DIR "/") + QLatin1String(name) + QStringLiteral(".txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The example with the value of `key` replaced.
QByteArray withValue(QByteArray text, const QByteArray& key, const QByteArray& value) {
    // A section header is followed on the next line by its quoted value, so this finds the header
    // together with the opening quote of its value.
    const QByteArray section = "[" + key + "]\n\"";
    const qsizetype at = text.indexOf(section);
    if (at < 0)
        return {};
    // `from` is the first byte inside the quotes.
    const qsizetype from = at + section.size();
    // The length stops one byte before the newline, so the closing quote stays. For example, in
    // `[pin]\n"1234"\n` the newline lies five bytes past `from`, so four bytes ("1234") are
    // replaced. A missing key gives an empty array.
    return text.replace(from, text.indexOf('\n', from) - from - 1, value);
}

// True only if the file opens and every byte is written. Relative paths land in the temporary
// folder that init() made current.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Succeeds only if `finished` arrives within WaitMs and is emitted exactly once. A timeout or a
// second emission counts as failure.
bool runAndWait(OstrelRun& run) {
    QSignalSpy done(&run, &OstrelRun::finished);
    return done.wait(WaitMs) && done.size() == 1;
}

// Renders each diagnostic as `kind-as-int|text|keys joined by spaces`, with diagnostics joined by
// " / ". For example, one Value diagnostic for phone0 gives `<kind>|String value too
// long.|phone0`. It feeds the QVERIFY2 messages and toString().
QByteArray described(const QList<OstrelDiagnostic>& diagnostics) {
    QStringList parts;
    for (const OstrelDiagnostic& d : diagnostics)
        parts << QStringLiteral("%1|%2|%3").arg(int(d.kind)).arg(d.text, d.keys.join(QLatin1Char(' ')));
    return parts.join(QStringLiteral(" / ")).toLocal8Bit();
}

} // namespace

// QCOMPARE names what differs.
char* toString(const OstrelDiagnostic& diagnostic) {
    // QTest uses this overload to print diagnostics that differ and frees the returned buffer
    // itself, hence the qstrdup copy.
    return qstrdup(described({diagnostic}).constData());
}

// Every slot except the two parsing tests runs the real ostrel program, through either OstrelRun's
// signal-driven path or the blocking runToEnd.
class tst_OstrelClient : public QObject {
    Q_OBJECT

private slots:
    void init();
    void describesAVersion();
    void listsTheVersions();
    void convertsWithAReport();
    void diagnosticsOfBadInputs_data();
    void diagnosticsOfBadInputs();
    void linesIntoDiagnostics_data();
    void linesIntoDiagnostics();
    void textsNameTheSections();
    void missingProgramIsNamed();

private:
    // Replaced in every init(), which deletes the previous test's folder along with its files.
    std::unique_ptr<QTemporaryDir> dir;
};

void tst_OstrelClient::init() {
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    // Makes the bare names the tests use ("in.txt", "out.txt", "report.json") resolve inside the
    // fresh folder.
    QDir::setCurrent(dir->path());
}

void tst_OstrelClient::describesAVersion() {
    OstrelRun run;
    QVERIFY(run.describe(QStringLiteral("2.2")));
    QVERIFY(runAndWait(run));
    QVERIFY2(run.succeeded(), described(run.diagnostics()).constData());
    const QJsonArray settings =
        QJsonDocument::fromJson(run.standardOutput()).object().value(QLatin1String("settings")).toArray();
    // A loose lower bound on the setting count; only the first entry is checked exactly.
    QVERIFY(settings.size() > 100);
    // The description lists settings in layout order, so the password comes first, matching the
    // order checked in the schema tests.
    QCOMPARE(settings.first()[QLatin1String("key")].toString(), QStringLiteral("heslo"));
    QVERIFY(settings.first()[QLatin1String("secret")].toBool());

    // A version ostrel does not have: no description, one general message.
    QVERIFY(run.describe(QStringLiteral("9.9")));
    QVERIFY(runAndWait(run));
    // Failing while exiting normally separates ostrel refusing the version from a crash or a
    // failure to start.
    QVERIFY(!run.succeeded() && run.exitedNormally());
    QVERIFY(run.standardOutput().isEmpty());
    // Exactly one General diagnostic with no keys, and nothing on standard output.
    QCOMPARE(run.diagnostics(),
             (Diagnostics{{Kind::General, "Unsupported EEPROM format version \"9.9\".", {}}}));
}

void tst_OstrelClient::listsTheVersions() {
    OstrelRun run;
    QVERIFY(run.versions());
    QVERIFY(runAndWait(run));
    QVERIFY(run.succeeded());
    // ostrel's own order: the module layouts, then the sample layout.
    QCOMPARE(run.versionList().first(), QStringLiteral("1.1"));
    QCOMPARE(run.versionList().last(), QStringLiteral("1.0.0.0/vzor"));
    // Thirteen entries in all.
    QCOMPARE(run.versionList().size(), 13);
    // The blocking path with the raw `-V` argument must parse to the same list as the
    // signal-driven path.
    QCOMPARE(OstrelRun::versionsOf(OstrelRun::runToEnd({QStringLiteral("-V")}).lines), run.versionList());
}

void tst_OstrelClient::convertsWithAReport() {
    QVERIFY(writeFile(QStringLiteral("in.txt"), example("pump-station-2.2")));
    OstrelRun run;
    QVERIFY(run.convert(QStringLiteral("in.txt"), QStringLiteral("1.4"), QStringLiteral("report.json"),
                        QStringLiteral("out.txt")));
    // A second job on a run that is still busy is refused. The checks below show that the first
    // conversion is left undisturbed.
    QVERIFY(!run.convert(QStringLiteral("in.txt"), QStringLiteral("2.1"), QStringLiteral("r.json"),
                         QStringLiteral("o.txt")));
    QVERIFY(runAndWait(run));
    QVERIFY2(run.succeeded(), described(run.diagnostics()).constData());
    QList<configtext::Section> sections;
    QString reason;
    // readFile fills `sections`, and on failure it sets `reason`, which becomes the failure
    // message.
    QVERIFY2(configtext::readFile(QStringLiteral("out.txt"), sections, reason), qPrintable(reason));
    QCOMPARE(configtext::version(sections), QStringLiteral("1.4"));
    QFile report(QStringLiteral("report.json"));
    QVERIFY(report.open(QIODevice::ReadOnly));
    // Each report entry carries a "kind". Going from 2.2 down to 1.4 must keep some settings and
    // drop others.
    QSet<QString> kinds;
    for (const QJsonValue& setting :
         QJsonDocument::fromJson(report.readAll()).object().value(QLatin1String("settings")).toArray())
        kinds << setting[QLatin1String("kind")].toString();
    QVERIFY(kinds.contains(QStringLiteral("kept")) && kinds.contains(QStringLiteral("dropped")));

    // 2.3 is a version ostrel refuses (see the "unknown version" row), so the conversion fails
    // with diagnostics and writes no output file.
    QVERIFY(run.convert(QStringLiteral("in.txt"), QStringLiteral("2.3"), QStringLiteral("report.json"),
                        QStringLiteral("out2.txt")));
    QVERIFY(runAndWait(run));
    QVERIFY(!run.succeeded());
    QVERIFY(!run.diagnostics().isEmpty());
    QVERIFY(!QFile::exists(QStringLiteral("out2.txt")));
}

// What ostrel prints for a bad input, as every caller gets it.
void tst_OstrelClient::diagnosticsOfBadInputs_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("encode"); // else decode
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<Diagnostics>("expected");
    // A valid 2.2 text; each row below breaks it in one place through withValue.
    const QByteArray pump = example("pump-station-2.2");
    // The summary line ostrel ends with after value errors; the count in it matches the number of
    // refused values.
    const OstrelDiagnostic found1{Kind::General, "Found 1 errors, exiting.", {}};
    // ř and ě are in neither charset, so one Value diagnostic is keyed to the edited section,
    // followed by the summary.
    QTest::newRow("letter outside the charset")
        << withValue(pump, "di_text_5_0", "Kouř v kotelně") << true << false
        << Diagnostics{{Kind::Value, "Unable to convert string to charset 'CP437, GSM'.", {"di_text_5_0"}},
                       found1};
    // The expected order (phone0, timer, text) is not the order of the edits, so it follows what
    // ostrel prints rather than the order of the withValue calls.
    QTest::newRow("three values refused")
        << withValue(withValue(withValue(pump, "di_timer_const_0", "12x"), "phone0",
                               "+420601234567890123456789012345"),
                     "di_text_5_0", "Kouř")
        << true << false
        << Diagnostics{{Kind::Value, "String value too long.", {"phone0"}},
                       {Kind::Value, "Expected numeric value, got '12x'.", {"di_timer_const_0"}},
                       {Kind::Value, "Unable to convert string to charset 'CP437, GSM'.", {"di_text_5_0"}},
                       {Kind::General, "Found 3 errors, exiting.", {}}};
    // A low limit of 3 above a high limit of 1 leaves an empty range. One diagnostic names both
    // keys, the low one first.
    QTest::newRow("a pair of limits")
        << withValue(withValue(example("boiler-room-2.1"), "alarm_0_lo", "3"), "alarm_0_hi", "1") << true
        << false
        << Diagnostics{{Kind::Value,
                        "Alarm limits should define a nonempty subset of [0.000000,4.998779].",
                        {"alarm_0_lo", "alarm_0_hi"}},
                       found1};
    // Unknown sections are only a warning, so the run succeeds. The keys come out as aaa before
    // zzz even though zzz is appended first; [aaa] has no value line at all.
    QTest::newRow("unused sections warn")
        << pump + "[zzz]\n\"1\"\n[aaa]\n"
        << true << true << Diagnostics{{Kind::General, "Warning: Unused sections:", {"aaa", "zzz"}}};
    QTest::newRow("unknown version") << QByteArray("[version]\n\"2.3\"\n") << true << false
                                     << Diagnostics{{Kind::General,
                                                     "Unsupported EEPROM format version \"2.3\".",
                                                     {}}};
    QTest::newRow("syntax error") << QByteArray("[version]\n\"2.2\"\nx\n") << true << false
                                  << Diagnostics{{Kind::General, "Syntax error on input line 3.", {}}};
    // These rows decode a binary image. The explicit sizes keep the bytes exactly as written.
    QTest::newRow("image too short") << QByteArray("\x02", 1) << false << false
                                     << Diagnostics{
                                            {Kind::General,
                                             "Unable to determine EEPROM format version. Binary file too "
                                             "short.",
                                             {}}};
    QTest::newRow("image without terminator")
        << QByteArray("\x02\x02", 2) << false << false
        << Diagnostics{
               {Kind::General, "Corrupted EEPROM format version identifier. Terminator byte not found.", {}}};
}

void tst_OstrelClient::diagnosticsOfBadInputs() {
    QFETCH(QByteArray, input);
    QFETCH(bool, encode);
    QFETCH(bool, succeeds);
    QFETCH(Diagnostics, expected);
    // Guards against a missing example or a key withValue did not find, either of which would give
    // empty input.
    QVERIFY(!input.isEmpty());
    QVERIFY(writeFile(QStringLiteral("in"), input));
    OstrelRun run;
    // The output names are never checked; only success and diagnostics are compared.
    QVERIFY(encode ? run.encode(QStringLiteral("in"), QStringLiteral("out.qim"))
                   : run.decode(QStringLiteral("in"), QStringLiteral("out.txt")));
    QVERIFY(runAndWait(run));
    QCOMPARE(run.succeeded(), succeeds);
    QCOMPARE(run.diagnostics(), expected);
    // Waited for, from code that cannot go back to an event loop: the same.
    const OstrelOutput waited = OstrelRun::runToEnd(
        encode ? QStringList{QStringLiteral("-e"), QStringLiteral("in"), QStringLiteral("out.qim")}
               : QStringList{QStringLiteral("-d"), QStringLiteral("in"), QStringLiteral("out.txt")});
    QVERIFY(waited.started);
    QCOMPARE(waited.succeeded, succeeds);
    QCOMPARE(waited.diagnostics, expected);
}

// Lines that ostrel's own runs do not show together.
void tst_OstrelClient::linesIntoDiagnostics_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<Diagnostics>("expected");
    // A G: line becomes General with its prefix stripped. An F: line with no E: line before it
    // stays Plain, prefix included.
    QTest::newRow("F: line without its E: line")
        << QStringList{"G: x", "F: a"} << Diagnostics{{Kind::General, "x", {}}, {Kind::Plain, "F: a", {}}};
    // An E: line with nothing after it becomes a Value diagnostic with no keys.
    QTest::newRow("E: line without F: line")
        << QStringList{"E: x", "G: y"} << Diagnostics{{Kind::Value, "x", {}}, {Kind::General, "y", {}}};
    // Keys on an F: line are split on spaces, and a repeated key is kept twice.
    QTest::newRow("one key twice") << QStringList{"E: x", "F: a a"}
                                   << Diagnostics{{Kind::Value, "x", {"a", "a"}}};
    // A line with none of the known prefixes is kept verbatim as Plain.
    QTest::newRow("usage text")
        << QStringList{"usage: ostrel [-q] [-g] -e TEXT-INPUT-FILE BINARY-OUTPUT-FILE"}
        << Diagnostics{{Kind::Plain, "usage: ostrel [-q] [-g] -e TEXT-INPUT-FILE BINARY-OUTPUT-FILE", {}}};
}

void tst_OstrelClient::linesIntoDiagnostics() {
    QFETCH(QStringList, lines);
    QFETCH(Diagnostics, expected);
    // Pure parsing; no process is started.
    QCOMPARE(ostreldiagnostics::parse(lines), expected);
}

void tst_OstrelClient::textsNameTheSections() {
    // Each Value text is prefixed with its keys and a colon. A line starting with a space supplies
    // the keys of the G: line above it, which texts() appends after the message. The two identical
    // E:/F: pairs give a single entry.
    QCOMPARE(ostreldiagnostics::texts(ostreldiagnostics::parse(
                 {"E: String value too long.", "F: phone0", "E: String value too long.", "F: phone0",
                  "G: Warning: Unused sections:", " aaa zzz", "G: Found 1 errors, exiting."})),
             (QStringList{"phone0: String value too long.", "Warning: Unused sections: aaa zzz",
                          "Found 1 errors, exiting."}));
}

void tst_OstrelClient::missingProgramIsNamed() {
    const QString missing = dir->filePath(QStringLiteral("not-installed/ostrel"));
    // Points both run paths at a file that does not exist inside the test folder.
    programFiles::overrideOstrelProgram(missing);
    OstrelRun run;
    QVERIFY(run.describe(QStringLiteral("2.2")));
    QVERIFY(runAndWait(run));
    const OstrelOutput waited = OstrelRun::runToEnd({QStringLiteral("-V")});
    // The override is cleared before any check, because a failing QVERIFY returns at once and
    // would otherwise leave it set.
    programFiles::overrideOstrelProgram({});
    QVERIFY(run.failedToStart());
    QCOMPARE(run.diagnostics().size(), 1);
    QCOMPARE(run.diagnostics().first().kind, Kind::General);
    const QString said = run.diagnostics().first().text;
    // Only the prefix is fixed; the system's reason after the colon is not checked.
    QVERIFY2(said.startsWith(QStringLiteral("Cannot start %1: ").arg(missing)), qPrintable(said));
    QVERIFY(!waited.started);
    QCOMPARE(waited.diagnostics.size(), 1);
    QVERIFY2(waited.diagnostics.first().text.startsWith(QStringLiteral("Cannot start %1: ").arg(missing)),
             qPrintable(waited.diagnostics.first().text));
}

// Runs on a QCoreApplication without a GUI, whose event loop serves QSignalSpy::wait.
QTEST_GUILESS_MAIN(tst_OstrelClient)
#include "tst_ostrelclient.moc"
