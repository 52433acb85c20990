// The configuration editor's own costs: constructing it and applying a version's definition files,
// and "Read" of the largest 1.4 image into the form and "Save as" of it, each beside the bare
// ostrel process that does the conversion. Prints medians of several runs.
//
// QT_QPA_PLATFORM=offscreen build/dev/bin/editor-benchmark

#include "editor/frmProject.h"
#include "efmt.h"
#include "largest.h"
#include "messages.h"
#include "programFiles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Runs = 15;

double medianMs(const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void runOstrel(const QStringList& arguments) {
    QProcess process;
    process.start(programFiles::ostrelProgram(), arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        qFatal("ostrel %s failed", qPrintable(arguments.join(' ')));
}

void waitForRun(frmProject& editor) {
    QSignalSpy handled(&editor, &frmProject::codecRunHandled);
    if (!handled.wait(10000) || !handled.first().first().toBool())
        qFatal("the editor's converter run failed");
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    messages::setResponder([](const messages::Box& box) {
        // "Save as" always saves to the same file; every other box is only counted as a failure.
        if (box.kind == messages::Kind::SaveFile)
            return messages::Answer{QMessageBox::Ok, QStringLiteral("saved.qim")};
        if (box.kind != messages::Kind::Warning)
            qFatal("unexpected box: %s", qPrintable(box.text));
        return messages::Answer{};
    });

    std::printf("editor construction and definition files (median of %d)\n", Runs);
    for (const char* version : {"2.2", "1.4"}) {
        const double both = medianMs([version] {
            frmProject editor;
            QString v = QString::fromLatin1(version);
            editor.SetEnableAllEEPVer(&v);
        });
        const double apply = [version] {
            frmProject editor;
            QString v = QString::fromLatin1(version);
            return medianMs([&] { editor.SetEnableAllEEPVer(&v); });
        }();
        std::printf("  %-4s construction + SetEnableAllEEPVer %7.1f ms   SetEnableAllEEPVer alone %6.2f ms\n",
                    version, both, apply);
    }

    QFile text(QStringLiteral("largest.txt"));
    text.open(QIODevice::WriteOnly);
    text.write(QByteArray::fromStdString(ostrel::largest_text(*ostrel::efmt_find("1.4"))));
    text.close();
    runOstrel({"-e", "largest.txt", "largest.qim"});
    std::printf("largest 1.4 image: %lld bytes (median of %d)\n", QFile(QStringLiteral("largest.qim")).size(), Runs);

    frmProject::eepromVersion = QStringLiteral("1.4");
    frmProject editor;
    const double read = medianMs([&] {
        editor.ReadAndTranslateQimFile(QStringLiteral("largest.qim"));
        waitForRun(editor);
    });
    const double bareDecode = medianMs([] { runOstrel({"-d", "largest.qim", "bare.txt"}); });
    const double save = medianMs([&] {
        editor.SaveToFile();
        waitForRun(editor);
    });
    const double bareEncode = medianMs([] { runOstrel({"-e", "bare.txt", "bare.qim"}); });
    std::printf("  Read -> filled form    %7.1f ms   bare ostrel -d %6.1f ms\n", read, bareDecode);
    std::printf("  Save as -> image file  %7.1f ms   bare ostrel -e %6.1f ms\n", save, bareEncode);
    return 0;
}
