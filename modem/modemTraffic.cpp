/*
 * Turns the bytes crossing the modem line into log frames for the sink given at construction.
 * Received bytes are gathered into lines: a command ends at CR, and a message body, started by a
 * complete AT+CMGS= line, ends at Ctrl-Z or Esc. Each chunk sent back becomes one frame. A Masker
 * for each direction replaces PIN and password arguments with '*' before any frame is built, and
 * each frame gets a kind, a short English meaning and a time. The destructor flushes a pending
 * partial line.
 */
#include "modemTraffic.h"

#include "atCommand.h"
#include "modemReplies.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace modem {

namespace {

// A meaning longer than this is cut to 60 characters and gets "..." appended, making 63.
constexpr std::size_t LongestMeaning = 60;
// Upper-case command starts whose arguments are secret. They are matched against the last 8 bytes
// seen, which is enough for the longest one, "+CPIN2=", at 7.
constexpr std::array<std::string_view, 4> PasswordCommands = {"+CPIN=", "+CPIN2=", "+CPWD=", "+CLCK="};

struct CommandRow {
    std::string_view command; // upper case, the whole line or its start when it ends with '='
    // A meaning that ends with a space gets the rest of the line, as written, appended to it.
    std::string_view meaning;
};

// Commands a module or an SMS tool sends, and what they ask; others are shown as they are.
constexpr CommandRow Commands[] = {
    {"AT", "attention"},
    {"ATE0", "echo off"},
    {"ATE1", "echo on"},
    {"ATZ", "reset"},
    {"AT+CPIN?", "SIM PIN status query"},
    {"AT+CPIN=", "SIM PIN entry (masked)"},
    {"AT+CSQ", "signal quality query"},
    {"AT+CREG?", "network registration query"},
    {"AT+CMGF=0", "PDU mode"},
    {"AT+CMGF=1", "text mode"},
    {"AT+CMGR=", "read SIM message "},
    {"AT+CMGD=", "delete SIM message "},
    {"AT+CMGL", "list SIM messages"},
    {"AT+CNMI=", "new message indications "},
    {"AT+CSCA?", "service centre query"},
};

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// Only CR, LF and space are trimmed, so a Ctrl-Z or Esc at the end of a line stays in place.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == '\r' || text.front() == '\n' || text.front() == ' '))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.remove_suffix(1);
    return text;
}

std::string shortened(std::string text) {
    if (text.size() > LongestMeaning)
        text = text.substr(0, LongestMeaning) + "...";
    return text;
}

// A quoted argument is a text-mode number, shown up to its closing quote (or to the end if there
// is none). Anything else is shown as a PDU length. For example, "\"12345\",145" gives "AT+CMGS to
// 12345", and "23" gives "AT+CMGS, PDU of 23 octets".
std::string cmgsMeaning(std::string_view argument) {
    if (!argument.empty() && argument.front() == '"') {
        argument.remove_prefix(1);
        return "AT+CMGS to " + std::string(argument.substr(0, argument.find('"')));
    }
    return "AT+CMGS, PDU of " + std::string(argument) + " octets";
}

} // namespace

// Matching uses the upper-cased line, but any argument that is shown comes from the trimmed
// original, keeping its case. +CMGS is checked first. Rows ending with '=' then match by prefix
// and the others only as the whole line, in table order. For example, "at+cmgr=2\r" gives "read
// SIM message 2".
std::string commandMeaning(std::string_view text) {
    const std::string_view line = trimmed(text);
    const std::string command = upper(line);
    if (command.rfind("AT+CMGS=", 0) == 0)
        return cmgsMeaning(line.substr(8));
    for (const CommandRow& row : Commands) {
        if (row.command.back() == '=' && command.rfind(row.command, 0) == 0)
            return row.meaning.back() == ' '
                       ? std::string(row.meaning) + std::string(line.substr(row.command.size()))
                       : std::string(row.meaning);
        if (command == row.command)
            return std::string(row.meaning);
    }
    // A line matching no row is shown with a "command " prefix and cut to length.
    return line.empty() ? "empty line" : shortened("command " + std::string(line));
}

// A lone prompt gets its own meaning. Otherwise each non-empty piece between CR or LF bytes is
// kept, and the pieces are joined with ", ". For example, "\r\n+CSQ: 25, 99\r\n\r\nOK\r\n" gives
// "reply +CSQ: 25, 99, OK".
std::string replyMeaning(std::string_view bytes) {
    if (trimmed(bytes) == ">")
        return "prompt for the message";
    std::string meaning;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = std::min(bytes.find_first_of("\r\n", at), bytes.size());
        if (const std::string_view piece = trimmed(bytes.substr(at, end - at)); !piece.empty())
            meaning += (meaning.empty() ? "" : ", ") + std::string(piece);
        // Skips the line-end byte. After the last piece, end equals the size and the loop stops.
        at = end + 1;
    }
    return shortened("reply " + meaning);
}

// Called once per byte. While masking, every byte up to CR becomes '*' and the call returns true;
// CR ends masking and clears the command. The '=' that starts masking is itself kept, so
// "AT+CPIN=1234\r" is logged as "AT+CPIN=****\r".
bool ModemTraffic::Masker::take(char& c) {
    if (c == '\r') {
        masking = false;
        commandSoFar.clear();
        return false;
    }
    if (masking)
        return c = '*', true;
    // Clears a command that reaches DefaultCommandLimit bytes without a CR, which keeps its size
    // bounded. The check on the last bytes below still applies after that.
    if (commandSoFar.size() >= DefaultCommandLimit)
        commandSoFar.clear();
    // Beside the module's own reading, any command that names a PIN before its '=': a spelling
    // some other reading may take as one costs only its argument in the log.
    if (c == '=' && commandSoFar.find('=') == std::string::npos &&
        (takenAsPinEntry(commandSoFar) || upper(commandSoFar).find("PIN") != std::string::npos))
        masking = true;
    commandSoFar += c;
    recent += char(std::toupper(static_cast<unsigned char>(c)));
    // Only the last 8 upper-cased bytes are kept for the PasswordCommands check.
    if (recent.size() > 8)
        recent.erase(0, recent.size() - 8);
    for (const std::string_view command : PasswordCommands)
        if (recent.size() >= command.size() &&
            recent.compare(recent.size() - command.size(), command.size(), command) == 0)
            masking = true;
    return false;
}

ModemTraffic::ModemTraffic(Sink frameSink) : sink(std::move(frameSink)) {}

// A partial line still pending is sent as a frame before the object goes away.
ModemTraffic::~ModemTraffic() {
    flush();
}

void ModemTraffic::flush() {
    if (!line.empty())
        tellReceived();
}

void ModemTraffic::received(std::string_view bytes) {
    for (char c : bytes) {
        // lineSince records the time of a line's first byte.
        if (line.empty())
            lineSince = traffic::Clock::now();
        lineMasked |= inMasker.take(c);
        line += c;
        // A body ends at Ctrl-Z or Esc and a command ends at CR. An LF that follows a CR starts
        // the next line.
        if (body ? c == CtrlZ || c == Esc : c == '\r')
            tellReceived();
    }
}

void ModemTraffic::tellReceived() {
    std::string bytes = std::exchange(line, {});
    const bool masked = std::exchange(lineMasked, false);
    if (body) {
        body = false;
        // Only a body ended by Ctrl-Z counts as sent, and its length excludes the Ctrl-Z. A body
        // flushed without a terminator counts as cancelled.
        const bool sent = bytes.back() == CtrlZ;
        const std::string meaning =
            sent ? "message body, " + std::to_string(bytes.size() - 1) + " characters" : "message cancelled";
        return tell(traffic::Direction::In, "sms", std::move(bytes), masked, meaning, lineSince);
    }
    std::string meaning = commandMeaning(bytes);
    // A body follows only an AT+CMGS= line that ended with CR, not one cut short by flush().
    body = upper(trimmed(bytes)).rfind("AT+CMGS=", 0) == 0 && bytes.back() == '\r';
    const std::string kind = body ? "sms" : masked ? "pin" : "command";
    tell(traffic::Direction::In, kind, std::move(bytes), masked, std::move(meaning), lineSince);
}

// Each chunk written is one frame, however many lines it holds. outMasker keeps its state from one
// chunk to the next.
void ModemTraffic::sent(std::string_view bytes) {
    std::string shown(bytes);
    bool masked = false;
    for (char& c : shown)
        masked |= outMasker.take(c);
    std::string meaning = replyMeaning(shown);
    tell(traffic::Direction::Out, "reply", std::move(shown), masked, std::move(meaning),
         traffic::Clock::now());
}

void ModemTraffic::tell(traffic::Direction direction, std::string kind, std::string bytes, bool masked,
                        std::string meaning, traffic::Clock::time_point time) {
    // A masked frame shows its masked text; its hex would only repeat it.
    const std::size_t length = bytes.size();
    sink({time, direction, std::move(kind), length, masked, std::move(bytes), std::move(meaning)});
}

} // namespace modem
