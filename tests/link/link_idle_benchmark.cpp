// How much CPU a link costs while it waits for a module that says nothing: a readVersion() against
// a silent runo-bench, over TCP and a pseudo-terminal, until its 3 s time-out. Prints the figures.

#include "benchFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <ctime>

namespace {

constexpr int WaitMs = 3000;

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

bool measure(const QString& transport) {
    BenchLink bench;
    // On TCP the salt and the login verdict (11 bytes) still come, then silence.
    const QString silentAfter = transport == QLatin1String("tcp") ? "11" : "0";
    if (!bench.openReady(transport, {"--silent-after", silentAfter}, WaitMs)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(transport), qPrintable(bench.failure));
        return false;
    }
    QString firmware, eeprom, model;
    QElapsedTimer wall;
    const double cpuBefore = processCpuSeconds();
    wall.start();
    const int result = bench.link->readVersion(firmware, eeprom, model);
    const double wallSeconds = double(wall.nsecsElapsed()) / 1e9;
    const double cpuSeconds = processCpuSeconds() - cpuBefore;
    std::printf("%-6s idle wait: result %d, wall %.3f s, cpu %.4f s, cpu/wall %.3f %%\n",
                qPrintable(transport), result, wallSeconds, cpuSeconds, 100.0 * cpuSeconds / wallSeconds);
    return result == -1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool tcp = measure(QStringLiteral("tcp"));
    const bool serial = measure(QStringLiteral("serial"));
    return tcp && serial ? 0 : 1;
}
