/*
 * Opens the link to one module, over TCP or a serial device, for the runoctl commands. open first
 * starts the traffic log when a trace file is given, then hands over to openTcp or openSerial.
 * Each starts the --max-time clock, opens its device and wraps it in a runoServis that carries the
 * per-reply time-out and the same deadline, then attaches the log. TCP also gets a password before
 * connecting and logs in afterwards. The connection owns both the device and the runoServis.
 */
#include "moduleConnection.h"

#include "noticePrinter.h"
#include "serialLine.h"
#include "trafficLog.h"

#include <QSerialPort>
#include <QTcpSocket>

#include <cstdio>
#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace {

// Asks on the terminal with the echo off; false when standard input is not a terminal.
bool askPassword(QString& password) {
    // Echo is turned off only for reading the one line and restored right after. TCSAFLUSH also
    // discards input typed before the prompt.
    if (::isatty(STDIN_FILENO) != 1)
        return false;
    termios saved{};
    ::tcgetattr(STDIN_FILENO, &saved);
    termios silent = saved;
    silent.c_lflag &= ~tcflag_t(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    std::fputs("Password: ", stderr);
    std::fflush(stderr);
    std::string line;
    std::getline(std::cin, line);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fputc('\n', stderr);
    password = QString::fromLocal8Bit(line);
    return true;
}

// The TCP password from the environment variable the options name, or from the terminal.
int obtainPassword(const RunoctlOptions& options, QString& password) {
    // A named variable that is unset fails here. A set but empty one passes and is caught by the
    // empty-password check below, as is an empty line typed on the terminal.
    if (!options.passwordEnv.isEmpty()) {
        const QByteArray name = options.passwordEnv.toLocal8Bit();
        if (!qEnvironmentVariableIsSet(name.constData()))
            return reportFailure(
                ExitUsage, QStringLiteral("the environment variable %1 is not set").arg(options.passwordEnv));
        password = qEnvironmentVariable(name.constData());
    } else if (!askPassword(password)) {
        return reportFailure(ExitUsage,
                             QStringLiteral("no password: give --password-env NAME or run on a terminal"));
    }
    if (password.isEmpty())
        return reportFailure(ExitUsage, QStringLiteral("the password is empty"));
    return ExitSuccess;
}

} // namespace

// The runoServis holds a raw pointer to the device, so it is released before the device is closed.
ModuleConnection::~ModuleConnection() {
    servis.reset();
    if (device)
        device->close();
}

int ModuleConnection::open(const RunoctlOptions& options, NoticePrinter& printer) {
    if (!options.traceFile.isEmpty()) {
        log = std::make_unique<TrafficLog>();
        if (QString error; !log->open(options.traceFile, error))
            return reportFailure(ExitFailed, error);
    }
    return options.tcp ? openTcp(options, printer) : openSerial(options, printer);
}

void ModuleConnection::startClock(const RunoctlOptions& options) {
    // Without --max-time the deadline is left as it was.
    if (options.maxTimeMs > 0)
        deadline.setRemainingTime(options.maxTimeMs, Qt::PreciseTimer);
}

bool ModuleConnection::outOfTime() const {
    return deadline.hasExpired();
}

int ModuleConnection::openTcp(const RunoctlOptions& options, NoticePrinter& printer) {
    if (const int status = obtainPassword(options, secret); status != ExitSuccess)
        return status;
    // The clock starts after the password is obtained, so time spent typing it does not count
    // against --max-time.
    startClock(options);
    const int timeoutMs = options.timeoutMs > 0 ? options.timeoutMs : serialLine::TcpTimeoutMs;
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(options.host, options.port);
    // The connect wait is capped by what remains of the deadline. For example, 2500 ms left gives
    // 2500 when that is below TcpTimeoutMs.
    const int connectMs = deadline.isForever()
                              ? serialLine::TcpTimeoutMs
                              : int(qMin<qint64>(deadline.remainingTime(), serialLine::TcpTimeoutMs));
    // A connect that fails because the deadline ran out reports "no result"; any other failure is
    // reported with the socket's error text below.
    if (!socket->waitForConnected(connectMs) && outOfTime())
        return reportFailure(ExitFailed, noResultInTime(options));
    if (socket->state() != QAbstractSocket::ConnectedState)
        return reportFailure(ExitFailed, QStringLiteral("cannot connect to %1:%2: %3")
                                             .arg(options.host)
                                             .arg(options.port)
                                             .arg(socket->errorString()));
    device = std::move(socket);
    servis = std::make_unique<runoServis>(device.get(), ProtocolTcp, timeoutMs, &printer);
    // The runoServis gets the same deadline, so login and every later command stop when --max-time
    // runs out.
    servis->deadline = deadline;
    traceLink(QStringLiteral("module link, TCP %1:%2").arg(options.host).arg(options.port));
    const int level = servis->login(secret);
    if (level == 0 || level == 1)
        return ExitSuccess;
    // Telling the deadline from a refusal: only when time is not up is the failure blamed on the
    // login itself.
    if (outOfTime())
        return reportFailure(ExitFailed, noResultInTime(options));
    return reportFailure(ExitFailed, QStringLiteral("login: %1")
                                         .arg(printer.failureReason(
                                             timeoutMs, QStringLiteral("rejected; check the password"))));
}

int ModuleConnection::openSerial(const RunoctlOptions& options, NoticePrinter& printer) {
    startClock(options);
    auto port = std::make_unique<QSerialPort>(options.serialDevice);
    // The port is configured before it is opened.
    serialLine::configure(*port, options.baud);
    if (!port->open(QIODevice::ReadWrite))
        return reportFailure(ExitFailed, QStringLiteral("cannot open serial device %1: %2")
                                             .arg(options.serialDevice, port->errorString()));
    device = std::move(port);
    servis = std::make_unique<runoServis>(
        device.get(), ProtocolSerial, options.timeoutMs > 0 ? options.timeoutMs : serialLine::SerialTimeoutMs,
        &printer);
    servis->deadline = deadline;
    traceLink(QStringLiteral("module link, serial %1").arg(options.serialDevice));
    return ExitSuccess;
}

// Only with a trace file; the log is told whether the link is TCP and what it connects to.
void ModuleConnection::traceLink(const QString& what) {
    if (log)
        servis->traffic = log->linkTraffic(servis->protocol == ProtocolTcp, what);
}

// Uses the --max-time text as given, for example "COMMAND: no result within 30 s".
QString noResultInTime(const RunoctlOptions& options) {
    return QStringLiteral("%1: no result within %2 s").arg(options.command, options.maxTime);
}
