#pragma once
// Checks of the inventory that need ostrel: each module's overrides against the settings of the
// EEPROM version it is planned for (from `ostrel --describe VERSION --format json`, the codec's
// own tables), and each plan encoded once, before any module is touched.

#include "inventory.h"

#include <QString>

namespace plancheck {

// Refuses an override of a setting `version` lacks or of a secret one, with "INVENTORY:LINE:
// module NAME: …".
bool checkOverrides(const QString& inventoryPath, const InventoryModule& module, const QString& version,
                    QString& error);

// Every module's overrides and plan (template and overrides encoded for the version the inventory
// expects, else for the template's own), `jobs` modules at once. False with the first module's
// error in inventory order.
bool checkPlans(const Inventory& inventory, const QList<InventoryModule>& modules, int jobs, QString& error);

} // namespace plancheck
