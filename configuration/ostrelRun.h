#pragma once

// The one client of ostrel, the converter run as a child process: the program found by
// programFiles, the arguments passed apart (no shell), run in the working directory.
//
// A window starts a run and goes back to its event loop; `finished` comes once per started run,
// also when the program could not be started. Callers that must have an answer before they go on
// (a version's description asked for by code that cannot wait, a fleet worker thread) use
// runToEnd(), the one place that waits for ostrel.
//
// What ostrel says on its standard error is read here once, into diagnostics: "E: " lines with
// the sections of the "F:" line after them, "G: " lines, and anything else as it stands.

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QProcess>
#include <QStringList>

struct OstrelDiagnostic {
    enum class Kind {
        Value,   // "E: ": about the values of `keys`
        General, // "G: ": about the run as a whole
        Plain,   // a line without a prefix (the usage text, debug output)
    };
    Kind kind = Kind::General;
    QString text;     // without its prefix
    QStringList keys; // Value: the sections of its "F:" line; General: the sections it lists
                      // on the line after it ("Warning: Unused sections:")

    bool operator==(const OstrelDiagnostic&) const = default;
};
Q_DECLARE_METATYPE(OstrelDiagnostic)

namespace ostreldiagnostics {

// ostrel's standard error, one entry per line, as diagnostics in their order.
QList<OstrelDiagnostic> parse(const QStringList& lines);
// Their texts in order, each once, with the sections they name: "phone0: String value too
// long.", "Warning: Unused sections: a b".
QStringList texts(const QList<OstrelDiagnostic>& diagnostics);

} // namespace ostreldiagnostics

// What a run that was waited for left.
struct OstrelOutput {
    bool started = false;
    bool succeeded = false; // a normal exit with status 0
    QByteArray standardOutput;
    QStringList lines; // standard error, or one "G: " line naming why ostrel did not run or ended
    QList<OstrelDiagnostic> diagnostics;
};

class OstrelRun : public QObject {
    Q_OBJECT

public:
    explicit OstrelRun(QObject* parent = nullptr);
    ~OstrelRun() override;

    // Each starts a run and returns at once; false while a run is still going.
    // "ostrel -e TEXT IMAGE", "ostrel -d IMAGE TEXT".
    bool encode(const QString& textFile, const QString& imageFile);
    bool decode(const QString& imageFile, const QString& textFile);
    // "ostrel --describe VERSION --format json": the description in standardOutput().
    bool describe(const QString& version);
    // "ostrel --convert-to VERSION": the text in `textFile` converted to `version` into
    // `outputFile` (a text), with its report, in JSON, in `reportFile`.
    bool convert(const QString& textFile, const QString& version, const QString& reportFile,
                 const QString& outputFile);
    // "ostrel -V": the EEPROM versions in versionList().
    bool versions();

    // Ends a run without its `finished`: its result is no longer wanted.
    void cancel();

    bool isRunning() const { return running; }

    // Of the last finished run: a normal exit with status 0.
    bool succeeded() const { return ok; }
    // Of the last finished run: the program could not be started, or it ended abnormally.
    bool failedToStart() const { return notStarted; }
    bool crashed() const { return abnormal; }
    // Of the last finished run: ostrel started and ended by itself, with any exit status.
    bool exitedNormally() const { return normalExit; }
    // Of the last finished run: ostrel's standard error, one entry per line, or one "G: " line
    // naming why ostrel could not be started or ended abnormally.
    const QStringList& diagnosticLines() const { return lines; }
    // The same, read into diagnostics.
    const QList<OstrelDiagnostic>& diagnostics() const { return parsed; }
    // Of the last finished describe().
    const QByteArray& standardOutput() const { return output; }
    // Of the last finished versions(): the versions in the order ostrel lists them.
    const QStringList& versionList() const { return listed; }

    // Runs ostrel with `arguments` and waits for it to end, from any thread. The only call that
    // blocks on ostrel; the GUI thread uses it only where its caller cannot wait for a signal.
    static OstrelOutput runToEnd(const QStringList& arguments);
    // The versions out of what "ostrel -V" printed.
    static QStringList versionsOf(const QStringList& lines);

signals:
    void finished();

private:
    enum class Kind { Conversion, Describe, Versions };
    bool start(Kind kind, const QStringList& arguments);
    void processFinished(int exitCode, QProcess::ExitStatus status);
    void processError(QProcess::ProcessError error);

    QProcess process{this}; // a child, so that a window's test can find the run in progress
    Kind kind = Kind::Conversion;
    bool running = false;
    bool ok = false;
    bool notStarted = false;
    bool abnormal = false;
    bool normalExit = false;
    QStringList lines;
    QList<OstrelDiagnostic> parsed;
    QByteArray output;
    QStringList listed;
};
