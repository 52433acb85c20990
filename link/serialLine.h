#pragma once

// How a module is reached, written once for Telvor and runoctl: the serial line's framing and
// speeds, and the time allowed between two bytes of a reply by default.

#include <QString>

#include <optional>

class QSerialPort;

namespace serialLine {

// Time allowed between two bytes of a module's reply.
constexpr int SerialTimeoutMs = 2000;
constexpr int TcpTimeoutMs = 10000;

// The speeds a module's serial line runs at.
constexpr int DefaultBaud = 19200;
bool isSupportedBaud(int baud); // 9600 or 19200

// 8 data bits, no parity, 1 stop bit, no flow control, at `baud` (a supported speed).
void configure(QSerialPort& port, int baud);

// "9600" or "19200" as a speed; nothing for anything else.
std::optional<int> parseBaud(const QString& text);

} // namespace serialLine
