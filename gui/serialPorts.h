#pragma once

// The serial ports the system has, for the settings dialog's list and the default device.

#include <QList>
#include <QString>

class QSerialPortInfo;

namespace serialports {

struct Port {
    QString device;      // what QSerialPort opens: "/dev/ttyUSB0", "COM3"
    QString description; // the port, its maker and serial number, as far as the system knows them
};

// The ports found now, in the system's order.
QList<Port> available();
// One port as listed; the parts the system does not know are left out.
Port describe(const QSerialPortInfo& info);
// The device a fresh installation uses: the first port found; on Windows "COM1" when none is.
QString defaultDevice(const QList<Port>& found);

} // namespace serialports
