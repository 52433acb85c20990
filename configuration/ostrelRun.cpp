/*
 * Runs ostrel as a child process, in one of two ways. The first is a QProcess member: start()
 * resets every result field and launches the run, processFinished() or processError() fills the
 * fields, clears `running` and emits finished, and cancel() clears `running` first so that no
 * finished follows. The second is the static runToEnd(), which blocks until the run ends. Both
 * turn standard error into lines and then into diagnostics through ostreldiagnostics::parse. Under
 * ThreadSanitizer, runToEnd() uses fork and execv with both outputs sent to temporary files.
 */
#include "ostrelRun.h"

#include "programFiles.h"

#include <QCoreApplication>

#include <sys/stat.h>

#if defined(__SANITIZE_THREAD__)
#include "boundedRead.h"

#include <QFile>
#include <QTemporaryDir>

#include <vector>

#include <cerrno>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// A carriage return before each newline is cut, so "x\r\n" from the child gives the same line "x"
// as "x\n".
QStringList standardErrorLines(const QByteArray& bytes) {
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

// The message carries the "G: " prefix, so parse() makes it a General diagnostic like ostrel's
// own.
QString cannotStart(const QString& reason) {
    return QCoreApplication::translate("OstrelRun", "G: Cannot start %1: %2")
        .arg(programFiles::ostrelProgram(), reason);
}

QString endedAbnormally() {
    return QCoreApplication::translate("OstrelRun", "G: %1 ended abnormally.")
        .arg(programFiles::ostrelProgram());
}

} // namespace

namespace ostreldiagnostics {

QList<OstrelDiagnostic> parse(const QStringList& lines) {
    QList<OstrelDiagnostic> diagnostics;
    // keysFollow is true only right after an appended "E: " entry, so diagnostics.last() always
    // exists when an "F:" line is taken. An "F:" line anywhere else falls through and becomes
    // Plain.
    bool keysFollow = false; // an "F:" line belongs to the "E: " line just before it
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("F:")) && keysFollow) {
            // Example: "E: String value too long." followed by "F: phone0" gives one Value entry
            // with text "String value too long." and keys ["phone0"].
            diagnostics.last().keys = line.mid(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            keysFollow = false;
            continue;
        }
        // "G: Warning: Unused sections:" has the sections on a line of their own, each after a
        // space.
        if (line.startsWith(QLatin1Char(' ')) && !diagnostics.isEmpty() &&
            diagnostics.last().kind == OstrelDiagnostic::Kind::General && diagnostics.last().keys.isEmpty() &&
            diagnostics.last().text.endsWith(QLatin1Char(':'))) {
            // Example: " a b" after "G: Warning: Unused sections:" gives keys ["a", "b"]. Once
            // keys are set, a second indented line no longer matches and becomes a Plain entry.
            diagnostics.last().keys = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            keysFollow = false;
            continue;
        }
        // Any other line ends the wait for an "F:" line, so sections are tied only to the line
        // directly before them.
        keysFollow = line.startsWith(QLatin1String("E: "));
        if (keysFollow)
            diagnostics.append({OstrelDiagnostic::Kind::Value, line.mid(3), {}});
        else if (line.startsWith(QLatin1String("G: ")))
            diagnostics.append({OstrelDiagnostic::Kind::General, line.mid(3), {}});
        else
            diagnostics.append({OstrelDiagnostic::Kind::Plain, line, {}});
    }
    return diagnostics;
}

QStringList texts(const QList<OstrelDiagnostic>& diagnostics) {
    QStringList texts;
    for (const OstrelDiagnostic& d : diagnostics) {
        // A refused value after its sections, a general message before the sections it lists.
        const QString keys = d.keys.join(QLatin1Char(' '));
        // A Value with keys [phone0] gives "phone0: String value too long."; a General with keys
        // [a, b] gives "Warning: Unused sections: a b".
        const QString text = keys.isEmpty() ? d.text
                             : d.kind == OstrelDiagnostic::Kind::General
                                 ? d.text + QLatin1Char(' ') + keys
                                 : keys + QStringLiteral(": ") + d.text;
        // The first of two equal texts keeps its place; later ones are dropped.
        if (!texts.contains(text))
            texts << text;
    }
    return texts;
}

} // namespace ostreldiagnostics

OstrelRun::OstrelRun(QObject* parent) : QObject(parent) {
    // Separate channels keep standard error apart, so diagnostics are read only from what ostrel
    // writes there.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    connect(&process, &QProcess::finished, this, &OstrelRun::processFinished);
    connect(&process, &QProcess::errorOccurred, this, &OstrelRun::processError);
    // What ostrel writes (configuration texts, images for the module) may hold passwords.
    process.setChildProcessModifier([] { ::umask(077); });
}

OstrelRun::~OstrelRun() {
    // A window closed mid-run: the conversion's result is no longer wanted.
    process.disconnect(this);
    cancel();
}

void OstrelRun::cancel() {
    // Cleared before the kill, so the processFinished that the kill causes returns at its first
    // test and emits nothing.
    running = false;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        // Waits at most one second for the killed child to be reaped.
        process.waitForFinished(1000);
    }
}

bool OstrelRun::encode(const QString& textFile, const QString& imageFile) {
    return start(Kind::Conversion, {QStringLiteral("-e"), textFile, imageFile});
}

bool OstrelRun::decode(const QString& imageFile, const QString& textFile) {
    return start(Kind::Conversion, {QStringLiteral("-d"), imageFile, textFile});
}

bool OstrelRun::describe(const QString& version) {
    return start(Kind::Describe,
                 {QStringLiteral("--describe"), version, QStringLiteral("--format"), QStringLiteral("json")});
}

bool OstrelRun::convert(const QString& textFile, const QString& version, const QString& reportFile,
                        const QString& outputFile) {
    return start(Kind::Conversion,
                 {QStringLiteral("--convert-to"), version, QStringLiteral("--report-format"),
                  QStringLiteral("json"), QStringLiteral("--report"), reportFile,
                  QStringLiteral("--output-format"), QStringLiteral("text"), textFile, outputFile});
}

bool OstrelRun::versions() {
    return start(Kind::Versions, {QStringLiteral("-V")});
}

bool OstrelRun::start(Kind what, const QStringList& arguments) {
    // While a run is going nothing is touched, so the results of that run stay intact.
    if (running)
        return false;
    running = true;
    kind = what;
    // Every result is reset, so the accessors never mix this run's answers with an earlier one's.
    ok = false;
    notStarted = false;
    abnormal = false;
    normalExit = false;
    lines.clear();
    parsed.clear();
    output.clear();
    listed.clear();
    // Only a description is read from standard output; a conversion's goes nowhere.
    if (what == Kind::Describe)
        process.setStandardOutputFile(QString());
    else
        process.setStandardOutputFile(QProcess::nullDevice());
    // Returns true even if the program cannot start: that failure arrives through processError,
    // which emits finished.
    process.start(programFiles::ostrelProgram(), arguments, QIODevice::ReadOnly);
    return true;
}

void OstrelRun::processFinished(int exitCode, QProcess::ExitStatus status) {
    // A cancelled run has `running` already false, so its end is ignored.
    if (!running)
        return;
    lines = standardErrorLines(process.readAllStandardError());
    if (kind == Kind::Describe)
        output = process.readAllStandardOutput();
    normalExit = status == QProcess::NormalExit;
    // Success needs both a normal exit and status 0; a nonzero exit is not a crash.
    ok = normalExit && exitCode == 0;
    abnormal = status != QProcess::NormalExit;
    // Versions come from the standard-error lines before the abnormal-end line is added.
    if (kind == Kind::Versions)
        listed = versionsOf(lines);
    if (status != QProcess::NormalExit)
        lines << endedAbnormally();
    // Parsed after the abnormal-end line is appended, so that line becomes a General diagnostic
    // too.
    parsed = ostreldiagnostics::parse(lines);
    running = false;
    emit finished();
}

void OstrelRun::processError(QProcess::ProcessError error) {
    // A crash also ends in `finished`; only a failed start never does.
    if (error != QProcess::FailedToStart || !running)
        return;
    lines = {cannotStart(process.errorString())};
    parsed = ostreldiagnostics::parse(lines);
    ok = false;
    notStarted = true;
    running = false;
    emit finished();
}

QStringList OstrelRun::versionsOf(const QStringList& lines) {
    // "\t2.2\tverze EEPROM 2.2": a tab before the version and one after it.
    QStringList found;
    for (const QString& line : lines)
        if (line.startsWith(QLatin1Char('\t')))
            found << line.mid(1).section(QLatin1Char('\t'), 0, 0);
    return found;
}

#if !defined(__SANITIZE_THREAD__)

OstrelOutput OstrelRun::runToEnd(const QStringList& arguments) {
    OstrelOutput result;
    QProcess ostrel;
    ostrel.setChildProcessModifier([] { ::umask(077); });
    ostrel.start(programFiles::ostrelProgram(), arguments);
    // -1 waits without a time limit; a failed start returns with started still false.
    if (!ostrel.waitForStarted(-1)) {
        result.lines = {cannotStart(ostrel.errorString())};
        result.diagnostics = ostreldiagnostics::parse(result.lines);
        return result;
    }
    result.started = true;
    // ostrel ends by itself; a machine busy with a fleet may make it slow, never endless.
    ostrel.waitForFinished(-1);
    // The status is read after waitForFinished has returned, once the child has ended.
    result.succeeded = ostrel.exitStatus() == QProcess::NormalExit && ostrel.exitCode() == 0;
    result.standardOutput = ostrel.readAllStandardOutput();
    result.lines = standardErrorLines(ostrel.readAllStandardError());
    if (ostrel.exitStatus() != QProcess::NormalExit)
        result.lines << endedAbnormally();
    result.diagnostics = ostreldiagnostics::parse(result.lines);
    return result;
}

#else

// Under ThreadSanitizer: Qt starts a child in vfork() style, the child running for a moment on the
// parent thread's memory, and the sanitizer then loses track of what happened before what in that
// thread (every later hand-over looks like a race). A plain fork(), which the sanitizer follows,
// with the output in two files.
OstrelOutput OstrelRun::runToEnd(const QStringList& arguments) {
    OstrelOutput result;
    // Each failure returns a copy of `result` holding only the "G: Cannot start" line, with
    // started false.
    const auto failed = [&result](const QString& reason) {
        result.lines = {cannotStart(reason)};
        result.diagnostics = ostreldiagnostics::parse(result.lines);
        return result;
    };
    // The folder and the two output files are removed when `dir` goes out of scope at any return.
    QTemporaryDir dir;
    if (!dir.isValid())
        return failed(dir.errorString());
    const QByteArray outPath = QFile::encodeName(dir.filePath(QStringLiteral("out")));
    const QByteArray errPath = QFile::encodeName(dir.filePath(QStringLiteral("err")));
    // argv is built before fork, because the child may make only async-signal-safe calls. `words`
    // owns the bytes that argv points into. execv takes argv[0] as a path and does not search
    // PATH.
    std::vector<QByteArray> words{QFile::encodeName(programFiles::ostrelProgram())};
    for (const QString& argument : arguments)
        words.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return failed(qt_error_string(errno));
    if (child == 0) { // only async-signal-safe calls until exec
        ::umask(077);
        // The files are created 0600 under umask 077, since ostrel's output may hold passwords.
        const int out = ::open(outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The child exits 126 when redirection fails and 127 when execv fails. The parent treats
        // any exit status of 126 or more as a failed start, whether it comes from the child or
        // from ostrel itself.
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
            ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    // waitpid is retried when a signal interrupts it.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) >= 126)
        return failed(QStringLiteral("the program could not be run"));
    QByteArray standardError;
    QString unread;
    // Both files are read through boundedread, no further than MaxTextBytes.
    boundedread::readFile(dir.filePath(QStringLiteral("out")), boundedread::MaxTextBytes,
                          QStringLiteral("ostrel's output"), result.standardOutput, unread);
    boundedread::readFile(dir.filePath(QStringLiteral("err")), boundedread::MaxTextBytes,
                          QStringLiteral("ostrel's output"), standardError, unread);
    result.started = true;
    result.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.lines = standardErrorLines(standardError);
    // A child ended by a signal is not WIFEXITED, so it gets the abnormal-end line and succeeded
    // stays false.
    if (!WIFEXITED(status))
        result.lines << endedAbnormally();
    result.diagnostics = ostreldiagnostics::parse(result.lines);
    return result;
}

#endif
