#pragma once
// Runs one piece of work per module side by side: up to `jobs` at once, but the modules on one
// serial device one after another, since a serial line carries one conversation. Each piece runs
// in a thread of its own (the link waits in a local event loop), so a module that does not answer
// costs its own time-out, not the others'. On a terminal a progress line counts done, failed and
// remaining modules.

#include "inventory.h"

#include <functional>

// `work(i)` handles modules[i] and says whether it succeeded; it runs on a worker thread.
// `progress`: the progress line on a terminal (off for checks before the real work).
void runSideBySide(const QList<InventoryModule>& modules, int jobs,
                   const std::function<bool(qsizetype)>& work, bool progress = true);
