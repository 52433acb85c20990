// The fleet window's frame time while it works: the window open over MODULES runo-bench modules
// (one runo-bench process, TCP loopback), Status on every row ROUNDS times, and the gaps between
// the ticks of a 4 ms timer on the GUI thread, i.e. how long the event loop was held up at a time.
// Prints the wall time of each round and the gaps' median, 95th percentile and maximum; asserts
// nothing. Runs offscreen unless a display is given.
//
// usage: fleet-window-benchmark [MODULES] [ROUNDS] [HOLD]   (default 200, 5 and 0)
// With HOLD seconds, a dry run of Apply follows (its confirmation declined) and the window stays
// open that long, in the user's language, for a look or a screenshot.

#include "fleet/fleetTable.h"
#include "fleet/frmFleet.h"
#include "fleetFixture.h"
#include "messages.h"
#include "translation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int TickMs = 4;

double percentile(std::vector<double> values, double share) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(share * double(values.size())))];
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int modules = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 200;
    const int rounds = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 5;
    const int hold = argc > 3 ? QString::fromLatin1(argv[3]).toInt() : 0;
    QTranslator translator;
    if (loadTranslation(translator, QLocale::system()))
        QCoreApplication::installTranslator(&translator);
    QTemporaryDir dir;
    QCoreApplication::setOrganizationName(QStringLiteral("runo-benchmark"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
    qputenv(PasswordVariable.toLatin1(), "admin");

    FleetBench bench;
    if (!bench.start(modules, dir.filePath("images"), {"--eeprom-version", "2.1"}) ||
        !QFile::copy(QStringLiteral(RUNO_EXAMPLES_DIR "/boiler-room-2.1.txt"), dir.filePath("boiler.txt"))) {
        std::fprintf(stderr, "fleet-window-benchmark: the bench modules did not start\n");
        return 1;
    }
    QList<FleetModule> list;
    for (int i = 0; i < modules; ++i)
        list << FleetModule{QStringLiteral("module-%1").arg(i, 3, 10, QLatin1Char('0')), bench.ports[i],
                            QStringLiteral("tags = [\"t%1\"]\n").arg(i % 7)};
    const QString path = dir.filePath("fleet.toml");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(inventoryText(list).toUtf8()) < 0)
        return 1;
    file.close();
    Inventory inventory;
    QString error;
    if (!loadInventory(path, inventory, error)) {
        std::fprintf(stderr, "fleet-window-benchmark: %s\n", qPrintable(error));
        return 1;
    }

    frmFleet window(inventory);
    window.resize(1024, 700);
    window.show();
    window.view()->selectAll();

    std::vector<double> gaps;
    QElapsedTimer sinceTick;
    bool measuring = false;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (measuring)
            gaps.push_back(double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    tick.start(TickMs);
    sinceTick.start();

    std::printf("fleet window, %d modules, Status on every row, %d rounds, 8 modules at once\n", modules,
                rounds);
    for (int round = 1; round <= rounds; ++round) {
        QSignalSpy finished(&window, &frmFleet::workFinished);
        QElapsedTimer wall;
        wall.start();
        const std::size_t before = gaps.size();
        measuring = true;
        sinceTick.restart();
        window.status();
        while (finished.isEmpty())
            finished.wait(600000);
        measuring = false;
        int failed = 0;
        for (int r = 0; r < window.table()->rowCount(); ++r)
            failed += window.table()->result(r).startsWith(QStringLiteral("failed"));
        const std::vector<double> these(gaps.begin() + qsizetype(before), gaps.end());
        std::printf("round %d: %.1f s, %d failed; gaps between %d ms ticks: median %.1f ms, p95 %.1f ms, max "
                    "%.1f ms\n",
                    round, double(wall.elapsed()) / 1000, failed, TickMs, percentile(these, 0.5),
                    percentile(these, 0.95), percentile(these, 1.0));
    }
    std::printf("all rounds: %zu ticks, median %.1f ms, p95 %.1f ms, max %.1f ms (target: p95 under 16 ms)\n",
                gaps.size(), percentile(gaps, 0.5), percentile(gaps, 0.95), percentile(gaps, 1.0));
    if (hold > 0) {
        messages::setResponder([](const messages::Box&) { return messages::Answer{QMessageBox::No, {}}; });
        QSignalSpy finished(&window, &frmFleet::workFinished);
        window.apply();
        while (finished.isEmpty())
            finished.wait(600000);
        window.changes()->expandToDepth(0);
        QEventLoop stay;
        QTimer::singleShot(hold * 1000, &stay, &QEventLoop::quit);
        stay.exec();
    }
    return 0;
}
