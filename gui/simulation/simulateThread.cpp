#include "simulateThread.h"

#include "frmSimulation.h"
#include "modemResponder.h"
#include "modemTraffic.h"
#include "simulationEvents.h"

#include <QCoreApplication>
#include <QDebug>
#include <QList>
#include <QSerialPort>

#include <optional>

std::atomic<bool> simulateThread::stopRequested{false};

simulateThread::simulateThread(frmSimulation* owner, QIODevice* line)
    : window(owner), shared(owner->modem()), port(line), portHome(line->thread()) {
    stopRequested = false;
    port->moveToThread(this);
}

simulateThread::~simulateThread() = default;

void simulateThread::requestStop() {
    stopRequested = true;
    quit(); // remembered even when the worker has not reached its event loop yet
}

void simulateThread::run() {
    qDebug("Simulate thread running: %s", qPrintable(port->objectName()));
    modem::ModemResponder responder(shared.sim);
    std::optional<modem::ModemTraffic> traffic;
    if (trafficSink)
        traffic.emplace(trafficSink);

    auto send = [this, &traffic](const std::string& bytes) {
        if (bytes.empty())
            return;
        port->write(bytes.data(), static_cast<qint64>(bytes.size()));
        if (traffic)
            traffic->sent(bytes);
    };
    auto post = [this](int type, auto value) {
        QCoreApplication::postEvent(window, new OwningEvent<decltype(value)>(type, std::move(value)));
    };

    responder.setStandardReplies(shared.standardReplies);
    send(responder.greeting());

    // Bytes arrive as the module sends them; one read may hold part of a command or several.
    QList<QMetaObject::Connection> connections;
    connections << QObject::connect(port, &QIODevice::readyRead, port, [&] {
        if (stopRequested) {
            quit();
            return;
        }
        const QByteArray bytes = port->readAll();
        if (traffic)
            traffic->received(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        responder.setStandardReplies(shared.standardReplies);
        send(responder.feed(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))));
        for (const modem::ModemNotice& notice : responder.takeNotices()) {
            switch (notice.kind) {
            case modem::ModemNotice::Kind::MessageReceived: {
                SIMmessage message{notice.text, false, notice.phone};
                message.undecodable = notice.undecodable;
                post(EventMessageReceived, std::move(message));
                break;
            }
            case modem::ModemNotice::Kind::MessageRefused:
                post(EventMessageRefused, notice);
                break;
            case modem::ModemNotice::Kind::StatusText:
                post(EventStatusText, QCoreApplication::translate(modem::statusTextContext,
                                                                  modem::statusText(notice.status)));
                break;
            case modem::ModemNotice::Kind::SlotFreed:
                post(EventSlotFreed, notice.slot);
                break;
            }
        }
    });

    // A message the user puts on the SIM is announced ("+CMTI") when the module asked for it with
    // +CNMI. The announcer lives in this thread and ends with it, taking any call still queued.
    QObject announcer;
    QObject::connect(window, &frmSimulation::messageStored, &announcer, [&] {
        responder.setStandardReplies(shared.standardReplies);
        send(responder.simChanged());
    });

    if (auto* serial = qobject_cast<QSerialPort*>(port)) {
        connections << QObject::connect(serial, &QSerialPort::errorOccurred, serial, [&, serial](QSerialPort::SerialPortError error) {
            // Pseudo-terminals refuse the modem-control lines; that is no fault of the line.
            if (error == QSerialPort::NoError || error == QSerialPort::UnsupportedOperationError ||
                error == QSerialPort::TimeoutError || error == QSerialPort::NotOpenError)
                return;
            // Anything else means the line is gone (a lost peer reads as an endless error): close
            // it here, or its descriptor would keep waking the worker, and say so once.
            qDebug() << "serial line error" << error << serial->errorString();
            post(EventError, QCoreApplication::translate("simulateThread",
                                                         "The serial line failed: %1. Close the window and "
                                                         "check the connection to the module.")
                                 .arg(serial->errorString()));
            serial->close();
            quit();
        });
    }

    if (!stopRequested)
        exec();
    for (const QMetaObject::Connection& connection : connections)
        QObject::disconnect(connection);

    // What is still queued for the module goes out before the port is handed back, unless the
    // line has stopped taking bytes.
    while (port->bytesToWrite() > 0 && port->waitForBytesWritten(100)) {
    }
    qDebug("thread finished");
    port->moveToThread(portHome);
}
