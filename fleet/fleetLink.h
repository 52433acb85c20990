#pragma once
// The link to one module of the fleet, opened in the thread that uses it: the device, the login on
// TCP, and the module's version and image. Failures come back as one text, never printed here.

#include "inventory.h"
#include "linkNotices.h"
#include "moduleWrite.h"
#include "runoServis.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QIODevice>

#include <memory>

struct FleetTiming {
    int timeoutMs = 0; // between two bytes of a reply; 0: the link's usual one for the transport
    int maxTimeMs = 0; // for the whole of one module's work; 0: no limit
};

class FleetLink {
public:
    explicit FleetLink(const FleetTiming& limits);
    ~FleetLink();

    // Connects and, on TCP, logs in with `password`.
    bool open(const InventoryModule& module, const QString& password, QString& error);

    bool readIdentity(ModuleIdentity& identity, QString& error);
    bool readImage(QByteArray& image, QString& error);
    // The one write path: backup, write, read-back check (`request` without the password, which
    // the link knows).
    modulewrite::Result write(modulewrite::Request request);

    // The image as the module keeps it after a write: zero-padded to whole blocks.
    QByteArray asKept(const QByteArray& image) const;

private:
    QString reason(const QString& otherwise);

    FleetTiming timing;
    int timeoutMs = 0;
    QDeadlineTimer deadline{QDeadlineTimer::Forever};
    LinkNotices notices;
    std::unique_ptr<QIODevice> device;
    std::unique_ptr<runoServis> servis;
    QString password;
};
