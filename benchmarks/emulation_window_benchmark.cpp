// The live I/O window's cost: wall and CPU time of this process with the window open against
// runo-bench on a pseudo-terminal, a silent one, one that paces its bytes (--byte-delay) and an
// unpaced one, with the trend hidden and shown; then the time of one state poll (readIOState) on
// a pseudo-terminal beside whole `runoctl io` runs. Prints the figures; asserts nothing.
//
// usage: emulation-window-benchmark [SECONDS]   (default 30 per case)

#include "benchFixture.h"
#include "emulation/frmEmulation.h"
#include "emulation/trendChart.h"
#include "linkStopwatch.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Helper programs are looked up next to this benchmark.
QString program(const char* name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name));
}

// Encodes the 2.1 example text quietly into the bench image, allowing ostrel 10 s.
bool makeImage(const QString& image) {
    QProcess ostrel;
    ostrel.start(program("ostrel"),
                 {"-q", "-e", QStringLiteral(RUNO_EXAMPLES_DIR "/boiler-room-2.1.txt"), image});
    return ostrel.waitForFinished(10000) && ostrel.exitCode() == 0;
}

// Waits by running a nested event loop instead of sleeping, so the window keeps polling and
// painting during the wait.
void waitMs(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Each case gets its own temporary working directory and bench on a pseudo-terminal, opened within
// 2000 ms. The stopwatch starts just before setCommParam attaches the window to the link, so the
// measured span is the window running against the bench for `seconds`.
bool windowCase(const char* name, const QStringList& benchArguments, bool trend, int seconds) {
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    BenchLink bench;
    if (!bench.open("serial", benchArguments, 2000)) {
        std::fprintf(stderr, "%s: %s\n", name, qPrintable(bench.failure));
        return false;
    }
    frmEmulation window;
    bench.link->receiver = &window;
    // The trend checkbox is set before the window is shown and connected.
    window.findChild<QCheckBox*>("chkTrend")->setChecked(trend);
    window.show();
    const LinkStopwatch stopwatch;
    window.setCommParam(ProtocolSerial, bench.link.get(), "Bench", nullptr, QString(), 0);
    waitMs(seconds * 1000);
    const double wall = stopwatch.wallSeconds(), cpu = stopwatch.cpuSeconds();
    // The trend chart's sample count is reported as the poll count. cpu/poll divides CPU
    // milliseconds by it: 0.6 s over 300 polls gives 2 ms, and no polls gives 0.
    const int polls = window.findChild<TrendChart*>()->sampleCount();
    std::printf(
        "%-28s trend %-5s wall %6.2f s  cpu %6.3f s  cpu/wall %6.2f %%  polls %4d  cpu/poll %6.3f ms\n", name,
        trend ? "shown" : "off", wall, cpu, 100 * cpu / wall, polls, polls ? 1000 * cpu / polls : 0.0);
    window.close();
    // The working directory moves out of `work` before its destructor removes the directory.
    QDir::setCurrent(QDir::tempPath());
    return true;
}

// Times `count` readIOState calls over one bench link. A nonzero return stops the loop without
// printing figures.
void pollRoundTrip(int count) {
    BenchLink bench;
    if (!bench.open("serial", {}, 2000)) {
        std::fprintf(stderr, "round trip: %s\n", qPrintable(bench.failure));
        return;
    }
    std::vector<double> times;
    quint8 inputs, outputs, status;
    int a0, a1, a2, a3;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (bench.link->readIOState(inputs, outputs, a0, a1, a2, a3, status) != 0) {
            std::fprintf(stderr, "round trip: poll %d failed\n", i);
            return;
        }
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("readIOState on a pty, %d polls: median %.3f ms, min %.3f ms, max %.3f ms\n", count,
                times[times.size() / 2], times.front(), times.back());
}

// Each run starts a fresh bench, but the timer covers only runoctl from start to exit.
void runoctlIo(int count) {
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        BenchProcess bench;
        if (!bench.start({"--serial"}))
            return;
        QProcess runoctl;
        QElapsedTimer timer;
        timer.start();
        runoctl.start(program("runoctl"), {"--serial", bench.serialPath, "io"});
        if (!runoctl.waitForFinished(10000) || runoctl.exitCode() != 0) {
            std::fprintf(stderr, "runoctl io failed: %s\n", runoctl.readAllStandardError().constData());
            return;
        }
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("runoctl io on a pty, %d runs (whole process): median %.1f ms, min %.1f ms, max %.1f ms\n",
                count, times[times.size() / 2], times.front(), times.back());
}

} // namespace

int main(int argc, char** argv) {
    // An existing platform setting is kept; otherwise the window runs offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 30;
    QTemporaryDir images;
    const QString image = images.filePath("bench.qim");
    if (!makeImage(image)) {
        std::fprintf(stderr, "cannot make the bench image with %s\n", qPrintable(program("ostrel")));
        return 1;
    }
    // Processes started from here on inherit this logging rule.
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    // With --silent-after 0 the bench never writes a byte, so this case shows the window's cost
    // with no replies and needs no image.
    bool ok = windowCase("silent module", {"--silent-after", "0"}, false, seconds);
    // Every case runs even after an earlier one has failed. `&& ok` keeps any failure in the exit
    // status.
    ok = windowCase("--byte-delay 2, --demo", {"--byte-delay", "2", "--demo", "--image", image}, false,
                    seconds) &&
         ok;
    ok = windowCase("--byte-delay 2, --demo", {"--byte-delay", "2", "--demo", "--image", image}, true,
                    seconds) &&
         ok;
    ok = windowCase("unpaced, --demo", {"--demo", "--image", image}, false, seconds) && ok;
    ok = windowCase("unpaced, --demo", {"--demo", "--image", image}, true, seconds) && ok;
    // The round-trip figures are only printed and do not affect the exit status.
    pollRoundTrip(200);
    runoctlIo(10);
    return ok ? 0 : 1;
}
