// The GSM modem that a Runo module talks to on the bench: bytes from the module's line go in,
// the bytes to write back come out, and what happened (a message sent by the module, a status, a
// SIM slot freed) is kept as notices for the caller to collect. No I/O and no thread: whoever
// owns the line (the simulation window's worker, runo-modem) feeds it and writes back.
//
// By default the replies are byte for byte what the module expects. With standard replies on,
// the responder answers as a GSM modem does, so that common SMS tools accept it: status lines end
// with "OK", the prompt is CR LF "> ", SIM locations count from 1, PDU mode, and a command it does
// not implement is refused ("ERROR", or "+CME ERROR: 4" once +CMEE asks for it).
//
// One owner feeds it and takes its notices; only setStandardReplies() may be called from another
// thread (it takes effect from the next byte). The SIM store it uses has its own lock.
#pragma once

#include "atCommand.h"
#include "modemStatus.h"
#include "simStore.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace modem {

struct ModemNotice {
    // MessageRefused: the module sent a message the modem refused; its text as far as it was
    // kept, its length in SMS characters and the error the module got.
    enum class Kind { MessageReceived, StatusText, SlotFreed, MessageRefused };
    Kind kind;
    std::string phone; // of a received or refused message
    std::string text;  // of a received or refused message
    int slot = -1;     // freed
    ModemStatus status = ModemStatus::CommunicationInProgress; // of a status notice
    int characters = 0;                                        // of a refused message
    int undecodable = 0;    // bytes of a message from the module that its code page has no character for
    std::string error = {}; // sent to the module for a refused message
};

class ModemResponder {
    enum class Outcome;

public:
    using Handler = Outcome (ModemResponder::*)(const AtCommand&, std::string&);

    explicit ModemResponder(SimStore& sim);

    std::string greeting();                   // written once when the line opens ("\r\nOK\r\n")
    std::string feed(std::string_view bytes); // bytes from the line -> bytes to write (echo included)
    std::vector<ModemNotice> takeNotices();   // notices produced since the last call, in order
    // Announcements of messages put on the SIM since the last call ("+CMTI"), as +CNMI asked
    // for in standard replies; empty otherwise. Call it after putting a message on the card.
    std::string simChanged();
    void setStandardReplies(bool on);         // off by default: byte-exact default replies
    bool standardReplies() const;
    bool echo() const;

    // What the responder keeps at most for one command line and one message body, in either mode.
    static constexpr std::size_t MaxLine = 512;

private:
    enum class Phase { Command, Body };
    // How a standard command ended: on to the next command of the line, refused, or the line's
    // final result written already (a message error, a prompt).
    enum class Outcome { Done, Unsupported, BadArguments, Finished };

    // The handler of a standard command by its name; nullptr when it is not implemented.
    static Handler handlerFor(const std::string& name);

    void takeByte(char c, std::string& out);
    void takeBodyByte(char c, std::string& out);
    void runCommand(std::string command, std::string& out);
    bool runDefault(std::string& rest, std::string& out);
    void runStandard(std::string_view afterAt, std::string& out);
    void finishBody(std::string& out);
    void finishStandardBody(std::string& out);
    void listDefault(std::string& out);
    void status(ModemStatus status);
    void freed(int slot);
    std::string refusal(Outcome why) const;

    // Standard replies, one handler per command (modemStandard.cpp).
    Outcome basic(const AtCommand& c, std::string& out);
    Outcome identify(const AtCommand& c, std::string& out);
    Outcome fixed(const AtCommand& c, std::string& out);
    Outcome cpin(const AtCommand& c, std::string& out);
    Outcome creg(const AtCommand& c, std::string& out);
    Outcome csq(const AtCommand& c, std::string& out);
    Outcome cmee(const AtCommand& c, std::string& out);
    Outcome csms(const AtCommand& c, std::string& out);
    Outcome cnmi(const AtCommand& c, std::string& out);
    Outcome cops(const AtCommand& c, std::string& out);
    Outcome cbc(const AtCommand& c, std::string& out);
    Outcome cmgd(const AtCommand& c, std::string& out);
    Outcome cmgl(const AtCommand& c, std::string& out);
    Outcome cmgr(const AtCommand& c, std::string& out);
    Outcome cmgs(const AtCommand& c, std::string& out);
    Outcome cscs(const AtCommand& c, std::string& out);
    Outcome csca(const AtCommand& c, std::string& out);
    Outcome cpms(const AtCommand& c, std::string& out);
    Outcome cmgf(const AtCommand& c, std::string& out);
    std::string entry(const char* command, int slot, const SIMmessage& m) const;
    std::string toCharset(const std::string& utf8) const;
    std::string fromCharset(const std::string& bytes) const;

    SimStore& sim_;
    std::vector<ModemNotice> notices_;

    Phase phase_ = Phase::Command;
    std::string line_;      // the command or message body read so far
    bool overlong_ = false; // the line or body went past its limit: refused once, at its end
    std::size_t dropped_ = 0; // bytes of a message body past its limit, counted for the refusal
    std::string recipient_; // of the message being submitted (its length in PDU mode)
    bool echo_ = true;
    std::atomic<bool> standard_{false}; // the window's check box may flip it from its own thread
    bool bodyStandard_ = false;         // the mode the message being submitted was started in

    // State a standard tool sets and reads back.
    bool pduMode_ = false;
    std::string charset_ = "IRA";
    int cregMode_ = 0;
    int errorMode_ = 0;    // +CMEE: 0 "ERROR", 1 numeric, 2 verbose
    int smsService_ = 0;   // +CSMS
    int newMessageMode_ = 0; // +CNMI <mode>
    int newMessageMt_ = 0;   // +CNMI <mt>: 1 announces a message stored on the SIM
    int operatorFormat_ = 0; // +COPS: 0 long, 1 short, 2 numeric
    int reference_ = 0; // of the last message sent in standard replies
    std::string serviceCentre_ = "+420999000000";
    std::uint64_t announced_ = 0; // serial of the newest SIM message seen by simChanged()
};

} // namespace modem
