/*
 * Turns responder notices into one-line JSON objects by concatenating strings. quoted makes each
 * string a JSON string literal, and undecodable adds a count field only when the count is nonzero.
 * Each notice kind picks its own fields. StatusText, and any kind value the switch does not name,
 * fall through to a status object built from statusText.
 */
#include "noticeJson.h"

#include "gsmText.h"

#include <cstdio>

namespace modem {

namespace {

std::string quoted(const std::string& text) {
    std::string out = "\"";
    // Working on code points lets each control character be escaped alone while every other
    // character is re-encoded as UTF-8.
    for (char32_t c : utf8Decode(text)) {
        switch (c) {
        case U'"':
            out += "\\\"";
            break;
        case U'\\':
            out += "\\\\";
            break;
        case U'\n':
            out += "\\n";
            break;
        case U'\r':
            out += "\\r";
            break;
        case U'\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += utf8Encode(std::u32string(1, c));
            }
        }
    }
    return out + "\"";
}

// Only a message with bytes its code page lacks says how many.
std::string undecodable(const ModemNotice& notice) {
    return notice.undecodable ? ",\"undecodable\":" + std::to_string(notice.undecodable) : std::string();
}

} // namespace

std::string noticeJson(const ModemNotice& notice) {
    switch (notice.kind) {
    case ModemNotice::Kind::MessageReceived:
        return "{\"event\":\"sms\",\"phone\":" + quoted(notice.phone) + ",\"text\":" + quoted(notice.text) +
               undecodable(notice) + "}";
    case ModemNotice::Kind::MessageRefused:
        return "{\"event\":\"refused\",\"phone\":" + quoted(notice.phone) +
               ",\"text\":" + quoted(notice.text) + ",\"characters\":" + std::to_string(notice.characters) +
               ",\"error\":" + quoted(notice.error) + undecodable(notice) + "}";
    case ModemNotice::Kind::SlotFreed:
        return "{\"event\":\"deleted\",\"slot\":" + std::to_string(notice.slot) + "}";
    case ModemNotice::Kind::StatusText:
        // The status object is returned after the switch.
        break;
    }
    return "{\"event\":\"status\",\"text\":" + quoted(statusText(notice.status)) + "}";
}

std::string storedJson(int slot) {
    return "{\"event\":\"stored\",\"slot\":" + std::to_string(slot) + "}";
}

} // namespace modem
