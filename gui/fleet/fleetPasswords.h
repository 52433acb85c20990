#pragma once

// The passwords of a fleet's TCP modules. The inventory names an environment variable for each;
// a variable the environment lacks is looked up in the desktop's credential store, and otherwise
// asked of the user once per variable name, with the offer to keep it in the store (never in a
// file).

#include "inventory.h"

#include <QHash>
#include <QString>
#include <QStringList>

class QWidget;

namespace fleetpasswords {

// The credential store's entry of a variable's password.
QString storeKey(const QString& variable);

// Fills `known` (variable -> password) for every variable `modules` name; those given earlier stay.
// Returns the variables left without a password (the user cancelled).
QStringList complete(QWidget* parent, const QList<InventoryModule>& modules, QHash<QString, QString>& known);

} // namespace fleetpasswords
