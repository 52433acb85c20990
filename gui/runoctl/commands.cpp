/*
 * Holds runoctl's command table and runs one entry. checkCommand looks up the name and requires
 * the exact argument count. runCommand looks the name up again and calls the command with a
 * Context that bundles the arguments, the module link and the NoticePrinter. A command that fails
 * prints through reportFailure, using the printer's error or timeout when it has one.
 */
#include "commands.h"

#include "moduleConnection.h"
#include "noticePrinter.h"

#include <cstdio>
#include <functional>

namespace {

struct Context {
    const QStringList& arguments;
    runoServis& link;
    NoticePrinter& printer;
    // A reason from the printer (the module's error, then a timeout) takes priority over the
    // caller's fallback text.
    QString failure(const QString& otherwise) const {
        return printer.failureReason(link.timeoutMs, otherwise);
    }
};

int version(const Context& context) {
    QString firmware, eeprom, model;
    // Any nonzero result from readVersion counts as a failure.
    if (context.link.readVersion(firmware, eeprom, model) != 0)
        return reportFailure(ExitFailed,
                             QStringLiteral("version: ") + context.failure(QStringLiteral("no reply")));
    std::printf("Model: %s\nFirmware version: %s\nEEPROM version: %s\n", qPrintable(model),
                qPrintable(firmware), qPrintable(eeprom));
    return ExitSuccess;
}

struct Command {
    const char* name;
    int argumentCount;
    const char* argumentUsage;
    std::function<int(const Context&)> run;
};

const Command Commands[] = {
    {"version", 0, "", version},
};

const Command* findCommand(const QString& name) {
    for (const Command& command : Commands)
        if (name == QLatin1String(command.name))
            return &command;
    return nullptr;
}

} // namespace

bool checkCommand(const QString& name, const QStringList& arguments, QString& error) {
    const Command* command = findCommand(name);
    if (!command) {
        error = QStringLiteral("unknown command \"%1\"").arg(name);
        return false;
    }
    if (arguments.size() != command->argumentCount) {
        // trimmed drops the trailing space left by an empty argumentUsage, so the message reads
        // "usage: version".
        error = QStringLiteral("usage: %1 %2").arg(name, QLatin1String(command->argumentUsage)).trimmed();
        return false;
    }
    return true;
}

int runCommand(const RunoctlOptions& options, ModuleConnection& connection, NoticePrinter& printer) {
    const Command* command = findCommand(options.command);
    // options.command must already have passed checkCommand, because the lookup result is used
    // without a null test.
    return command->run(Context{options.commandArguments, connection.link(), printer});
}
