#pragma once
// "runoctl diff A B": two configurations compared setting by setting, each a file (an image or a
// configuration text) or "module", the module the connection options name.

#include "runoctlOptions.h"

#include <QStringList>

// The diff's arguments name no module, so it needs no connection options.
bool diffNeedsNoModule(const QStringList& positional);

// Runs "diff" with the options' command arguments. Like diff(1): 0 equal, 1 different, 2 trouble
// (after a one-line message).
int runDiff(const RunoctlOptions& options);
