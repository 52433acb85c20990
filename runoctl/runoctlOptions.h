#pragma once
// The command line of runoctl.

#include "serialLine.h"

#include <QString>
#include <QStringList>

enum ExitStatus { ExitSuccess = 0, ExitFailed = 1, ExitUsage = 2 };

struct RunoctlOptions {
    bool tcp = false;
    QString host;
    quint16 port = 0;
    QString serialDevice;
    int baud = serialLine::DefaultBaud;
    QString passwordEnv; // the environment variable that holds the password, if given
    int timeoutMs = 0;   // 0: the link's usual time-out for the transport
    int maxTimeMs = 0;   // the whole command's deadline; 0: none
    QString maxTime;     // the same as the user gave it, in seconds, for the message
    QString traceFile;   // --trace: the traffic log's file, "-" for standard error; empty: none
    QString command;
    QStringList commandArguments;
};

enum class RunoctlCommandLine { Run, Help, Error };

// Fills `options`; on Error, `error` says what is wrong.
RunoctlCommandLine parseRunoctlOptions(const QStringList& arguments, RunoctlOptions& options, QString& error);

extern const char* const runoctlUsage;
