// The modem simulator's window with its worker on a pseudo-terminal pair: the CPU the whole
// process spends while the module says nothing (default 30 s, or the seconds given as the first
// argument), and the time from writing "AT+CSQ" to the end of its reply. Prints the figures.

#include "linkStopwatch.h"
#include "simulation/frmSimulation.h"
#include "simulation/simulateThread.h"
#include "simulationFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Round trips of "AT+CSQ" from a plain descriptor on the module's end, in microseconds.
std::vector<double> csqLatencies(const QString& path, int count) {
    std::vector<double> micros;
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return micros;
    const QByteArray command = "AT+CSQ\r";
    for (int i = 0; i < count; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (::write(fd, command.constData(), size_t(command.size())) != command.size())
            break;
        QByteArray in;
        while (!in.endsWith("\r\nOK\r\n")) {
            pollfd p{fd, POLLIN, 0};
            char buffer[256];
            ssize_t n = 0;
            if (::poll(&p, 1, 2000) <= 0 || (n = ::read(fd, buffer, sizeof buffer)) <= 0)
                break;
            in.append(buffer, n);
        }
        if (!in.endsWith("\r\nOK\r\n"))
            break;
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    ::close(fd);
    return micros;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;

    PtyPair pair;
    QString failure;
    if (!pair.start()) {
        std::fprintf(stderr, "socat gave no pseudo-terminal pair\n");
        return 1;
    }
    std::unique_ptr<QSerialPort> port = openLine(pair.a, &failure);
    if (!port) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }
    frmSimulation window;
    window.setCommParam(port.get());
    window.show();
    simulateThread worker(&window, port.get());
    worker.start();

    // Idle: the window shown, the worker waiting on a line that stays silent, the module's end open.
    const int moduleEnd = ::open(pair.b.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    QElapsedTimer settle; // let the start settle before measuring
    settle.start();
    while (settle.elapsed() < 500)
        app.processEvents(QEventLoop::WaitForMoreEvents, 100);
    const LinkStopwatch idle;
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &app, &QCoreApplication::quit);
    app.exec();
    const double wall = idle.wallSeconds(), cpu = idle.cpuSeconds();
    std::printf("simulation window idle: wall %.1f s, cpu %.4f s, cpu/wall %.3f %% of a core\n", wall, cpu,
                100.0 * cpu / wall);
    ::close(moduleEnd);

    // Latency: the module's end is driven from a thread of its own while the window's loop runs.
    std::vector<double> micros;
    std::thread module([&] {
        micros = csqLatencies(pair.b, 500);
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    app.exec();
    module.join();
    worker.requestStop();
    worker.wait();
    port->close();
    if (micros.empty()) {
        std::fprintf(stderr, "no reply to AT+CSQ\n");
        return 1;
    }
    std::sort(micros.begin(), micros.end());
    std::printf("AT+CSQ reply through the window's worker: %zu round trips, median %.0f us, 90%% %.0f us, max %.0f us\n",
                micros.size(), micros[micros.size() / 2], micros[micros.size() * 9 / 10], micros.back());
    return 0;
}
