// The cost of the traffic log on an 8000-byte EEPROM read against an unpaced runo-bench, over
// TCP loopback and a pseudo-terminal: untraced, traced to a file (runoctl --trace) and traced to
// the Telvor window (offscreen). Prints the median wall and CPU time of each and the ratio to
// the untraced read.

#include "benchFixture.h"
#include "linkStopwatch.h"
#include "linkTraffic.h"
#include "trace/frmTrafficLog.h"

#include <QApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int TimeoutMs = 5000;
constexpr int ImageSize = 8000;
constexpr int Rounds = 15;

enum class Mode { Off, File, Window };
const char* const ModeNames[] = {"untraced", "to a file", "to the window"};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool measure(const QString& transport) {
    QTemporaryDir dir;
    writeFileBytes(dir.filePath("bench.qim"), imagePattern(ImageSize));
    BenchLink bench;
    if (!bench.openReady(transport, {"--image", dir.filePath("bench.qim")}, TimeoutMs)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(transport), qPrintable(bench.failure));
        return false;
    }
    std::FILE* logFile = std::fopen(qPrintable(dir.filePath("read.trace")), "w");
    traffic::Writer writer(logFile, "benchmark");
    frmTrafficLog window;
    window.show();
    const bool tcp = transport == QLatin1String("tcp");
    std::vector<double> wall[3], cpu[3];
    bool ok = true;
    for (int round = 0; round < Rounds; ++round) {
        for (const Mode mode : {Mode::Off, Mode::File, Mode::Window}) {
            std::unique_ptr<LinkTraffic> traced;
            if (mode == Mode::File)
                traced = std::make_unique<LinkTraffic>(
                    tcp, [&writer](const traffic::Frame& frame) { writer.write(frame); });
            else if (mode == Mode::Window)
                traced = window.followLink(tcp, nullptr);
            bench.link->traffic = traced.get();
            QFile target(dir.filePath("in.qim"));
            const LinkStopwatch stopwatch;
            ok = bench.link->readEEPROM(target, BenchAdminPassword) == 0 && ok;
            if (mode == Mode::Window)
                window.shownLines(); // the window's share of the work, now rather than later
            wall[int(mode)].push_back(stopwatch.wallSeconds());
            cpu[int(mode)].push_back(stopwatch.cpuSeconds());
            bench.link->traffic = nullptr;
        }
    }
    std::fclose(logFile);
    for (const Mode mode : {Mode::Off, Mode::File, Mode::Window}) {
        const int m = int(mode);
        std::printf("%-6s read %d bytes %-14s median wall %7.4f s (%+6.1f %%), cpu %7.4f s (%+6.1f %%)\n",
                    qPrintable(transport), ImageSize, ModeNames[m], median(wall[m]),
                    (median(wall[m]) / median(wall[0]) - 1) * 100, median(cpu[m]),
                    (median(cpu[m]) / median(cpu[0]) - 1) * 100);
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("runo.link.debug=false"));
    bool ok = true;
    for (const QString transport : {"tcp", "serial"})
        ok = measure(transport) && ok;
    return ok ? 0 : 1;
}
