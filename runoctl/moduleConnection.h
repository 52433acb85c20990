#pragma once
// The connection runoctl works on: the device the options name, the link on it and, on TCP, the
// login.

#include "runoServis.h"
#include "runoctlOptions.h"
#include "trafficLog.h"

#include <QDeadlineTimer>
#include <QIODevice>

#include <memory>

class NoticePrinter;

class ModuleConnection {
public:
    ~ModuleConnection();

    // Opens the device, builds the link and logs in on TCP. Returns ExitSuccess, or the exit status
    // after the one-line message has been printed.
    int open(const RunoctlOptions& options, NoticePrinter& printer);

    runoServis& link() { return *servis; }
    const QString& password() const { return secret; } // the TCP password; empty on a serial line
    // The command's --max-time has run out (never without one).
    bool outOfTime() const;

private:
    int openTcp(const RunoctlOptions& options, NoticePrinter& printer);
    int openSerial(const RunoctlOptions& options, NoticePrinter& printer);
    // Starts the --max-time clock: after the password, which a person may take time to type.
    void startClock(const RunoctlOptions& options);

    // Hands the link to the --trace log, if one is asked for.
    void traceLink(const QString& what);

    QDeadlineTimer deadline{QDeadlineTimer::Forever};

    std::unique_ptr<TrafficLog> log; // outlives the link, which tells it its last bytes
    std::unique_ptr<QIODevice> device;
    std::unique_ptr<runoServis> servis;
    QString secret;
};

// "COMMAND: no result within N s", the failure when --max-time ran out.
QString noResultInTime(const RunoctlOptions& options);
