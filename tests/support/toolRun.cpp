#include "toolRun.h"

#include <QProcess>

ToolRun runTool(const QString& program, const QStringList& arguments,
                const QProcessEnvironment& environment) {
    QProcess process;
    QProcessEnvironment full = QProcessEnvironment::systemEnvironment();
    full.insert(environment);
    process.setProcessEnvironment(full);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    ToolRun run;
    // Only a net for a tool that hangs: a loaded machine or a sanitizer build may take minutes
    // for a fleet run that takes seconds alone, and a result must not depend on that. The
    // ThreadSanitizer preset widens it further (RUNO_TOOL_TIMEOUT_MS).
    const int limitMs = qEnvironmentVariableIsSet("RUNO_TOOL_TIMEOUT_MS")
                            ? qEnvironmentVariableIntValue("RUNO_TOOL_TIMEOUT_MS")
                            : 240000;
    if (!process.waitForFinished(limitMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.errLines = QString::fromLocal8Bit(process.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    return run;
}
