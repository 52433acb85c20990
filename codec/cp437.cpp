// IBM code page 437: the module's display and storage code page. Bytes below 0x80 are ASCII.
#include "charsets.h"

#include "utf8.h"

#include <algorithm>
#include <array>

namespace ostrel {

namespace {

// Code points of the bytes 0x80 to 0xFF.
constexpr std::array<uint16_t, 128> decode_tab = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// One entry of the encode table: a code point and the byte above 0x7F that decodes to it.
struct mapucs {
    uint32_t ucs;
    unsigned char byte;
};

// Orders by code point alone; the same order serves the sort and lower_bound, which is why find's
// key byte can be 0.
constexpr bool mapucs_compar(const mapucs& a, const mapucs& b) {
    return a.ucs < b.ucs;
}

// The exact inverse of decode_tab, sorted by code point for binary search.
constexpr std::array<mapucs, 128> encode_tab = [] {
    // Built at compile time: entry i pairs decode_tab[i] with byte 0x80 + i, and the sort then
    // puts entries in code point order.
    std::array<mapucs, 128> t{};
    for (std::size_t i = 0; i < t.size(); ++i)
        t[i] = {decode_tab[i], static_cast<unsigned char>(0x80 + i)};
    std::sort(t.begin(), t.end(), mapucs_compar);
    return t;
}();

// Returns the entry for cp, or null when no byte above 0x7F decodes to it.
const mapucs* find(uint32_t cp) {
    auto it = std::lower_bound(encode_tab.begin(), encode_tab.end(), mapucs{cp, 0}, mapucs_compar);
    return it != encode_tab.end() && it->ucs == cp ? &*it : nullptr;
}

// utf8_next consumes from the local view until it is empty; ASCII code points always pass, others
// need an entry in the table.
bool cp437_representable(std::string_view text) {
    while (!text.empty()) {
        uint32_t cp = utf8_next(text);
        if (cp >= 0x80 && !find(cp))
            return false;
    }
    return true;
}

// Writes one byte per code point, so out needs room for as many bytes as text has code points; a
// code point with no byte becomes '?'.
void cp437_encode(std::string_view text, unsigned char* out) {
    while (!text.empty()) {
        uint32_t cp = utf8_next(text);
        if (cp < 0x80) {
            *out++ = static_cast<unsigned char>(cp);
        } else {
            const mapucs* m = find(cp);
            *out++ = m ? m->byte : '?';
        }
    }
}

// Stops at the first failed write and returns false.
bool cp437_decode(std::span<const unsigned char> bytes, std::FILE* out) {
    for (unsigned char b : bytes)
        if (!chs_put_ucs(cp437_decode_byte(b), out, "cp437_decode: fwrite"))
            return false;
    return true;
}

} // namespace

uint32_t cp437_decode_byte(unsigned char b) {
    // Bytes below 0x80 are their own code points; the others index decode_tab at b - 0x80.
    return b < 0x80 ? b : decode_tab[b - 0x80];
}

// Encoding writes one byte per code point, so the byte count of a text is its length in code
// points, given here by utf8_strlen.
const chsmod cp437_chsmod = {"CP437", cp437_representable, utf8_strlen, cp437_encode, cp437_decode};

} // namespace ostrel
