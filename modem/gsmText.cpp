/*
 * Converts text between UTF-8, code points, GSM 7-bit septets and UCS2 octets, with hex as the
 * form written on the line. Code points in a std::u32string are the middle step: utf8Decode or
 * ucs2Decode produce them, gsmEncode or gsmEncodeLossy map them to septets through septetsOf and
 * the two tables, gsmPack squeezes the septets into octets and hexEncode writes those. The way
 * back runs hexDecode, then gsmUnpack and gsmDecode or ucs2Decode, then utf8Encode. No function
 * keeps state between calls.
 */
#include "gsmText.h"

#include <array>

namespace modem {

namespace {

// Septet that announces an extension code in the next septet; it also sits at index 0x1B of the
// basic table.
constexpr std::uint8_t Escape = 0x1B;
// Stands for malformed UTF-8, unpaired surrogates and code points beyond U+10FFFF.
constexpr char32_t Replacement = 0xFFFD;

// Code point of each septet of the default alphabet (0x1B is the escape to the extension table).
constexpr std::array<char16_t, 128> basic = {
    u'@', u'£', u'$', u'¥', u'è', u'é', u'ù', u'ì',  u'ò', u'Ç', u'\n', u'Ø',    u'ø', u'\r', u'Å', u'å',
    u'Δ', u'_', u'Φ', u'Γ', u'Λ', u'Ω', u'Π', u'Ψ',  u'Σ', u'Θ', u'Ξ',  u'\x1B', u'Æ', u'æ',  u'ß', u'É',
    u' ', u'!', u'"', u'#', u'¤', u'%', u'&', u'\'', u'(', u')', u'*',  u'+',    u',', u'-',  u'.', u'/',
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7',  u'8', u'9', u':',  u';',    u'<', u'=',  u'>', u'?',
    u'¡', u'A', u'B', u'C', u'D', u'E', u'F', u'G',  u'H', u'I', u'J',  u'K',    u'L', u'M',  u'N', u'O',
    u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W',  u'X', u'Y', u'Z',  u'Ä',    u'Ö', u'Ñ',  u'Ü', u'§',
    u'¿', u'a', u'b', u'c', u'd', u'e', u'f', u'g',  u'h', u'i', u'j',  u'k',    u'l', u'm',  u'n', u'o',
    u'p', u'q', u'r', u's', u't', u'u', u'v', u'w',  u'x', u'y', u'z',  u'ä',    u'ö', u'ñ',  u'ü', u'à',
};

// The septet that follows an escape, and the code point it stands for.
struct Extension {
    std::uint8_t code;
    char32_t ch;
};
// Searched linearly by both septetsOf and gsmDecode; each character found here costs two septets.
constexpr Extension extension[] = {
    {0x0A, U'\f'}, {0x14, U'^'}, {0x28, U'{'}, {0x29, U'}'}, {0x2F, U'\\'},
    {0x3C, U'['},  {0x3D, U'~'}, {0x3E, U']'}, {0x40, U'|'}, {0x65, U'€'},
};

// The septets of one character, or none.
std::optional<std::vector<std::uint8_t>> septetsOf(char32_t ch) {
    // U+001B is kept out of the basic search so it is never written as a bare escape; no extension
    // entry holds it either, so it yields nullopt. The basic table is searched first, so a
    // character found there takes one septet.
    if (ch != Escape)
        for (std::uint8_t i = 0; i < basic.size(); ++i)
            if (basic[i] == ch)
                return std::vector<std::uint8_t>{i};
    for (const auto& e : extension)
        if (e.ch == ch)
            return std::vector<std::uint8_t>{Escape, e.code};
    return std::nullopt;
}

} // namespace

std::u32string utf8Decode(std::string_view text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        // Number of continuation bytes the lead byte announces; a stray continuation byte
        // (10xxxxxx) or a byte from 0xF8 up gives -1.
        int extra = b < 0x80             ? 0
                    : (b & 0xE0) == 0xC0 ? 1
                    : (b & 0xF0) == 0xE0 ? 2
                    : (b & 0xF8) == 0xF0 ? 3
                                         : -1;
        // On a bad lead or a cut-off sequence only one byte is consumed, so the bytes after it are
        // read again as leads.
        if (extra < 0 || i + extra >= text.size()) {
            out += Replacement;
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three extras.
        // "é" = C3 A9 gives 0xC3 & 0x1F = 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        bool good = true;
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) {
                good = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        // Smallest code point each length may carry; anything below it is over-long, so C0 80
        // decodes to 0 and becomes U+FFFD.
        constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
        // E2 82 41 gives U+FFFD for E2, U+FFFD for the stray 82, then 'A'.
        if (!good || cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += Replacement;
            ++i;
            continue;
        }
        out += cp;
        i += extra + 1;
    }
    return out;
}

std::string utf8Encode(std::u32string_view text) {
    std::string out;
    for (char32_t cp : text) {
        // Invalid values are replaced first, so only encodable code points reach the branches
        // below.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            cp = Replacement;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            // U+20AC gives E2, then 0x80 | 0x02 = 82, then 0x80 | 0x2C = AC.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> gsmEncode(std::u32string_view text) {
    std::vector<std::uint8_t> out;
    for (char32_t ch : text) {
        auto s = septetsOf(ch);
        // All or nothing: the first character outside the alphabet discards the whole result;
        // empty text gives an empty vector, not nullopt.
        if (!s)
            return std::nullopt;
        out.insert(out.end(), s->begin(), s->end());
    }
    return out;
}

std::vector<std::uint8_t> gsmEncodeLossy(std::u32string_view text) {
    std::vector<std::uint8_t> out;
    for (char32_t ch : text) {
        auto s = septetsOf(ch);
        if (s)
            out.insert(out.end(), s->begin(), s->end());
        else
            out.push_back('?');
    }
    return out;
}

std::u32string gsmDecode(const std::vector<std::uint8_t>& septets) {
    std::u32string out;
    for (std::size_t i = 0; i < septets.size(); ++i) {
        // The top bit of each byte is ignored.
        std::uint8_t s = septets[i] & 0x7F;
        if (s != Escape) {
            out += basic[s];
            continue;
        }
        // An escape as the last septet reads as a space and ends the text.
        if (i + 1 == septets.size()) {
            out += U' ';
            break;
        }
        // The septet after an escape is consumed even when it is another escape; a code missing
        // from the table leaves the space.
        std::uint8_t code = septets[++i] & 0x7F;
        char32_t ch = U' ';
        for (const auto& e : extension)
            if (e.code == code)
                ch = e.ch;
        out += ch;
    }
    return out;
}

std::vector<std::uint8_t> gsmPack(const std::vector<std::uint8_t>& septets) {
    // 7n bits rounded up to whole octets: 8 septets give 7 octets, 3 septets (21 bits) give 3.
    std::vector<std::uint8_t> out((septets.size() * 7 + 7) / 8, 0);
    for (std::size_t i = 0; i < septets.size(); ++i) {
        std::size_t bit = i * 7;
        // Septet i starts at bit 7i. For i = 1 (bit 7) its lowest bit becomes the top bit of octet
        // 0 and its other six bits, spilled through v >> 8, fill the low bits of octet 1.
        unsigned v = static_cast<unsigned>(septets[i] & 0x7F) << (bit % 8);
        out[bit / 8] |= static_cast<std::uint8_t>(v & 0xFF);
        if ((v >> 8) && bit / 8 + 1 < out.size())
            out[bit / 8 + 1] |= static_cast<std::uint8_t>(v >> 8);
    }
    return out;
}

std::vector<std::uint8_t> gsmUnpack(const std::vector<std::uint8_t>& octets, std::size_t septetCount,
                                    int fillBits) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < septetCount; ++i) {
        // With fillBits 1, septet 0 comes from bits 1 to 7 of octet 0.
        std::size_t bit = static_cast<std::size_t>(fillBits) + i * 7;
        // Stops when the octets run out, so the result can be shorter than septetCount.
        if (bit / 8 >= octets.size())
            break;
        unsigned v = octets[bit / 8];
        // Septets are read through a two-octet window; past the last octet the upper bits read as
        // zero.
        if (bit / 8 + 1 < octets.size())
            v |= static_cast<unsigned>(octets[bit / 8 + 1]) << 8;
        out.push_back(static_cast<std::uint8_t>((v >> (bit % 8)) & 0x7F));
    }
    return out;
}

std::vector<std::uint8_t> ucs2Encode(std::u32string_view text) {
    std::vector<std::uint8_t> out;
    auto unit = [&out](unsigned u) {
        out.push_back(static_cast<std::uint8_t>(u >> 8));
        out.push_back(static_cast<std::uint8_t>(u & 0xFF));
    };
    for (char32_t cp : text) {
        // U+1F600 minus 0x10000 is 0xF600, giving units D83D (0xD800 + 0x3D) and DE00 (0xDC00 +
        // 0x200).
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        } else {
            // Here cp is above 0xFFFF only when it lies beyond U+10FFFF, which becomes FFFD.
            unit(cp > 0xFFFF ? 0xFFFD : cp);
        }
    }
    return out;
}

std::u32string ucs2Decode(const std::vector<std::uint8_t>& octets) {
    std::u32string out;
    // A trailing odd byte is ignored.
    for (std::size_t i = 0; i + 1 < octets.size(); i += 2) {
        char32_t u = (static_cast<char32_t>(octets[i]) << 8) | octets[i + 1];
        // A high surrogate followed by a low one is combined and four bytes are consumed: D8 3D DE
        // 00 gives 0x1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < octets.size()) {
            char32_t low = (static_cast<char32_t>(octets[i + 2]) << 8) | octets[i + 3];
            if (low >= 0xDC00 && low <= 0xDFFF) {
                out += 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
                continue;
            }
        }
        out += (u >= 0xD800 && u <= 0xDFFF) ? Replacement : u;
    }
    return out;
}

std::string hexEncode(const std::vector<std::uint8_t>& octets) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (auto o : octets) {
        // High nibble first, in upper case: 0x0A gives "0A".
        out += digits[o >> 4];
        out += digits[o & 0x0F];
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> hexDecode(std::string_view hex) {
    // Checking even length first keeps hex[i + 1] in range below.
    if (hex.size() % 2)
        return std::nullopt;
    // Both letter cases are accepted; -1 marks a character that is not hex.
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
    }
    return out;
}

} // namespace modem
