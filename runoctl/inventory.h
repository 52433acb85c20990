#pragma once
// The fleet's inventory: one TOML file listing the modules, their addresses, expected EEPROM
// versions, tags, templates and per-module overrides. Passwords never appear in it: it names the
// environment variable that holds each module's password.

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
    int line = 0;                                 // where the module's table starts
};

struct Inventory {
    QString path;
    QList<InventoryModule> modules;
};

// Reads and checks the file; false with `error` naming the file, the line and what is wrong.
bool loadInventory(const QString& path, Inventory& inventory, QString& error);

// One --select: "tag=TAG" or "name=GLOB" (* and ? as in file names).
struct ModuleSelection {
    bool byTag = false;
    QString pattern;
};
bool parseSelection(const QString& text, ModuleSelection& selection, QString& error);

// The modules that every selection picks, in inventory order.
QList<InventoryModule> selectModules(const QList<InventoryModule>& modules,
                                     const QList<ModuleSelection>& selections);
