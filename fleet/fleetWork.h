#pragma once
// One module's work in the fleet, the same for `runoctl fleet` and Telvor's fleet window: its
// status, its backup into a folder of the user's, and the apply of its plan (template and
// overrides, converted for its EEPROM version) through the one write path, with the state file
// that lets a later run resume. Each call opens its own link and runs on the calling thread (a
// worker of runSideBySide); nothing is printed.

#include "configurationDiff.h"
#include "fleetLink.h"
#include "inventory.h"
#include "moduleWrite.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

namespace fleet {

// What happened to one module.
struct ModuleReport {
    bool ok = false;
    QString error;
    bool reachable = false;
    ModuleIdentity identity;
    std::optional<bool> matches;           // holds its plan; unknown without a template or a link
    QString result;                        // backup and apply: a word or two for a summary
    QStringList differences;               // dry run: `key: "old" -> "new"`, secrets named without values
    QList<configurationDiff::Row> changes; // dry run: each differing setting (left: as planned)
    QString conversion;                    // the template was converted for the module's version: how
    std::optional<modulewrite::Result> written; // apply: what the write path did
};

struct WorkOptions {
    QString inventoryPath;
    QString backupDir; // backup: where each module's image and text go; status: their ages
    FleetTiming timing;
    bool dryRun = false; // apply: the differences only
    bool resume = false; // apply: modules the state says finished with the same plan are skipped
};

// The results of fleet apply, one entry per module, saved whole after every change. An entry
// holds the result, the module's EEPROM version and the digest of the image planned for it, and
// the backup of its image taken before it was written (kept across runs). Safe to share between
// workers.
class ApplyState {
public:
    ApplyState(const QString& statePath, const QString& inventoryPath);

    // Reads an earlier run's state (for a resume).
    bool load(QString& error);
    QJsonObject entry(const QString& name) const;
    static bool finished(const QJsonObject& entry);
    // Records one module and saves the file; a state that cannot be saved is reported with the
    // module, since a resume would then repeat its work. The backup of an earlier entry stays.
    bool record(const QString& name, const QString& result, const QJsonObject& details, QString& error);
    QString folder() const;

private:
    const QString path;
    const QString inventoryPath;
    mutable std::mutex mutex;
    QJsonObject modules;
};

class ModuleWork {
public:
    // `passwords`: environment variable name -> password, for the TCP modules.
    ModuleWork(const WorkOptions& options, const QHash<QString, QString>& passwords);

    bool status(const InventoryModule& module, ModuleReport& report) const;
    bool backup(const InventoryModule& module, ModuleReport& report) const;
    bool apply(const InventoryModule& module, ModuleReport& report, ApplyState& state) const;

private:
    bool connect(const InventoryModule& module, FleetLink& link, ModuleReport& report,
                 QByteArray* image) const;
    bool unchangedSinceFinished(const InventoryModule& module, const ApplyState& state) const;
    bool applyPlan(const InventoryModule& module, ModuleReport& report, ApplyState& state,
                   QJsonObject& details) const;

    const WorkOptions& options;
    const QHash<QString, QString>& passwords;
};

// The passwords of the TCP modules from the environment variables their entries name; the names
// of the variables that are not set or empty go to `missing`, in inventory order.
QHash<QString, QString> environmentPasswords(const QList<InventoryModule>& modules, QStringList& missing);

// Where `fleet backup` keeps a module's image, and how old it is (none without a backup).
QString backupImagePath(const QString& dir, const QString& name);
std::optional<qint64> backupAge(const QString& dir, const QString& name);

// An age as a person reads it: seconds up to 2 minutes, minutes up to 2 hours, hours up to 2 days,
// then days (whole units, rounded down).
struct RoundedAge {
    enum class Unit { Seconds, Minutes, Hours, Days };
    qint64 count = 0;
    Unit unit = Unit::Seconds;
};
RoundedAge roundedAge(qint64 seconds);

} // namespace fleet
