// The fleet's worker pool in process: the modules of one serial device one after another, at most
// `jobs` at once, and a cancel that lets the modules in flight finish and starts no other.

#include "fleetRun.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A module with tcp set and no serial device, named "m" plus its index, for example "m3" for i =
// 3.
InventoryModule tcpModule(int i) {
    InventoryModule module;
    module.name = QStringLiteral("m%1").arg(i);
    module.tcp = true;
    return module;
}

// A module on the given serial device with tcp left at its default, named "s" plus its index, so
// "s2" for i = 2.
InventoryModule serialModule(int i, const QString& device) {
    InventoryModule module;
    module.name = QStringLiteral("s%1").arg(i);
    module.serialDevice = device;
    return module;
}

} // namespace

class tst_fleetpool : public QObject {
    Q_OBJECT

private slots:
    void jobsBoundTheModulesAtOnce_data();
    void jobsBoundTheModulesAtOnce();
    void oneSerialDeviceInOrder();
    void cancelFinishesTheModulesInFlight();
};

void tst_fleetpool::jobsBoundTheModulesAtOnce_data() {
    QTest::addColumn<int>("modules");
    QTest::addColumn<int>("jobs");
    QTest::newRow("fewer modules than jobs") << 3 << 8;
    QTest::newRow("more modules than jobs") << 40 << 4;
    QTest::newRow("one job") << 5 << 1;
}

void tst_fleetpool::jobsBoundTheModulesAtOnce() {
    QFETCH(int, modules);
    QFETCH(int, jobs);
    QList<InventoryModule> list;
    for (int i = 0; i < modules; ++i)
        list << tcpModule(i);
    // running counts callbacks in progress, most keeps the highest value running reached, and
    // finished counts calls of control.finished.
    std::atomic_int running{0}, most{0}, finished{0};
    // One counter per module index, so the loop at the end can check that each module ran exactly
    // once, neither skipped nor repeated.
    std::vector<std::atomic_int> runs(static_cast<std::size_t>(modules));
    SideBySideControl control;
    control.finished = [&finished](qsizetype, bool) { ++finished; };
    runSideBySide(
        list, jobs,
        [&](qsizetype i) {
            const int now = ++running;
            int seen = most.load();
            // Raises most to now only while now is larger; a failed exchange reloads seen, and the
            // loop ends once most already holds at least now.
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
            // The sleep keeps callbacks overlapping, so a pool that ran more than jobs at once
            // would push most above jobs.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ++runs[std::size_t(i)];
            --running;
            // Even indexes return true and odd ones false, so finished must count every module
            // whichever result it gives.
            return i % 2 == 0;
        },
        control);
    QVERIFY(most.load() <= jobs);
    QCOMPARE(finished.load(), modules);
    for (const std::atomic_int& count : runs)
        QCOMPARE(count.load(), 1);
}

void tst_fleetpool::oneSerialDeviceInOrder() {
    const QList<InventoryModule> list{serialModule(0, "/dev/a"), tcpModule(1), serialModule(2, "/dev/a"),
                                      serialModule(3, "/dev/b"), serialModule(4, "/dev/a")};
    std::mutex mutex;
    QList<qsizetype> onA;
    // Counts /dev/a callbacks in progress; a value above 1 means two modules of that device
    // overlapped.
    std::atomic_int onAAtOnce{0};
    bool overlapped = false;
    runSideBySide(list, 8, [&](qsizetype i) {
        if (list[i].serialDevice == QLatin1String("/dev/a")) {
            if (++onAAtOnce > 1)
                overlapped = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            {
                const std::lock_guard lock(mutex);
                onA << i;
            }
            --onAAtOnce;
        }
        return true;
    });
    QVERIFY(!overlapped);
    // 0, 2 and 4 are the /dev/a modules in list order, so the device's modules must also run in
    // the order they are listed.
    QCOMPARE(onA, (QList<qsizetype>{0, 2, 4}));
}

void tst_fleetpool::cancelFinishesTheModulesInFlight() {
    QList<InventoryModule> list;
    for (int i = 0; i < 50; ++i)
        list << tcpModule(i);
    std::atomic_bool cancelled{false};
    std::atomic_int started{0}, finished{0}, startedAfterCancel{0};
    SideBySideControl control;
    control.cancelled = &cancelled;
    control.finished = [&finished](qsizetype, bool) { ++finished; };
    runSideBySide(
        list, 4,
        [&](qsizetype) {
            // Checked before started is incremented, so any callback entered after the flag was
            // set is counted.
            if (cancelled)
                ++startedAfterCancel;
            // The sixth start sets the flag while up to three others may still be in flight with 4
            // jobs, so the check below allows from 6 to 9 starts.
            if (++started == 6)
                cancelled = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return true;
        },
        control);
    QCOMPARE(startedAfterCancel.load(), 0);
    QCOMPARE(finished.load(), started.load()); // every started module finished and was reported
    QVERIFY(started.load() >= 6 && started.load() < 10);
}

QTEST_GUILESS_MAIN(tst_fleetpool)
#include "tst_fleetpool.moc"
