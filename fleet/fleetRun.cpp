#include "fleetRun.h"

#include <QHash>
#include <QThread>

#include <memory>
#include <mutex>
#include <vector>

namespace {

// Modules that must run one after another: one TCP module, or all modules of one serial device.
QList<QList<qsizetype>> lanes(const QList<InventoryModule>& modules) {
    QList<QList<qsizetype>> result;
    QHash<QString, qsizetype> serialLane;
    for (qsizetype i = 0; i < modules.size(); ++i) {
        if (modules[i].tcp) {
            result.append(QList<qsizetype>{i});
            continue;
        }
        const auto found = serialLane.constFind(modules[i].serialDevice);
        if (found == serialLane.cend()) {
            serialLane.insert(modules[i].serialDevice, result.size());
            result.append(QList<qsizetype>{i});
        } else {
            result[*found].append(i);
        }
    }
    return result;
}

} // namespace

void runSideBySide(const QList<InventoryModule>& modules, int jobs,
                   const std::function<bool(qsizetype)>& work, const SideBySideControl& control) {
    const QList<QList<qsizetype>> queue = lanes(modules);
    std::mutex mutex;
    const auto cancelled = [&control] { return control.cancelled && control.cancelled->load(); };
    qsizetype next = 0;
    const auto worker = [&] {
        for (;;) {
            qsizetype lane = 0;
            {
                const std::lock_guard lock(mutex);
                if (next == queue.size() || cancelled())
                    return;
                lane = next++;
            }
            for (const qsizetype module : queue[lane]) {
                if (cancelled())
                    return;
                const bool ok = work(module);
                if (control.finished)
                    control.finished(module, ok);
            }
        }
    };
    std::vector<std::unique_ptr<QThread>> threads;
    for (qsizetype i = 0; i < qMin<qsizetype>(jobs, queue.size()); ++i) {
        threads.emplace_back(QThread::create(worker));
        threads.back()->start();
    }
    for (const auto& thread : threads)
        thread->wait();
    // Each worker's last step was to take the lock and find the queue empty; taking it here too
    // makes the hand-over visible to ThreadSanitizer, which cannot see the one inside
    // QThread::wait (Qt is not built for it).
    const std::lock_guard lock(mutex);
}
