// The compare window: the time from "Compare" to the filled tables for two 1.4 texts, beside the two ostrel
// runs alone (both sides put in canonical form at once, as the window does). Prints medians of several runs.

#include "compare/frmCompare.h"
#include "configurationDiff.h"
#include "editor/frmProject.h"
#include "messages.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The vector is taken by value, so sorting leaves the caller's copy alone. With an even count this
// picks the upper middle value: 1,2,3,4 gives 3.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    // An unreadable file gives an empty array, which main treats as a failure for the source text.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Every message box gets a default answer at once, so no dialog can block the timed runs.
    messages::setResponder([](const messages::Box&) { return messages::Answer{}; });
    constexpr int Runs = 15;
    QTemporaryDir dir;
    const QByteArray text = readAll(QStringLiteral(RUNO_EXAMPLES_DIR "/well-1.4.txt"));
    const QString left = dir.filePath(QStringLiteral("well.txt"));
    QFile out(left);
    if (text.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
        return 1;
    out.close();

    // A second 1.4 file.
    const QString right = dir.filePath(QStringLiteral("well-copy.txt"));
    // The copy gives the right side the same text under another name.
    QFile::copy(left, right);

    std::vector<double> bare;
    for (int i = 0; i < Runs; ++i) {
        CanonicalForm a, b;
        QSignalSpy aDone(&a, &CanonicalForm::finished), bDone(&b, &CanonicalForm::finished);
        QElapsedTimer clock;
        clock.start();
        // Both canonical-form runs start before either is awaited, so the figure is the time for
        // the two running together.
        a.start(readAll(left));
        b.start(readAll(right));
        // The isEmpty checks cover a signal emitted before wait() is reached. Either side staying
        // silent for 30 s ends the program with 1.
        if ((aDone.isEmpty() && !aDone.wait(30000)) || (bDone.isEmpty() && !bDone.wait(30000)))
            return 1;
        bare.push_back(clock.nsecsElapsed() / 1e6);
    }

    frmProject editor;
    // The compare window is opened through the editor's own action, then found as a child of the
    // editor.
    editor.findChild<QAction*>(QStringLiteral("fileCompareAction"))->trigger();
    auto* window = editor.findChild<frmCompare*>();
    window->setSource(frmCompare::Left, frmCompare::SourceKind::File, left);
    window->setSource(frmCompare::Right, frmCompare::SourceKind::File, right);
    std::vector<double> whole;
    for (int i = 0; i < Runs; ++i) {
        QSignalSpy done(window, &frmCompare::compared);
        QElapsedTimer clock;
        clock.start();
        if (!window->compare() || !done.wait(30000))
            return 1;
        whole.push_back(clock.nsecsElapsed() / 1e6);
    }
    const double b = median(bare), w = median(whole);
    std::printf("two 1.4 texts, median of %d runs:\n", Runs);
    std::printf("  both sides through ostrel (encode + decode each, in parallel): %8.1f ms\n", b);
    std::printf("  Compare to filled tables:                                       %8.1f ms\n", w);
    // The overhead is the difference of the two medians, not a median of per-run differences.
    std::printf("  beyond the ostrel runs (target 100 ms):                         %8.1f ms\n", w - b);
    return 0;
}
