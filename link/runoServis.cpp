#include "runoServis.h"

#include "MyEvent.h"
#include "linkTrace.h"
#include "linkTraffic.h"
#include "passwordKey.h"

#include <QAbstractSocket>
#include <QCoreApplication>
#include <QEventLoop>
#include <QScopedValueRollback>
#include <QSerialPort>
#include <QStringList>
#include <QTimer>

#include <algorithm>

#include <sys/ioctl.h>

Q_LOGGING_CATEGORY(runoLink, "runo.link")

thread_local QString runoServis::progressText;
thread_local QString runoServis::lastErrorText;

namespace {

constexpr int DrainChunk = 4096;
constexpr int DrainSettleMs = 100;
constexpr int VersionReplySize = 4096;

// Bytes the operating system holds for the device that Qt has not read yet.
int bytesWaitingInSystem(QIODevice* device) {
    int descriptor = -1;
    if (auto* socket = qobject_cast<QAbstractSocket*>(device))
        descriptor = int(socket->socketDescriptor());
    else if (auto* port = qobject_cast<QSerialPort*>(device))
        descriptor = port->handle();
    int waiting = 0;
    if (descriptor < 0 || ::ioctl(descriptor, FIONREAD, &waiting) != 0)
        return 0;
    return waiting;
}

// Lets Qt take in what the system already holds, so that bytesAvailable() is the true count.
void takeInSystemBytes(QIODevice* device) {
    if (bytesWaitingInSystem(device) <= 0)
        return;
    QEventLoop loop;
    QObject::connect(device, &QIODevice::readyRead, &loop, &QEventLoop::quit);
    QTimer::singleShot(DrainSettleMs, &loop, &QEventLoop::quit);
    loop.exec();
}

// "2.1" from the two digits an older module sends.
QString versionOfDigits(char major, char minor) {
    const char text[] = {major, '.', minor};
    return QString::fromLatin1(text, sizeof text);
}

} // namespace

runoServis::runoServis(QIODevice* linkDevice, int linkProtocol, int linkTimeoutMs, QObject* noticeReceiver)
    : device(linkDevice), timer(new QTimer(this)), timeoutMs(linkTimeoutMs), protocol(linkProtocol),
      receiver(noticeReceiver) {
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer); // a coarse timer may fire 5 % early
    connect(timer, &QTimer::timeout, this, &runoServis::timerExpired);
    watchLine();
}

// Listens for the device's news that the line is gone, so that a wait ends at once and a dead
// serial port stops waking the event loop.
void runoServis::watchLine() {
    if (auto* socket = qobject_cast<QAbstractSocket*>(device)) {
        connect(socket, &QAbstractSocket::stateChanged, this, &runoServis::wakeWait);
        connect(socket, &QAbstractSocket::errorOccurred, this, &runoServis::wakeWait);
    } else if (auto* port = qobject_cast<QSerialPort*>(device)) {
        connect(port, &QSerialPort::errorOccurred, this,
                [this](QSerialPort::SerialPortError error) { serialPortFailed(int(error)); });
    }
}

void runoServis::serialPortFailed(int error) {
    // Other errors (a pseudo-terminal refusing the modem-line requests) leave the line usable.
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError &&
        error != QSerialPort::WriteError)
        return;
    if (!serialLineGone) {
        serialLineGone = true;
        qCDebug(runoLink, "serial line gone: error %d", error); // the port's errno text is often stale
        // A hung-up port reports a read error on every pass of the event loop until it is closed.
        // Closed from the event loop, not from inside the port's own notification.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (device->isOpen())
                    device->close();
            },
            Qt::QueuedConnection);
    }
    wakeWait();
}

void runoServis::wakeWait() {
    if (waitLoop)
        waitLoop->quit();
}

QString runoServis::lineGoneCause() const {
    if (auto* socket = qobject_cast<QAbstractSocket*>(device)) {
        if (socket->state() == QAbstractSocket::ConnectedState)
            return QString();
        if (socket->error() == QAbstractSocket::RemoteHostClosedError)
            return tr("The module closed the connection.");
        return tr("The connection to the module was lost: %1").arg(socket->errorString());
    }
    if (serialLineGone || !device->isOpen())
        return tr("The serial line was closed.");
    return QString();
}

void runoServis::flushInput(QIODevice* device) {
    if (!device->isOpen())
        return;
    takeInSystemBytes(device);
    char scratch[DrainChunk];
    qint64 available = device->bytesAvailable();
    while (available > 0) {
        qCDebug(runoLink, "cleaning %d chars", int(qMin<qint64>(available, DrainChunk)));
        const qint64 got = device->read(scratch, DrainChunk);
        qCDebug(runoLink, "read %d chars", int(got));
        if (got <= 0)
            break;
        available = device->bytesAvailable();
        qCDebug(runoLink, "bytes available after reading: %d", int(available));
    }
}

int runoServis::nextWaitMs() const {
    if (deadline.isForever())
        return timeoutMs;
    return int(std::clamp<qint64>(deadline.remainingTime(), 0, timeoutMs));
}

int runoServis::readBytes(int n, char* buffer) {
    timedOut = false;
    timer->start(nextWaitMs());
    QEventLoop loop;
    const QScopedValueRollback<QEventLoop*> waiting(waitLoop, &loop);
    const QMetaObject::Connection wake = connect(device, &QIODevice::readyRead, &loop, &QEventLoop::quit);
    int received = 0;
    int result = -1;
    for (;;) {
        if (timedOut)
            break;
        if (received == n) {
            timer->stop();
            result = n;
            break;
        }
        const qint64 got = device->isOpen() ? device->read(buffer + received, n - received) : 0;
        if (got > 0) {
            if (traffic)
                traffic->received(std::string_view(buffer + received, std::size_t(got)));
            received += int(got);
            timer->start(nextWaitMs()); // the time-out counts from the last byte
            continue;
        }
        if (const QString cause = lineGoneCause(); !cause.isEmpty()) {
            timer->stop();
            raiseError(cause);
            break;
        }
        loop.exec();
    }
    disconnect(wake);
    return result;
}

void runoServis::timerExpired() {
    timedOut = true;
    if (receiver)
        QCoreApplication::postEvent(receiver, new MyEvent(EventTimeout, nullptr));
    if (waitLoop)
        waitLoop->quit();
}

void runoServis::stopLink() {
    timer->stop();
    timedOut = true;
    if (waitLoop)
        waitLoop->quit();
}

int runoServis::login(QString password) {
    loginProtocolError.clear();
    if (traffic)
        traffic->loginStarts();
    const XteaKey key = xteaKeyFromPassword(password);
    std::array<std::uint8_t, XteaBlockSize> salt{};
    const int saltCount = readBytes(int(salt.size()), reinterpret_cast<char*>(salt.data()));
    if (saltCount != int(salt.size())) {
        qCDebug(runoLink, "error, only %d chars of salt received...", saltCount);
        return -1;
    }
    // A module sends its salt and waits for the answer: bytes beyond the 8 make it no salt.
    takeInSystemBytes(device);
    if (const qint64 more = device->bytesAvailable(); more > 0)
        return notAModule(tr("more than %1 salt bytes").arg(salt.size()));
    xteaEncipher(salt, key);
    sendBytes(reinterpret_cast<const char*>(salt.data()), int(salt.size()));

    char reply[2] = {};
    int result = readBytes(2, reply);
    if (result == 2 && reply[0] == '>' && reply[1] == 'A') {
        char level = 0;
        result = readBytes(1, &level);
        if (result == 1 && (level < '0' || level > '9'))
            return notAModule(
                tr("access level 0x%1 is not a digit").arg(quint8(level), 2, 16, QLatin1Char('0')));
        if (result == 1)
            return level - '0';
    } else if (result == 2 && reply[0] == '>' && reply[1] == 'E') {
        qCDebug(runoLink, "rejected");
        return -1;
    } else if (result == 2) {
        return notAModule(tr("the reply %1 is not a login verdict")
                              .arg(QString::fromLatin1(QByteArray(reply, 2).toHex(' '))));
    }
    qCDebug(runoLink, "timed out, chars: %d", result);
    return -1;
}

// A peer that does not speak the login at all: told apart from a refused password, which it
// never checked. The peer's bytes are named in hex, never shown as they came.
int runoServis::notAModule(const QString& detail) {
    qCDebug(runoLink, "not a module: %s", qPrintable(detail));
    loginProtocolError = tr("not a Runo module (protocol error at login: %1)").arg(detail);
    raiseError(loginProtocolError);
    return -1;
}

int runoServis::readVersion(QString& firmware, QString& eeprom, QString& model) {
    flushInput(device);
    sendBytes("#F\r", 3);

    QByteArray reply(VersionReplySize, '\0');
    char* text = reply.data();
    const auto readNext = [&](int& length) {
        if (length == VersionReplySize) {
            raiseError(
                tr("Runo protocol error: the version reply is longer than %1 bytes.").arg(VersionReplySize));
            return false;
        }
        if (readBytes(1, text + length) != 1)
            return false;
        ++length;
        return true;
    };

    int length = 0;
    if (!readNext(length))
        return -1;
    if (text[0] == '>') {
        // Older modules: ">", four digits of the two versions, then the model up to a carriage return.
        char digits[4];
        if (readBytes(4, digits) != 4)
            return -1;
        firmware += versionOfDigits(digits[0], digits[1]);
        eeprom += versionOfDigits(digits[2], digits[3]);
        length = 0;
        do {
            if (!readNext(length))
                return -1;
        } while (text[length - 1] != '\r');
        model += QString::fromLatin1(text, length - 1);
        return 0;
    }

    // Newer modules: "name: value" lines, each ended by a carriage return, and an empty line.
    while (length < 2 || text[length - 1] != '\r' || text[length - 2] != '\r') {
        if (!readNext(length))
            return -1;
    }
    const QStringList lines = QString::fromLatin1(text, length).split(QLatin1Char('\r'));
    for (const QString& line : lines) {
        const QString value = line.section(QStringLiteral(": "), 1);
        if (line.contains(QLatin1String("firmware-version")))
            firmware += value;
        if (line.contains(QLatin1String("eeprom-version")))
            eeprom += value;
        if (line.contains(QLatin1String("model")))
            model += value;
    }
    return 0;
}

bool runoServis::sendBytes(const char* bytes, int count) {
    // The wait that follows tells why; a closed device would only add a warning of its own.
    if (!lineGoneCause().isEmpty())
        return false;
    if (device->write(bytes, count) != count)
        return false;
    if (traffic)
        traffic->sent(std::string_view(bytes, std::size_t(count)));
    // Hand the bytes to the system now: a caller may not return to the event loop before it exits.
    if (auto* socket = qobject_cast<QAbstractSocket*>(device))
        socket->flush();
    else if (auto* port = qobject_cast<QSerialPort*>(device))
        port->flush();
    return true;
}

void runoServis::showProgress(const QString& text) {
    progressText = text;
    postNotice(EventProgress, text);
}

void runoServis::showProgress(const QString& text, qint64 done, qint64 total) {
    progressText = text;
    if (receiver)
        QCoreApplication::postEvent(receiver, new MyEvent(EventProgress, text, done, total));
}

void runoServis::raiseError(const QString& text) {
    lastErrorText = text;
    postNotice(EventError, text);
}

void runoServis::postNotice(int eventType, const QString& text) {
    if (receiver)
        QCoreApplication::postEvent(receiver, new MyEvent(eventType, text));
}
