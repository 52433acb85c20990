// Wall and CPU time of writing and reading 2000- and 8000-byte images against an unpaced
// runo-bench, over TCP loopback and a pseudo-terminal. Prints the figures; CPU is this process's
// (the link's), not the bench's.

#include "benchFixture.h"
#include "linkStopwatch.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int TimeoutMs = 5000;

void report(const char* what, const QString& transport, int size, int result,
            const LinkStopwatch& stopwatch) {
    const double wall = stopwatch.wallSeconds(), cpu = stopwatch.cpuSeconds();
    std::printf("%-6s %-5s %5d bytes: result %2d, wall %7.3f s, cpu %7.3f s, %8.1f kB/s\n",
                qPrintable(transport), what, size, result, wall, cpu, size / wall / 1000.0);
}

bool measure(const QString& transport, int size) {
    QTemporaryDir dir;
    BenchLink bench;
    if (!bench.openReady(transport, {"--image", dir.filePath("bench.qim")}, TimeoutMs)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(transport), qPrintable(bench.failure));
        return false;
    }
    QFile source(dir.filePath("out.qim")), target(dir.filePath("in.qim"));
    writeFileBytes(source.fileName(), imagePattern(size));

    const LinkStopwatch writing;
    const int written = bench.link->writeEEPROM(source, BenchAdminPassword);
    report("write", transport, size, written, writing);
    const LinkStopwatch reading;
    const int read = bench.link->readEEPROM(target, BenchAdminPassword);
    report("read", transport, size, read, reading);
    return written == 0 && read == 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bool ok = true;
    for (const QString transport : {"tcp", "serial"})
        for (const int size : {2000, 8000})
            ok = measure(transport, size) && ok;
    return ok ? 0 : 1;
}
