// The configuration editor's own costs: constructing it and applying a version's definition files,
// "Read" of the largest 1.4 image into the form and "Save as" of it, each beside the bare ostrel
// process that does the conversion; then, on that form, a key press in a field until its change
// mark is shown, and a bulk step over every field of 1.4 applied and undone. Prints medians of
// several runs.
//
// QT_QPA_PLATFORM=offscreen build/dev/bin/editor-benchmark

#include "config_gen.h"
#include "configText.h"
#include "configurationModel.h"
#include "editor/frmProject.h"
#include "efmt.h"
#include "largest.h"
#include "medianTime.h"
#include "messages.h"
#include "programFiles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Runs = 15;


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
        const double both = medianMs(Runs, [version] {
            frmProject editor;
            QString v = QString::fromLatin1(version);
            editor.SetEnableAllEEPVer(&v);
        });
        const double apply = [version] {
            frmProject editor;
            QString v = QString::fromLatin1(version);
            return medianMs(Runs, [&] { editor.SetEnableAllEEPVer(&v); });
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

    frmProject::setLastVersion(QStringLiteral("1.4"));
    frmProject editor;
    const double read = medianMs(Runs, [&] {
        editor.ReadAndTranslateQimFile(QStringLiteral("largest.qim"));
        waitForRun(editor);
    });
    const double bareDecode = medianMs(Runs, [] { runOstrel({"-d", "largest.qim", "bare.txt"}); });
    const double save = medianMs(Runs, [&] {
        editor.SaveToFile();
        waitForRun(editor);
    });
    const double bareEncode = medianMs(Runs, [] { runOstrel({"-e", "bare.txt", "bare.qim"}); });
    std::printf("  Read -> filled form    %7.1f ms   bare ostrel -d %6.1f ms\n", read, bareDecode);
    std::printf("  Save as -> image file  %7.1f ms   bare ostrel -e %6.1f ms\n", save, bareEncode);

    // The form read from the largest image is the base: a key press is a change to be marked.
    editor.ReadAndTranslateQimFile(QStringLiteral("largest.qim"));
    waitForRun(editor);
    ConfigurationModel& model = editor.configuration();
    auto* phone = editor.findChild<QLineEdit*>(QStringLiteral("phone0"));
    editor.show();
    const double keyToMark = medianMs(Runs, [&] {
        QTest::keyClick(phone, Qt::Key_7);
        QCoreApplication::processEvents();
        if (!model.isChanged(QStringLiteral("phone0")))
            qFatal("the key press was no change: '%s', base %d", qPrintable(phone->text()), int(model.base().kind));
        model.undo();
    });

    // Every field of 1.4 at once: the plainest configuration over the largest one.
    const QList<configtext::Section> plain =
        configtext::parse(QByteArray::fromStdString(minimal_config(*ostrel::efmt_find("1.4")).text()));
    ConfigurationModel::Values plainValues;
    for (const configtext::Section& section : plain)
        plainValues.insert(section.key, section.values);
    std::vector<double> applied, undone;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        model.replace(QStringLiteral("bulk"), model.version(), model.keys(), plainValues, model.allValues());
        QCoreApplication::processEvents();
        applied.push_back(double(clock.nsecsElapsed()) / 1e6);
        clock.restart();
        model.undo();
        QCoreApplication::processEvents();
        undone.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(applied.begin(), applied.end());
    std::sort(undone.begin(), undone.end());
    std::printf("editing the form of the largest 1.4 image (median of %d, %lld fields)\n", Runs,
                static_cast<long long>(model.keys().size()));
    std::printf("  key press -> change mark %6.2f ms (one frame: 16 ms)\n", keyToMark);
    std::printf("  bulk step over every field: apply %6.1f ms, undo %6.1f ms (target 50 ms)\n",
                applied[applied.size() / 2], undone[undone.size() / 2]);
    return 0;
}
