#pragma once
// "runoctl fleet ...": status, backup and apply over the modules of an inventory.

#include <QStringList>

// `arguments`: what follows "fleet" on the command line. Returns the exit status: 0 when every
// selected module succeeded, 1 when any failed (one line each on standard error), 2 on a usage or
// inventory error.
int runFleetCommand(const QStringList& arguments);

extern const char* const fleetUsage;
