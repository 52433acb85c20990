#pragma once

// One conversion by ostrel as a child process: the program found by programFiles, the arguments
// passed apart (no shell), run in the working directory. The event loop keeps running while it
// works; `finished` comes once per started run, also when the program could not be started.

#include <QObject>
#include <QProcess>
#include <QStringList>

class OstrelRun : public QObject {
    Q_OBJECT

public:
    explicit OstrelRun(QObject* parent = nullptr);
    ~OstrelRun() override;

    // Starts "ostrel -e TEXT IMAGE" or "ostrel -d IMAGE TEXT"; false while a run is still going.
    bool encode(const QString& textFile, const QString& imageFile);
    bool decode(const QString& imageFile, const QString& textFile);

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

signals:
    void finished();

private:
    bool start(const QStringList& arguments);
    void processFinished(int exitCode, QProcess::ExitStatus status);
    void processError(QProcess::ProcessError error);

    QProcess process;
    bool running = false;
    bool ok = false;
    bool notStarted = false;
    bool abnormal = false;
    bool normalExit = false;
    QStringList lines;
};
