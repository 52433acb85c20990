// How much CPU a link costs while it waits for a module that says nothing: a readVersion() against
// a silent runo-bench, over TCP and a pseudo-terminal, until its 3 s time-out. Prints the figures.

#include "benchFixture.h"
#include "linkStopwatch.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr int WaitMs = 3000;

bool measure(const QString& transport) {
    BenchLink bench;
    // On TCP the salt and the login verdict (11 bytes) still come, then silence.
    const QString silentAfter = transport == QLatin1String("tcp") ? "11" : "0";
    if (!bench.openReady(transport, {"--silent-after", silentAfter}, WaitMs)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(transport), qPrintable(bench.failure));
        return false;
    }
    QString firmware, eeprom, model;
    const LinkStopwatch stopwatch;
    const int result = bench.link->readVersion(firmware, eeprom, model);
    const double wall = stopwatch.wallSeconds(), cpu = stopwatch.cpuSeconds();
    std::printf("%-6s idle wait: result %d, wall %.3f s, cpu %.4f s, cpu/wall %.3f %%\n",
                qPrintable(transport), result, wall, cpu, 100.0 * cpu / wall);
    return result == -1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool tcp = measure(QStringLiteral("tcp"));
    const bool serial = measure(QStringLiteral("serial"));
    return tcp && serial ? 0 : 1;
}
