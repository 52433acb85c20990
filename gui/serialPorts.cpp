/*
 * Lists the system's serial ports as a device path plus a readable description, and picks the
 * default device: the first port found, or a fixed fallback name when the platform needs one.
 */
#include "serialPorts.h"

#include <QCoreApplication>
#include <QSerialPortInfo>
#include <QStringList>

namespace serialports {

QList<Port> available() {
    QList<Port> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.append(describe(info));
    return ports;
}

Port describe(const QSerialPortInfo& info) {
    QStringList parts;
    // Repeated parts are left out, so a port whose description and manufacturer are the same text
    // lists it once.
    for (const QString& part : {info.description(), info.manufacturer()}) {
        if (!part.isEmpty() && !parts.contains(part))
            parts << part;
    }
    if (!info.serialNumber().isEmpty())
        parts << QCoreApplication::translate("serialports", "serial number %1").arg(info.serialNumber());
    return {info.systemLocation(), parts.join(QStringLiteral(", "))};
}

QString defaultDevice(const QList<Port>& found) {
    if (!found.isEmpty())
        return found.first().device;
#ifdef Q_OS_WIN
    // On other systems no port found gives an empty device.
    return QStringLiteral("COM1");
#else
    // A made-up name would only fail later with a less helpful message.
    return {};
#endif
}

} // namespace serialports
