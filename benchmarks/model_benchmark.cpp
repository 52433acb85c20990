// What a version's schema and the model's typed values cost: ostrel's description of every
// version read into a schema (the process and the parse apart), then in the editor of a 2.1 form
// a key press until the field shows it, and after the pause in typing the time until the field
// shows the value as the module stores it: a duration rounded here, an analog limit through
// ostrel's round trip. Prints medians of several runs.
//
// QT_QPA_PLATFORM=offscreen build/dev/bin/model-benchmark

#include "editor/fieldHelp.h"
#include "editor/frmProject.h"
#include "medianTime.h"
#include "messages.h"
#include "programFiles.h"
#include "versionSchema.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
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

constexpr int Runs = 11;

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

QByteArray describe(const QString& version) {
    QProcess ostrel;
    ostrel.start(programFiles::ostrelProgram(), {"--describe", version, "--format", "json"});
    if (!ostrel.waitForFinished(10000) || ostrel.exitCode() != 0)
        qFatal("ostrel --describe %s failed", qPrintable(version));
    return ostrel.readAllStandardOutput();
}

// Types `text` into an empty field and waits (events running) until the field shows something
// else than what was typed; the times from the last key press to the field showing the typed
// text and to it showing the stored value.
std::pair<double, double> typeAndSettle(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->clear();
    QTest::keyClicks(field, text.chopped(1));
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(field, text.back().toLatin1());
    const double shown = field->text() == text ? double(clock.nsecsElapsed()) / 1e6 : -1;
    const QDeadlineTimer limit(5000);
    while (field->text() == text && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return {shown, field->text() == text ? -1 : double(clock.nsecsElapsed()) / 1e6};
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // figures show as they come
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    messages::setResponder([](const messages::Box& box) {
        qFatal("unexpected box: %s", qPrintable(box.text));
        return messages::Answer{};
    });

    std::printf("schema load per version (median of %d; target 20 ms)\n", Runs);
    for (const QString& version : VersionSchema::versions()) {
        QByteArray json;
        const double whole = medianMs(Runs, [&] {
            json = describe(version);
            VersionSchema schema;
            schema.read(json);
        });
        const double parse = medianMs(Runs, [&] {
            VersionSchema schema;
            if (!schema.read(json))
                qFatal("no schema for %s", qPrintable(version));
        });
        std::printf("  %-13s ostrel --describe + read %6.1f ms   read alone %5.2f ms   %4lld keys\n",
                    qPrintable(version), whole, parse,
                    static_cast<long long>(VersionSchema::of(version).keys().size()));
    }

    // The boiler room's configuration, which ostrel encodes: the round trip needs a form it takes.
    QProcess encode;
    encode.start(programFiles::ostrelProgram(),
                 {"-e", RUNO_EXAMPLES_DIR "/boiler-room-2.1.txt", "boiler.qim"});
    if (!encode.waitForFinished(10000) || encode.exitCode() != 0)
        qFatal("cannot encode the boiler room example");
    frmProject::setLastVersion(QStringLiteral("2.1"));
    frmProject editor;
    editor.show();
    QSignalSpy handled(&editor, &frmProject::codecRunHandled);
    editor.ReadAndTranslateQimFile(QStringLiteral("boiler.qim"));
    if (!handled.wait(10000))
        qFatal("the boiler room example was not read");
    auto* duration = editor.findChild<QLineEdit*>(QStringLiteral("di_timer_const_0"));
    auto* limit = editor.findChild<QLineEdit*>(QStringLiteral("alarm_0_hi"));

    std::vector<double> keyDuration, storedDuration, keyLimit, storedLimit;
    for (int i = 0; i < Runs; ++i) {
        const auto [k1, s1] = typeAndSettle(duration, QStringLiteral("0.123"));
        const auto [k2, s2] = typeAndSettle(limit, QStringLiteral("4.5013"));
        if (k1 < 0 || s1 < 0 || k2 < 0 || s2 < 0)
            qFatal("a typed value was not shown or never settled: '%s' '%s'", qPrintable(duration->text()),
                   qPrintable(limit->text()));
        keyDuration.push_back(k1);
        storedDuration.push_back(s1);
        keyLimit.push_back(k2);
        storedLimit.push_back(s2);
    }
    std::printf("typing in the 2.1 form (median of %d; pause in typing %d ms)\n", Runs, FieldHelp::PauseMs);
    std::printf("  response time 0.123 s: key press -> shown %6.2f ms (one frame: 16 ms), -> stored %s shown "
                "%6.1f ms\n",
                median(keyDuration), qPrintable(duration->text()), median(storedDuration));
    std::printf("  alarm limit 4.5013:    key press -> shown %6.2f ms (one frame: 16 ms), -> stored %s shown "
                "%6.1f ms (pause + ostrel round trip)\n",
                median(keyLimit), qPrintable(limit->text()), median(storedLimit));
    return 0;
}
