/*
 * Holds one module's connection for the whole of its work. The constructor starts the overall
 * deadline. open picks TCP or serial, sets the byte time-out and builds the runoServis on the
 * device, and the read and write methods all go through that servis. open must succeed before any
 * other call, since they use servis without a check. Failure texts go through reason, which names
 * the overall deadline once it has expired.
 */
#include "fleetLink.h"

#include "imageVerify.h"
#include "serialLine.h"

#include <QSerialPort>
#include <QTcpSocket>

FleetLink::FleetLink(const FleetTiming& limits) : timing(limits) {
    if (timing.maxTimeMs > 0)
        deadline.setRemainingTime(timing.maxTimeMs, Qt::PreciseTimer);
}

FleetLink::~FleetLink() {
    // The servis is destroyed before the device is closed, since it was built on the device's raw
    // pointer.
    servis.reset();
    if (device)
        device->close();
}

QString FleetLink::reason(const QString& otherwise) {
    // An expired deadline outranks any other cause; otherwise LinkNotices supplies a reason from
    // what it saw, with `otherwise` as the fallback.
    if (deadline.hasExpired())
        return QStringLiteral("no result within the --max-time of %1 s").arg(timing.maxTimeMs / 1000.0);
    return notices.failureReason(timeoutMs, otherwise);
}

bool FleetLink::open(const InventoryModule& module, const QString& modulePassword, QString& error) {
    password = modulePassword;
    if (module.tcp) {
        timeoutMs = timing.timeoutMs > 0 ? timing.timeoutMs : serialLine::TcpTimeoutMs;
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(module.host, module.port);
        // The connect wait is the smaller of the time-out and the time left: with a 3000 ms
        // time-out and 1200 ms left, it waits 1200 ms.
        const int connectMs =
            deadline.isForever() ? timeoutMs : int(qMin<qint64>(deadline.remainingTime(), timeoutMs));
        if (!socket->waitForConnected(connectMs)) {
            error = QStringLiteral("cannot connect to %1:%2: %3")
                        .arg(module.host)
                        .arg(module.port)
                        .arg(deadline.hasExpired() ? reason(QString()) : socket->errorString());
            return false;
        }
        device = std::move(socket);
        servis = std::make_unique<runoServis>(device.get(), ProtocolTcp, timeoutMs, &notices);
        // The servis gets the same deadline, so its own waits also stop at the overall limit.
        servis->deadline = deadline;
        const int level = servis->login(password);
        // Only login levels 0 and 1 count as logged in; any other level is reported as a
        // rejection.
        if (level == 0 || level == 1)
            return true;
        error = QStringLiteral("login: %1").arg(reason(QStringLiteral("rejected; check the password")));
        return false;
    }
    timeoutMs = timing.timeoutMs > 0 ? timing.timeoutMs : serialLine::SerialTimeoutMs;
    auto port = std::make_unique<QSerialPort>(module.serialDevice);
    serialLine::configure(*port, module.baud);
    if (!port->open(QIODevice::ReadWrite)) {
        error =
            QStringLiteral("cannot open serial device %1: %2").arg(module.serialDevice, port->errorString());
        return false;
    }
    // A serial link needs no login, so it is ready as soon as the port opens.
    device = std::move(port);
    servis = std::make_unique<runoServis>(device.get(), ProtocolSerial, timeoutMs, &notices);
    servis->deadline = deadline;
    return true;
}

bool FleetLink::readIdentity(ModuleIdentity& identity, QString& error) {
    if (servis->readVersion(identity.firmware, identity.eeprom, identity.model) == 0)
        return true;
    error = QStringLiteral("version: %1").arg(reason(QStringLiteral("no reply")));
    return false;
}

bool FleetLink::readImage(QByteArray& image, QString& error) {
    QString failure;
    if (modulewrite::readImage(*servis, password, image, failure))
        return true;
    error = QStringLiteral("read: %1").arg(reason(failure));
    return false;
}

modulewrite::Result FleetLink::write(modulewrite::Request request) {
    request.password = password;
    modulewrite::Result result = modulewrite::write(*servis, request);
    // Only a failed write after the deadline has expired gets its reason replaced by the
    // deadline's.
    if (!result.ok() && deadline.hasExpired())
        result.reason = reason(result.reason);
    return result;
}

QByteArray FleetLink::asKept(const QByteArray& image) const {
    // The image is padded to the write block size of the link's protocol, the same way a write
    // leaves it in the module.
    return imageVerify::padded(image, runoServis::writeBlockSize(servis->protocol));
}
