#pragma once
// runoctl run against a running bench or scripted peer: the connection options first, the TCP
// password in the environment.

#include "benchFixture.h"
#include "toolRun.h"

inline const QString PasswordVariable = QStringLiteral("RUNO_TEST_PASSWORD");

inline ToolRun runoctlOn(const BenchProcess& bench, const QStringList& arguments,
                         const QString& password = QStringLiteral("admin")) {
    const QStringList connection = bench.serialPath.isEmpty()
                                       ? QStringList{"--tcp", QStringLiteral("127.0.0.1:%1").arg(bench.port),
                                                     "--password-env", PasswordVariable}
                                       : QStringList{"--serial", bench.serialPath};
    QProcessEnvironment environment;
    environment.insert(PasswordVariable, password);
    return runTool(RUNOCTL_PATH, connection + arguments, environment);
}

// The bench's (or the peer's) option for "tcp" or "serial".
inline QStringList transportOption(const QString& transport) {
    return transport == QLatin1String("tcp") ? QStringList{"--tcp", "0"} : QStringList{"--serial"};
}
