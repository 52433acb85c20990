#include "modemResponder.h"

#include "modemReplies.h"
#include "moduleText.h"
#include "smsPdu.h"

#include <algorithm>
#include <utility>

namespace modem {

namespace {

// What the module's firmware reads at most at once; longer lines are cut into commands of
// this size. Standard tools write longer set-up lines and PDUs, so the standard replies
// read more, and refuse a line or a message body that goes past that as a whole.
// One SMS holds 160 characters of the GSM alphabet: a longer body is taken whole up to its Ctrl-Z
// (kept up to the standard replies' bound, the rest counted) and refused, so that its rest is
// never read as commands.
constexpr std::size_t DefaultBodyLength = 160;
constexpr std::size_t StandardCommandLimit = 256;
constexpr std::size_t StandardBodyLimit = 512; // the longest submit PDU in hex, and some

std::string unquoted(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != '"')
            out += c;
    return out;
}

} // namespace

ModemResponder::ModemResponder(SimStore& sim) : sim_(sim) {
    for (const SIMmessage& m : sim_.snapshot())
        announced_ = std::max(announced_, m.serial);
}

std::string ModemResponder::greeting() {
    return Ok;
}

void ModemResponder::setStandardReplies(bool on) {
    standard_ = on;
}

bool ModemResponder::standardReplies() const {
    return standard_;
}

bool ModemResponder::echo() const {
    return echo_;
}

std::vector<ModemNotice> ModemResponder::takeNotices() {
    std::vector<ModemNotice> out;
    out.swap(notices_);
    return out;
}

void ModemResponder::status(ModemStatus s) {
    ModemNotice n{ModemNotice::Kind::StatusText, {}, {}, -1, s};
    notices_.push_back(std::move(n));
}

void ModemResponder::freed(int slot) {
    notices_.push_back({ModemNotice::Kind::SlotFreed, {}, {}, slot});
}

std::string ModemResponder::simChanged() {
    std::string out;
    std::uint64_t newest = announced_;
    auto slots = sim_.snapshot();
    for (int i = 0; i < SimStore::Slots; ++i) {
        const SIMmessage& m = slots[i];
        if (m.empty || m.serial <= announced_)
            continue;
        newest = std::max(newest, m.serial);
        if (standard_ && newMessageMode_ != 0 && newMessageMt_ == 1)
            out += line("+CMTI: \"SM\"," + std::to_string(i + 1));
    }
    announced_ = newest;
    return out;
}

std::string ModemResponder::feed(std::string_view bytes) {
    std::string out;
    for (char c : bytes)
        takeByte(c, out);
    return out;
}

// One byte at a time, so the replies do not depend on how the line cut the bytes into reads:
// a command that arrives in the same read as the one before it is answered on its own.
void ModemResponder::takeByte(char c, std::string& out) {
    if (echo_)
        out += c;
    if (phase_ == Phase::Body) {
        takeBodyByte(c, out);
        return;
    }
    if (c == '\r') {
        if (std::exchange(overlong_, false)) {
            line_.clear();
            out += Error;
            return;
        }
        runCommand(std::exchange(line_, {}), out);
        return;
    }
    if (!standard_) {
        line_ += c;
        if (line_.size() >= DefaultCommandLimit)
            runCommand(std::exchange(line_, {}), out);
    } else if (line_.size() < StandardCommandLimit) {
        line_ += c;
    } else {
        overlong_ = true;
    }
}

void ModemResponder::takeBodyByte(char c, std::string& out) {
    if (c == CtrlZ) {
        finishBody(out);
        return;
    }
    if (!bodyStandard_) {
        if (line_.size() < StandardBodyLimit) {
            line_ += c;
        } else {
            overlong_ = true;
            ++dropped_;
        }
        return;
    }
    if (c == Esc) {
        // A tool gives up on a message with escape; a modem then sends nothing.
        line_.clear();
        overlong_ = false;
        phase_ = Phase::Command;
        out += Ok;
    } else if (line_.size() < StandardBodyLimit) {
        line_ += c;
    } else {
        overlong_ = true; // refused once its Ctrl-Z comes, so that its rest is no command
    }
}

void ModemResponder::runCommand(std::string command, std::string& out) {
    if (standard_) {                    // one mode for the whole command
        command = trimmedLine(command); // tools end lines with CR LF; the LF starts the next one
        if (command.empty())
            return;
        if (!startsWithNoCase(command, "at")) {
            out += Error;
            return;
        }
        runStandard(std::string_view(command).substr(2), out);
        return;
    }
    if (command.empty())
        return;
    if (!matchPrefix(command, "at")) {
        out += Error;
        return;
    }
    if (runDefault(command, out))
        out += Error;
}

// The module's command table; true when the command must be answered "ERROR".
bool ModemResponder::runDefault(std::string& rest, std::string& out) {
    if (rest.empty()) {
        out += Ok;
        status(ModemStatus::CommunicationInProgress);
        return false;
    }
    if (matchPrefix(rest, "e")) {
        auto on = parseDecimal(rest);
        if (!on)
            return true;
        echo_ = *on != 0;
        out += Ok;
        status(ModemStatus::CommunicationInProgress);
        return false;
    }
    if (matchPrefix(rest, "+cpin")) {
        if (matchPrefix(rest, "?")) {
            out += line("+CPIN: READY");
            status(ModemStatus::InitializingModem);
            return false;
        }
        if (matchPrefix(rest, "=")) {
            out += Ok;
            status(ModemStatus::PinInserted);
            return false;
        }
        return true;
    }
    if (matchPrefix(rest, "+creg")) {
        if (matchPrefix(rest, "?")) {
            out += line("+CREG: 0,1");
            status(ModemStatus::Registered);
            return false;
        }
        return true;
    }
    if (matchPrefix(rest, "+csq")) {
        out += line("+CSQ: 25, 99");
        out += Ok;
        return false;
    }
    if (matchPrefix(rest, "+cmgd=")) {
        auto slot = parseDecimal(rest);
        // A number that names no slot touches nothing and is refused, so the module learns
        // that nothing was deleted.
        if (!slot || !sim_.remove(*slot))
            return true;
        freed(*slot);
        status(ModemStatus::MessageDeleted);
        out += Ok;
        return false;
    }
    if (matchPrefix(rest, "+cmgs=")) {
        recipient_ = unquoted(rest);
        out += "\r\n>";
        phase_ = Phase::Body;
        bodyStandard_ = false;
        return false;
    }
    if (matchPrefix(rest, "+cmgl")) {
        listDefault(out);
        out += Ok;
        return false;
    }
    out += Ok;
    return false;
}

void ModemResponder::listDefault(std::string& out) {
    auto slots = sim_.snapshot();
    for (int i = 0; i < SimStore::Slots; ++i) {
        const SIMmessage& m = slots[i];
        if (m.empty)
            continue;
        out += "\r\n+CMGL: " + std::to_string(i) + ",\"REC UNREAD\",\"" + m.phone + "\",\r\n" +
               encodeModuleText(m.text);
    }
}

void ModemResponder::finishBody(std::string& out) {
    phase_ = Phase::Command;
    if (bodyStandard_) {
        finishStandardBody(out);
        return;
    }
    const ModuleText body = decodeModuleText(std::exchange(line_, {}));
    overlong_ = false;
    const int characters = body.smsCharacters + static_cast<int>(std::exchange(dropped_, 0));
    if (characters > static_cast<int>(DefaultBodyLength)) {
        ModemNotice refused{ModemNotice::Kind::MessageRefused, recipient_, body.utf8};
        refused.characters = characters;
        refused.undecodable = body.undecodable;
        refused.error = "+CMS ERROR: 305"; // invalid text mode parameter, as a modem answers a long text
        out += line(refused.error);
        notices_.push_back(std::move(refused));
        status(ModemStatus::MessageTooLong);
        return;
    }
    ModemNotice received{ModemNotice::Kind::MessageReceived, recipient_, body.utf8};
    received.undecodable = body.undecodable;
    notices_.push_back(std::move(received));
    out += line("+CMGS: 0");
    out += Ok;
    status(ModemStatus::MessageReceived);
}

void ModemResponder::finishStandardBody(std::string& out) {
    std::string body = std::exchange(line_, {});
    if (std::exchange(overlong_, false)) {
        out += line(pduMode_ ? "+CMS ERROR: 304" : "+CMS ERROR: 305"); // invalid PDU / text parameter
        status(ModemStatus::MessageUnreadable);
        return;
    }
    SubmittedMessage m;
    if (pduMode_) {
        auto length = parseDecimal(recipient_);
        auto decoded = decodeSubmitPdu(trimmedLine(body), length.value_or(-1));
        if (!decoded) {
            out += line("+CMS ERROR: 304"); // invalid PDU parameter
            status(ModemStatus::MessageUnreadable);
            return;
        }
        m = *decoded;
    } else {
        m = {recipient_, fromCharset(body)};
    }
    notices_.push_back({ModemNotice::Kind::MessageReceived, m.phone, m.text, -1});
    reference_ = (reference_ + 1) % 256;
    out += line("+CMGS: " + std::to_string(reference_));
    out += Ok;
    status(ModemStatus::MessageReceived);
}

std::string ModemResponder::refusal(Outcome why) const {
    bool unsupported = why == Outcome::Unsupported;
    switch (errorMode_) {
    case 1:
        return line(unsupported ? "+CME ERROR: 4" : "+CME ERROR: 50");
    case 2:
        return line(unsupported ? "+CME ERROR: operation not supported" : "+CME ERROR: incorrect parameters");
    default:
        return Error;
    }
}

// A standard line: its commands in order, one final result for all of them.
void ModemResponder::runStandard(std::string_view afterAt, std::string& out) {
    auto commands = parseCommandLine(afterAt);
    if (!commands) {
        out += Error;
        return;
    }
    if (commands->empty())
        status(ModemStatus::CommunicationInProgress);
    for (const AtCommand& c : *commands) {
        Handler handler = handlerFor(c.name);
        Outcome outcome = handler ? (this->*handler)(c, out) : Outcome::Unsupported;
        if (outcome == Outcome::Finished)
            return;
        if (outcome != Outcome::Done) {
            out += refusal(outcome);
            return;
        }
    }
    out += Ok;
}

} // namespace modem
