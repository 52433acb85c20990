/*
 * Gives the English text for each modem status, as shown in notices and in the simulation window,
 * which translates it. Each string is wrapped in QT_TRANSLATE_NOOP so that Qt's tools can find it
 * for translation. When Qt is absent, the macro is defined to give the text alone.
 */
#include "modemStatus.h"

// Marks the texts for Telvor's translation tool without making this library depend on Qt.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace modem {

// This must equal the context of every QT_TRANSLATE_NOOP below, because translations are looked up
// under this name.
const char* const statusTextContext = "simulateThread";

const char* statusText(ModemStatus status) {
    switch (status) {
    case ModemStatus::CommunicationInProgress:
        return QT_TRANSLATE_NOOP("simulateThread", "Communication in progress.");
    case ModemStatus::InitializingModem:
        return QT_TRANSLATE_NOOP("simulateThread", "Initializing modem");
    case ModemStatus::PinInserted:
        return QT_TRANSLATE_NOOP("simulateThread", "PIN inserted, initializing modem");
    case ModemStatus::Registered:
        return QT_TRANSLATE_NOOP("simulateThread", "Registration status request. Registrated in the network.");
    case ModemStatus::MessageDeleted:
        return QT_TRANSLATE_NOOP("simulateThread", "Message deleted.");
    case ModemStatus::MessageReceived:
        return QT_TRANSLATE_NOOP("simulateThread", "Message received.");
    case ModemStatus::MessageUnreadable:
        return QT_TRANSLATE_NOOP("simulateThread", "Message could not be decoded.");
    case ModemStatus::MessageTooLong:
        return QT_TRANSLATE_NOOP("simulateThread", "Message longer than 160 characters refused.");
    }
    // Reached only for a value outside the enumerators.
    return "";
}

} // namespace modem
