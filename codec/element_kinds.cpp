/*
 * Binds each codec to the one shape the layout engine calls. Each row holds encode and decode
 * adapters that pass a step's width and argument on, plus the number of text values taken, a check
 * of the step's width, a default per value position and a rule that bends refused values into
 * range. Rows follow the enum's order, which a compile-time check enforces, so element_kind_of is
 * a plain index. The fit rules either clamp parsed integers to the byte width's range or trim
 * texts through fit_text, testing each candidate with a trial encode.
 */
#include "element_kinds.h"

#include "charsets.h"
#include "elemen.h"
#include "utf8.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ostrel {

namespace {

constexpr int no_values(const step&) {
    return 0;
}
constexpr int one_value(const step&) {
    return 1;
}
constexpr bool unsigned_width(const step& s) {
    return s.width >= 1 && s.width <= ULONG_ENCODE_MAX;
}
constexpr bool signed_width(const step& s) {
    return s.width >= 1 && s.width <= LONG_ENCODE_MAX;
}
constexpr std::string_view no_blank(const step&, std::size_t) {
    return {};
}
constexpr std::string_view zero(const step&, std::size_t) {
    return "0";
}
constexpr std::string_view empty_text(const step&, std::size_t) {
    return "";
}
constexpr std::string_view undefined(const step&, std::size_t) {
    return "undefined";
}
void no_fit(const step&, std::span<std::string>) {}

// An integral text in the syntax the codecs read, or false.
bool integral(const std::string& text, long long& value, bool& overflow) {
    // strtoll with base 0 accepts decimal, 0x hex and leading-0 octal; a text with anything after
    // the number, such as "12abc", is not integral, and clamp_values leaves it alone.
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 0);
    overflow = errno == ERANGE;
    return *end == '\0';
}

// Clamps integral values to [lo, hi]; other texts are left for the caller.
void clamp_values(std::span<std::string> values, long long lo, long long hi) {
    for (std::string& v : values) {
        long long n = 0;
        bool overflow = false;
        if (!integral(v, n, overflow))
            continue;
        // An overflowing text parses to LLONG_MIN or LLONG_MAX, so its sign picks the bound:
        // "99999999999999999999" becomes hi.
        if (overflow || n < lo || n > hi)
            v = std::to_string(n < lo ? lo : hi);
    }
}

// The ranges of ulong_encode and long_encode for the step's width.
void fit_unsigned(const step& s, std::span<std::string> values) {
    // Width 2 gives 0 to 65535, and width 4 gives 0 to 4294967295.
    clamp_values(values, 0, static_cast<long long>((1ull << (8 * s.width)) - 1));
}
void fit_signed(const step& s, std::span<std::string> values) {
    // Width 3 gives half = 8388608 and the range -8388608 to 8388607, matching long_encode.
    long long half = 1ll << (8 * s.width - 1);
    clamp_values(values, -half, half - 1);
}

void fit_string(const step& s, std::span<std::string> values) {
    for (std::string& v : values) {
        // Each candidate is encoded into scratch, so the real image is untouched. quiet_flag is
        // raised around the trial because a refusal is an expected answer in this search, not a
        // user error.
        v = fit_text(v, [&](const std::string& candidate) {
            unsigned char scratch[256];
            const char* txt[] = {candidate.c_str()};
            const usym_t sym[] = {s.sections};
            ++quiet_flag;
            bool ok = string_encode(s.width, scratch, txt, sym, s.arg);
            --quiet_flag;
            return ok;
        });
    }
}

bool bit_template(const step& s) {
    std::size_t letters = 0;
    // Spaces are ignored and every other character must be 0, 1, ?, p or n; a one-byte template
    // needs exactly eight of them, as in "0000 ?pn1".
    for (char c : s.arg) {
        if (c == ' ')
            continue;
        if (std::string_view("01?pn").find(c) == std::string_view::npos)
            return false;
        ++letters;
    }
    return s.width == 1 && letters == 8;
}

// Rows in the order of `codec`; element_kind_of indexes them.
constexpr std::string_view timer_blank(const step&, std::size_t index) {
    // A duration takes two values, the amount and then its unit, so the blank is zero seconds.
    return index == 0 ? "0" : "s";
}

// Rows in the order of `codec`; element_kind_of indexes them.
constexpr element_kind kinds[] = {
    {codec::ident, "ident",
     [](const step& s, std::string_view version, unsigned char* out, txt_span, sym_span) {
         // The version text is cut to the width and the rest padded with zeros; fits demands 16
         // bytes.
         std::memset(out, 0, s.width);
         std::memcpy(out, version.data(), std::min<std::size_t>(version.size(), s.width));
         return true;
     },
     // Read when the version was detected.
     [](const step&, std::string_view, const unsigned char*, sym_span, dec_writer&) { return true; },
     no_values, [](const step& s) { return s.width == 16; }, no_blank, no_fit},
    {codec::version_number, "version_number",
     [](const step& s, std::string_view version, unsigned char* out, txt_span, sym_span) {
         // version_number_of turns "1.3" into 0x13. Decode is given the same number for
         // const_uint_decode, so the header is checked against the chosen version rather than read
         // from the image.
         return const_uint_encode(s.width, out, version_number_of(version));
     },
     [](const step& s, std::string_view version, const unsigned char* in, sym_span, dec_writer&) {
         return const_uint_decode(s.width, in, version_number_of(version));
     },
     no_values, unsigned_width, no_blank, no_fit},
    {codec::const_uint, "const_uint",
     [](const step& s, std::string_view, unsigned char* out, txt_span, sym_span) {
         return const_uint_encode(s.width, out, s.constant);
     },
     [](const step& s, std::string_view, const unsigned char* in, sym_span, dec_writer&) {
         return const_uint_decode(s.width, in, s.constant);
     },
     no_values, unsigned_width, no_blank, no_fit},
    {codec::bitfield, "bitfield",
     [](const step& s, std::string_view, unsigned char* out, txt_span txt, sym_span usym) {
         return bitfield_encode(s.width, out, txt, usym, s.arg);
     },
     [](const step& s, std::string_view, const unsigned char* in, sym_span usym, dec_writer& w) {
         return bitfield_decode(s.width, in, usym, w, s.arg);
     },
     [](const step& s) { return bitfield_values(s.arg); }, bit_template, zero, no_fit},
    {codec::int_, "int",
     [](const step& s, std::string_view, unsigned char* out, txt_span txt, sym_span usym) {
         return int_encode(s.width, out, txt, usym);
     },
     [](const step& s, std::string_view, const unsigned char* in, sym_span usym, dec_writer& w) {
         return int_decode(s.width, in, usym, w);
     },
     one_value, signed_width, zero, fit_signed},
    {codec::uint, "uint",
     [](const step& s, std::string_view, unsigned char* out, txt_span txt, sym_span usym) {
         return uint_encode(s.width, out, txt, usym);
     },
     [](const step& s, std::string_view, const unsigned char* in, sym_span usym, dec_writer& w) {
         return uint_decode(s.width, in, usym, w);
     },
     one_value, unsigned_width, zero, fit_unsigned},
    {codec::uint_bigendian, "uint_bigendian",
     [](const step& s, std::string_view, unsigned char* out, txt_span txt, sym_span usym) {
         return uint_bigendian_encode(s.width, out, txt, usym);
     },
     [](const step& s, std::string_view, const unsigned char* in, sym_span usym, dec_writer& w) {
         return uint_bigendian_decode(s.width, in, usym, w);
     },
     one_value, unsigned_width, zero, fit_unsigned},
    {codec::string, "string",
     [](const step& s, std::string_view, unsigned char* out, txt_span txt, sym_span usym) {
         return string_encode(s.width, out, txt, usym, s.arg);
     },
     [](const step& s, std::string_view, const unsigned char* in, sym_span usym, dec_writer& w) {
         return string_decode(s.width, in, usym, w, s.arg);
     },
     // Every charset of the list must exist: the empty text is representable in each.
     one_value, [](const step& s) { return s.width >= 1 && !s.arg.empty() && chs_representable(s.arg, ""); },
     empty_text, fit_string},
    {codec::timer_const, "timer_const",
     [](const step& s, std::string_view, unsigned char* out, txt_span txt, sym_span usym) {
         return timer_const_encode(s.width, out, txt, usym);
     },
     [](const step& s, std::string_view, const unsigned char* in, sym_span usym, dec_writer& w) {
         return timer_const_decode(s.width, in, usym, w);
     },
     [](const step&) { return 2; }, [](const step& s) { return s.width == 4; }, timer_blank, no_fit},
    {codec::aigain, "aigain",
     [](const step& s, std::string_view, unsigned char* out, txt_span txt, sym_span usym) {
         return aigain_encode(s.width, out, txt, usym);
     },
     [](const step& s, std::string_view, const unsigned char* in, sym_span usym, dec_writer& w) {
         return aigain_decode(s.width, in, usym, w);
     },
     [](const step&) { return 6; }, [](const step& s) { return s.width == 11; }, undefined, no_fit},
    {codec::aiprop, "aiprop",
     [](const step& s, std::string_view, unsigned char* out, txt_span txt, sym_span usym) {
         // Both counts scale the element: with alarm = 1 and noalarm = 1 the step takes 9 values
         // and must be 17 bytes wide.
         return aiprop_encode(s.width, out, txt, usym, s.alarm, s.noalarm);
     },
     [](const step& s, std::string_view, const unsigned char* in, sym_span usym, dec_writer& w) {
         return aiprop_decode(s.width, in, usym, w, s.alarm, s.noalarm);
     },
     [](const step& s) { return 5 * s.alarm + 3 * s.noalarm + 1; },
     [](const step& s) { return s.width == 10 * s.alarm + 6 * s.noalarm + 1; }, undefined, no_fit},
    {codec::ao, "ao",
     [](const step& s, std::string_view, unsigned char* out, txt_span txt, sym_span usym) {
         return ao_encode(s.width, out, txt, usym);
     },
     [](const step& s, std::string_view, const unsigned char* in, sym_span usym, dec_writer& w) {
         return ao_decode(s.width, in, usym, w);
     },
     [](const step&) { return 3; }, [](const step& s) { return s.width == 6; }, undefined, no_fit},
};

constexpr bool rows_in_codec_order() {
    // Each row's kind must equal its index, and the row count must reach codec::ao, which is taken
    // as the enum's last value; element_kind_of relies on both.
    for (std::size_t i = 0; i < std::size(kinds); ++i)
        if (static_cast<std::size_t>(kinds[i].kind) != i)
            return false;
    return std::size(kinds) == static_cast<std::size_t>(codec::ao) + 1;
}
static_assert(rows_in_codec_order(), "one row per codec, in the order of the enum");

} // namespace

const element_kind& element_kind_of(codec kind) {
    // The kind must be a value of the enum; the static_assert above is what makes the index land
    // on its own row.
    return kinds[static_cast<std::size_t>(kind)];
}

std::string fit_text(std::string_view text, const std::function<bool(const std::string&)>& accepts) {
    std::vector<std::string> chars;
    // In the first pass each UTF-8 character is tested alone and kept only if accepted; an invalid
    // byte is stepped over singly and always dropped.
    for (std::size_t i = 0; i < text.size();) {
        uint32_t cp = 0;
        int n = utf8_ucp(reinterpret_cast<const unsigned char*>(text.data() + i), text.size() - i, cp);
        std::size_t len = n > 0 ? static_cast<std::size_t>(n) : 1; // an invalid byte alone
        std::string one(text.substr(i, len));
        if (n > 0 && accepts(one))
            chars.push_back(std::move(one));
        i += len;
    }
    std::string kept;
    for (const std::string& c : chars)
        kept += c;
    // The second pass cuts whole characters from the end. With an accepts that takes at most three
    // one-byte characters, "abcd" loses d and "abc" is returned; if nothing is accepted, the
    // result is empty.
    while (!chars.empty() && !accepts(kept)) {
        kept.resize(kept.size() - chars.back().size());
        chars.pop_back();
    }
    return kept;
}

unsigned version_number_of(std::string_view version) {
    unsigned n = 0;
    // Every decimal digit is shifted in as a nibble and anything else is skipped: "1.3" gives 0x13
    // and "2.1" gives 0x21.
    for (char c : version)
        if (c >= '0' && c <= '9')
            n = n << 4 | static_cast<unsigned>(c - '0');
    return n;
}

} // namespace ostrel
