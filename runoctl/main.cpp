// runoctl: a command-line front end on the module link, for scripts and for technicians who
// provision many modules (see --help).

#include "commands.h"
#include "diffCommand.h"
#include "fleetCommands.h"
#include "moduleConnection.h"
#include "noticePrinter.h"
#include "runoctlOptions.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstdio>

// "fleet" is recognised only as the first argument and gets everything after it, ahead of the
// general parser. Every other command goes through parseRunoctlOptions.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(
        QStringLiteral("runo.link.debug=false\nruno.link.warning=false")); // traces are for Telvor's log;
                                                                           // failures are told in one line

    if (const QStringList arguments = QCoreApplication::arguments();
        arguments.size() > 1 && arguments[1] == QLatin1String("fleet"))
        return runFleetCommand(arguments.mid(2));

    RunoctlOptions options;
    QString error;
    switch (parseRunoctlOptions(QCoreApplication::arguments(), options, error)) {
    case RunoctlCommandLine::Help:
        std::fputs(runoctlUsage, stdout);
        return ExitSuccess;
    case RunoctlCommandLine::Error:
        return reportFailure(ExitUsage, error + QStringLiteral(" (see runoctl --help)"));
    case RunoctlCommandLine::Run:
        break;
    }
    // diff is handled before checkCommand and before any connection, since its arguments may name
    // files only.
    if (options.command == QLatin1String("diff"))
        return runDiff(options);
    // The command and its arguments are checked before a connection is opened, so a usage mistake
    // costs no login. Only ExitUsage gets the pointer to the help.
    if (const int status = checkCommand(options.command, options.commandArguments, error);
        status != ExitSuccess)
        return reportFailure(status,
                             status == ExitUsage ? error + QStringLiteral(" (see runoctl --help)") : error);

    // Declared before the connection, so it is destroyed after it; the connection passes it to the
    // link it builds.
    NoticePrinter printer;
    ModuleConnection connection;
    if (const int status = connection.open(options, printer); status != ExitSuccess)
        return status;
    return runCommand(options, connection, printer);
}
