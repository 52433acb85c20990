#pragma once

// The modem simulator's worker: answers the module's AT commands on the serial line in a thread
// of its own. It owns the port while it runs (the port is handed into the thread and handed back
// when the thread ends), sleeps until bytes arrive instead of polling, and tells its window what
// happened only through posted notices that carry their own copies.

#include <QThread>

#include "trafficTrace.h"

#include <atomic>
#include <functional>

class QIODevice;
class frmSimulation;
struct SimulatedModem;

class simulateThread : public QThread {
    Q_OBJECT

public:
    // `port` is open, has no parent and lives in the calling thread. It is handed to the worker
    // here and comes back to the calling thread when the worker ends; the caller owns it and
    // closes it after wait(). Start the thread once it is built: an unstarted worker keeps the port.
    simulateThread(frmSimulation* window, QIODevice* port);
    ~simulateThread() override;

    // Set by the window's owner to end the worker; read by the worker at every wake-up. Cleared
    // when a worker is built, so a stop asked for before the worker got going is not lost.
    static std::atomic<bool> stopRequested;
    // Sets stopRequested and wakes the worker, so that it ends without waiting for another byte.
    void requestStop();
    // Before start(): the worker tells the modem line's frames to `sink`, from its own thread.
    // Without one it explains nothing.
    void followTraffic(std::function<void(const traffic::Frame&)> sink) { trafficSink = std::move(sink); }

protected:
    void run() override;

private:
    frmSimulation* window;
    SimulatedModem& shared;
    QIODevice* port;
    QThread* portHome;
    std::function<void(const traffic::Frame&)> trafficSink;
};
