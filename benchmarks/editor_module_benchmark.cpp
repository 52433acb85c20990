// Wall time of the editor's module operations on the largest image (version 1.3, the largest any
// layout makes): "read EEPROM" until the form is filled, and "write EEPROM" from the form until the
// read-back check has ended, against an unpaced runo-bench over TCP loopback and a
// pseudo-terminal; beside "runoctl read" and "runoctl write" of the same image, the link's own
// floor. Prints the figures (median of RUNS, default 5).

#include "benchFixture.h"
#include "editor/frmProject.h"
#include "messages.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// TimeoutMs bounds the bench's start-up. WaitMs bounds each child process, each signal wait and
// each settling.
constexpr int TimeoutMs = 5000;
constexpr int WaitMs = 60000;
const QString Version = QStringLiteral("1.3");

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Waits up to WaitMs. A timeout, a crash or a nonzero exit prints the program's standard error and
// gives false. Standard output is stored only on success, and only when `out` is given.
bool run(const QString& program, const QStringList& arguments, QByteArray* out = nullptr) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(WaitMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     process.readAllStandardError().constData());
        return false;
    }
    if (out)
        *out = process.readAllStandardOutput();
    return true;
}

// The editor counts as idle once the Read EEPROM button is enabled again and no converter run is
// active. While waiting, events are processed in slices of at most 50 ms, so queued signals keep
// arriving. Gives up after WaitMs.
bool settled(frmProject& editor) {
    auto* read = editor.findChild<QPushButton*>(QStringLiteral("btnReadEEPROM"));
    // The clock is started inside a lambda so it can be const.
    const QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    while (!(read->isEnabled() && !editor.codecRunning())) {
        if (clock.elapsed() > WaitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// One editor session: read into the form, then write back with the check.
bool measureEditor(const QString& transport, const QString& benchImage, double& readSeconds,
                   double& writeSeconds) {
    BenchLink bench;
    // The bench serves the image at benchImage as version 1.3, and openReady waits up to TimeoutMs
    // for it.
    if (!bench.openReady(transport, {"--image", benchImage, "--eeprom-version", Version}, TimeoutMs)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(transport), qPrintable(bench.failure));
        return false;
    }
    frmProject editor;
    // Replies arriving on the link go to the editor.
    bench.link->receiver = &editor;
    // qobject_cast gives null on the serial link, so only the TCP case passes a socket.
    editor.setCommParam(bench.link->protocol, bench.link.get(), QStringLiteral("bench"),
                        qobject_cast<QTcpSocket*>(bench.device.get()), BenchAdminPassword, 0);

    // The spy exists before the read starts, so the converter's signal cannot be missed.
    QSignalSpy handled(&editor, &frmProject::codecRunHandled);
    QElapsedTimer clock;
    clock.start();
    editor.ReadEEPROM_runo();
    // The read time stops when the converter run reports success, with the form filled. settled()
    // then waits, outside the timing, for the editor to finish before the write starts.
    if (!handled.wait(WaitMs) || !handled.first().first().toBool())
        return false;
    readSeconds = double(clock.nsecsElapsed()) / 1e9;
    if (!settled(editor))
        return false;

    clock.restart();
    // The write time runs until the editor is idle again, covering both the write and the
    // read-back check.
    editor.WriteEEPROM_runo();
    if (!settled(editor))
        return false;
    writeSeconds = double(clock.nsecsElapsed()) / 1e9;
    const QString shown = editor.findChild<QTextEdit*>(QStringLiteral("teHW"))->toPlainText();
    // Success is judged only by the text the editor shows in teHW.
    if (!shown.startsWith(QStringLiteral("The configuration was written and verified."))) {
        std::fprintf(stderr, "%s: the write ended with: %s\n", qPrintable(transport), qPrintable(shown));
        return false;
    }
    return true;
}

bool measureRunoctl(const QString& transport, const QString& benchImage, const QString& image,
                    double& readSeconds, double& writeSeconds) {
    BenchProcess bench;
    // The runoctl case uses its own bench process. Over TCP the port is then taken from
    // bench.port.
    const QStringList where =
        transport == QLatin1String("tcp") ? QStringList{"--tcp", "0"} : QStringList{"--serial"};
    if (!bench.start(where + QStringList{"--image", benchImage, "--eeprom-version", Version})) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(transport), qPrintable(bench.failure));
        return false;
    }
    const QStringList connection = transport == QLatin1String("tcp")
                                       ? QStringList{"--tcp", QStringLiteral("127.0.0.1:%1").arg(bench.port),
                                                     "--password-env", "BENCH_PASSWORD"}
                                       : QStringList{"--serial", bench.serialPath};
    QElapsedTimer clock;
    clock.start();
    if (!run(QStringLiteral(RUNOCTL_PATH), connection + QStringList{"read", "runoctl-read.qim"}))
        return false;
    readSeconds = double(clock.nsecsElapsed()) / 1e9;
    clock.restart();
    if (!run(QStringLiteral(RUNOCTL_PATH), connection + QStringList{"write", image}))
        return false;
    writeSeconds = double(clock.nsecsElapsed()) / 1e9;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Set before anything is spawned, so runoctl children inherit it.
    qputenv("BENCH_PASSWORD", BenchAdminPassword.toLatin1());
    QApplication app(argc, argv);
    // The run count defaults to 5 and is at least 1.
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    messages::setResponder([](const messages::Box& box) {
        std::fprintf(stderr, "box: %s\n", qPrintable(box.text));
        return messages::Answer{};
    });

    QTemporaryDir dir;
    // The temporary directory becomes the working directory, so the relative names largest.txt,
    // bench.qim and backups all land there.
    QDir::setCurrent(dir.path());
    QByteArray text;
    // The largest configuration text for version 1.3 comes from the generator's standard output.
    if (!run(QStringLiteral(LARGEST_CONFIG_PATH), {Version}, &text))
        return 1;
    QFile textFile(QStringLiteral("largest.txt"));
    if (!textFile.open(QIODevice::WriteOnly) || textFile.write(text) != text.size())
        return 1;
    textFile.close();
    // ostrel is taken from the directory of this program.
    const QString ostrel = QCoreApplication::applicationDirPath() + QStringLiteral("/ostrel");
    if (!run(ostrel, {"-q", "-e", "largest.txt", "largest.qim"}))
        return 1;
    const QByteArray image = fileBytes(QStringLiteral("largest.qim"));
    std::printf("image: version %s, %lld bytes; median of %d runs, wall seconds\n", qPrintable(Version),
                static_cast<long long>(image.size()), runs);
    std::printf("%-6s %-32s %8s %8s\n", "link", "what", "read", "write");

    bool ok = true;
    // TCP is measured first, then the pseudo-terminal.
    for (const QString transport : {"tcp", "serial"}) {
        std::vector<double> editorRead, editorWrite, ctlRead, ctlWrite;
        for (int i = 0; i < runs && ok; ++i) {
            double r = 0, w = 0;
            // A backups directory left by an earlier run is removed, so each run starts alike.
            QDir(QStringLiteral("backups")).removeRecursively();
            // bench.qim is rewritten from the same bytes before each measurement, so the editor
            // and runoctl each start the bench from an identical image.
            ok = writeFileBytes(QStringLiteral("bench.qim"), image) &&
                 measureEditor(transport, dir.filePath(QStringLiteral("bench.qim")), r, w);
            // Times are stored even after a failure. But ok stops both loops, so such values are
            // never printed.
            editorRead.push_back(r);
            editorWrite.push_back(w);
            // Short-circuiting skips the runoctl measurement once the editor case has failed.
            ok = ok && writeFileBytes(QStringLiteral("bench.qim"), image) &&
                 measureRunoctl(transport, dir.filePath(QStringLiteral("bench.qim")),
                                QStringLiteral("largest.qim"), r, w);
            ctlRead.push_back(r);
            ctlWrite.push_back(w);
        }
        if (!ok)
            break;
        std::printf("%-6s %-32s %8.3f %8.3f\n", qPrintable(transport),
                    "editor: read->form, form->write->verify", median(editorRead), median(editorWrite));
        std::printf("%-6s %-32s %8.3f %8.3f\n", qPrintable(transport), "runoctl read / write",
                    median(ctlRead), median(ctlWrite));
    }
    return ok ? 0 : 1;
}
