// The GSM 03.38 default alphabet, one character per byte (unpacked septets), with the escape
// extension table. The modem simulator keeps a table of its own (modem/gsmText.cpp): it speaks the
// standard alphabet with SMS software, while this one keeps the module's choices listed below.
#include "charsets.h"

#include "utf8.h"
#include "util.h"

#include <algorithm>
#include <array>

namespace ostrel {

namespace {

constexpr unsigned char ESC = 0x1B;

// Code point of each 7-bit value. Two choices differ from the usual table: 0x09 decodes to the
// small c with cedilla, and a lone escape to a no-break space.
constexpr std::array<uint16_t, 128> dectab = {
    0x0040, 0x00A3, 0x0024, 0x00A5, 0x00E8, 0x00E9, 0x00F9, 0x00EC, 0x00F2, 0x00E7, 0x000A, 0x00D8, 0x00F8,
    0x000D, 0x00C5, 0x00E5, 0x0394, 0x005F, 0x03A6, 0x0393, 0x039B, 0x03A9, 0x03A0, 0x03A8, 0x03A3, 0x0398,
    0x039E, 0x00A0, 0x00C6, 0x00E6, 0x00DF, 0x00C9, 0x0020, 0x0021, 0x0022, 0x0023, 0x00A4, 0x0025, 0x0026,
    0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033,
    0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x00A1,
    0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D,
    0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A,
    0x00C4, 0x00D6, 0x00D1, 0x00DC, 0x00A7, 0x00BF, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074,
    0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x00E4, 0x00F6, 0x00F1, 0x00FC, 0x00E0,
};

struct encelem {
    uint32_t ucs;
    unsigned char len;
    unsigned char bytes[2];
};

constexpr bool encelem_compar(const encelem& a, const encelem& b) {
    return a.ucs < b.ucs;
}

// Characters that encode beside the inverse of dectab: NUL, the capital C with cedilla, the
// Greek capitals that look like Latin ones, and the escape extension.
constexpr encelem extra[] = {
    {0x0000, 1, {0x00, 0}},   {0x00C7, 1, {0x09, 0}},   {0x0391, 1, {0x41, 0}},   {0x0392, 1, {0x42, 0}},
    {0x0395, 1, {0x45, 0}},   {0x0396, 1, {0x5A, 0}},   {0x0397, 1, {0x48, 0}},   {0x0399, 1, {0x49, 0}},
    {0x039A, 1, {0x4B, 0}},   {0x039C, 1, {0x4D, 0}},   {0x039D, 1, {0x4E, 0}},   {0x039F, 1, {0x4F, 0}},
    {0x03A1, 1, {0x50, 0}},   {0x03A4, 1, {0x54, 0}},   {0x03A5, 1, {0x55, 0}},   {0x03A7, 1, {0x58, 0}},
    {0x000C, 2, {ESC, 0x0A}}, {0x005E, 2, {ESC, 0x14}}, {0x007B, 2, {ESC, 0x28}}, {0x007D, 2, {ESC, 0x29}},
    {0x005C, 2, {ESC, 0x2F}}, {0x005B, 2, {ESC, 0x3C}}, {0x007E, 2, {ESC, 0x3D}}, {0x005D, 2, {ESC, 0x3E}},
    {0x007C, 2, {ESC, 0x40}}, {0x20AC, 2, {ESC, 0x65}},
};

constexpr std::size_t enctab_size = dectab.size() + std::size(extra);

constexpr std::array<encelem, enctab_size> enctab = [] {
    std::array<encelem, enctab_size> t{};
    for (std::size_t i = 0; i < dectab.size(); ++i)
        t[i] = {dectab[i], 1, {static_cast<unsigned char>(i), 0}};
    for (std::size_t i = 0; i < std::size(extra); ++i)
        t[dectab.size() + i] = extra[i];
    std::sort(t.begin(), t.end(), encelem_compar);
    return t;
}();

static_assert(enctab_size == 154);
static_assert(std::adjacent_find(enctab.begin(), enctab.end(),
                                 [](const encelem& a, const encelem& b) { return a.ucs == b.ucs; }) ==
                  enctab.end(),
              "every code point encodes one way");

const encelem* find(uint32_t cp) {
    auto it = std::lower_bound(enctab.begin(), enctab.end(), encelem{cp, 0, {0, 0}}, encelem_compar);
    return it != enctab.end() && it->ucs == cp ? &*it : nullptr;
}

bool gsm_representable(std::string_view text) {
    while (!text.empty())
        if (!find(utf8_next(text)))
            return false;
    return true;
}

std::size_t gsm_byte_count(std::string_view text) {
    std::size_t n = 0;
    while (!text.empty()) {
        const encelem* e = find(utf8_next(text));
        n += e ? e->len : 1;
    }
    return n;
}

void gsm_encode(std::string_view text, unsigned char* out) {
    while (!text.empty()) {
        const encelem* e = find(utf8_next(text));
        if (!e) {
            *out++ = '?';
            continue;
        }
        for (unsigned i = 0; i < e->len; ++i)
            *out++ = e->bytes[i];
    }
}

// The extension character of an escape pair, or nothing.
const encelem* escape_pair(unsigned char follower) {
    for (const encelem& e : extra)
        if (e.len == 2 && e.bytes[1] == follower)
            return &e;
    return nullptr;
}

bool gsm_decode(std::span<const unsigned char> bytes, std::FILE* out) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        unsigned char b = bytes[i];
        if (b >= 0x80) {
            eprintf("gsm_decode: Invalid character code %d.", b);
            return false;
        }
        uint32_t cp = dectab[b];
        if (b == ESC && i + 1 < bytes.size()) {
            if (const encelem* e = escape_pair(bytes[i + 1])) {
                cp = e->ucs;
                ++i;
            }
        }
        if (!chs_put_ucs(cp, out, "gsm_decode: fwrite"))
            return false;
    }
    return true;
}

} // namespace

uint32_t gsm_decode_septet(unsigned char b) {
    return dectab[b & 0x7F];
}
std::size_t gsm_enctab_size() {
    return enctab.size();
}

const chsmod gsm_chsmod = {"GSM", gsm_representable, gsm_byte_count, gsm_encode, gsm_decode};

} // namespace ostrel
