// The history window on 100 backups of one module: the time until the list shows (the folder
// listed), the time until every backup is decoded and compared, and how long the GUI thread went
// without handling events meanwhile (the gaps between the ticks of a 1 ms timer: its median, 95th
// percentile and longest).

#include "fleet/frmHistory.h"
#include "messages.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Backups = 100;

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

double at(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0
                          : values[std::min(values.size() - 1, std::size_t(share * double(values.size())))];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    messages::setResponder([](const messages::Box&) { return messages::Answer{}; });
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("backups"));
    QDir().mkpath(folder);
    const QByteArray text = readAll(QStringLiteral(RUNO_EXAMPLES_DIR "/pump-station-2.2.txt"));
    if (text.isEmpty() || !text.contains("\n[di_text_0_0]\n"))
        return 1;
    const QString ostrel = QCoreApplication::applicationDirPath() + QStringLiteral("/ostrel");
    // Each backup differs from the one before in one caption.
    for (int i = 0; i < Backups; ++i) {
        QByteArray changed = text;
        const qsizetype at0 = changed.indexOf("\n[di_text_0_0]\n") + 15;
        changed.insert(at0 + 1, QByteArray::number(i));
        const QString in = dir.filePath(QStringLiteral("in.txt"));
        QFile file(in);
        if (!file.open(QIODevice::WriteOnly) || file.write(changed) != changed.size())
            return 1;
        file.close();
        const QString name =
            QStringLiteral("%1/pump-RM2-2.2-202612%2T%3Z.qim")
                .arg(folder)
                .arg(1 + i / 24, 2, 10, QLatin1Char('0'))
                .arg(QStringLiteral("%1%2").arg(i % 24, 2, 10, QLatin1Char('0')).arg(QStringLiteral("0000")));
        if (QProcess::execute(ostrel, {QStringLiteral("-q"), QStringLiteral("-e"), in, name}) != 0)
            return 1;
    }

    std::vector<double> gaps;
    QElapsedTimer tick;
    QTimer timer;
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        gaps.push_back(double(tick.nsecsElapsed()) / 1e6);
        tick.restart();
    });

    QElapsedTimer clock;
    clock.start();
    backupHistory::Folders folders;
    folders.backupFolders << folder;
    auto* window = new frmHistory(QStringLiteral("pump"), QString(), folders, ToolHandOver{});
    window->show();
    const double shown = double(clock.nsecsElapsed()) / 1e6;
    QSignalSpy listed(window, &frmHistory::listed);
    tick.start();
    timer.start();
    if (!listed.wait(600000))
        return 1;
    const double decoded = double(clock.nsecsElapsed()) / 1e6;
    timer.stop();
    const int rows = window->backupList()->topLevelItemCount();
    int changedOne = 0;
    for (const backupHistory::Entry& entry : window->entries())
        changedOne += entry.changes.size() == 1;
    delete window;

    const auto longest = std::max_element(gaps.begin(), gaps.end());
    std::printf("history window, %d backups (%d listed, %d with one change):\n", Backups, rows, changedOne);
    std::printf("  listed and shown:         %8.1f ms\n", shown);
    std::printf("  all decoded and compared: %8.1f ms (%.1f ms a backup)\n", decoded, decoded / Backups);
    std::printf(
        "  GUI thread gaps over %zu ticks: median %.2f ms, 95th percentile %.2f ms, longest %.2f ms\n",
        gaps.size(), at(gaps, 0.5), at(gaps, 0.95), longest == gaps.end() ? 0.0 : *longest);
    // The first comparison reads the secret flags of every version from ostrel, once per process.
    std::printf("  longest gap at tick %d\n", int(longest - gaps.begin()));
    return 0;
}
