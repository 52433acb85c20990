#pragma once
// Fixtures of the modem simulator's tests: a linked pair of pseudo-terminals from socat (the
// simulator on one end, the "module" on the other) and the module's end as a serial port that
// collects what the simulator writes while the test's event loop runs.

#include "ptyPair.h"

#include <QByteArray>
#include <QProcess>
#include <QSerialPort>
#include <QString>

#include <memory>

// A serial port opened on `path` at 19200 8N1, or nothing (the reason in `failure`).
std::unique_ptr<QSerialPort> openLine(const QString& path, QString* failure);

// The module's end of the line.
class ModuleEnd {
public:
    bool open(const QString& path); // false with `failure` set
    void send(const QByteArray& bytes);
    // Waits, with the event loop running, until what arrived since the last take() ends with
    // `end` (or holds it, with `anywhere`); false after `timeoutMs`.
    bool waitFor(const QByteArray& end, int timeoutMs = 5000, bool anywhere = false);
    // What arrived since the last take(); starts collecting afresh.
    QByteArray take();
    // send(), then waitFor(end) and take(); what arrived, complete or not.
    QByteArray exchange(const QByteArray& bytes, const QByteArray& end, int timeoutMs = 5000);

    std::unique_ptr<QSerialPort> port;
    QByteArray received;
    QString failure;
};
