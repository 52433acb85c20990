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
    // A sanitizer build runs many times slower: it sets RUNO_TOOL_TIMEOUT_MS (the tsan preset).
    const int limitMs = qEnvironmentVariableIsSet("RUNO_TOOL_TIMEOUT_MS")
                            ? qEnvironmentVariableIntValue("RUNO_TOOL_TIMEOUT_MS")
                            : 30000;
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
