#include "ostrelRun.h"

#include "programFiles.h"

#include <sys/stat.h>

OstrelRun::OstrelRun(QObject* parent) : QObject(parent) {
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardOutputFile(QProcess::nullDevice());
    connect(&process, &QProcess::finished, this, &OstrelRun::processFinished);
    connect(&process, &QProcess::errorOccurred, this, &OstrelRun::processError);
    // What ostrel writes (configuration texts, images for the module) may hold passwords.
    process.setChildProcessModifier([] { ::umask(077); });
}

OstrelRun::~OstrelRun() {
    // A window closed mid-run: the conversion's result is no longer wanted.
    if (process.state() != QProcess::NotRunning) {
        process.disconnect(this);
        process.kill();
        process.waitForFinished(1000);
    }
}

bool OstrelRun::encode(const QString& textFile, const QString& imageFile) {
    return start({QStringLiteral("-e"), textFile, imageFile});
}

bool OstrelRun::decode(const QString& imageFile, const QString& textFile) {
    return start({QStringLiteral("-d"), imageFile, textFile});
}

bool OstrelRun::start(const QStringList& arguments) {
    if (running)
        return false;
    running = true;
    ok = false;
    notStarted = false;
    abnormal = false;
    normalExit = false;
    lines.clear();
    process.start(programFiles::ostrelProgram(), arguments, QIODevice::ReadOnly);
    return true;
}

void OstrelRun::processFinished(int exitCode, QProcess::ExitStatus status) {
    if (!running)
        return;
    const QString text = QString::fromUtf8(process.readAllStandardError());
    lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    normalExit = status == QProcess::NormalExit;
    ok = normalExit && exitCode == 0;
    abnormal = status != QProcess::NormalExit;
    if (status != QProcess::NormalExit)
        lines << tr("G: %1 ended abnormally.").arg(programFiles::ostrelProgram());
    running = false;
    emit finished();
}

void OstrelRun::processError(QProcess::ProcessError error) {
    // A crash also ends in `finished`; only a failed start never does.
    if (error != QProcess::FailedToStart || !running)
        return;
    lines = {tr("G: Cannot start %1: %2").arg(programFiles::ostrelProgram(), process.errorString())};
    ok = false;
    notStarted = true;
    running = false;
    emit finished();
}
