#include "element_kinds.h"

#include "charsets.h"
#include "elemen.h"

#include <algorithm>
#include <array>
#include <cstring>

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
bool bit_template(const step& s) {
    std::size_t letters = 0;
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
constexpr element_kind kinds[] = {
    {codec::ident, "ident",
     [](const step& s, std::string_view version, unsigned char* out, txt_span, sym_span) {
         std::memset(out, 0, s.width);
         std::memcpy(out, version.data(), std::min<std::size_t>(version.size(), s.width));
         return true;
     },
     // Read when the version was detected.
     [](const step&, std::string_view, const unsigned char*, sym_span, dec_writer&) { return true; },
     no_values, [](const step& s) { return s.width == 16; }},
    {codec::version_number, "version_number",
     [](const step& s, std::string_view version, unsigned char* out, txt_span, sym_span) {
         return const_uint_encode(s.width, out, version_number_of(version));
     },
     [](const step& s, std::string_view version, const unsigned char* in, sym_span, dec_writer&) {
         return const_uint_decode(s.width, in, version_number_of(version));
     },
     no_values, unsigned_width},
    {codec::const_uint, "const_uint",
     [](const step& s, std::string_view, unsigned char* out, txt_span, sym_span) {
         return const_uint_encode(s.width, out, s.constant);
     },
     [](const step& s, std::string_view, const unsigned char* in, sym_span, dec_writer&) {
         return const_uint_decode(s.width, in, s.constant);
     },
     no_values, unsigned_width},
    {codec::bitfield, "bitfield",
     [](const step& s, std::string_view, unsigned char* out, txt_span txt, sym_span usym) {
         return bitfield_encode(s.width, out, txt, usym, s.arg);
     },
     [](const step& s, std::string_view, const unsigned char* in, sym_span usym, dec_writer& w) {
         return bitfield_decode(s.width, in, usym, w, s.arg);
     },
     [](const step& s) { return bitfield_values(s.arg); }, bit_template},
    {codec::int_, "int",
     [](const step& s, std::string_view, unsigned char* out, txt_span txt, sym_span usym) {
         return int_encode(s.width, out, txt, usym);
     },
     [](const step& s, std::string_view, const unsigned char* in, sym_span usym, dec_writer& w) {
         return int_decode(s.width, in, usym, w);
     },
     one_value, signed_width},
    {codec::uint, "uint",
     [](const step& s, std::string_view, unsigned char* out, txt_span txt, sym_span usym) {
         return uint_encode(s.width, out, txt, usym);
     },
     [](const step& s, std::string_view, const unsigned char* in, sym_span usym, dec_writer& w) {
         return uint_decode(s.width, in, usym, w);
     },
     one_value, unsigned_width},
    {codec::uint_bigendian, "uint_bigendian",
     [](const step& s, std::string_view, unsigned char* out, txt_span txt, sym_span usym) {
         return uint_bigendian_encode(s.width, out, txt, usym);
     },
     [](const step& s, std::string_view, const unsigned char* in, sym_span usym, dec_writer& w) {
         return uint_bigendian_decode(s.width, in, usym, w);
     },
     one_value, unsigned_width},
    {codec::string, "string",
     [](const step& s, std::string_view, unsigned char* out, txt_span txt, sym_span usym) {
         return string_encode(s.width, out, txt, usym, s.arg);
     },
     [](const step& s, std::string_view, const unsigned char* in, sym_span usym, dec_writer& w) {
         return string_decode(s.width, in, usym, w, s.arg);
     },
     // Every charset of the list must exist: the empty text is representable in each.
     one_value, [](const step& s) { return s.width >= 1 && !s.arg.empty() && chs_representable(s.arg, ""); }},
    {codec::timer_const, "timer_const",
     [](const step& s, std::string_view, unsigned char* out, txt_span txt, sym_span usym) {
         return timer_const_encode(s.width, out, txt, usym);
     },
     [](const step& s, std::string_view, const unsigned char* in, sym_span usym, dec_writer& w) {
         return timer_const_decode(s.width, in, usym, w);
     },
     [](const step&) { return 2; }, [](const step& s) { return s.width == 4; }},
    {codec::aigain, "aigain",
     [](const step& s, std::string_view, unsigned char* out, txt_span txt, sym_span usym) {
         return aigain_encode(s.width, out, txt, usym);
     },
     [](const step& s, std::string_view, const unsigned char* in, sym_span usym, dec_writer& w) {
         return aigain_decode(s.width, in, usym, w);
     },
     [](const step&) { return 6; }, [](const step& s) { return s.width == 11; }},
    {codec::aiprop, "aiprop",
     [](const step& s, std::string_view, unsigned char* out, txt_span txt, sym_span usym) {
         return aiprop_encode(s.width, out, txt, usym, s.alarm, s.noalarm);
     },
     [](const step& s, std::string_view, const unsigned char* in, sym_span usym, dec_writer& w) {
         return aiprop_decode(s.width, in, usym, w, s.alarm, s.noalarm);
     },
     [](const step& s) { return 5 * s.alarm + 3 * s.noalarm + 1; },
     [](const step& s) { return s.width == 10 * s.alarm + 6 * s.noalarm + 1; }},
    {codec::ao, "ao",
     [](const step& s, std::string_view, unsigned char* out, txt_span txt, sym_span usym) {
         return ao_encode(s.width, out, txt, usym);
     },
     [](const step& s, std::string_view, const unsigned char* in, sym_span usym, dec_writer& w) {
         return ao_decode(s.width, in, usym, w);
     },
     [](const step&) { return 3; }, [](const step& s) { return s.width == 6; }},
};

constexpr bool rows_in_codec_order() {
    for (std::size_t i = 0; i < std::size(kinds); ++i)
        if (static_cast<std::size_t>(kinds[i].kind) != i)
            return false;
    return std::size(kinds) == static_cast<std::size_t>(codec::ao) + 1;
}
static_assert(rows_in_codec_order(), "one row per codec, in the order of the enum");

} // namespace

const element_kind& element_kind_of(codec kind) {
    return kinds[static_cast<std::size_t>(kind)];
}

unsigned version_number_of(std::string_view version) {
    unsigned n = 0;
    for (char c : version)
        if (c >= '0' && c <= '9')
            n = n << 4 | static_cast<unsigned>(c - '0');
    return n;
}

} // namespace ostrel
