// What a line that goes away costs: calibrateZero() against a scripted peer that reads the command
// and hangs up (a pseudo-terminal) or closes the connection (TCP), with the link's usual time-out
// of the transport. Prints wall and CPU time of the failed call, then the CPU of one second of an
// idle event loop with the dead device still in the link's hands.

#include "benchFixture.h"
#include "linkStopwatch.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int IdleMs = 1000;

bool measure(const QString& transport, int timeoutMs) {
    BenchLink peer;
    peer.program = QStringLiteral(SCRIPTED_PEER_PATH);
    const QStringList login{"send:saltsalt", "wait:8", "send:>A0"};
    const QStringList hangUp{"expect:#Z", "close"};
    if (!peer.openReady(transport, transport == QLatin1String("tcp") ? login + hangUp : hangUp, timeoutMs)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(transport), qPrintable(peer.failure));
        return false;
    }
    const LinkStopwatch call;
    const int result = peer.link->calibrateZero();
    const double wall = call.wallSeconds(), cpu = call.cpuSeconds();

    const LinkStopwatch idle;
    QEventLoop loop;
    QTimer::singleShot(IdleMs, &loop, &QEventLoop::quit);
    loop.exec();
    std::printf("%-6s hung up: result %d, wall %.3f s, cpu %.4f s (time-out %d ms); "
                "then %d ms idle: cpu %.4f s\n",
                qPrintable(transport), result, wall, cpu, timeoutMs, IdleMs, idle.cpuSeconds());
    return result == -1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool serial = measure(QStringLiteral("serial"), 2000);
    const bool tcp = measure(QStringLiteral("tcp"), 10000);
    return serial && tcp ? 0 : 1;
}
