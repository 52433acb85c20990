/*
 * Checks every module's plan before any module is reached. checkPlans runs one check per module
 * side by side: it finds the planned version, checks the overrides against that version's schema,
 * then encodes template and overrides in a temporary folder. Each worker writes only its own slot
 * of a per-module error list. Reading that list in order afterwards makes the reported error the
 * first in inventory order, whatever order the workers finish in.
 */
#include "planCheck.h"

#include "configText.h"
#include "fleetImage.h"
#include "fleetRun.h"
#include "terminalText.h"
#include "versionSchema.h"

#include <QTemporaryDir>

#include <vector>

namespace plancheck {

namespace {

// The version a module's plan is checked for before it is reached: the one the inventory expects,
// else the template's own; empty when neither is known.
QString plannedVersion(const InventoryModule& module) {
    // The inventory's expected version wins over the template's own.
    if (!module.version.isEmpty())
        return module.version;
    QList<configtext::Section> sections;
    QString reason;
    // A template that cannot be read here gives no version, so the module is not checked now; its
    // read error is not reported by this function.
    if (module.templatePath.isEmpty() || !configtext::readFile(module.templatePath, sections, reason))
        return {};
    return configtext::version(sections);
}

QString where(const QString& inventoryPath, int line, const InventoryModule& module) {
    return QStringLiteral("%1:%2: module %3: ").arg(inventoryPath).arg(line).arg(module.name);
}

// The template with the overrides encoded for `version`: a refused value names its override.
bool checkPlan(const QString& inventoryPath, const InventoryModule& module, const QString& version,
               QString& error) {
    // Removed with its contents when the function returns, so the encoded image is used only for
    // the check.
    QTemporaryDir work;
    fleetImage::Wanted wanted;
    QString reason;
    if (!work.isValid()) {
        error = QStringLiteral("cannot create a temporary folder: %1").arg(work.errorString());
        return false;
    }
    if (fleetImage::wanted(module, version, work.path(), wanted, reason))
        return true;
    // The first refusal that touches an override is reported at that override's line, so the user
    // edits the inventory. Refusals that touch only template settings fall through to the general
    // error at the module's line.
    for (const fleetImage::Refusal& refusal : std::as_const(wanted.refusals))
        for (const QString& section : refusal.sections)
            if (module.overrideLines.contains(section)) {
                error = where(inventoryPath, module.overrideLines.value(section), module) +
                        QStringLiteral("override \"%1\": %2 refuses it: %3")
                            .arg(section, terminalSafe(version), refusal.reason);
                return false;
            }
    error = where(inventoryPath, module.line, module) + terminalSafe(reason);
    return false;
}

} // namespace

bool checkOverrides(const QString& inventoryPath, const InventoryModule& module, const QString& version,
                    QString& error) {
    // Without overrides there is nothing to check, and no schema is fetched.
    if (module.overrides.isEmpty())
        return true;
    // Asked of ostrel once per version and kept; safe from the fleet's worker threads.
    const VersionSchema& schema = VersionSchema::of(version);
    if (schema.isEmpty()) {
        error = where(inventoryPath, module.line, module) +
                (schema.unknownVersion()
                     ? QStringLiteral("ostrel knows no EEPROM version \"%1\"").arg(terminalSafe(version))
                     : terminalSafe(schema.reason()));
        return false;
    }
    for (const auto& [key, values] : module.overrides) {
        // Falls back to the module's line for a key that has no recorded line.
        const QString at = where(inventoryPath, module.overrideLines.value(key, module.line), module);
        const SettingSchema* setting = schema.find(key);
        // Overrides are checked in file order, and the first unknown or secret setting stops the
        // check.
        if (!setting) {
            error = at + QStringLiteral("override \"%1\": EEPROM version %2 has no such setting")
                             .arg(terminalSafe(key), terminalSafe(version));
            return false;
        }
        if (setting->secret) {
            error = at + QStringLiteral("override \"%1\" holds a secret (a password or the PIN): keep it in "
                                        "the template, readable by its owner only, not in the inventory")
                             .arg(key);
            return false;
        }
    }
    return true;
}

bool checkPlans(const Inventory& inventory, const QList<InventoryModule>& modules, int jobs, QString& error) {
    // One slot per module, indexed like `modules`, so workers never share an element and need no
    // lock.
    std::vector<QString> errors(std::size_t(modules.size()));
    runSideBySide(modules, jobs, [&](qsizetype i) {
        const InventoryModule& module = modules[i];
        QString& failure = errors[std::size_t(i)];
        const QString version = plannedVersion(module);
        if (version.isEmpty()) // known once the module is reached
            return true;
        return checkOverrides(inventory.path, module, version, failure) &&
               (module.templatePath.isEmpty() || checkPlan(inventory.path, module, version, failure));
    });
    for (const QString& failure : std::as_const(errors))
        if (!failure.isEmpty()) {
            error = failure;
            return false;
        }
    return true;
}

} // namespace plancheck
