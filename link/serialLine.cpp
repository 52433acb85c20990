/*
 * Keeps the serial line's framing and accepted speeds in one place: parseBaud turns text into a
 * speed only when isSupportedBaud accepts it, and configure applies that speed with 8N1 framing.
 */
#include "serialLine.h"

#include <QSerialPort>

namespace serialLine {

bool isSupportedBaud(int baud) {
    return baud == 9600 || baud == 19200;
}

void configure(QSerialPort& port, int baud) {
    port.setBaudRate(baud);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
}

std::optional<int> parseBaud(const QString& text) {
    bool ok = false;
    const int baud = text.toInt(&ok);
    if (!ok || !isSupportedBaud(baud))
        return std::nullopt;
    return baud;
}

} // namespace serialLine
