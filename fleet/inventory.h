#pragma once
// The fleet's inventory: one TOML file listing the modules, their addresses, expected EEPROM
// versions, tags, templates and per-module overrides. Passwords never appear in it: it names the
// environment variable that holds each module's password.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

struct InventoryModule {
    QString name;
    QString address; // as written: "tcp:HOST:PORT" or "serial:DEVICE[@BAUD]"
    bool tcp = false;
    QString host;
    quint16 port = 0;
    QString serialDevice;
    int baud = 0;
    QString version; // the expected EEPROM version; may be empty
    QStringList tags;
    QString passwordEnv;                          // TCP only; from the module or the defaults
    QString templatePath;                         // absolute; from the module or the defaults; may be empty
    QList<QPair<QString, QStringList>> overrides; // section key -> values, in file order
    QHash<QString, int> overrideLines;            // section key -> its line in the file
    int line = 0;                                 // where the module's table starts
};

struct Inventory {
    QString path;
    QList<InventoryModule> modules;
};

// Reads and checks the file; false with `error` naming the file, the line and what is wrong.
// Refused: a file over 4 MB, names that are not [A-Za-z0-9._-]{1,64} (or are "." or ".."), a name
// or a TCP address listed twice.
bool loadInventory(const QString& path, Inventory& inventory, QString& error);

// Two entries that reach one module over a serial device: refused where both would be written.
bool refuseSharedSerialDevices(const Inventory& inventory, const QList<InventoryModule>& modules,
                               QString& error);

// One --select: "tag=TAG" or "name=GLOB" (* and ? as in file names).
struct ModuleSelection {
    bool byTag = false;
    QString pattern;
};
bool parseSelection(const QString& text, ModuleSelection& selection, QString& error);

// The modules that every selection picks, in inventory order.
QList<InventoryModule> selectModules(const QList<InventoryModule>& modules,
                                     const QList<ModuleSelection>& selections);
