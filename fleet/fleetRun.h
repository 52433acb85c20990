#pragma once
// Runs one piece of work per module side by side: up to `jobs` at once, but the modules on one
// serial device one after another, since a serial line carries one conversation. Each piece runs
// in a thread of its own (the link waits in a local event loop), so a module that does not answer
// costs its own time-out, not the others'.

#include "inventory.h"

#include <atomic>
#include <functional>

struct SideBySideControl {
    // Called on the worker thread after each module, with its index and whether it succeeded
    // (a progress line, a window's row); calls may come from several threads at once.
    std::function<void(qsizetype, bool)> finished;
    // Once set, no further module is started; the modules in flight finish.
    const std::atomic_bool* cancelled = nullptr;
};

// `work(i)` handles modules[i] and says whether it succeeded; it runs on a worker thread. Returns
// when every started piece has finished.
void runSideBySide(const QList<InventoryModule>& modules, int jobs,
                   const std::function<bool(qsizetype)>& work, const SideBySideControl& control = {});
