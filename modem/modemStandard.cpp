// The standard replies: one handler per command, each given the command already cut into name,
// request type and arguments; each writes its information lines and says how it ended, and
// the line's one final result is written by the caller.
#include "modemResponder.h"

#include "gsmText.h"
#include "modemReplies.h"
#include "smsPdu.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#ifndef RUNO_VERSION
// When the build defines no version, the +CGMR reply and the ATI line show "0".
#define RUNO_VERSION "0"
#endif

namespace modem {

// Wraps text as one response line with CR LF before and after. For example, line("OK") is
// "\r\nOK\r\n", so an information line followed by OK gives "\r\n+CSQ: 25, 99\r\n\r\nOK\r\n".
// Every information line and final result of the standard replies is built this way.
std::string line(std::string_view text) {
    std::string out = "\r\n";
    out += text;
    out += "\r\n";
    return out;
}

// The two plain final results are built once with line() and shared by the whole module.
const std::string Ok = line("OK");
const std::string Error = line("ERROR");

// Strips spaces, tabs, CR, LF, NUL and the Esc and Ctrl-Z bytes from both ends, and leaves the
// bytes inside as they are. An all-blank input gives an empty string. For example,
// "\r\nAT+CSQ\x1A" becomes "AT+CSQ".
std::string trimmedLine(std::string_view text) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0' || c == Esc || c == CtrlZ;
    };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

namespace {

// Passes each byte to toupper through unsigned char, so bytes above 127 never reach it as negative
// values. Quoted arguments such as "rec unread" or "sm" are compared after this, regardless of
// case.
std::string upperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// A phone number argument: the first argument, its quotes removed.
std::string numberArgument(std::string_view args) {
    // With no arguments the number is an empty string, and the callers (+CMGS in text mode, +CSCA)
    // take it as it is.
    auto parts = splitArguments(args);
    return parts.empty() ? std::string() : unquote(parts.front());
}

// Identification and set-up commands of standard tools that need no state.
struct Fixed {
    const char* name;
    const char* plain; // the action's reply; nullptr: no action form, "": an action without reply
    // The reply to "AT+X?". A nullptr refuses the query as bad arguments.
    const char* query;
    // The reply to "AT+X=?". A nullptr still succeeds, with only the final result.
    const char* test;
    // Whether "AT+X=..." is accepted. Its arguments are never looked at.
    bool settable;
};
// fixed() looks rows up here by exact name. Every name that handlerFor routes to fixed() needs a
// row here, because fixed() uses the row it finds without checking for the end of the table.
constexpr Fixed fixedReplies[] = {
    {"+CGMI", "Runo", nullptr, nullptr, false},
    {"+CGMM", "runo-modem", nullptr, nullptr, false},
    {"+CGMR", RUNO_VERSION, nullptr, nullptr, false},
    {"+CGSN", "356938035643809", nullptr, nullptr, false},
    {"+CIMI", "230019900000001", nullptr, nullptr, false},
    {"+CFUN", nullptr, "+CFUN: 1", "+CFUN: (0,1),(0,1)", true},
    {"+CGATT", nullptr, "+CGATT: 1", "+CGATT: (0,1)", true},
    {"+CGREG", nullptr, "+CGREG: 0,1", "+CGREG: (0-2)", true},
    {"+CHUP", "", nullptr, nullptr, false},
};

// Indexed by operatorFormat_ (0 long, 1 short, 2 numeric), which cops() only ever sets from a
// parse checked to 0-2. Each name carries its own quotes.
const char* const operatorNames[] = {"\"RUNO\"", "\"RUNO\"", "\"23099\""};

// One row of the name table in handlerFor: an extended command name and the member that answers
// it.
struct Named {
    const char* name;
    ModemResponder::Handler handler;
};

} // namespace

// The name must not be empty, because its first byte is read unchecked. Names starting with '&' or
// an upper-case letter are basic commands and all go to basic(), which sorts them out itself. A
// '+' name must match a table entry exactly. For example, "&D" goes to basic, "+CSQ" goes to csq,
// and "+CLCC" gives nullptr, which marks it as not implemented.
ModemResponder::Handler ModemResponder::handlerFor(const std::string& name) {
    static constexpr Named commands[] = {
    {"+CPIN", &ModemResponder::cpin},   {"+CREG", &ModemResponder::creg},   {"+CSQ", &ModemResponder::csq},
    {"+CMEE", &ModemResponder::cmee},   {"+CSMS", &ModemResponder::csms},   {"+CNMI", &ModemResponder::cnmi},
    {"+COPS", &ModemResponder::cops},   {"+CBC", &ModemResponder::cbc},     {"+CMGD", &ModemResponder::cmgd},
    {"+CMGL", &ModemResponder::cmgl},   {"+CMGR", &ModemResponder::cmgr},   {"+CMGS", &ModemResponder::cmgs},
    {"+CSCS", &ModemResponder::cscs},   {"+CSCA", &ModemResponder::csca},   {"+CPMS", &ModemResponder::cpms},
    {"+CMGF", &ModemResponder::cmgf},   {"+CGMI", &ModemResponder::fixed},  {"+CGMM", &ModemResponder::fixed},
    {"+CGMR", &ModemResponder::fixed},  {"+CGSN", &ModemResponder::fixed},  {"+CIMI", &ModemResponder::fixed},
    {"+CFUN", &ModemResponder::fixed},  {"+CGATT", &ModemResponder::fixed}, {"+CGREG", &ModemResponder::fixed},
    {"+CHUP", &ModemResponder::fixed},
    };
    if (name.front() == '&' || (name.front() >= 'A' && name.front() <= 'Z'))
        return &ModemResponder::basic;
    for (const Named& n : commands)
        if (name == n.name)
            return n.handler;
    return nullptr;
}

// Basic commands: only the settings a modem of this kind keeps are accepted.
ModemResponder::Outcome ModemResponder::basic(const AtCommand& c, std::string& out) {
    const bool plain = c.request == Request::Action || c.args == "0";
    if (c.name == "E") {
        // "ATE" alone means ATE0.
        auto on = c.request == Request::Action ? 0 : parseNumber(c.args, 0, 1);
        // parseNumber gives nothing outside 0-1, so "ATE2" is refused as bad arguments rather than
        // as unsupported.
        if (!on)
            return Outcome::BadArguments;
        echo_ = *on != 0;
        // A change of echo in either direction also reports CommunicationInProgress through
        // status().
        status(ModemStatus::CommunicationInProgress);
        return Outcome::Done;
    }
    if (c.name == "V") // verbose result codes are the only ones there are
        return c.args == "1" ? Outcome::Done : Outcome::Unsupported;
    // Quiet, reset and factory defaults change no state here; they are only acknowledged.
    if (c.name == "Q" || c.name == "Z" || c.name == "&F")
        return plain ? Outcome::Done : Outcome::Unsupported;
    // &C and &D accept the bare form or a value of 0-2, and ignore the value. "AT&D3" is bad
    // arguments.
    if (c.name == "&C" || c.name == "&D")
        return c.request == Request::Action || parseNumber(c.args, 0, 2) ? Outcome::Done : Outcome::BadArguments;
    // ATI and ATI0 write the identification line; any other ATIn is unsupported.
    if (c.name == "I")
        return plain ? identify(c, out) : Outcome::Unsupported;
    // Any other basic command name is unsupported.
    return Outcome::Unsupported;
}

// The identification is one line joined at compile time from string literals with RUNO_VERSION.
// The command's form is not looked at.
ModemResponder::Outcome ModemResponder::identify(const AtCommand&, std::string& out) {
    out += line("Runo runo-modem " RUNO_VERSION);
    return Outcome::Done;
}

// Answers each request type from the matching column of the command's fixedReplies row. A nullptr
// column refuses the action, query and set forms as bad arguments, but a test form without a reply
// still ends as Done. For example, AT+CFUN? writes "+CFUN: 1", AT+CGMI? is bad arguments, and
// AT+CFUN=0 is accepted and changes nothing.
ModemResponder::Outcome ModemResponder::fixed(const AtCommand& c, std::string& out) {
    const Fixed* f = std::find_if(std::begin(fixedReplies), std::end(fixedReplies),
                                  [&](const Fixed& r) { return c.name == r.name; });
    // Writes the text as a line unless it is empty (as for +CHUP's action), and reports Done
    // either way.
    auto reply = [&out](const char* text) {
        if (*text)
            out += line(text);
        return Outcome::Done;
    };
    switch (c.request) {
    case Request::Action:
        return f->plain ? reply(f->plain) : Outcome::BadArguments;
    case Request::Query:
        return f->query ? reply(f->query) : Outcome::BadArguments;
    case Request::Test:
        return f->test ? reply(f->test) : Outcome::Done;
    case Request::Set:
        return f->settable ? Outcome::Done : Outcome::BadArguments;
    }
    // Reached only when c.request holds a value outside the four enumerators.
    return Outcome::BadArguments;
}

// The query always answers READY, and a set accepts any PIN without checking it. The query reports
// InitializingModem and the set reports PinInserted through status(), so the owner sees the usual
// start-up steps.
ModemResponder::Outcome ModemResponder::cpin(const AtCommand& c, std::string& out) {
    switch (c.request) {
    case Request::Query:
        out += line("+CPIN: READY");
        status(ModemStatus::InitializingModem);
        return Outcome::Done;
    case Request::Test:
        return Outcome::Done;
    case Request::Set:
        status(ModemStatus::PinInserted);
        return Outcome::Done;
    case Request::Action:
        break;
    }
    return Outcome::BadArguments;
}

// The query writes the stored mode with registration state 1, and also reports the Registered
// status. A set only stores a mode of 0-2, so "AT+CREG=3" is bad arguments and the stored mode
// stays as it was.
ModemResponder::Outcome ModemResponder::creg(const AtCommand& c, std::string& out) {
    switch (c.request) {
    case Request::Query:
        out += line("+CREG: " + std::to_string(cregMode_) + ",1");
        status(ModemStatus::Registered);
        return Outcome::Done;
    case Request::Test:
        out += line("+CREG: (0-2)");
        return Outcome::Done;
    case Request::Set:
        if (auto mode = parseNumber(c.args, 0, 2)) {
            cregMode_ = *mode;
            return Outcome::Done;
        }
        break;
    case Request::Action:
        break;
    }
    return Outcome::BadArguments;
}

// Only the action form gives signal values, and they never change. The test form lists the ranges,
// and the query and set forms are bad arguments.
ModemResponder::Outcome ModemResponder::csq(const AtCommand& c, std::string& out) {
    if (c.request == Request::Action) {
        out += line("+CSQ: 25, 99");
        return Outcome::Done;
    }
    if (c.request == Request::Test) {
        out += line("+CSQ: (0-31,99),(0-7,99)");
        return Outcome::Done;
    }
    return Outcome::BadArguments;
}

// The errorMode_ stored here decides the form that later refusals take.
ModemResponder::Outcome ModemResponder::cmee(const AtCommand& c, std::string& out) {
    switch (c.request) {
    case Request::Query:
        out += line("+CMEE: " + std::to_string(errorMode_));
        return Outcome::Done;
    case Request::Test:
        out += line("+CMEE: (0-2)");
        return Outcome::Done;
    case Request::Set:
        if (auto mode = parseNumber(c.args, 0, 2)) {
            errorMode_ = *mode;
            return Outcome::Done;
        }
        break;
    case Request::Action:
        break;
    }
    return Outcome::BadArguments;
}

// Message service: phase 2 (0) or phase 2+ (1); either way every kind of message is supported.
ModemResponder::Outcome ModemResponder::csms(const AtCommand& c, std::string& out) {
    switch (c.request) {
    case Request::Query:
        out += line("+CSMS: " + std::to_string(smsService_) + ",1,1,1");
        return Outcome::Done;
    case Request::Test:
        out += line("+CSMS: (0,1)");
        return Outcome::Done;
    case Request::Set:
        if (auto service = parseNumber(c.args, 0, 1)) {
            smsService_ = *service;
            out += line("+CSMS: 1,1,1");
            return Outcome::Done;
        }
        break;
    case Request::Action:
        break;
    }
    return Outcome::BadArguments;
}

ModemResponder::Outcome ModemResponder::cnmi(const AtCommand& c, std::string& out) {
    switch (c.request) {
    case Request::Query:
        out += line("+CNMI: " + std::to_string(newMessageMode_) + "," + std::to_string(newMessageMt_) + ",0,0,0");
        return Outcome::Done;
    case Request::Test:
        out += line("+CNMI: (0-2),(0-3),(0-3),(0-2),(0,1)");
        return Outcome::Done;
    case Request::Set: {
        // The highest allowed value of each of the five parameters, in order. More than five
        // arguments is bad.
        static constexpr int highest[] = {2, 3, 3, 2, 1};
        auto parts = splitArguments(c.args);
        if (parts.empty() || parts.size() > std::size(highest))
            break;
        // Starts from the stored mode and mt, so an empty argument keeps them. The last three
        // parameters are checked but not kept. For example, "AT+CNMI=,1" keeps the mode and sets
        // mt to 1, while "AT+CNMI=2,4" is bad because mt goes only up to 3.
        int values[std::size(highest)] = {newMessageMode_, newMessageMt_, 0, 0, 0};
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (parts[i].empty())
                continue; // left as it is
            auto v = parseNumber(parts[i], 0, highest[i]);
            if (!v)
                return Outcome::BadArguments;
            values[i] = *v;
        }
        // The values are stored only after every argument has passed, so one bad argument leaves
        // both fields unchanged.
        newMessageMode_ = values[0];
        newMessageMt_ = values[1];
        return Outcome::Done;
    }
    case Request::Action:
        break;
    }
    return Outcome::BadArguments;
}

// One network, always chosen automatically; the format of its name is the client's.
ModemResponder::Outcome ModemResponder::cops(const AtCommand& c, std::string& out) {
    switch (c.request) {
    case Request::Query:
        // Since operatorFormat_ stays within 0-2, the index into operatorNames is always in range.
        out += line("+COPS: 0," + std::to_string(operatorFormat_) + "," + operatorNames[operatorFormat_]);
        return Outcome::Done;
    case Request::Test:
        out += line("+COPS: (2,\"RUNO\",\"RUNO\",\"23099\"),,(0-4),(0-2)");
        return Outcome::Done;
    case Request::Set: {
        auto parts = splitArguments(c.args);
        // The mode (0-4) is parsed first. Mode 3 must come with its format, and any third argument
        // is bad.
        auto mode = parts.empty() ? std::nullopt : parseNumber(parts[0], 0, 4);
        if (!mode || parts.size() > 2 || (*mode == 3 && parts.size() != 2))
            break;
        // Modes 1, 2 and 4 are well formed, so they get the unsupported refusal rather than bad
        // arguments.
        if (*mode != 0 && *mode != 3) // manual choice, deregistration
            return Outcome::Unsupported;
        // A format given with mode 0 or 3 replaces operatorFormat_. For example, after AT+COPS=3,2
        // the query answers "+COPS: 0,2,\"23099\"".
        if (parts.size() == 2) {
            auto format = parseNumber(parts[1], 0, 2);
            if (!format)
                break;
            operatorFormat_ = *format;
        }
        return Outcome::Done;
    }
    case Request::Action:
        break;
    }
    return Outcome::BadArguments;
}

// Only the action form gives battery values, and they never change. The test form lists the
// ranges, and the other forms are bad arguments.
ModemResponder::Outcome ModemResponder::cbc(const AtCommand& c, std::string& out) {
    if (c.request == Request::Action) {
        out += line("+CBC: 0,100");
        return Outcome::Done;
    }
    if (c.request == Request::Test) {
        out += line("+CBC: (0-3),(0-100)");
        return Outcome::Done;
    }
    return Outcome::BadArguments;
}

// SIM locations on the line count from 1, as on real SIM cards: location i + 1 is slot i.
ModemResponder::Outcome ModemResponder::cmgd(const AtCommand& c, std::string& out) {
    if (c.request == Request::Test) {
        out += line("+CMGD: (1-10),(0-4)");
        return Outcome::Done;
    }
    if (c.request != Request::Set)
        return Outcome::BadArguments;
    auto parts = splitArguments(c.args);
    if (parts.empty() || parts.size() > 2)
        return Outcome::BadArguments;
    // A location out of range leaves this empty. That refuses flag 0 only, because the delete-all
    // flags ignore the location.
    auto location = parseNumber(parts[0], 1, SimStore::Slots);
    // Without a flag, a single message is deleted. For example, "AT+CMGD=3" empties slot 2.
    std::optional<int> flag = parts.size() == 1 ? 0 : parseNumber(parts[1], 0, 4);
    if (!flag)
        return Outcome::BadArguments;
    std::vector<int> emptied;
    if (*flag == 0) {
        if (!location)
            return Outcome::BadArguments;
        // With flag 0, the slot is reported freed whether or not it held a message.
        sim_.remove(*location - 1);
        emptied.push_back(*location - 1);
    } else {
        // Every message on this SIM is a received one, so each of the "delete all ..." flags
        // empties the card.
        auto slots = sim_.snapshot();
        for (int i = 0; i < SimStore::Slots; ++i)
            if (!slots[i].empty && sim_.remove(i))
                emptied.push_back(i);
    }
    // Freed notices come after all removals, in slot order, followed by one MessageDeleted status
    // for the whole command.
    for (int slot : emptied)
        freed(slot);
    status(ModemStatus::MessageDeleted);
    return Outcome::Done;
}

// The header and body of one listed or read message, each line ended (no leading line end). A
// message keeps the time it arrived at and says whether it has been read.
std::string ModemResponder::entry(const char* command, int slot, const SIMmessage& m) const {
    std::string head = std::string(command) + ": ";
    // Only a +CMGL entry starts with its location, counted from 1; a +CMGR entry has none.
    if (std::string_view(command) == "+CMGL")
        head += std::to_string(slot + 1) + ",";
    if (pduMode_) {
        // PDU mode writes the status (1 read, 0 unread), an empty alpha field and the TPDU length,
        // then the hex PDU on its own line. The PDU is built with the service centre that +CSCA
        // last set.
        DeliverPdu pdu = encodeDeliverPdu(serviceCentre_, m.phone, m.text, m.arrived);
        return head + (m.read ? "1" : "0") + ",," + std::to_string(pdu.tpduLength) + "\r\n" + pdu.hex + "\r\n";
    }
    // Text mode writes the status, the sender in the chosen character set, an empty name and the
    // arrival time, then the body on its own line.
    return head + (m.read ? "\"REC READ\",\"" : "\"REC UNREAD\",\"") + toCharset(m.phone) + "\",,\"" +
           serviceCentreTime(m.arrived) + "\"\r\n" + toCharset(m.text) + "\r\n";
}

ModemResponder::Outcome ModemResponder::cmgl(const AtCommand& c, std::string& out) {
    if (c.request == Request::Test) {
        out += line(pduMode_ ? "+CMGL: (0-4)"
                             : "+CMGL: (\"REC UNREAD\",\"REC READ\",\"STO UNSENT\",\"STO SENT\",\"ALL\")");
        return Outcome::Done;
    }
    if (c.request == Request::Query)
        return Outcome::BadArguments;
    // Without a status the unread ones are listed. Every message on this SIM is a received one.
    std::string which = c.request == Request::Set ? upperCase(unquote(c.args)) : "0";
    // Maps the status asked for onto the messages to list. 4 or ALL lists both kinds, 0 or REC
    // UNREAD lists only unread ones, and 1 or REC READ lists only read ones. For example,
    // AT+CMGL="all" is upper-cased to ALL and lists every stored message.
    bool unread = which == "0" || which == "REC UNREAD" || which == "4" || which == "ALL";
    bool read = which == "1" || which == "REC READ" || which == "4" || which == "ALL";
    // Stored-message statuses are accepted. Since neither read nor unread is then set, they list
    // nothing.
    bool stored = which == "2" || which == "3" || which == "STO UNSENT" || which == "STO SENT";
    if (!unread && !read && !stored)
        return Outcome::BadArguments;
    std::string entries;
    auto slots = sim_.snapshot();
    for (int i = 0; i < SimStore::Slots; ++i) {
        const SIMmessage& m = slots[i];
        if (m.empty || (m.read ? !read : !unread))
            continue;
        entries += entry("+CMGL", i, m);
        // Each listed message is marked read after its entry has been built. The entry still shows
        // the earlier status, and a second AT+CMGL=0 lists none of them.
        sim_.markRead(i);
    }
    // With no entries, only the final result follows. Otherwise one CR LF opens the block, because
    // entry() writes no leading line end.
    if (!entries.empty())
        out += "\r\n" + entries;
    return Outcome::Done;
}

ModemResponder::Outcome ModemResponder::cmgr(const AtCommand& c, std::string& out) {
    if (c.request == Request::Test)
        return Outcome::Done;
    if (c.request != Request::Set)
        return Outcome::BadArguments;
    // Any decimal is taken here. The range is checked below, so a location out of range gets the
    // same +CMS error as an empty slot.
    auto location = parseDecimal(c.args);
    if (!location)
        return Outcome::BadArguments;
    // Only a location in range reads the SIM. Out of range, m keeps its default value for the
    // empty check.
    SIMmessage m;
    if (*location >= 1 && *location <= SimStore::Slots)
        m = sim_.at(*location - 1);
    if (m.empty) {
        out += line("+CMS ERROR: 321"); // invalid memory index: nothing stored there
        // Finished: this error is the line's final result, so no OK or ERROR follows it.
        return Outcome::Finished;
    }
    out += "\r\n" + entry("+CMGR", *location - 1, m);
    // Marked read after the entry is built, so the first read shows REC UNREAD and later reads
    // show REC READ.
    sim_.markRead(*location - 1);
    return Outcome::Done;
}

ModemResponder::Outcome ModemResponder::cmgs(const AtCommand& c, std::string& out) {
    if (c.request == Request::Test)
        return Outcome::Done;
    if (c.request != Request::Set)
        return Outcome::BadArguments;
    if (pduMode_) {
        // In PDU mode the argument is the TPDU length in octets (1-255), kept as text in
        // recipient_ for the body that follows. In text mode it is the number, converted from the
        // chosen character set.
        auto length = parseNumber(c.args, 1, 255);
        if (!length)
            return Outcome::BadArguments;
        recipient_ = std::to_string(*length);
    } else {
        recipient_ = fromCharset(numberArgument(c.args)); // then optionally its type of address
    }
    // The prompt is written now, and Phase::Body sends the following bytes into the message body.
    // bodyStandard_ keeps the body in standard form even if setStandardReplies() flips the mode
    // before the body ends.
    out += "\r\n> ";
    phase_ = Phase::Body;
    bodyStandard_ = true;
    // Finished, because the prompt takes the place of the line's final result; the result comes
    // only after the body.
    return Outcome::Finished;
}

// The charset_ chosen here governs toCharset and fromCharset for numbers and bodies in text mode.
// Names are accepted in any case, so "ucs2" is stored as UCS2.
ModemResponder::Outcome ModemResponder::cscs(const AtCommand& c, std::string& out) {
    switch (c.request) {
    case Request::Query:
        out += line("+CSCS: \"" + charset_ + "\"");
        return Outcome::Done;
    case Request::Test:
        out += line("+CSCS: (\"GSM\",\"IRA\",\"UCS2\")");
        return Outcome::Done;
    case Request::Set: {
        std::string name = upperCase(unquote(c.args));
        if (name != "GSM" && name != "IRA" && name != "UCS2")
            break;
        charset_ = name;
        return Outcome::Done;
    }
    case Request::Action:
        break;
    }
    return Outcome::BadArguments;
}

ModemResponder::Outcome ModemResponder::csca(const AtCommand& c, std::string& out) {
    switch (c.request) {
    case Request::Query:
        // The query always gives type 145.
        out += line("+CSCA: \"" + toCharset(serviceCentre_) + "\",145");
        return Outcome::Done;
    case Request::Test:
        return Outcome::Done;
    case Request::Set:
        // A set stores the number converted from the character set and ignores any type argument.
        // entry() then uses that number in the PDUs it builds.
        serviceCentre_ = fromCharset(numberArgument(c.args));
        return Outcome::Done;
    case Request::Action:
        break;
    }
    return Outcome::BadArguments;
}

// The SIM is the only storage there is; the counts are its real ones.
ModemResponder::Outcome ModemResponder::cpms(const AtCommand& c, std::string& out) {
    // The counts are taken before the switch, so every form reads the SIM. For example, three
    // messages give the same "3,<slots>" pair for each of the three memories.
    auto slots = sim_.snapshot();
    auto used = std::to_string(std::count_if(slots.begin(), slots.end(), [](auto& m) { return !m.empty; }));
    std::string counts = used + "," + std::to_string(SimStore::Slots);
    switch (c.request) {
    case Request::Test:
        out += line("+CPMS: (\"SM\"),(\"SM\"),(\"SM\")");
        return Outcome::Done;
    case Request::Query:
        out += line("+CPMS: \"SM\"," + counts + ",\"SM\"," + counts + ",\"SM\"," + counts);
        return Outcome::Done;
    case Request::Set: {
        auto memories = splitArguments(c.args);
        if (memories.empty() || memories.size() > 3)
            break;
        // Every memory given must be SM, quoted or not and in any case. A single other name
        // refuses the whole set.
        for (const std::string& memory : memories)
            if (upperCase(unquote(memory)) != "SM")
                return Outcome::BadArguments;
        out += line("+CPMS: " + counts + "," + counts + "," + counts);
        return Outcome::Done;
    }
    case Request::Action:
        break;
    }
    return Outcome::BadArguments;
}

// Mode 0 turns PDU mode on and 1 turns text mode on. pduMode_ then selects the forms used by
// +CMGL, +CMGR and +CMGS.
ModemResponder::Outcome ModemResponder::cmgf(const AtCommand& c, std::string& out) {
    switch (c.request) {
    case Request::Query:
        out += line(pduMode_ ? "+CMGF: 0" : "+CMGF: 1");
        return Outcome::Done;
    case Request::Test:
        out += line("+CMGF: (0,1)");
        return Outcome::Done;
    case Request::Set:
        if (auto mode = parseNumber(c.args, 0, 1)) {
            pduMode_ = *mode == 0;
            return Outcome::Done;
        }
        break;
    case Request::Action:
        break;
    }
    return Outcome::BadArguments;
}

// Text mode writes text in the character set the tool chose with +CSCS.
std::string ModemResponder::toCharset(const std::string& utf8) const {
    // UCS2: the UTF-8 text is decoded to characters, encoded as UCS2 and written as hex digits.
    if (charset_ == "UCS2")
        return hexEncode(ucs2Encode(utf8Decode(utf8)));
    if (charset_ == "GSM") {
        // GSM: the text is encoded to septets, and each septet becomes one byte of the string.
        auto septets = gsmEncodeLossy(utf8Decode(utf8));
        return std::string(septets.begin(), septets.end());
    }
    return utf8; // IRA: ASCII passes as it is, and so do the bytes of other characters
}

// The reverse of toCharset. UCS2 input that is not valid hex is returned unchanged rather than
// refused. GSM input is decoded one byte per septet. IRA input is taken as UTF-8 as it stands.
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
