/*
 * Implements runoctl's commands as a table of entries, each with a name, an argument pattern, a
 * pre-check and a run function. checkCommand runs before the module is contacted: it finds the
 * entry, counts the arguments against the pattern and calls the entry's check. runCommand later
 * finds the same entry and runs it with a Context that bundles the options, arguments, link,
 * password, printer and connection. The run functions do not validate their arguments again, so
 * checkCommand must have succeeded first.
 */
#include "commands.h"

#include "boundedRead.h"
#include "moduleConnection.h"
#include "moduleWrite.h"
#include "noticePrinter.h"
#include "terminalText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// Every member is a reference, so a Context lives only for the one run call that runCommand makes
// with it.
struct Context {
    const RunoctlOptions& options;
    const QStringList& arguments;
    runoServis& link;
    const QString& password;
    NoticePrinter& printer;
    const ModuleConnection& connection;

    // Prints "runoctl: COMMAND: why": --max-time ran out, or the link's own reason when it gave
    // one, or `otherwise`.
    int fail(const char* command, const QString& otherwise) const {
        const QString reason = printer.failureReason(link.timeoutMs, otherwise);
        // Running out of --max-time takes precedence over the reason the link gives.
        if (connection.outOfTime())
            return reportFailure(ExitFailed, noResultInTime(options));
        return reportFailure(ExitFailed, QLatin1String(command) + QStringLiteral(": ") + reason);
    }
};

// A byte given in decimal or as 0x hexadecimal.
bool parseByte(const QString& text, quint8& byte) {
    bool ok = false;
    // "0x1f" gives 31 and "200" gives 200. "0x" alone and "-1" fail to parse. "256" parses but is
    // refused by the range test below, while byte still receives its low eight bits.
    const uint value = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toUInt(&ok, 16)
                                                                                 : text.toUInt(&ok, 10);
    byte = quint8(value);
    return ok && value <= 0xFF;
}

QByteArray bits(quint8 byte) {
    // Setting bit 8 forces nine binary digits, and dropping the first keeps eight with their
    // leading zeros: 5 becomes 0x105, "100000101", then "00000101".
    return QByteArray::number(byte | 0x100, 2).mid(1);
}

int version(const Context& context) {
    QString firmware, eeprom, model;
    // Link calls return 0 on success; any other value counts as a failure.
    if (context.link.readVersion(firmware, eeprom, model) != 0)
        return context.fail("version", QStringLiteral("no reply"));
    std::printf("Model: %s\nFirmware version: %s\nEEPROM version: %s\n", qPrintable(terminalSafe(model)),
                qPrintable(terminalSafe(firmware)), qPrintable(terminalSafe(eeprom)));
    return ExitSuccess;
}

int readImage(const Context& context) {
    // checkCommand has made sure there is exactly one argument, FILE.
    QFile file(context.arguments.first());
    if (context.link.readEEPROM(file, context.password) != 0)
        return context.fail("read", QStringLiteral("failed"));
    context.printer.finishNotices();
    // The size is taken from the file on disk after readEEPROM has written it.
    std::printf("Read %lld bytes into %s\n", QFileInfo(file).size(), qPrintable(file.fileName()));
    return ExitSuccess;
}

// write [--backup-dir DIR | --no-backup] [--no-verify] FILE, the options anywhere.
struct WriteArguments {
    QString file;
    QString backupDir; // empty: "backups" in the current folder
    bool backup = true;
    bool verify = true;
};

bool parseWriteArguments(const QStringList& arguments, WriteArguments& parsed, QString& error) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        if (word == QLatin1String("--no-backup")) {
            parsed.backup = false;
        } else if (word == QLatin1String("--no-verify")) {
            parsed.verify = false;
        } else if (word == QLatin1String("--backup-dir")) {
            // The pre-increment consumes the folder word; a missing or empty folder is an error.
            if (++i == arguments.size() || arguments[i].isEmpty()) {
                error = QStringLiteral("--backup-dir wants a folder");
                return false;
            }
            parsed.backupDir = arguments[i];
        } else if (word.startsWith(QLatin1String("--")) || !parsed.file.isEmpty()) {
            error = QStringLiteral("usage: write [--backup-dir DIR | --no-backup] [--no-verify] FILE");
            return false;
        } else {
            parsed.file = word;
        }
    }
    // The conflict is checked after the loop, so "--backup-dir X --no-backup" is refused in either
    // order.
    if (parsed.file.isEmpty() || (!parsed.backup && !parsed.backupDir.isEmpty())) {
        error = parsed.file.isEmpty() ? QStringLiteral("usage: write [--backup-dir DIR | --no-backup] "
                                                       "[--no-verify] FILE")
                                      : QStringLiteral("--backup-dir and --no-backup exclude each other");
        return false;
    }
    return true;
}

// Through the one write path: the module's image kept first, then the write, then the check.
int writeImage(const Context& context) {
    WriteArguments arguments;
    QString error;
    parseWriteArguments(context.arguments, arguments, error); // checked before connecting
    modulewrite::Request request;
    if (!boundedread::readFile(arguments.file, boundedread::MaxImageBytes, QStringLiteral("an image"),
                               request.image, error))
        return reportFailure(ExitFailed, QStringLiteral("write: ") + error);
    // The module's identity is only read when a backup is to be kept.
    if (arguments.backup && context.link.readVersion(request.identity.firmware, request.identity.eeprom,
                                                     request.identity.model) != 0)
        return context.fail("version", QStringLiteral("no reply"));
    request.password = context.password;
    request.station =
        context.options.tcp ? context.options.host : QFileInfo(context.options.serialDevice).fileName();
    if (arguments.backup) {
        // Exactly one of backupBase and backupDir is set: the current folder when no folder was
        // given, otherwise the given one.
        if (arguments.backupDir.isEmpty())
            request.backupBase = QDir::currentPath();
        else
            request.backupDir = arguments.backupDir;
    }
    request.verify = arguments.verify;
    const modulewrite::Result result = modulewrite::write(context.link, request);
    context.printer.finishNotices();
    // The backup path is printed before the write result is checked, so it is also reported when
    // the write failed.
    if (!result.backupPath.isEmpty())
        std::printf("Kept the module's image in %s\n", qPrintable(result.backupPath));
    else if (!arguments.backup)
        std::printf("No backup of the module's image kept (--no-backup)\n");
    if (!result.ok()) {
        if (context.connection.outOfTime())
            return reportFailure(ExitFailed, noResultInTime(context.options));
        return reportFailure(ExitFailed, QStringLiteral("write: ") + terminalSafe(result.describe()));
    }
    std::printf("Wrote %s into the module: %s\n", qPrintable(arguments.file),
                arguments.verify ? "written and verified" : "written, not read back (--no-verify)");
    return ExitSuccess;
}

int io(const Context& context) {
    quint8 inputs = 0, outputs = 0, status = 0;
    int analog[4] = {};
    if (context.link.readIOState(inputs, outputs, analog[0], analog[1], analog[2], analog[3], status) != 0)
        return context.fail("io", QStringLiteral("no reply"));
    std::printf("Digital inputs:  %s\nDigital outputs: %s\nAnalog inputs:   %d %d %d %d\n",
                bits(inputs).constData(), bits(outputs).constData(), analog[0], analog[1], analog[2],
                analog[3]);
    return ExitSuccess;
}

int setOutputs(const Context& context) {
    quint8 outputs = 0;
    parseByte(context.arguments.first(), outputs);
    // The byte comes from an argument that checkByte has already accepted.
    if (context.link.writeOutputs(0x00, outputs) != 0)
        return context.fail("outputs", QStringLiteral("the command could not be sent"));
    return ExitSuccess;
}

int calibrate(const Context& context) {
    // Any word other than "zero" runs the gain step; checkCalibrationStep allows only zero or
    // gain.
    const bool zero = context.arguments.first() == QLatin1String("zero");
    if ((zero ? context.link.calibrateZero() : context.link.calibrateGain()) != 0)
        return context.fail(
            "calibrate",
            QStringLiteral("the module did not acknowledge the %1 step").arg(context.arguments.first()));
    std::printf("Calibration step %s acknowledged\n", qPrintable(context.arguments.first()));
    return ExitSuccess;
}

// Checks made before the module is contacted: ExitUsage or ExitFailed with `error` set.
int checkReadTarget(const QStringList& arguments, QString& error) {
    // The check tests the folder that will hold the file, not the file: "img.qim" tests the
    // current folder, which must exist and be writable.
    const QFileInfo folder(QFileInfo(arguments.first()).absolutePath());
    if (folder.isDir() && folder.isWritable())
        return ExitSuccess;
    error =
        QStringLiteral("read: cannot create files in %1").arg(QDir::toNativeSeparators(folder.filePath()));
    return ExitFailed;
}

int checkWriteSource(const QStringList& arguments, QString& error) {
    WriteArguments parsed;
    // Malformed arguments give ExitUsage; a file that cannot be read gives ExitFailed.
    if (!parseWriteArguments(arguments, parsed, error))
        return ExitUsage;
    QByteArray image;
    // The image is read here only to prove it can be read; writeImage reads it again.
    if (boundedread::readFile(parsed.file, boundedread::MaxImageBytes, QStringLiteral("an image"), image,
                              error))
        return ExitSuccess;
    error = QStringLiteral("write: ") + error;
    return ExitFailed;
}

int checkByte(const QStringList& arguments, QString& error) {
    quint8 byte = 0;
    if (parseByte(arguments.first(), byte))
        return ExitSuccess;
    error = QStringLiteral("outputs wants a byte from 0 to 255 (or 0x00 to 0xff), not \"%1\"")
                .arg(arguments.first());
    return ExitUsage;
}

int checkCalibrationStep(const QStringList& arguments, QString& error) {
    if (arguments.first() == QLatin1String("zero") || arguments.first() == QLatin1String("gain"))
        return ExitSuccess;
    error = QStringLiteral("calibrate is followed by zero or gain, not \"%1\"").arg(arguments.first());
    return ExitUsage;
}

struct Command {
    const char* name;
    const char* argumentUsage; // one word per argument; null: `check` reads the arguments itself
    int (*check)(const QStringList& arguments, QString& error);
    int (*run)(const Context& context);
};

// An empty argumentUsage means the command takes no arguments; "zero|gain" counts as a single
// word.
const Command Commands[] = {
    {"version", "", nullptr, version},
    {"read", "FILE", checkReadTarget, readImage},
    {"write", nullptr, checkWriteSource, writeImage},
    {"io", "", nullptr, io},
    {"outputs", "BYTE", checkByte, setOutputs},
    {"calibrate", "zero|gain", checkCalibrationStep, calibrate},
};

const Command* findCommand(const QString& name) {
    for (const Command& command : Commands)
        if (name == QLatin1String(command.name))
            return &command;
    return nullptr;
}

} // namespace

int checkCommand(const QString& name, const QStringList& arguments, QString& error) {
    const Command* command = findCommand(name);
    if (!command) {
        error = QStringLiteral("unknown command \"%1\"").arg(name);
        return ExitUsage;
    }
    // argumentUsage is read through QLatin1String, so a null pointer gives an empty usage, and the
    // count test below is skipped for it.
    const QString usage = QLatin1String(command->argumentUsage);
    // A wrong count, such as "read a b", gives "usage: read FILE"; trimmed drops the trailing
    // space for commands without arguments, giving "usage: version".
    if (command->argumentUsage &&
        arguments.size() != usage.split(QLatin1Char(' '), Qt::SkipEmptyParts).size()) {
        error = QStringLiteral("usage: %1 %2").arg(name, usage).trimmed();
        return ExitUsage;
    }
    return command->check ? command->check(arguments, error) : ExitSuccess;
}

int runCommand(const RunoctlOptions& options, ModuleConnection& connection, NoticePrinter& printer) {
    const Command* command = findCommand(options.command);
    // The name is looked up again without a null check, so options.command must be one that
    // checkCommand accepted.
    return command->run(Context{options, options.commandArguments, connection.link(), connection.password(),
                                printer, connection});
}
