// The cost of the traffic log on an 8000-byte EEPROM read against an unpaced runo-bench, over
// TCP loopback and a pseudo-terminal: untraced, traced to a file (runoctl --trace) and traced to
// the Telvor window (offscreen). Prints the median wall and CPU time of each and the ratio to
// the untraced read. Then the CPU of a live I/O poll (every 100 ms for 5 s) with and without the
// window following it, as a share of the wall time.

#include "benchFixture.h"
#include "linkStopwatch.h"
#include "linkTraffic.h"
#include "trace/frmTrafficLog.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>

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

constexpr int PollMs = 100;
constexpr int PollSeconds = 5;

// Polls the I/O state as the live I/O window does; the CPU share of this process.
double pollCpuShare(BenchLink& bench, frmTrafficLog* window) {
    const std::unique_ptr<LinkTraffic> traced = window ? window->followLink(false, nullptr) : nullptr;
    bench.link->traffic = traced.get();
    const LinkStopwatch stopwatch;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&bench] {
        quint8 inputs = 0, outputs = 0, status = 0;
        int a0 = 0, a1 = 0, a2 = 0, a3 = 0;
        bench.link->readIOState(inputs, outputs, a0, a1, a2, a3, status);
    });
    poll.start(PollMs);
    QEventLoop loop;
    QTimer::singleShot(PollSeconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    bench.link->traffic = nullptr;
    return stopwatch.cpuSeconds() / stopwatch.wallSeconds() * 100;
}

bool measurePoll() {
    BenchLink bench;
    if (!bench.openReady("serial", {"--demo"}, TimeoutMs)) {
        std::fprintf(stderr, "poll: %s\n", qPrintable(bench.failure));
        return false;
    }
    frmTrafficLog window;
    window.show();
    const double untraced = pollCpuShare(bench, nullptr);
    const double traced = pollCpuShare(bench, &window);
    std::printf("serial I/O poll every %d ms: cpu %.2f %% untraced, %.2f %% with the window following (%+.2f "
                "points)\n",
                PollMs, untraced, traced, traced - untraced);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("runo.link.debug=false"));
    bool ok = true;
    for (const QString transport : {"tcp", "serial"})
        ok = measure(transport) && ok;
    ok = measurePoll() && ok;
    return ok ? 0 : 1;
}
