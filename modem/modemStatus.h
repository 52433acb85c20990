// What the modem tells its owner it is doing: one value per status, and its text, written once
// here for runo-modem's notices and the simulation window (which translates it).
#pragma once

namespace modem {

enum class ModemStatus {
    CommunicationInProgress,
    InitializingModem,
    PinInserted,
    Registered,
    MessageDeleted,
    MessageReceived,
    MessageUnreadable,
    MessageTooLong,
};
// The last status, for code that walks all of them.
constexpr ModemStatus LastModemStatus = ModemStatus::MessageTooLong;

// The status in English; the simulation window looks it up in its translation under the
// context statusTextContext.
const char* statusText(ModemStatus status);
extern const char* const statusTextContext;

} // namespace modem
