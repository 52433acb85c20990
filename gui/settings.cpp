/*
 * loadSettings fills only the outputs the caller gave. Single values come from QSettings with
 * fixed defaults, the passwords from passwordstore, and the node list from the node file.
 */
#include "settings.h"

#include "nodelist.h"
#include "passwordstore.h"
#include "serialPorts.h"

#include <QSettings>

void loadSettings(const QString& nodeFile, const SettingsOutputs& out) {
    // A default-constructed QSettings uses the organization and application names set in main.
    const QSettings settings;
    if (out.device) {
        // Asked of the system only when nothing is stored: listing the ports takes a moment.
        *out.device = settings.contains(settingskeys::device)
                          ? settings.value(settingskeys::device).toString()
                          : serialports::defaultDevice(serialports::available());
    }
    if (out.baudrate)
        *out.baudrate = settings.value(settingskeys::baudrate, "19200").toString();
    if (out.tcpPort)
        *out.tcpPort = settings.value(settingskeys::tcpPort, "6045").toString();
    if (out.isSelected)
        *out.isSelected = settings.value(settingskeys::isSelected, true).toBool();

    // This stays true only when every requested password read got an answer. With no password
    // outputs, it stays true.
    bool remembered = true;
    for (const auto& [output, key] : {std::pair{out.userPassword, settingskeys::userPassword},
                                      std::pair{out.rootPassword, settingskeys::rootPassword}}) {
        if (!output)
            continue;
        const passwordstore::ReadResult stored = passwordstore::read(key);
        *output = stored.password;
        remembered = remembered && stored.answered;
    }
    if (out.passwordsRemembered)
        *out.passwordsRemembered = remembered;

    if (out.lastNode)
        *out.lastNode = settings.value(settingskeys::lastNode).toString();

    if (out.nodeList) {
        // If the node file cannot be read, the widget is left untouched.
        if (const auto nodes = readNodeFile(nodeFile))
            nodelist::show(*out.nodeList, *nodes);
    }
}
