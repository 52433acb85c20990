#pragma once
// Wall and CPU time of this process over a stretch of work, for the link benchmarks.

#include <QElapsedTimer>

#include <ctime>

class LinkStopwatch {
public:
    LinkStopwatch() {
        cpuStart = processCpuSeconds();
        wall.start();
    }
    double wallSeconds() const { return double(wall.nsecsElapsed()) / 1e9; }
    double cpuSeconds() const { return processCpuSeconds() - cpuStart; }

private:
    static double processCpuSeconds() {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    }

    QElapsedTimer wall;
    double cpuStart;
};
