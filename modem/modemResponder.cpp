#include "modemResponder.h"

#include "atCommand.h"
#include "gsmText.h"
#include "smsPdu.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

#ifndef RUNO_VERSION
#define RUNO_VERSION "0"
#endif

namespace modem {

namespace {

constexpr char CtrlZ = 0x1A;
constexpr char Esc = 0x1B;

// What the module's firmware reads at most at once; longer lines are cut into commands of
// this size. Standard tools write longer set-up lines and PDUs, so the standard replies
// read more.
constexpr std::size_t DefaultCommandLimit = 100;
constexpr std::size_t DefaultBodyLimit = 161;
constexpr std::size_t StandardCommandLimit = 256;
constexpr std::size_t StandardBodyLimit = 512; // the longest submit PDU in hex, and some

const char* const CommunicationInProgress = "Communication in progress.";
const char* const InitializingModem = "Initializing modem";
const char* const PinInserted = "PIN inserted, initializing modem";
const char* const Registered = "Registration status request. Registrated in the network.";
const char* const MessageDeleted = "Message deleted.";
const char* const MessageReceived = "Message received.";
const char* const MessageUnreadable = "Message could not be decoded.";

std::string line(std::string_view text) {
    std::string out = "\r\n";
    out += text;
    out += "\r\n";
    return out;
}

const std::string Ok = line("OK");
const std::string Error = line("ERROR");

std::string unquoted(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != '"')
            out += c;
    return out;
}

std::string trimmed(std::string_view text) {
    // Besides blanks: escape and Ctrl-Z, which tools send to leave a message prompt they may
    // have left open, and which a modem at its command prompt ignores.
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0' || c == Esc || c == CtrlZ;
    };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

// Identification and set-up commands of standard tools that need no state: what the query
// ("?") and plain ("") forms answer besides "OK"; the set form ("=...") is accepted.
struct Fixed {
    const char* name;
    const char* plain;
    const char* query;
    const char* test;
};
constexpr Fixed fixedReplies[] = {
    {"+CGMI", "Runo", nullptr, nullptr},
    {"+CGMM", "runo-modem", nullptr, nullptr},
    {"+CGMR", RUNO_VERSION, nullptr, nullptr},
    {"+CGSN", "356938035643809", nullptr, nullptr},
    {"+CIMI", "230019900000001", nullptr, nullptr},
    {"+CNMI", nullptr, "+CNMI: 0,0,0,0,0", "+CNMI: (0-2),(0-3),(0-3),(0-2),(0,1)"},
    {"+CFUN", nullptr, "+CFUN: 1", "+CFUN: (0,1),(0,1)"},
    {"+CGATT", nullptr, "+CGATT: 1", "+CGATT: (0,1)"},
    {"+COPS", nullptr, "+COPS: 0,0,\"RUNO\"", "+COPS: (2,\"RUNO\",\"RUNO\",\"23099\"),,(0-4),(0-2)"},
    {"+CGREG", nullptr, "+CGREG: 0,1", "+CGREG: (0-2)"},
    {"+CHUP", nullptr, nullptr, nullptr},
};

using Handler = bool (ModemResponder::*)(std::string_view, std::string&);

} // namespace

ModemResponder::ModemResponder(SimStore& sim) : sim_(sim), now_([] { return std::time(nullptr); }) {}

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

void ModemResponder::setClock(std::function<std::time_t()> now) {
    now_ = std::move(now);
}

std::vector<ModemNotice> ModemResponder::takeNotices() {
    std::vector<ModemNotice> out;
    out.swap(notices_);
    return out;
}

void ModemResponder::status(const std::string& text) {
    notices_.push_back({ModemNotice::Kind::StatusText, {}, text, -1});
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
        if (c == CtrlZ) {
            finishBody(out);
        } else if (c == Esc && standard_) {
            // A tool gives up on a message with escape; a modem then sends nothing.
            line_.clear();
            phase_ = Phase::Command;
            out += Ok;
        } else {
            line_ += c;
            if (line_.size() >= (standard_ ? StandardBodyLimit : DefaultBodyLimit))
                finishBody(out);
        }
        return;
    }
    if (c == '\r') {
        runCommand(std::exchange(line_, {}), out);
        return;
    }
    line_ += c;
    if (line_.size() >= (standard_ ? StandardCommandLimit : DefaultCommandLimit))
        runCommand(std::exchange(line_, {}), out);
}

void ModemResponder::runCommand(std::string command, std::string& out) {
    const bool standard = standard_; // one mode for the whole command
    if (standard)
        command = trimmed(command); // tools end lines with CR LF; the LF starts the next one
    if (command.empty())
        return;
    if (standard) {
        if (!startsWithNoCase(command, "at")) {
            out += Error;
            return;
        }
        std::string rest = command.substr(2);
        if (auto answered = runStandard(rest, out)) {
            if (!*answered)
                out += Error;
            return;
        }
        if (runDefault(rest, out))
            out += Error;
        return;
    }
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
        status(CommunicationInProgress);
        return false;
    }
    if (matchPrefix(rest, "e")) {
        auto on = parseDecimal(rest);
        if (!on)
            return true;
        echo_ = *on != 0;
        out += Ok;
        status(CommunicationInProgress);
        return false;
    }
    if (matchPrefix(rest, "+cpin")) {
        if (matchPrefix(rest, "?")) {
            out += line("+CPIN: READY");
            status(InitializingModem);
            return false;
        }
        if (matchPrefix(rest, "=")) {
            out += Ok;
            status(PinInserted);
            return false;
        }
        return true;
    }
    if (matchPrefix(rest, "+creg")) {
        if (matchPrefix(rest, "?")) {
            out += line("+CREG: 0,1");
            status(Registered);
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
        notices_.push_back({ModemNotice::Kind::SlotFreed, {}, {}, *slot});
        status(MessageDeleted);
        out += Ok;
        return false;
    }
    if (matchPrefix(rest, "+cmgs=")) {
        recipient_ = unquoted(rest);
        out += "\r\n>";
        phase_ = Phase::Body;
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
        out += "\r\n+CMGL: " + std::to_string(i) + ",\"REC UNREAD\",\"" + m.phone + "\",\r\n" + m.text;
    }
}

void ModemResponder::finishBody(std::string& out) {
    std::string body = std::exchange(line_, {});
    phase_ = Phase::Command;
    if (!standard_) {
        notices_.push_back({ModemNotice::Kind::MessageReceived, recipient_, body, -1});
        out += line("+CMGS: 0");
        out += Ok;
        status(MessageReceived);
        return;
    }
    SubmittedMessage m;
    if (pduMode_) {
        auto length = parseDecimal(recipient_);
        auto decoded = decodeSubmitPdu(trimmed(body), length.value_or(-1));
        if (!decoded) {
            out += line("+CMS ERROR: 304"); // invalid PDU parameter
            status(MessageUnreadable);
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
    status(MessageReceived);
}

// Standard replies: nullopt when the command is not one of them (the module's table answers
// it), else whether it succeeded (false: "ERROR").
std::optional<bool> ModemResponder::runStandard(std::string_view rest, std::string& out) {
    if (startsWithNoCase(rest, "e")) {
        // "ATE" alone means ATE0; what follows the digit (other settings) is accepted.
        rest.remove_prefix(1);
        echo_ = !rest.empty() && rest.front() >= '1' && rest.front() <= '9';
        out += Ok;
        status(CommunicationInProgress);
        return true;
    }
    static constexpr std::pair<const char*, Handler> handlers[] = {
        {"+CPIN", &ModemResponder::cpin}, {"+CREG", &ModemResponder::creg}, {"+CMGD", &ModemResponder::cmgd},
        {"+CMGL", &ModemResponder::cmgl}, {"+CMGR", &ModemResponder::cmgr}, {"+CMGS", &ModemResponder::cmgs},
        {"+CSCS", &ModemResponder::cscs}, {"+CSCA", &ModemResponder::csca}, {"+CPMS", &ModemResponder::cpms},
        {"+CMGF", &ModemResponder::cmgf},
    };
    for (const auto& [name, handler] : handlers)
        if (startsWithNoCase(rest, name))
            return (this->*handler)(rest.substr(std::char_traits<char>::length(name)), out);
    for (const Fixed& f : fixedReplies) {
        if (!startsWithNoCase(rest, f.name))
            continue;
        std::string_view arg = rest.substr(std::char_traits<char>::length(f.name));
        const char* reply = arg.empty() ? f.plain : arg == "?" ? f.query : arg == "=?" ? f.test : nullptr;
        if (reply)
            out += line(reply);
        out += Ok;
        return true;
    }
    return std::nullopt;
}

bool ModemResponder::cpin(std::string_view arg, std::string& out) {
    if (arg == "?") {
        out += line("+CPIN: READY");
        out += Ok;
        status(InitializingModem);
        return true;
    }
    if (arg == "=?") {
        out += Ok;
        return true;
    }
    if (startsWithNoCase(arg, "=")) {
        out += Ok;
        status(PinInserted);
        return true;
    }
    return false;
}

bool ModemResponder::creg(std::string_view arg, std::string& out) {
    if (arg == "?") {
        out += line("+CREG: " + std::to_string(cregMode_) + ",1");
        out += Ok;
        status(Registered);
        return true;
    }
    if (arg == "=?") {
        out += line("+CREG: (0-2)");
        out += Ok;
        return true;
    }
    if (startsWithNoCase(arg, "=")) {
        auto mode = parseDecimal(arg.substr(1));
        if (!mode || *mode < 0 || *mode > 2)
            return false;
        cregMode_ = *mode;
        out += Ok;
        return true;
    }
    return false;
}

// SIM locations on the line count from 1, as on real SIM cards: location i + 1 is slot i.
bool ModemResponder::cmgd(std::string_view arg, std::string& out) {
    if (arg == "=?") {
        out += line("+CMGD: (1-10),(0-4)");
        out += Ok;
        return true;
    }
    if (!startsWithNoCase(arg, "="))
        return false;
    arg.remove_prefix(1);
    std::size_t comma = arg.find(',');
    auto location = parseDecimal(arg.substr(0, comma));
    std::optional<int> flag = comma == std::string_view::npos ? 0 : parseDecimal(arg.substr(comma + 1));
    if (!flag || *flag < 0 || *flag > 4)
        return false;
    std::vector<int> freed;
    if (*flag == 0) {
        if (!location || *location < 1 || *location > SimStore::Slots)
            return false;
        sim_.remove(*location - 1);
        freed.push_back(*location - 1);
    } else {
        // Every message on this SIM is a received one, so each of the "delete all ..." flags
        // empties the card.
        auto slots = sim_.snapshot();
        for (int i = 0; i < SimStore::Slots; ++i)
            if (!slots[i].empty && sim_.remove(i))
                freed.push_back(i);
    }
    for (int slot : freed)
        notices_.push_back({ModemNotice::Kind::SlotFreed, {}, {}, slot});
    status(MessageDeleted);
    out += Ok;
    return true;
}

std::string ModemResponder::timeStamp() const {
    std::time_t when = now_();
    std::tm t{};
    gmtime_r(&when, &t);
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d,%02d:%02d:%02d+00", t.tm_year % 100, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

// The header and body of one listed or read message, each line ended (no leading line end).
std::string ModemResponder::entry(const char* command, int slot, const SIMmessage& m) const {
    std::string head = std::string(command) + ": ";
    if (std::string_view(command) == "+CMGL")
        head += std::to_string(slot + 1) + ",";
    if (pduMode_) {
        DeliverPdu pdu = encodeDeliverPdu(serviceCentre_, m.phone, m.text, now_());
        return head + "0,," + std::to_string(pdu.tpduLength) + "\r\n" + pdu.hex + "\r\n";
    }
    return head + "\"REC UNREAD\",\"" + toCharset(m.phone) + "\",,\"" + timeStamp() + "\"\r\n" +
           toCharset(m.text) + "\r\n";
}

bool ModemResponder::cmgl(std::string_view arg, std::string& out) {
    if (arg == "=?") {
        out += line(pduMode_ ? "+CMGL: (0-4)"
                             : "+CMGL: (\"REC UNREAD\",\"REC READ\",\"STO UNSENT\",\"STO SENT\",\"ALL\")");
        out += Ok;
        return true;
    }
    bool all = true;
    if (!arg.empty()) {
        if (!startsWithNoCase(arg, "="))
            return false;
        std::string which = unquoted(arg.substr(1));
        std::transform(which.begin(), which.end(), which.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        // Messages on this SIM count as unread received ones.
        if (which == "4" || which == "ALL" || which == "0" || which == "REC UNREAD")
            all = true;
        else if (which == "1" || which == "2" || which == "3" || which == "REC READ" ||
                 which == "STO UNSENT" || which == "STO SENT")
            all = false;
        else
            return false;
    }
    std::string entries;
    if (all) {
        auto slots = sim_.snapshot();
        for (int i = 0; i < SimStore::Slots; ++i)
            if (!slots[i].empty)
                entries += entry("+CMGL", i, slots[i]);
    }
    if (!entries.empty())
        out += "\r\n" + entries;
    out += Ok;
    return true;
}

bool ModemResponder::cmgr(std::string_view arg, std::string& out) {
    if (arg == "=?") {
        out += Ok;
        return true;
    }
    if (!startsWithNoCase(arg, "="))
        return false;
    auto location = parseDecimal(arg.substr(1));
    if (!location)
        return false;
    SIMmessage m = sim_.at(*location - 1);
    if (m.empty) {
        out += line("+CMS ERROR: 321"); // invalid memory index: nothing stored there
        return true;
    }
    out += "\r\n" + entry("+CMGR", *location - 1, m);
    out += Ok;
    return true;
}

bool ModemResponder::cmgs(std::string_view arg, std::string& out) {
    if (arg == "=?") {
        out += Ok;
        return true;
    }
    if (!startsWithNoCase(arg, "="))
        return false;
    arg.remove_prefix(1);
    if (pduMode_) {
        auto length = parseDecimal(arg);
        if (!length || *length < 1)
            return false;
        recipient_ = std::to_string(*length);
    } else {
        // The number, then optionally its type of address.
        std::string_view number = arg;
        if (!number.empty() && number.front() == '"') {
            number.remove_prefix(1);
            number = number.substr(0, number.find('"'));
        } else {
            number = number.substr(0, number.find(','));
        }
        recipient_ = fromCharset(std::string(number));
    }
    out += "\r\n> ";
    phase_ = Phase::Body;
    return true;
}

bool ModemResponder::cscs(std::string_view arg, std::string& out) {
    if (arg == "?") {
        out += line("+CSCS: \"" + charset_ + "\"");
        out += Ok;
        return true;
    }
    if (arg == "=?") {
        out += line("+CSCS: (\"GSM\",\"IRA\",\"UCS2\")");
        out += Ok;
        return true;
    }
    if (!startsWithNoCase(arg, "="))
        return false;
    std::string name = unquoted(arg.substr(1));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (name != "GSM" && name != "IRA" && name != "UCS2")
        return false;
    charset_ = name;
    out += Ok;
    return true;
}

bool ModemResponder::csca(std::string_view arg, std::string& out) {
    if (arg == "?") {
        out += line("+CSCA: \"" + toCharset(serviceCentre_) + "\",145");
        out += Ok;
        return true;
    }
    if (arg == "=?") {
        out += Ok;
        return true;
    }
    if (!startsWithNoCase(arg, "="))
        return false;
    std::string_view number = arg.substr(1);
    if (!number.empty() && number.front() == '"') {
        number.remove_prefix(1);
        number = number.substr(0, number.find('"'));
    } else {
        number = number.substr(0, number.find(','));
    }
    serviceCentre_ = fromCharset(std::string(number));
    out += Ok;
    return true;
}

bool ModemResponder::cpms(std::string_view arg, std::string& out) {
    auto slots = sim_.snapshot();
    auto used = std::to_string(std::count_if(slots.begin(), slots.end(), [](auto& m) { return !m.empty; }));
    std::string counts = used + ",10";
    if (arg == "=?") {
        out += line("+CPMS: (\"SM\"),(\"SM\"),(\"SM\")");
        out += Ok;
        return true;
    }
    if (arg == "?") {
        out += line("+CPMS: \"SM\"," + counts + ",\"SM\"," + counts + ",\"SM\"," + counts);
        out += Ok;
        return true;
    }
    if (!startsWithNoCase(arg, "="))
        return false;
    // The SIM is the only storage there is.
    std::string memories = unquoted(arg.substr(1));
    std::size_t from = 0;
    while (from <= memories.size()) {
        std::size_t comma = memories.find(',', from);
        std::string memory = trimmed(memories.substr(from, comma - from));
        if (!(memory.size() == 2 && startsWithNoCase(memory, "SM")))
            return false;
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    out += line("+CPMS: " + counts + "," + counts + "," + counts);
    out += Ok;
    return true;
}

bool ModemResponder::cmgf(std::string_view arg, std::string& out) {
    if (arg == "?") {
        out += line(pduMode_ ? "+CMGF: 0" : "+CMGF: 1");
        out += Ok;
        return true;
    }
    if (arg == "=?") {
        out += line("+CMGF: (0,1)");
        out += Ok;
        return true;
    }
    if (!startsWithNoCase(arg, "="))
        return false;
    auto mode = parseDecimal(arg.substr(1));
    if (!mode || (*mode != 0 && *mode != 1))
        return false;
    pduMode_ = *mode == 0;
    out += Ok;
    return true;
}

// Text mode writes text in the character set the tool chose with +CSCS.
std::string ModemResponder::toCharset(const std::string& utf8) const {
    if (charset_ == "UCS2")
        return hexEncode(ucs2Encode(utf8Decode(utf8)));
    if (charset_ == "GSM") {
        auto septets = gsmEncodeLossy(utf8Decode(utf8));
        return std::string(septets.begin(), septets.end());
    }
    return utf8; // IRA: ASCII passes as it is, and so do the bytes of other characters
}

std::string ModemResponder::fromCharset(const std::string& bytes) const {
    if (charset_ == "UCS2") {
        if (auto octets = hexDecode(bytes))
            return utf8Encode(ucs2Decode(*octets));
        return bytes;
    }
    if (charset_ == "GSM")
        return utf8Encode(gsmDecode(std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
    return bytes;
}

} // namespace modem
