/*
 * Converts between code points and six-byte UTF-8 through one table that gives each sequence
 * length's lead-byte pattern and code-point range. utf8_ucp checks and decodes a single sequence.
 * utf8_check_string uses it over a whole text, utf8_next and utf8_strlen walk text already known
 * to be valid, and utf8_make writes the shortest form.
 */
#include "utf8.h"

#include <cassert>

namespace ostrel {

namespace {

// A lead byte belongs to the row where byte & lead_mask == lead_pattern. min_cp is what makes
// over-long forms fail.
struct utf8_row {
    unsigned char lead_pattern;
    unsigned char lead_mask;
    uint32_t min_cp;
    uint32_t max_cp;
};

// Row n is the form with n continuation bytes.
constexpr utf8_row utf8[MAX_EXBYTES + 1] = {
    {0x00, 0x80, 0x0, 0x7F},         {0xC0, 0xE0, 0x80, 0x7FF},         {0xE0, 0xF0, 0x800, 0xFFFF},
    {0xF0, 0xF8, 0x10000, 0x1FFFFF}, {0xF8, 0xFC, 0x200000, 0x3FFFFFF}, {0xFC, 0xFE, 0x4000000, 0x7FFFFFFF},
};

} // namespace

int utf8_ucp(const unsigned char* s, std::size_t avail, uint32_t& cp) {
    if (avail == 0)
        return 0;
    if (s[0] < 0x80) {
        cp = s[0];
        return 1;
    }
    for (int n = 1; n <= MAX_EXBYTES; ++n) {
        const utf8_row& row = utf8[n];
        if ((s[0] & row.lead_mask) != row.lead_pattern)
            continue;
        if (avail < static_cast<std::size_t>(n) + 1)
            return 0;
        // Keeps the payload bits of the lead byte: for 0xC3 with mask 0xE0 this gives 0x03.
        uint32_t v = s[0] & static_cast<unsigned char>(~row.lead_mask);
        for (int i = 1; i <= n; ++i) {
            if ((s[i] & 0xC0) != 0x80)
                return 0;
            // Each continuation byte adds six bits. For example, C3 A9 gives (0x03 << 6) | 0x29 =
            // 0xE9.
            v = (v << 6) | (s[i] & 0x3F);
        }
        // An over-long form fails here. For example, C0 80 decodes to 0, which is below that row's
        // minimum of 0x80.
        if (v < row.min_cp || v > row.max_cp)
            return 0;
        cp = v;
        return n + 1;
    }
    return 0;
}

uint32_t utf8_next(std::string_view& cursor) {
    uint32_t cp = 0;
    int len = utf8_ucp(reinterpret_cast<const unsigned char*>(cursor.data()), cursor.size(), cp);
    assert(len > 0);
    cursor.remove_prefix(static_cast<std::size_t>(len));
    return cp;
}

int utf8_make(uint32_t cp, char* out) {
    assert(cp <= 0x7FFFFFFF);
    int n = 0;
    // Takes the first row whose max_cp holds cp, which gives the shortest sequence.
    while (cp > utf8[n].max_cp)
        ++n;
    for (int i = n; i > 0; --i) {
        out[i] = static_cast<char>(0x80 | (cp & 0x3F));
        cp >>= 6;
    }
    // The bits left after the shifts fit in the lead byte. For example, 0xE9 gives out[1] = 0xA9,
    // then cp = 3 and out[0] = 0xC3.
    out[0] = static_cast<char>(utf8[n].lead_pattern | cp);
    return n + 1;
}

bool utf8_check_string(std::string_view s) {
    auto p = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t left = s.size();
    // Stops at the first zero byte, so anything after it, valid or not, is never checked.
    while (left > 0 && *p != 0) {
        uint32_t cp = 0;
        int len = utf8_ucp(p, left, cp);
        if (len == 0)
            return false;
        p += len;
        left -= static_cast<std::size_t>(len);
    }
    return true;
}

std::size_t utf8_strlen(std::string_view s) {
    std::size_t n = 0;
    while (!s.empty()) {
        utf8_next(s);
        ++n;
    }
    return n;
}

} // namespace ostrel
