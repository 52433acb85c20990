#pragma once
// Runs one of the built command-line programs and keeps what it said.

#include <QProcessEnvironment>
#include <QStringList>

struct ToolRun {
    int exitCode = -1;
    QString out;
    QStringList errLines;
};

// Runs `program` with `arguments`, standard input closed; `environment` adds variables.
ToolRun runTool(const QString& program, const QStringList& arguments,
                const QProcessEnvironment& environment = QProcessEnvironment());
