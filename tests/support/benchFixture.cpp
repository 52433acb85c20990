/*
 * Starts a runo-bench process or the scripted peer as a child, learns from its first line of
 * standard output where it listens, and opens a TCP socket or serial port to it, on which
 * BenchLink builds a runoServis link. BenchLink::openReady calls open() and then logs in on TCP
 * only. NoticeRecorder keeps the progress, time-out and error events that the link posts to it.
 * TraceCapture diverts messages of the "runo.link" category into a list through one file-wide
 * pointer, so only one capture can be live at a time. The file helpers and imagePattern() build
 * the images the tests compare.
 */
#include "benchFixture.h"

#include "MyEvent.h"
#include "serialLine.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSerialPort>
#include <QTcpSocket>

namespace {

constexpr int StartWaitMs = 10000;
// The message handler is a lambda without captures, so it can be passed as the plain function
// pointer qInstallMessageHandler takes. It reaches the capture only through this pointer, which a
// second live TraceCapture would overwrite.
TraceCapture* currentCapture = nullptr;

} // namespace

int NoticeRecorder::count(int type) const {
    return int(
        std::count_if(notices.begin(), notices.end(), [type](const Notice& n) { return n.type == type; }));
}

QStringList NoticeRecorder::texts(int type) const {
    QStringList result;
    for (const Notice& notice : notices)
        if (notice.type == type)
            result << notice.text;
    return result;
}

// Only the three notice types are recorded; every other event goes to QObject. The data pointer is
// read as a QString and copied at once, and a null pointer gives an empty text. Returning true
// marks the event as handled.
bool NoticeRecorder::event(QEvent* event) {
    const int type = event->type();
    if (type != EventProgress && type != EventTimeout && type != EventError)
        return QObject::event(event);
    const auto* text = static_cast<const QString*>(static_cast<MyEvent*>(event)->data);
    notices.append({type, text ? *text : QString()});
    return true;
}

BenchProcess::~BenchProcess() {
    // terminate() allows a clean exit and kill() follows after five seconds. The second wait reaps
    // the process after the kill.
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(5000);
    }
}

bool BenchProcess::start(const QStringList& arguments, const QString& program) {
    // With captureReports, standard error is kept apart for reports(); otherwise it goes to the
    // test's own standard error. Standard output is always read here for the first line.
    process.setProcessChannelMode(captureReports ? QProcess::SeparateChannels
                                                 : QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    const QDeadlineTimer deadline(StartWaitMs);
    // Waits until a whole line is buffered. Each round waits only for what is left of the
    // deadline, so the whole start waits at most ten seconds.
    while (!process.canReadLine()) {
        if (deadline.hasExpired() || !process.waitForReadyRead(int(deadline.remainingTime()))) {
            failure = program + QStringLiteral(" did not say where it listens: ") + process.errorString();
            return false;
        }
    }
    const QString line = QString::fromLocal8Bit(process.readLine()).trimmed();
    static const QString tcpPrefix = QStringLiteral("listening on 127.0.0.1:");
    static const QString serialPrefix = QStringLiteral("serial on ");
    if (line.startsWith(tcpPrefix))
        port = quint16(line.mid(tcpPrefix.size()).toUInt());
    else if (line.startsWith(serialPrefix))
        serialPath = line.mid(serialPrefix.size());
    else
        failure = QStringLiteral("unexpected first line from %1: %2").arg(program, line);
    return failure.isEmpty();
}

void BenchProcess::stop() {
    // Standard error is collected before the kill, so reports already written are kept. kill()
    // drops the connection at once, as when a module is switched off.
    reports();
    process.kill();
    process.waitForFinished(5000);
}

QString BenchProcess::reports() {
    // readAllStandardError empties Qt's buffer, so each call adds its part to what earlier calls
    // collected.
    if (captureReports)
        reported += QString::fromLocal8Bit(process.readAllStandardError());
    return reported;
}

BenchLink::~BenchLink() {
    // The link is destroyed before the device it uses is closed.
    link.reset();
    if (device)
        device->close();
}

// If a step after the bench start fails, the bench keeps running until BenchProcess's destructor
// ends it.
bool BenchLink::open(const QString& transport, const QStringList& benchArguments, int timeoutMs) {
    const bool tcp = transport == QLatin1String("tcp");
    const QStringList transportArguments = tcp ? QStringList{"--tcp", "0"} : QStringList{"--serial"};
    if (!bench.start(transportArguments + benchArguments, program)) {
        failure = bench.failure;
        return false;
    }
    if (tcp) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QStringLiteral("127.0.0.1"), bench.port);
        if (!socket->waitForConnected(StartWaitMs)) {
            failure = QStringLiteral("cannot connect to runo-bench: ") + socket->errorString();
            return false;
        }
        device = std::move(socket);
    } else {
        auto port = std::make_unique<QSerialPort>(bench.serialPath);
        // The port is configured before it is opened.
        serialLine::configure(*port, serialLine::DefaultBaud);
        if (!port->open(QIODevice::ReadWrite)) {
            failure = QStringLiteral("cannot open %1: %2").arg(bench.serialPath, port->errorString());
            return false;
        }
        device = std::move(port);
    }
    // The link posts its notices to the recorder and uses timeoutMs as its wait.
    link =
        std::make_unique<runoServis>(device.get(), tcp ? ProtocolTcp : ProtocolSerial, timeoutMs, &recorder);
    return true;
}

bool BenchLink::openReady(const QString& transport, const QStringList& benchArguments, int timeoutMs,
                          const QString& password) {
    if (!open(transport, benchArguments, timeoutMs))
        return false;
    // Only TCP has a login; a negative result from login() counts as failure.
    if (link->protocol == ProtocolTcp && link->login(password) < 0) {
        failure = QStringLiteral("login to runo-bench failed");
        return false;
    }
    return true;
}

QByteArray imagePattern(int size) {
    QByteArray bytes(size, '\0');
    // Each byte is 1 + (7i + i/251) mod 255, so it lies in 1 to 255 and is never zero. For example
    // i = 1 gives 8, and i = 251 gives 1 + 1758 mod 255 = 229. The i/251 term adds one every 251
    // bytes.
    for (int i = 0; i < size; ++i)
        bytes[i] = char(1 + (i * 7 + i / 251) % 255);
    return bytes;
}

bool writeFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // The file is truncated first, and the result is true only if every byte was written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives a null array, so callers can tell a missing file from an
// empty one with isNull().
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray bytes = file.readAll();
    if (bytes.isNull())
        bytes = QByteArray(""); // an empty file is not a missing one
    return bytes;
}

TraceCapture::TraceCapture() {
    currentCapture = this;
    // The previous handler is kept, and every message outside "runo.link" is passed on to it.
    previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (context.category && QLatin1String(context.category) == QLatin1String("runo.link"))
                currentCapture->lines << message;
            else if (currentCapture->previous)
                currentCapture->previous(type, context, message);
        });
}

TraceCapture::~TraceCapture() {
    // Restores the handler that was in place when this capture was built.
    qInstallMessageHandler(previous);
    currentCapture = nullptr;
}
