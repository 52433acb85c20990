// The GSM modem that a Runo module talks to on the bench: bytes from the module's line go in,
// the bytes to write back come out, and what happened (a message sent by the module, a status
// text, a SIM slot freed) is kept as notices for the caller to collect. No I/O and no thread:
// whoever owns the line (the simulation window's worker, runo-modem) feeds it and writes back.
//
// By default the replies are byte for byte what the module expects. With standard replies on,
// the same responder also answers as a GSM modem does, so that common SMS tools accept it:
// status lines end with "OK", the prompt is CR LF "> ", SIM locations count from 1, PDU mode.
//
// One owner feeds it and takes its notices; only setStandardReplies() may be called from another
// thread (it takes effect from the next byte). The SIM store it uses has its own lock.
#pragma once

#include "simStore.h"

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace modem {

struct ModemNotice {
    enum class Kind { MessageReceived, StatusText, SlotFreed };
    Kind kind;
    std::string phone;
    std::string text;
    int slot = -1;
};

class ModemResponder {
public:
    explicit ModemResponder(SimStore& sim);

    std::string greeting();                   // written once when the line opens ("\r\nOK\r\n")
    std::string feed(std::string_view bytes); // bytes from the line -> bytes to write (echo included)
    std::vector<ModemNotice> takeNotices();   // notices produced since the last call, in order
    void setStandardReplies(bool on);         // off by default: byte-exact default replies
    bool standardReplies() const;
    bool echo() const;

    // The clock that stamps messages listed in the standard replies (service-centre time stamp).
    // The system clock unless set; tests pin it.
    void setClock(std::function<std::time_t()> now);

private:
    enum class Phase { Command, Body };

    void takeByte(char c, std::string& out);
    void runCommand(std::string command, std::string& out);
    bool runDefault(std::string& rest, std::string& out);
    std::optional<bool> runStandard(std::string_view rest, std::string& out);
    void finishBody(std::string& out);
    void listDefault(std::string& out);
    void status(const std::string& text);

    // Standard replies.
    bool cpin(std::string_view arg, std::string& out);
    bool creg(std::string_view arg, std::string& out);
    bool cmgd(std::string_view arg, std::string& out);
    bool cmgl(std::string_view arg, std::string& out);
    bool cmgr(std::string_view arg, std::string& out);
    bool cmgs(std::string_view arg, std::string& out);
    bool cscs(std::string_view arg, std::string& out);
    bool csca(std::string_view arg, std::string& out);
    bool cpms(std::string_view arg, std::string& out);
    bool cmgf(std::string_view arg, std::string& out);
    std::string entry(const char* command, int slot, const SIMmessage& m) const;
    std::string timeStamp() const;
    std::string toCharset(const std::string& utf8) const;
    std::string fromCharset(const std::string& bytes) const;

    SimStore& sim_;
    std::vector<ModemNotice> notices_;
    std::function<std::time_t()> now_;

    Phase phase_ = Phase::Command;
    std::string line_;      // the command or message body read so far
    std::string recipient_; // of the message being submitted (its length in PDU mode)
    bool echo_ = true;
    std::atomic<bool> standard_{false}; // the window's check box may flip it from its own thread

    // State a standard tool sets and reads back.
    bool pduMode_ = false;
    std::string charset_ = "IRA";
    int cregMode_ = 0;
    int reference_ = 0; // of the last message sent in standard replies
    std::string serviceCentre_ = "+420999000000";
};

} // namespace modem
