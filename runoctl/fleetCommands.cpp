/*
 * Runs "runoctl fleet": it parses what follows "fleet", loads the inventory, narrows it to the
 * selected modules and checks them, all before any module is contacted. Then it runs status,
 * backup or apply for every selected module side by side. Each module's outcome lands in the
 * reports slot with the module's own index. Only after all work has returned are the table or JSON
 * list printed from those reports. The exit status then follows from the reports, with one line on
 * standard error for each failed module.
 */
#include "fleetCommands.h"

#include "fleetRun.h"
#include "fleetWork.h"
#include "inventory.h"
#include "noticePrinter.h"
#include "planCheck.h"
#include "privateFile.h"
#include "runoctlOptions.h"
#include "terminalText.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <mutex>
#include <optional>

#include <unistd.h>

// Printed unchanged for -h or --help. The limits it names are the ones parseFleetOptions enforces:
// --jobs 1 to 1000, --timeout 1 to 3600000 ms and --max-time 0.001 to 86400 s.
const char* const fleetUsage = R"(Usage: runoctl fleet status INVENTORY [--json] [--backup-dir DIR]
       runoctl fleet backup INVENTORY DIR
       runoctl fleet apply INVENTORY [--dry-run] [--resume STATE]
       with any of [--select tag=TAG|name=PATTERN]... [--jobs N] [--timeout MS]
                   [--max-time SECONDS]

Works on many modules listed in an inventory (a TOML file, see README).

  status      per module: reachable or not, model, firmware and EEPROM version,
              whether it holds its template with its overrides, and the age of
              its last backup in DIR (--backup-dir); --json for a list of objects
  backup      each module's image and its text as DIR/NAME/NAME.qim and .txt,
              owner-readable only; files of a module whose image did not change
              are not rewritten
  apply       brings each module to its template with its overrides (converted
              to the module's EEPROM version when they differ); modules that
              already match are skipped, the others backed up (STATE's folder,
              "backups"), written and read back. The result of each module goes
              to STATE (default INVENTORY.state); --resume STATE retries only
              the modules that did not finish. --dry-run prints each module's
              differences and changes nothing.

  --select tag=TAG | name=PATTERN   only these modules (* and ? in PATTERN);
                      given more than once, a module must match all
  --jobs N            modules worked on at once (default 8); the modules of one
                      serial device always one after another
  --timeout MS        time allowed between two bytes of a reply
  --max-time SECONDS  time allowed for each module's whole work

Passwords come from the environment variable that password_env names in the
inventory; a password in the inventory itself is refused.

Exit status: 0 every selected module succeeded, 1 any failed (one line each
on standard error says which and why), 2 a usage or inventory error.
)";

namespace {

// Filled by parseFleetOptions. `work` holds what each module's work needs (inventory path, backup
// folder, dry run, resume, timing); the other fields steer the run and the printing.
struct FleetOptions {
    QString command;
    // The inventory path with ".state" appended, or the path given to --resume.
    QString statePath;
    bool json = false;
    int jobs = 8;
    fleet::WorkOptions work;
    QList<ModuleSelection> selections;
};

// Exit status 2 with the message and a pointer to the fleet help.
int usageError(const QString& message) {
    return reportFailure(ExitUsage, message + QStringLiteral(" (see runoctl fleet --help)"));
}

// Returns false with `error` set at the first mistake. When -h or --help is given it returns true
// with `help` set, and nothing else is checked or filled. Checks run in this order: the command,
// the argument count, options that belong to one command, --resume against --dry-run, the
// selections, then the numbers.
bool parseFleetOptions(const QStringList& arguments, FleetOptions& options, QString& error, bool& help) {
    QCommandLineParser parser;
    const QCommandLineOption helpOption(QStringList{"h", "help"});
    const QCommandLineOption select("select", QString(), "WHICH");
    const QCommandLineOption jobs("jobs", QString(), "N");
    const QCommandLineOption timeout("timeout", QString(), "MS");
    const QCommandLineOption maxTime("max-time", QString(), "SECONDS");
    const QCommandLineOption json("json");
    const QCommandLineOption backupDir("backup-dir", QString(), "DIR");
    const QCommandLineOption dryRun("dry-run");
    const QCommandLineOption resume("resume", QString(), "STATE");
    parser.addOptions({helpOption, select, jobs, timeout, maxTime, json, backupDir, dryRun, resume});
    // QCommandLineParser treats the first element as the program name, so a fixed name goes in
    // front; it never shows up among the positional arguments.
    if (!parser.parse(QStringList{QStringLiteral("runoctl fleet")} + arguments)) {
        error = parser.errorText();
        return false;
    }
    help = parser.isSet(helpOption);
    if (help)
        return true;
    const QStringList positional = parser.positionalArguments();
    options.command = positional.value(0);
    options.work.inventoryPath = positional.value(1);
    // Positional arguments counted with the command itself: "status INVENTORY" and "apply
    // INVENTORY" are 2, "backup INVENTORY DIR" is 3.
    const QHash<QString, int> argumentCounts{{"status", 2}, {"backup", 3}, {"apply", 2}};
    if (!argumentCounts.contains(options.command)) {
        // No positional argument at all asks for a command; any other unknown word is quoted back.
        error = options.command.isEmpty()
                    ? QStringLiteral("say what to do: status, backup or apply")
                    : QStringLiteral("unknown fleet command \"%1\"").arg(options.command);
        return false;
    }
    if (positional.size() != argumentCounts.value(options.command)) {
        error = options.command == QLatin1String("backup")
                    ? QStringLiteral("usage: fleet backup INVENTORY DIR")
                    : QStringLiteral("usage: fleet %1 INVENTORY").arg(options.command);
        return false;
    }
    // An option passes when it is absent or the command is its own. For example, --json given with
    // apply yields "--json is for fleet status only".
    const auto onlyFor = [&](const QCommandLineOption& option, const char* command) {
        if (!parser.isSet(option) || options.command == QLatin1String(command))
            return true;
        error =
            QStringLiteral("--%1 is for fleet %2 only").arg(option.names().first(), QLatin1String(command));
        return false;
    };
    if (!onlyFor(json, "status") || !onlyFor(backupDir, "status") || !onlyFor(dryRun, "apply") ||
        !onlyFor(resume, "apply"))
        return false;
    options.json = parser.isSet(json);
    options.work.dryRun = parser.isSet(dryRun);
    // For backup the folder is the third positional argument. For status it comes from
    // --backup-dir. For apply it stays empty, since --backup-dir was refused above.
    options.work.backupDir =
        options.command == QLatin1String("backup") ? positional.value(2) : parser.value(backupDir);
    options.work.resume = parser.isSet(resume);
    // Without --resume the state sits beside the inventory: fleet.toml gives fleet.toml.state.
    options.statePath =
        options.work.resume ? parser.value(resume) : options.work.inventoryPath + QStringLiteral(".state");
    if (options.work.resume && options.work.dryRun) {
        error = QStringLiteral("--dry-run changes nothing, so there is nothing to --resume");
        return false;
    }
    // Each --select is parsed on its own, and the first bad one ends parsing with its error.
    // Together they are later applied as "all must match".
    for (const QString& text : parser.values(select)) {
        ModuleSelection selection;
        if (!parseSelection(text, selection, error))
            return false;
        options.selections << selection;
    }
    // The option's text must parse as a double inside [low, high]; otherwise the error quotes both
    // bounds and the text. For example, "--jobs 0" yields "--jobs wants a number from 1 to 1000,
    // not "0"".
    const auto number = [&](const QCommandLineOption& option, double low, double high, double& value) {
        bool ok = false;
        value = parser.value(option).toDouble(&ok);
        if (ok && value >= low && value <= high)
            return true;
        error = QStringLiteral("--%1 wants a number from %2 to %3, not \"%4\"")
                    .arg(option.names().first())
                    .arg(low)
                    .arg(high)
                    .arg(parser.value(option));
        return false;
    };
    double value = 0;
    if (parser.isSet(jobs)) {
        if (!number(jobs, 1, 1000, value))
            return false;
        // Fractions are cut off: --jobs 2.7 gives 2.
        options.jobs = int(value);
    }
    if (parser.isSet(timeout)) {
        if (!number(timeout, 1, 3600000, value))
            return false;
        options.work.timing.timeoutMs = int(value);
    }
    if (parser.isSet(maxTime)) {
        if (!number(maxTime, 0.001, 86400, value))
            return false;
        // Seconds become milliseconds, rounded: 1.5 gives 1500 and 0.0012 gives 1. qMax keeps the
        // result at least 1 ms.
        options.work.timing.maxTimeMs = qMax(1, qRound(value * 1000));
    }
    return true;
}

// The passwords of the selected TCP modules, read once from the environment.
bool readPasswords(const QList<InventoryModule>& modules, QHash<QString, QString>& passwords,
                   QString& error) {
    // fleet::environmentPasswords returns what it could read and lists in `missing` the variables
    // it could not use. Only the first of them is reported. The report names the first TCP module
    // that uses it and tells an unset variable from an empty one.
    QStringList missing;
    passwords = fleet::environmentPasswords(modules, missing);
    if (missing.isEmpty())
        return true;
    for (const InventoryModule& module : modules)
        if (module.tcp && module.passwordEnv == missing.first()) {
            const QByteArray name = module.passwordEnv.toLocal8Bit();
            error = QStringLiteral("module %1: the environment variable %2 is %3")
                        .arg(module.name, module.passwordEnv,
                             qEnvironmentVariableIsSet(name.constData()) ? QStringLiteral("empty")
                                                                         : QStringLiteral("not set"));
            break;
        }
    return false;
}

// Each column is as wide as its longest cell, heading included. Every cell but the last of a row
// is padded to that width plus two spaces. For example, a NAME column holding "pump-12" is 9 wide.
// A row must not have more cells than there are headings, since `widths` has one entry per
// heading.
void printTable(const QStringList& headings, const QList<QStringList>& rows) {
    QList<qsizetype> widths;
    for (const QString& heading : headings)
        widths << heading.size();
    for (const QStringList& row : rows)
        for (qsizetype i = 0; i < row.size(); ++i)
            widths[i] = qMax(widths[i], row[i].size());
    const auto print = [&widths](const QStringList& cells) {
        QString line;
        for (qsizetype i = 0; i < cells.size(); ++i)
            line += i + 1 == cells.size() ? cells[i] : cells[i].leftJustified(widths[i] + 2);
        // trimmed drops the padding left when trailing cells are empty.
        std::printf("%s\n", qPrintable(line.trimmed()));
    };
    print(headings);
    for (const QStringList& row : rows)
        print(row);
}

// Every cell may hold a module's text (its version, an error that quotes it).
QList<QStringList> terminalSafeRows(const QList<QStringList>& rows) {
    QList<QStringList> safe;
    for (const QStringList& row : rows) {
        QStringList cells;
        for (const QString& cell : row)
            cells << terminalSafe(cell);
        safe << cells;
    }
    return safe;
}

// fleet::roundedAge picks the unit and the count; this only adds the unit's short name. Days are
// handled after the switch, so every path returns.
QString age(qint64 seconds) {
    const fleet::RoundedAge rounded = fleet::roundedAge(seconds);
    switch (rounded.unit) {
    case fleet::RoundedAge::Unit::Seconds:
        return QStringLiteral("%1 s").arg(rounded.count);
    case fleet::RoundedAge::Unit::Minutes:
        return QStringLiteral("%1 min").arg(rounded.count);
    case fleet::RoundedAge::Unit::Hours:
        return QStringLiteral("%1 h").arg(rounded.count);
    case fleet::RoundedAge::Unit::Days:
        break;
    }
    return QStringLiteral("%1 d").arg(rounded.count);
}

// On a terminal, a progress line that counts done, failed and remaining modules.
class Progress {
public:
    // The line appears only when standard error is a terminal. The first line, with nothing done
    // yet, is printed at once.
    explicit Progress(qsizetype modules) : total(modules), shown(::isatty(STDERR_FILENO) == 1) { print(); }
    // "\r\033[K" moves to the start of the line and erases the progress line, so later output on
    // standard error starts clean.
    ~Progress() {
        if (shown)
            std::fputs("\r\033[K", stderr);
    }
    // Called once for each module as it ends, possibly from several threads. The lock keeps the
    // counters and the printed line consistent.
    void finished(bool ok) {
        const std::lock_guard lock(mutex);
        ++(ok ? done : failed);
        print();
    }

private:
    void print() const {
        if (!shown)
            return;
        // "\r" rewrites the same line in place, and "\033[K" clears what a longer earlier line
        // left behind. Remaining is total minus done minus failed: 10 modules, 6 done and 1 failed
        // show 3 remaining.
        std::fprintf(stderr, "\rfleet: %lld done, %lld failed, %lld remaining\033[K",
                     static_cast<long long>(done), static_cast<long long>(failed),
                     static_cast<long long>(total - done - failed));
        // The line ends without a newline, so it is flushed to show at once.
        std::fflush(stderr);
    }

    std::mutex mutex;
    const qsizetype total;
    const bool shown;
    qsizetype done = 0;
    qsizetype failed = 0;
};

// The version the module reports, and the one the inventory expects when they differ.
QString eepromColumn(const InventoryModule& module, const fleet::ModuleReport& report) {
    const QString reported = report.identity.eeprom;
    // For example, a reachable module reporting 2.1 where the inventory expects 2.3 shows "2.1
    // (expected 2.3)". A reachable module that reported nothing shows "- (expected 2.3)".
    if (!report.reachable || module.version.isEmpty() || module.version == reported)
        return reported;
    return QStringLiteral("%1 (expected %2)")
        .arg(reported.isEmpty() ? QStringLiteral("-") : reported, module.version);
}

// An empty optional, a match that was not determined, shows as "-".
QString yesNo(std::optional<bool> value) {
    return value ? (*value ? QStringLiteral("yes") : QStringLiteral("no")) : QStringLiteral("-");
}

// Reports are indexed like modules. The JSON uses null for every unknown: model, firmware and
// version when the module was unreachable or the value is empty, expected_version without one in
// the inventory, matches when not determined, backup_age_s without a backup, and error on success.
// The JSON text escapes control characters itself, so only the table goes through
// terminalSafeRows.
void printStatus(const FleetOptions& options, const QList<InventoryModule>& modules,
                 const QList<fleet::ModuleReport>& reports) {
    if (options.json) {
        QJsonArray list;
        for (qsizetype i = 0; i < modules.size(); ++i) {
            const fleet::ModuleReport& report = reports[i];
            const std::optional<qint64> backup = fleet::backupAge(options.work.backupDir, modules[i].name);
            const auto text = [&report](const QString& value) {
                return report.reachable && !value.isEmpty() ? QJsonValue(value) : QJsonValue();
            };
            list.append(QJsonObject{
                {"name", modules[i].name},
                {"address", modules[i].address},
                {"reachable", report.reachable},
                {"model", text(report.identity.model)},
                {"firmware", text(report.identity.firmware)},
                {"version", text(report.identity.eeprom)},
                {"expected_version",
                 modules[i].version.isEmpty() ? QJsonValue() : QJsonValue(modules[i].version)},
                {"matches", report.matches ? QJsonValue(*report.matches) : QJsonValue()},
                {"backup_age_s", backup ? QJsonValue(double(*backup)) : QJsonValue()},
                {"error", report.ok ? QJsonValue() : QJsonValue(report.error)},
            });
        }
        std::printf("%s", QJsonDocument(list).toJson().constData());
        return;
    }
    QList<QStringList> rows;
    for (qsizetype i = 0; i < modules.size(); ++i) {
        const fleet::ModuleReport& report = reports[i];
        const std::optional<qint64> backup = fleet::backupAge(options.work.backupDir, modules[i].name);
        rows << QStringList{modules[i].name,
                            report.reachable ? QStringLiteral("yes") : QStringLiteral("no"),
                            report.identity.model,
                            report.identity.firmware,
                            eepromColumn(modules[i], report),
                            yesNo(report.matches),
                            backup ? age(*backup) : QStringLiteral("-"),
                            report.ok ? QString() : report.error};
    }
    printTable({"NAME", "REACHABLE", "MODEL", "FIRMWARE", "EEPROM", "MATCHES", "BACKUP", "ERROR"},
               terminalSafeRows(rows));
}

// Serves both backup and apply. In a dry run, each successful module with differences first prints
// its name and those lines, indented and made terminal-safe; the table follows. A failed module
// shows "failed" here, and its reason comes later on standard error.
void printResults(const FleetOptions& options, const QList<InventoryModule>& modules,
                  const QList<fleet::ModuleReport>& reports) {
    QList<QStringList> rows;
    for (qsizetype i = 0; i < modules.size(); ++i) {
        const fleet::ModuleReport& report = reports[i];
        if (options.work.dryRun && report.ok && !report.differences.isEmpty()) {
            std::printf("%s:\n", qPrintable(modules[i].name));
            for (const QString& line : report.differences)
                std::printf("  %s\n", qPrintable(terminalSafe(line)));
        }
        rows << QStringList{modules[i].name, report.ok ? report.result : QStringLiteral("failed"),
                            report.conversion};
    }
    printTable({"NAME", "RESULT", "CONVERSION"}, terminalSafeRows(rows));
}

} // namespace

// Every check before the work ends the run with status 2 and touches no module. The checks run in
// order: options, inventory, selection, shared serial devices (apply only), plans, passwords,
// templates (real apply only).
int runFleetCommand(const QStringList& arguments) {
    FleetOptions options;
    QString error;
    bool help = false;
    if (!parseFleetOptions(arguments, options, error, help))
        return usageError(error);
    if (help) {
        std::fputs(fleetUsage, stdout);
        return ExitSuccess;
    }
    Inventory inventory;
    if (!loadInventory(options.work.inventoryPath, inventory, error))
        return reportFailure(ExitUsage, error);
    // An empty selection counts as a usage error, not as a run that did nothing.
    const QList<InventoryModule> modules = selectModules(inventory.modules, options.selections);
    if (modules.isEmpty())
        return reportFailure(ExitUsage,
                             QStringLiteral("no module of %1 is selected").arg(options.work.inventoryPath));
    if (options.command == QLatin1String("apply") && !refuseSharedSerialDevices(inventory, modules, error))
        return reportFailure(ExitUsage, error);
    if (!plancheck::checkPlans(inventory, modules, options.jobs, error))
        return reportFailure(ExitUsage, error);
    QHash<QString, QString> passwords;
    if (!readPasswords(modules, passwords, error))
        return reportFailure(ExitUsage, error);
    // Only a real apply needs each module to have a template; status, backup and --dry-run are not
    // held to it here.
    if (options.command == QLatin1String("apply") && !options.work.dryRun)
        for (const InventoryModule& module : modules)
            if (module.templatePath.isEmpty())
                return reportFailure(ExitUsage,
                                     QStringLiteral("module %1 has no template: give template in the "
                                                    "module or in [defaults]")
                                         .arg(module.name));

    // One report per module, sized in advance. Each piece of work writes only reports[i], so the
    // list needs no lock.
    QList<fleet::ModuleReport> reports(modules.size());
    // Built once and shared as const by all concurrent pieces of work, together with the passwords
    // read above.
    const fleet::ModuleWork work(options.work, passwords);
    Progress progress(modules.size());
    SideBySideControl control;
    // The module index is ignored; only the outcome advances the progress line.
    control.finished = [&progress](qsizetype, bool ok) { progress.finished(ok); };
    if (options.command == QLatin1String("status")) {
        runSideBySide(
            modules, options.jobs, [&](qsizetype i) { return work.status(modules[i], reports[i]); }, control);
        printStatus(options, modules, reports);
    } else if (options.command == QLatin1String("backup")) {
        // A folder of the user's own (or a link they made to one) is taken as it is; a new one is
        // created owner-only.
        const QString& dir = options.work.backupDir;
        // QFileInfo::isDir follows a symbolic link, so a link to a folder counts as the folder.
        // Failing to create the folder is exit status 1, not a usage error.
        if (!QFileInfo(dir).isDir() && !privatefile::makeFolder(dir, error))
            return reportFailure(ExitFailed, error);
        runSideBySide(
            modules, options.jobs, [&](qsizetype i) { return work.backup(modules[i], reports[i]); }, control);
        printResults(options, modules, reports);
    } else {
        // Checked before ApplyState is built, so the state file is never written through a link.
        if (QFileInfo(options.statePath).isSymLink())
            return reportFailure(ExitUsage,
                                 QStringLiteral("the state %1 is a symbolic link; refusing to write "
                                                "through it")
                                     .arg(options.statePath));
        fleet::ApplyState state(options.statePath, options.work.inventoryPath);
        // The earlier state is read only with --resume; its load error is a usage error.
        if (options.work.resume && !state.load(error))
            return reportFailure(ExitUsage, error);
        runSideBySide(
            modules, options.jobs, [&](qsizetype i) { return work.apply(modules[i], reports[i], state); },
            control);
        printResults(options, modules, reports);
    }
    // Flushed so the tables on standard output come out before the failure lines on standard
    // error.
    std::fflush(stdout);
    int status = ExitSuccess;
    // Each failed module adds one line naming it and its reason, made terminal-safe; any failure
    // leaves the status at ExitFailed.
    for (qsizetype i = 0; i < modules.size(); ++i)
        if (!reports[i].ok)
            status = reportFailure(
                ExitFailed,
                QStringLiteral("fleet: %1: %2").arg(modules[i].name, terminalSafe(reports[i].error)));
    return status;
}
