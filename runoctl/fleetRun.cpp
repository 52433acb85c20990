#include "fleetRun.h"

#include <QHash>
#include <QThread>

#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include <unistd.h>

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

class Progress {
public:
    Progress(qsizetype modules, bool wanted) : total(modules), shown(wanted && ::isatty(STDERR_FILENO) == 1) {
        print();
    }
    ~Progress() {
        if (shown)
            std::fputs("\r\033[K", stderr);
    }
    void finished(bool ok) {
        const std::lock_guard lock(mutex);
        ++(ok ? done : failed);
        print();
    }

private:
    void print() const {
        if (!shown)
            return;
        std::fprintf(stderr, "\rfleet: %lld done, %lld failed, %lld remaining\033[K",
                     static_cast<long long>(done), static_cast<long long>(failed),
                     static_cast<long long>(total - done - failed));
        std::fflush(stderr);
    }

    std::mutex mutex;
    const qsizetype total;
    const bool shown;
    qsizetype done = 0;
    qsizetype failed = 0;
};

} // namespace

void runSideBySide(const QList<InventoryModule>& modules, int jobs,
                   const std::function<bool(qsizetype)>& work, bool shown) {
    const QList<QList<qsizetype>> queue = lanes(modules);
    Progress progress(modules.size(), shown);
    std::mutex mutex;
    qsizetype next = 0;
    const auto worker = [&] {
        for (;;) {
            qsizetype lane = 0;
            {
                const std::lock_guard lock(mutex);
                if (next == queue.size())
                    return;
                lane = next++;
            }
            for (const qsizetype module : queue[lane])
                progress.finished(work(module));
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
