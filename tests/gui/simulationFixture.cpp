/*
 * Opens the module's end of the simulator line as a serial port and gathers what the simulator
 * writes into `received`. send() pushes bytes out at once, waitFor() spins the event loop until
 * the gathered bytes end with, or contain, a marker, take() hands them over and empties the
 * buffer, and exchange() chains the three.
 */
#include "simulationFixture.h"

#include "serialLine.h"

#include <QFileInfo>
#include <QTest>

std::unique_ptr<QSerialPort> openLine(const QString& path, QString* failure) {
    auto port = std::make_unique<QSerialPort>(path);
    port->setObjectName(QStringLiteral("serial port"));
    serialLine::configure(*port, serialLine::DefaultBaud);
    // On failure the port is destroyed here, and its reason goes through `failure`, which must
    // point somewhere.
    if (!port->open(QIODevice::ReadWrite)) {
        *failure = QStringLiteral("cannot open %1: %2").arg(path, port->errorString());
        return nullptr;
    }
    return port;
}

bool ModuleEnd::open(const QString& path) {
    port = openLine(path, &failure);
    if (!port)
        return false;
    // Reads land only while an event loop runs, which is why waitFor() spins one.
    QObject::connect(port.get(), &QIODevice::readyRead, port.get(), [this] { received += port->readAll(); });
    return true;
}

void ModuleEnd::send(const QByteArray& bytes) {
    port->write(bytes);
    // Out now, even when the test blocks its event loop next (waiting for the worker).
    while (port->bytesToWrite() > 0 && port->waitForBytesWritten(1000)) {
    }
}

bool ModuleEnd::waitFor(const QByteArray& end, int timeoutMs, bool anywhere) {
    return QTest::qWaitFor([&] { return anywhere ? received.contains(end) : received.endsWith(end); },
                           timeoutMs);
}

QByteArray ModuleEnd::take() {
    return std::exchange(received, {});
}

QByteArray ModuleEnd::exchange(const QByteArray& bytes, const QByteArray& end, int timeoutMs) {
    send(bytes);
    waitFor(end, timeoutMs);
    return take();
}
