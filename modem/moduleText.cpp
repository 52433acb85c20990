/*
 * Converts between the bytes the module writes on its modem line and UTF-8, and sizes texts as
 * SMS. decodeModuleText maps each byte through the CP437 converter, shows control bytes as hex
 * tags, and adds up the GSM septets of each character. encodeModuleText goes the other way: it
 * uses the code page when gsmEncode accepts the whole text, and UCS2 hex otherwise. smsLength and
 * outsideGsm ask gsmEncode the same question, smsLength for the whole text and outsideGsm for each
 * character.
 */
#include "moduleText.h"

#include "charsets.h"
#include "gsmText.h"

#include <cstdio>
#include <optional>

namespace modem {

namespace {

constexpr int GsmSingle = 160;
constexpr int GsmPart = 153; // a concatenated part gives 7 septets to its header
constexpr int Ucs2Single = 70;
// A UCS2 part holds 3 characters fewer than a single UCS2 message, as a GSM part holds 7 fewer.
constexpr int Ucs2Part = 67;

// CR and LF pass as line breaks; every other byte below 0x20, and 0x7F, has no character in the
// module's text.
bool undecodable(unsigned char b) {
    return (b < 0x20 && b != '\r' && b != '\n') || b == 0x7F;
}

// The module's code page is the converter's: the bytes the module sends are the ones it stored.
std::optional<unsigned char> toCodePage(char32_t ch) {
    // The first decodable byte whose CP437 character is `ch` wins, so encoding never yields a
    // control byte.
    for (unsigned b = 0; b < 0x100; ++b)
        if (!undecodable(static_cast<unsigned char>(b)) &&
            ostrel::cp437_decode_byte(static_cast<unsigned char>(b)) == ch)
            return static_cast<unsigned char>(b);
    return std::nullopt;
}

} // namespace

ModuleText decodeModuleText(std::string_view bytes) {
    ModuleText out;
    std::u32string text;
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        if (undecodable(b)) {
            char shown[8];
            // Byte 0x1B becomes the four characters "<1B>" in the text but counts as one SMS
            // character below.
            std::snprintf(shown, sizeof shown, "<%02X>", b);
            for (const char* p = shown; *p; ++p)
                text += static_cast<char32_t>(*p);
            ++out.undecodable;
            ++out.smsCharacters;
        } else {
            const char32_t ch = ostrel::cp437_decode_byte(b);
            text += ch;
            auto septets = gsmEncode(std::u32string_view(&ch, 1));
            // An extension character such as "€" adds 2 septets; a character gsmEncode rejects
            // still adds 1.
            out.smsCharacters += septets ? static_cast<int>(septets->size()) : 1;
        }
    }
    out.utf8 = utf8Encode(text);
    return out;
}

std::string encodeModuleText(std::string_view utf8) {
    const std::u32string text = utf8Decode(utf8);
    // A single character outside the GSM alphabet sends the whole text as UCS2 hex.
    if (!gsmEncode(text))
        return hexEncode(ucs2Encode(text));
    std::string out;
    for (char32_t ch : text)
        out += static_cast<char>(toCodePage(ch).value_or('?'));
    return out;
}

SmsLength smsLength(std::u32string_view text) {
    SmsLength length;
    if (auto septets = gsmEncode(text)) {
        length.characters = static_cast<int>(septets->size());
    } else {
        length.gsm = false;
        // Octets halved gives 16-bit units, so characters are counted the way UCS2 stores them.
        length.characters = static_cast<int>(ucs2Encode(text).size() / 2);
        length.single = Ucs2Single;
    }
    // For example, 161 GSM characters need (161+152)/153 = 2 parts, 160 stay at 1, and 71 UCS2
    // characters need (71+66)/67 = 2.
    if (length.characters > length.single) {
        const int part = length.gsm ? GsmPart : Ucs2Part;
        length.parts = (length.characters + part - 1) / part;
    }
    return length;
}

std::u32string outsideGsm(std::u32string_view text) {
    std::u32string out;
    // The find keeps each rejected character once, at its first position.
    for (char32_t ch : text)
        if (!gsmEncode(std::u32string_view(&ch, 1)) && out.find(ch) == std::u32string::npos)
            out += ch;
    return out;
}

} // namespace modem
