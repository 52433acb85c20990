#include "fleetCommands.h"

#include "boundedRead.h"
#include "fleetImage.h"
#include "fleetLink.h"
#include "fleetRun.h"
#include "imageVerify.h"
#include "inventory.h"
#include "moduleBackup.h"
#include "noticePrinter.h"
#include "planCheck.h"
#include "privateFile.h"
#include "runoctlOptions.h"
#include "terminalText.h"

#include <QCommandLineParser>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>
#include <mutex>
#include <optional>

#include <sys/stat.h>
#include <utime.h>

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

struct FleetOptions {
    QString command;
    QString inventoryPath;
    QString backupDir;
    QString statePath;
    bool resume = false;
    bool dryRun = false;
    bool json = false;
    int jobs = 8;
    FleetTiming timing;
    QList<ModuleSelection> selections;
};

// What happened to one module.
struct ModuleReport {
    bool ok = false;
    QString error;
    bool reachable = false;
    ModuleIdentity identity;
    std::optional<bool> matches;
    QString result; // backup and apply: a word or two for the summary table
    QStringList differences;
    QString conversion;
};

int usageError(const QString& message) {
    return reportFailure(ExitUsage, message + QStringLiteral(" (see runoctl fleet --help)"));
}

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
    if (!parser.parse(QStringList{QStringLiteral("runoctl fleet")} + arguments)) {
        error = parser.errorText();
        return false;
    }
    help = parser.isSet(helpOption);
    if (help)
        return true;
    const QStringList positional = parser.positionalArguments();
    options.command = positional.value(0);
    options.inventoryPath = positional.value(1);
    const QHash<QString, int> argumentCounts{{"status", 2}, {"backup", 3}, {"apply", 2}};
    if (!argumentCounts.contains(options.command)) {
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
    options.dryRun = parser.isSet(dryRun);
    options.backupDir =
        options.command == QLatin1String("backup") ? positional.value(2) : parser.value(backupDir);
    options.resume = parser.isSet(resume);
    options.statePath =
        options.resume ? parser.value(resume) : options.inventoryPath + QStringLiteral(".state");
    if (options.resume && options.dryRun) {
        error = QStringLiteral("--dry-run changes nothing, so there is nothing to --resume");
        return false;
    }
    for (const QString& text : parser.values(select)) {
        ModuleSelection selection;
        if (!parseSelection(text, selection, error))
            return false;
        options.selections << selection;
    }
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
        options.jobs = int(value);
    }
    if (parser.isSet(timeout)) {
        if (!number(timeout, 1, 3600000, value))
            return false;
        options.timing.timeoutMs = int(value);
    }
    if (parser.isSet(maxTime)) {
        if (!number(maxTime, 0.001, 86400, value))
            return false;
        options.timing.maxTimeMs = qMax(1, qRound(value * 1000));
    }
    return true;
}

// The passwords of the selected TCP modules, read once from the environment.
bool readPasswords(const QList<InventoryModule>& modules, QHash<QString, QString>& passwords,
                   QString& error) {
    for (const InventoryModule& module : modules) {
        if (!module.tcp || passwords.contains(module.passwordEnv))
            continue;
        const QByteArray name = module.passwordEnv.toLocal8Bit();
        const QString password = qEnvironmentVariable(name.constData());
        if (password.isEmpty()) {
            error = QStringLiteral("module %1: the environment variable %2 is %3")
                        .arg(module.name, module.passwordEnv,
                             qEnvironmentVariableIsSet(name.constData()) ? QStringLiteral("empty")
                                                                         : QStringLiteral("not set"));
            return false;
        }
        passwords.insert(module.passwordEnv, password);
    }
    return true;
}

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

QString age(qint64 seconds) {
    if (seconds < 120)
        return QStringLiteral("%1 s").arg(seconds);
    if (seconds < 2 * 3600)
        return QStringLiteral("%1 min").arg(seconds / 60);
    if (seconds < 2 * 86400)
        return QStringLiteral("%1 h").arg(seconds / 3600);
    return QStringLiteral("%1 d").arg(seconds / 86400);
}

QString backupImagePath(const QString& dir, const QString& name) {
    return QDir(dir).filePath(name + QLatin1Char('/') + name + QStringLiteral(".qim"));
}

std::optional<qint64> backupAge(const QString& dir, const QString& name) {
    if (dir.isEmpty())
        return std::nullopt;
    const QFileInfo image(backupImagePath(dir, name));
    if (!image.exists())
        return std::nullopt;
    return image.lastModified().secsTo(QDateTime::currentDateTime());
}

// The digest of a planned image, kept in the state so that a resume sees a plan that changed.
QString planDigest(const QByteArray& image) {
    return QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex());
}

// A file of a module under a folder the user named: written only when no component below that
// folder is a symbolic link (a link there could point anywhere), by rename of a new owner-only file.
bool writeBelow(const QString& root, const QString& relative, const QByteArray& content, QString& error) {
    const QString path = QDir(root).filePath(relative);
    return privatefile::noLinkBelow(root, relative, error) &&
           privatefile::makeFolder(QFileInfo(path).absolutePath(), error) &&
           privatefile::write(path, content, error);
}

// Everything one module's work needs; each piece of work runs on its own thread.
struct FleetJob {
    const FleetOptions& options;
    const QList<InventoryModule>& modules;
    const QHash<QString, QString>& passwords;
    QList<ModuleReport>& reports;

    // Opens the link and reads the module's identity and, when `image` is given, its image.
    bool connect(const InventoryModule& module, FleetLink& link, ModuleReport& report,
                 QByteArray* image) const {
        if (!link.open(module, passwords.value(module.passwordEnv), report.error))
            return false;
        report.reachable = true;
        return link.readIdentity(report.identity, report.error) &&
               (!image || link.readImage(*image, report.error));
    }

    bool status(qsizetype index) const {
        const InventoryModule& module = modules[index];
        ModuleReport& report = reports[index];
        FleetLink link(options.timing);
        QByteArray image;
        const bool withTemplate = !module.templatePath.isEmpty();
        if (!connect(module, link, report, withTemplate ? &image : nullptr))
            return false;
        if (withTemplate) {
            QTemporaryDir work;
            fleetImage::Wanted wanted;
            if (!plancheck::checkOverrides(options.inventoryPath, module, report.identity.eeprom,
                                           report.error) ||
                !fleetImage::wanted(module, report.identity.eeprom, work.path(), wanted, report.error))
                return false;
            report.matches = image == link.asKept(wanted.image);
        }
        if (!module.version.isEmpty() && module.version != report.identity.eeprom)
            report.matches = false;
        return report.ok = true;
    }

    bool backup(qsizetype index) const {
        const InventoryModule& module = modules[index];
        ModuleReport& report = reports[index];
        FleetLink link(options.timing);
        QByteArray image;
        if (!connect(module, link, report, &image))
            return false;
        const QString imageName = module.name + QLatin1Char('/') + module.name + QStringLiteral(".qim");
        const QString textName = module.name + QLatin1Char('/') + module.name + QStringLiteral(".txt");
        const QString imagePath = backupImagePath(options.backupDir, module.name);
        // Nothing is read, touched or written through a link below DIR.
        if (!privatefile::noLinkBelow(options.backupDir, imageName, report.error) ||
            !privatefile::noLinkBelow(options.backupDir, textName, report.error))
            return false;
        QByteArray previous;
        QString unread;
        const bool existed = QFileInfo::exists(imagePath);
        if (existed &&
            boundedread::readFile(imagePath, boundedread::MaxImageBytes, QStringLiteral("an image"), previous,
                                  unread) &&
            previous == image) {
            // Not rewritten, so a folder kept in version control shows real changes only; the time
            // stamp says when the module was last backed up.
            ::utime(QFile::encodeName(imagePath).constData(), nullptr);
            report.result = QStringLiteral("unchanged");
            return report.ok = true;
        }
        QTemporaryDir work;
        QByteArray text;
        QString undecodable;
        const QString textPath = QDir(options.backupDir).filePath(textName);
        const bool decoded = fleetImage::decodeText(image, work.path(), text, undecodable);
        // An image ostrel cannot read (an empty EEPROM, a foreign layout) is still kept whole; a
        // text of an earlier image would then mislead, so it goes.
        if ((decoded ? !writeBelow(options.backupDir, textName, text, report.error)
                     : QFile::exists(textPath) && !QFile::remove(textPath)) ||
            !writeBelow(options.backupDir, imageName, image, report.error)) {
            if (report.error.isEmpty())
                report.error = QStringLiteral("cannot remove %1").arg(textPath);
            return false;
        }
        report.result = existed ? QStringLiteral("changed") : QStringLiteral("new");
        if (!decoded)
            report.result += QStringLiteral(", image only (%1)").arg(undecodable);
        return report.ok = true;
    }
};

// The results of fleet apply, one entry per module, saved whole after every change. An entry
// holds the result, the module's EEPROM version and the digest of the image planned for it, and
// the backup of its image taken before it was written (kept across runs).
class ApplyState {
public:
    ApplyState(const QString& statePath, const QString& inventory)
        : path(statePath), inventoryPath(inventory) {}

    bool load(QString& error) {
        QByteArray content;
        if (!boundedread::readFile(path, boundedread::MaxTextBytes, QStringLiteral("a state file"), content,
                                   error)) {
            error = QStringLiteral("the state: %1").arg(error);
            return false;
        }
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(content, &parseError);
        if (!document.isObject() || !document.object().value(QStringLiteral("modules")).isObject()) {
            error = QStringLiteral("%1 is not a state file of runoctl fleet apply").arg(path);
            return false;
        }
        modules = document.object().value(QStringLiteral("modules")).toObject();
        return true;
    }

    QJsonObject entry(const QString& name) const {
        const std::lock_guard lock(mutex);
        return modules.value(name).toObject();
    }

    static bool finished(const QJsonObject& entry) {
        const QString result = entry.value(QStringLiteral("result")).toString();
        return result == QLatin1String("written") || result == QLatin1String("up to date");
    }

    // Records one module and saves the file; a state that cannot be saved is reported with the
    // module, since a resume would then repeat its work. The backup of an earlier entry stays.
    bool record(const QString& name, const QString& result, const QJsonObject& details, QString& error) {
        const std::lock_guard lock(mutex);
        const QString earlierBackup =
            modules.value(name).toObject().value(QStringLiteral("backup")).toString();
        QJsonObject entry = details;
        entry.insert(QStringLiteral("result"), result);
        entry.insert(QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
        if (!entry.contains(QStringLiteral("backup")) && !earlierBackup.isEmpty())
            entry.insert(QStringLiteral("backup"), earlierBackup);
        modules.insert(name, entry);
        const QJsonObject document{{"inventory", QFileInfo(inventoryPath).absoluteFilePath()},
                                   {"modules", modules}};
        return privatefile::write(path, QJsonDocument(document).toJson(), error);
    }

    QString folder() const { return QFileInfo(path).absolutePath(); }

private:
    const QString path;
    const QString inventoryPath;
    mutable std::mutex mutex;
    QJsonObject modules;
};

struct ApplyJob {
    const FleetJob& fleet;
    ApplyState& state;

    bool run(qsizetype index) const {
        const InventoryModule& module = fleet.modules[index];
        ModuleReport& report = fleet.reports[index];
        if (fleet.options.resume && unchangedSinceFinished(module)) {
            report.result = QStringLiteral("done earlier");
            return report.ok = true;
        }
        QJsonObject details;
        const bool ok = apply(module, report, details);
        if (fleet.options.dryRun)
            return ok;
        if (!report.ok)
            details.insert(QStringLiteral("error"), report.error);
        QString error;
        if (!state.record(module.name, report.ok ? report.result : QStringLiteral("failed"), details,
                          error)) {
            report.ok = false;
            report.error = report.error.isEmpty() ? error : report.error + QStringLiteral("; ") + error;
        }
        return report.ok;
    }

private:
    // Finished in an earlier run, and the plan for the version it had then is still the same
    // image: the template and the overrides did not change since.
    bool unchangedSinceFinished(const InventoryModule& module) const {
        const QJsonObject entry = state.entry(module.name);
        const QString version = entry.value(QStringLiteral("version")).toString();
        if (!ApplyState::finished(entry) || version.isEmpty())
            return false;
        QTemporaryDir work;
        fleetImage::Wanted wanted;
        QString ignored;
        return fleetImage::wanted(module, version, work.path(), wanted, ignored) &&
               planDigest(wanted.image) == entry.value(QStringLiteral("plan")).toString();
    }

    bool apply(const InventoryModule& module, ModuleReport& report, QJsonObject& details) const {
        FleetLink link(fleet.options.timing);
        QByteArray image;
        if (!fleet.connect(module, link, report, &image))
            return false;
        const QString version = report.identity.eeprom;
        QTemporaryDir work;
        fleetImage::Wanted wanted;
        if (!plancheck::checkOverrides(fleet.options.inventoryPath, module, version, report.error) ||
            !fleetImage::wanted(module, version, work.path(), wanted, report.error))
            return false;
        details.insert(QStringLiteral("version"), version);
        details.insert(QStringLiteral("plan"), planDigest(wanted.image));
        if (!wanted.conversionSummary.isEmpty())
            report.conversion = QStringLiteral("template %1 converted to %2: %3")
                                    .arg(wanted.templateVersion, version, wanted.conversionSummary);
        report.matches = image == link.asKept(wanted.image);
        if (*report.matches) {
            report.result = QStringLiteral("up to date");
            return report.ok = true;
        }
        if (fleet.options.dryRun) {
            QList<configtext::Section> current, target;
            QString unreadable;
            if (!fleetImage::decode(wanted.image, work.path(), target, report.error))
                return false;
            // An empty or foreign image still shows what would be written: every setting as new.
            if (!fleetImage::decode(image, work.path(), current, unreadable))
                report.differences << QStringLiteral("(%1; every setting shown as new)").arg(unreadable);
            const QStringList changes = fleetImage::differences(current, target);
            report.differences += changes;
            report.result = QStringLiteral("would change %1 settings").arg(changes.size());
            return report.ok = true;
        }
        if (!wanted.conversionReport.isEmpty() &&
            !writeBelow(state.folder(),
                        QStringLiteral("reports/") + module.name + QStringLiteral(".conversion.txt"),
                        wanted.conversionReport, report.error))
            return false;
        modulewrite::Request request;
        request.image = wanted.image;
        request.backupBase = state.folder();
        request.station = module.name;
        request.identity = report.identity;
        request.current = image;
        // A run killed during the write still leaves the backup's name in the state.
        request.backedUp = [&](const QString& backup, QString& unsaved) {
            details.insert(QStringLiteral("backup"), backup);
            return state.record(module.name, QStringLiteral("writing"), details, unsaved);
        };
        const modulewrite::Result result = link.write(request);
        if (!result.ok()) {
            report.error = result.describe();
            return false;
        }
        report.result = QStringLiteral("written");
        return report.ok = true;
    }
};

// The version the module reports, and the one the inventory expects when they differ.
QString eepromColumn(const InventoryModule& module, const ModuleReport& report) {
    const QString reported = report.identity.eeprom;
    if (!report.reachable || module.version.isEmpty() || module.version == reported)
        return reported;
    return QStringLiteral("%1 (expected %2)")
        .arg(reported.isEmpty() ? QStringLiteral("-") : reported, module.version);
}

QString yesNo(std::optional<bool> value) {
    return value ? (*value ? QStringLiteral("yes") : QStringLiteral("no")) : QStringLiteral("-");
}

void printStatus(const FleetOptions& options, const QList<InventoryModule>& modules,
                 const QList<ModuleReport>& reports) {
    if (options.json) {
        QJsonArray list;
        for (qsizetype i = 0; i < modules.size(); ++i) {
            const ModuleReport& report = reports[i];
            const std::optional<qint64> backup = backupAge(options.backupDir, modules[i].name);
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
        const ModuleReport& report = reports[i];
        const std::optional<qint64> backup = backupAge(options.backupDir, modules[i].name);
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

void printResults(const FleetOptions& options, const QList<InventoryModule>& modules,
                  const QList<ModuleReport>& reports) {
    QList<QStringList> rows;
    for (qsizetype i = 0; i < modules.size(); ++i) {
        const ModuleReport& report = reports[i];
        if (options.dryRun && report.ok && !report.differences.isEmpty()) {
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
    if (!loadInventory(options.inventoryPath, inventory, error))
        return reportFailure(ExitUsage, error);
    const QList<InventoryModule> modules = selectModules(inventory.modules, options.selections);
    if (modules.isEmpty())
        return reportFailure(ExitUsage,
                             QStringLiteral("no module of %1 is selected").arg(options.inventoryPath));
    if (options.command == QLatin1String("apply") && !refuseSharedSerialDevices(inventory, modules, error))
        return reportFailure(ExitUsage, error);
    if (!plancheck::checkPlans(inventory, modules, options.jobs, error))
        return reportFailure(ExitUsage, error);
    QHash<QString, QString> passwords;
    if (!readPasswords(modules, passwords, error))
        return reportFailure(ExitUsage, error);
    if (options.command == QLatin1String("apply") && !options.dryRun)
        for (const InventoryModule& module : modules)
            if (module.templatePath.isEmpty())
                return reportFailure(ExitUsage,
                                     QStringLiteral("module %1 has no template: give template in the "
                                                    "module or in [defaults]")
                                         .arg(module.name));

    QList<ModuleReport> reports(modules.size());
    const FleetJob job{options, modules, passwords, reports};
    if (options.command == QLatin1String("status")) {
        runSideBySide(modules, options.jobs, [&job](qsizetype i) { return job.status(i); });
        printStatus(options, modules, reports);
    } else if (options.command == QLatin1String("backup")) {
        // A folder of the user's own (or a link they made to one) is taken as it is; a new one is
        // created owner-only.
        if (!QFileInfo(options.backupDir).isDir() && !privatefile::makeFolder(options.backupDir, error))
            return reportFailure(ExitFailed, error);
        runSideBySide(modules, options.jobs, [&job](qsizetype i) { return job.backup(i); });
        printResults(options, modules, reports);
    } else {
        if (QFileInfo(options.statePath).isSymLink())
            return reportFailure(ExitUsage,
                                 QStringLiteral("the state %1 is a symbolic link; refusing to write "
                                                "through it")
                                     .arg(options.statePath));
        ApplyState state(options.statePath, options.inventoryPath);
        if (options.resume && !state.load(error))
            return reportFailure(ExitUsage, error);
        const ApplyJob apply{job, state};
        runSideBySide(modules, options.jobs, [&apply](qsizetype i) { return apply.run(i); });
        printResults(options, modules, reports);
    }
    std::fflush(stdout);
    int status = ExitSuccess;
    for (qsizetype i = 0; i < modules.size(); ++i)
        if (!reports[i].ok)
            status = reportFailure(
                ExitFailed,
                QStringLiteral("fleet: %1: %2").arg(modules[i].name, terminalSafe(reports[i].error)));
    return status;
}
