// Integers, the text area, the decoder's writer and the scalar element codecs, with literal bytes.
#include "dec_writer.h"
#include "diag_capture.h"
#include "elemen.h"
#include "element_codecs.h"
#include "hex.h"
#include "param_name.h"
#include "tctx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace ostrel;

namespace {

using testsupport::hex;

TEST(Integers, EncodeAndDecode) {
    diag_capture diag;
    unsigned char b[4] = {};
    EXPECT_FALSE(ulong_encode(1, b, 256, "x"));
    EXPECT_EQ(b[0], 0x00) << "the low byte is written all the same";
    EXPECT_EQ(diag.take(), "E: Number 256 does not fit into 1 bytes.\nF: x\n");
    // 0xFFFFFFFF is the greatest value four unsigned bytes hold. It is written low byte first, and
    // here every byte is FF.
    EXPECT_TRUE(ulong_encode(4, b, 0xFFFFFFFF, "x"));
    EXPECT_EQ(hex({b, 4}), "FF FF FF FF");

    // -128 is the least value one signed byte holds. In two's complement it is 0x80.
    EXPECT_TRUE(long_encode(1, b, -128, "x"));
    EXPECT_EQ(b[0], 0x80);
    // The byte is preset to 0x11, so the next assertion can tell that an out-of-range signed value
    // leaves the buffer untouched. The unsigned encoder above instead still wrote its low byte.
    b[0] = 0x11;
    // 128 is one beyond 127, the greatest value one signed byte holds.
    EXPECT_FALSE(long_encode(1, b, 128, "x"));
    EXPECT_EQ(b[0], 0x11) << "nothing written";
    EXPECT_EQ(diag.take(), "E: Number 128 does not fit into 1 bytes.\nF: x\n");
    // -32769 is one below -32768, the least value two signed bytes hold. The F line names the
    // symbol passed in, here y.
    EXPECT_FALSE(long_encode(2, b, -32769, "y"));
    EXPECT_EQ(diag.take(), "E: Number -32769 does not fit into 2 bytes.\nF: y\n");
    // -1 in three bytes sign-extends to all ones.
    EXPECT_TRUE(long_encode(3, b, -1, "x"));
    EXPECT_EQ(hex({b, 3}), "FF FF FF");

    // Decoding is little-endian. {FF, 7F} is 0x7FFF = 32767. {00, 80} is 0x8000, whose top bit
    // makes it -32768. {FE, FF, FF} is 0xFFFFFE, which the sign bit of the last byte turns into
    // -2.
    const unsigned char pos[] = {0xFF, 0x7F}, neg[] = {0x00, 0x80}, three[] = {0xFE, 0xFF, 0xFF};
    EXPECT_EQ(long_decode(2, pos), 32767);
    EXPECT_EQ(long_decode(2, neg), -32768);
    EXPECT_EQ(long_decode(3, three), -2);
    // The unsigned decoder keeps the top bit as magnitude: the bytes read low first give
    // 0x80001234 = 2147488308, not a negative number.
    const unsigned char le[] = {0x34, 0x12, 0x00, 0x80};
    EXPECT_EQ(ulong_decode(4, le), 0x80001234ul);
}

// A writer into a string, and the image and text context of a test.
struct area {
    // The image starts as 64 zero bytes, so any byte an encoder leaves alone reads back as 00.
    std::vector<unsigned char> image = std::vector<unsigned char>(64, 0);
    tctx ctx;
    // The context starts writing at pos and may not go past end. FitsExactlyAtTheEnd shows that a
    // terminator landing at end - 1 still fits.
    area(unsigned pos, unsigned end) { tctx_init(ctx, pos, end); }
    // Gives the hex of the half-open range [from, to); to must not be below from.
    std::string bytes(unsigned from, unsigned to) const { return hex({image.data() + from, to - from}); }
};

// A chain joins its values with 0x26 and ends with 0x0D. For a, "", b, "", "" it writes 61 26 26
// 62 0D: the empty second value is the two adjacent separators, and the two trailing empties take
// no bytes at all.
TEST(TextArea, ChainDropsTrailingEmptyValuesAndPadsOnDecode) {
    diag_capture diag;
    area a(0, 32);
    const char* values[] = {"a", "", "b", "", ""};
    const usym_t syms[] = {"s0", "s1", "s2", "s3", "s4"};
    ASSERT_TRUE(encode_text_chain(values, syms, a.image.data(), a.ctx));
    EXPECT_EQ(a.bytes(0, a.ctx.pos), "61 26 26 62 0D");

    // Each name gets a count of 1, so every decoded value opens its own section.
    const tda group[] = {{"s0", 1}, {"s1", 1}, {"s2", 1}, {"s3", 1}, {"s4", 1}};
    tctx rd;
    tctx_init(rd, 0, 32);
    std::string text = capture_output([&](std::FILE* f) {
        dec_writer w;
        w.out = f;
        dec_printf_init(w, 5, group);
        // The image holds only three values, so the decoder must supply s3 and s4 as empty strings
        // to fill the five symbols.
        EXPECT_TRUE(decode_text_chain(syms, a.image.data(), rd, w));
    });
    EXPECT_EQ(text, "[s0]\n\"a\"\n[s1]\n\"\"\n[s2]\n\"b\"\n[s3]\n\"\"\n[s4]\n\"\"\n");
    // The reader stops just past the terminator: five bytes consumed.
    EXPECT_EQ(rd.pos, 5u);

    area empty(0, 8);
    const char* blanks[] = {"", ""};
    // Only the first two symbols are passed, matching the two blank values.
    ASSERT_TRUE(encode_text_chain(blanks, std::span(syms).first(2), empty.image.data(), empty.ctx));
    EXPECT_EQ(empty.bytes(0, empty.ctx.pos), "0D") << "an all-empty chain is one terminator";
    EXPECT_EQ(diag.take(), "");
}

// In a simple text the byte 0x26 is an ordinary character, so R&D is stored as is. In a chain the
// same byte would split the value, so it is refused, and the F line names the value's symbol t.
TEST(TextArea, SeparatorOnlyForbiddenInChains) {
    diag_capture diag;
    const char* amp[] = {"R&D"};
    const usym_t sym[] = {"t"};
    area simple(0, 16);
    EXPECT_TRUE(encode_text_simple(amp, sym, simple.image.data(), simple.ctx));
    EXPECT_EQ(simple.bytes(0, simple.ctx.pos), "52 26 44 0D");
    area chained(0, 16);
    const char* pair[] = {"R&D", "x"};
    const usym_t syms[] = {"t", "u"};
    EXPECT_FALSE(encode_text_chain(pair, syms, chained.image.data(), chained.ctx));
    EXPECT_EQ(diag.take(), "E: String contains separator byte 0x26 (in charset 'CP437, GSM').\nF: t\n");
}

// The range [10, 15) holds five bytes. abcd plus its terminator at offset 14 fill it, leaving pos
// at 15. abcde would need six bytes, so it is refused before anything is written, and the message
// reports the starting offset 10.
TEST(TextArea, FitsExactlyAtTheEnd) {
    diag_capture diag;
    const usym_t sym[] = {"t"};
    const char* four[] = {"abcd"};
    area fits(10, 15);
    EXPECT_TRUE(encode_text_simple(four, sym, fits.image.data(), fits.ctx)) << "terminator at end - 1";
    EXPECT_EQ(fits.ctx.pos, 15u);
    const char* five[] = {"abcde"};
    area over(10, 15);
    EXPECT_FALSE(encode_text_simple(five, sym, over.image.data(), over.ctx));
    EXPECT_EQ(over.bytes(10, 15), "00 00 00 00 00") << "nothing written";
    EXPECT_EQ(diag.take(), "E: EEPROM overflow (offset 10).\nF: t\n");
}

// The euro sign exists in neither CP437 nor GSM. An embedded CR is the terminator byte 0x0D. An
// empty entry in a list is reported with its index counted from zero, here 1.
TEST(TextArea, EncodingMessages) {
    diag_capture diag;
    const usym_t sym[] = {"t"};
    area a(0, 16);
    const char* euro[] = {"\xE2\x82\xAC"};
    EXPECT_FALSE(encode_text_simple(euro, sym, a.image.data(), a.ctx));
    EXPECT_EQ(diag.take(), "E: Unable to convert string to charset 'CP437, GSM'.\nF: t\n");
    const char* cr[] = {"a\rb"};
    EXPECT_FALSE(encode_text_simple(cr, sym, a.image.data(), a.ctx));
    EXPECT_EQ(diag.take(), "E: String contains terminator byte 0x0D (in charset 'CP437, GSM').\nF: t\n");
    const char* list[] = {"111", "", "x"};
    EXPECT_FALSE(encode_text_list(list, "sender_allowed", a.image.data(), a.ctx));
    EXPECT_EQ(diag.take(), "E: Empty string in string list (index 1).\nF: sender_allowed\n");
}

// Builds a writer whose sections follow group and passes the group size as the section count. It
// runs body against that writer and returns everything it wrote.
std::string decode_with(const std::vector<tda>& group, std::function<void(dec_writer&)> body) {
    return capture_output([&](std::FILE* f) {
        dec_writer w;
        w.out = f;
        dec_printf_init(w, static_cast<int>(group.size()), group);
        body(w);
    });
}

// Counts give how many values a section takes. a takes the first value. b, with 0, never appears.
// c takes the next two under a single header. Only three values fit in all, so the fourth is
// dropped.
TEST(Writer, GroupsSkipEmptySectionsAndListsOpenAtOnce) {
    std::string text = decode_with({{"a", 1}, {"b", 0}, {"c", 2}}, [](dec_writer& w) {
        dec_printf(w, "%d", 1);
        dec_printf(w, "%d", 2);
        dec_printf(w, "%d", 3);
        dec_printf(w, "%d", 4); // beyond the group: not written
    });
    EXPECT_EQ(text, "[a]\n\"1\"\n[c]\n\"2\"\n\"3\"\n");
    // A count of -1 prints the header at once, even when no value follows.
    EXPECT_EQ(decode_with({{"sender_allowed", -1}}, [](dec_writer&) {}), "[sender_allowed]\n");
}

// 0x80 is not ASCII, so decoding the first string fails. Every section left in the group is then
// written empty, including b even though its byte B is valid. The message is a G line, without an
// F line.
TEST(Writer, DecoderFailureEmptiesTheRestOfTheGroup) {
    diag_capture diag;
    const unsigned char bad[] = {'A', 0x80};
    const unsigned char good[] = {'B'};
    std::string text = decode_with({{"a", 1}, {"b", 1}}, [&](dec_writer& w) {
        dec_print_string(w, "ASCII", bad);
        dec_print_string(w, "ASCII", good);
    });
    EXPECT_EQ(text, "[a]\n\"\"\n[b]\n\"\"\n");
    EXPECT_EQ(diag.take(), "G: ascii_decode: Non-ascii binary data.\n");
}

// With pos equal to end there is no byte to read, so the closing 0x0D cannot be found. The decoder
// fails and reports offset 8.
TEST(TextArea, ListAtTheEndIsIncomplete) {
    diag_capture diag;
    area a(8, 8);
    std::string text = decode_with({{"sender_allowed", -1}}, [&](dec_writer& w) {
        EXPECT_FALSE(decode_text_list(a.image.data(), "sender_allowed", a.ctx, w));
    });
    EXPECT_EQ(diag.take(),
              "G: EEPROM error: Constant byte 0x0D not found at offset 8, incomplete binary file.\n");
}

// The scalar codecs: values in, bytes out, and back.
struct scalar_case {
    const char* name;
    // Each row wraps a codec with its size, template or charset fixed, so every row shares one
    // call shape.
    std::function<bool(unsigned char*, txt_span, sym_span)> encode;
    std::vector<const char*> values;
    bool ok;
    // Left empty when the row checks no bytes.
    std::string bytes; // written bytes (hex) when ok or when the element is stored anyway
    std::string diag;
};

void PrintTo(const scalar_case& c, std::ostream* os) {
    *os << c.name;
}

class ScalarEncode : public ::testing::TestWithParam<scalar_case> {};

TEST_P(ScalarEncode, BytesAndMessages) {
    const scalar_case& c = GetParam();
    diag_capture diag;
    // The first value is named s0 and any later one s1, so F lines show which value was at fault.
    std::vector<usym_t> syms;
    for (std::size_t i = 0; i < c.values.size(); ++i)
        syms.push_back(i == 0 ? "s0" : "s1");
    unsigned char out[16];
    // 0xEE marks bytes the encoder did not touch.
    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(c.encode(out, c.values, syms), c.ok);
    if (!c.bytes.empty()) {
        // Each byte takes three characters of hex minus the final space. So a length of 5 ("00
        // 80") compares (5 + 1) / 3 = 2 bytes.
        EXPECT_EQ(hex({out, (c.bytes.size() + 1) / 3}), c.bytes);
    }
    EXPECT_EQ(diag.take(), c.diag);
}

// The template describes one byte, highest bit first. Spaces only separate the nibbles.
auto bitfield(const char* templ) {
    return [templ](unsigned char* o, txt_span t, sym_span s) { return bitfield_encode(1, o, t, s, templ); };
}
auto string_field(int n, const char* cs) {
    return [n, cs](unsigned char* o, txt_span t, sym_span s) { return string_encode(n, o, t, s, cs); };
}
auto int_field(int n) {
    return [n](unsigned char* o, txt_span t, sym_span s) { return int_encode(n, o, t, s); };
}
auto uint_field(int n) {
    return [n](unsigned char* o, txt_span t, sym_span s) { return uint_encode(n, o, t, s); };
}
auto uint_be_field(int n) {
    return [n](unsigned char* o, txt_span t, sym_span s) { return uint_bigendian_encode(n, o, t, s); };
}
// The timer always uses four bytes; amount and unit are its two values.
bool timer_field(unsigned char* o, txt_span t, sym_span s) {
    return timer_const_encode(4, o, t, s);
}

// Bit rows: "000p pppp" with 1 0 1 1 0 gives 0001 0110 = 0x16. In "1?n0 0ppp" the ? takes no value
// and is written 0, n stores 1 inverted as 0, and ppp takes 0 1 1, giving 0x83. Bad logical values
// count as 0 yet the byte is stored, here 01. The timer counts hundredths of a second, big-endian.
// 1.5 min = 9000 = 0x2328. 1 h = 360000 = 0x057E40. 42949672.95 s = 0xFFFFFFFF. Its .957 variant
// rounds to 4294967295.7, which overflows, and the fault names both symbols.
INSTANTIATE_TEST_SUITE_P(
    Table, ScalarEncode,
    ::testing::Values(
        scalar_case{"bits", bitfield("000p pppp"), {"1", "0", "1", "1", "0"}, true, "16", ""},
        scalar_case{"inverted and fixed bits", bitfield("1?n0 0ppp"), {"1", "0", "1", "1"}, true, "83", ""},
        scalar_case{
            "bad logical values still store the byte",
            bitfield("0000 0ppp"),
            {"true", " 1", "1"},
            false,
            "01",
            "E: Expected logical value, got 'true'.\nF: s0\nE: Expected logical value, got ' 1'.\nF: s1\n"},
        scalar_case{"int lowest", int_field(2), {"-32768"}, true, "00 80", ""},
        scalar_case{"int highest", int_field(2), {"32767"}, true, "FF 7F", ""},
        scalar_case{"int over",
                    int_field(2),
                    {"32768"},
                    false,
                    "",
                    "E: Number 32768 does not fit into 2 bytes.\nF: s0\n"},
        scalar_case{"uint hex", uint_field(2), {"0x1234"}, true, "34 12", ""},
        scalar_case{"uint over",
                    uint_field(1),
                    {"256"},
                    false,
                    "",
                    "E: Number 256 does not fit into 1 bytes.\nF: s0\n"},
        scalar_case{"uint negative",
                    uint_field(1),
                    {"-1"},
                    false,
                    "",
                    "E: Expected nonnegative integer, got '-1'.\nF: s0\n"},
        scalar_case{"uint big-endian", uint_be_field(2), {"0x1234"}, true, "12 34", ""},
        scalar_case{"counter delay", uint_be_field(4), {"1"}, true, "00 00 00 01", ""},
        scalar_case{"string fills the field",
                    string_field(8, "ASCII"),
                    {"12345678"},
                    true,
                    "31 32 33 34 35 36 37 38",
                    ""},
        scalar_case{"string padded", string_field(4, "ASCII"), {"ab"}, true, "61 62 00 00", ""},
        scalar_case{"string too long",
                    string_field(8, "ASCII"),
                    {"123456789"},
                    false,
                    "",
                    "E: String value too long.\nF: s0\n"},
        scalar_case{"string not representable",
                    string_field(8, "ASCII"),
                    {"\xC3\xA9"},
                    false,
                    "",
                    "E: Unable to convert string to charset 'ASCII'.\nF: s0\n"},
        scalar_case{"string with a zero byte in GSM",
                    string_field(8, "GSM"),
                    {"a@b"},
                    false,
                    "",
                    "E: String contains zero bytes (in charset 'GSM').\nF: s0\n"},
        scalar_case{"timer minutes", timer_field, {"1.5", "min"}, true, "00 00 23 28", ""},
        scalar_case{"timer hours", timer_field, {"1", "h"}, true, "00 05 7E 40", ""},
        scalar_case{"timer largest", timer_field, {"42949672.95", "s"}, true, "FF FF FF FF", ""},
        scalar_case{"timer rounding up to 2^32",
                    timer_field,
                    {"42949672.957", "s"},
                    false,
                    "",
                    "E: Overflow, 4294967295.7 doesn't fit in a 32-bit unsigned integer.\nF: s0 s1\n"},
        scalar_case{"timer negative",
                    timer_field,
                    {"-1", "s"},
                    false,
                    "",
                    "E: Overflow, -100.0 doesn't fit in a 32-bit unsigned integer.\nF: s0 s1\n"},
        scalar_case{"timer not a number",
                    timer_field,
                    {"nan", "s"},
                    false,
                    "",
                    "E: Overflow, nan doesn't fit in a 32-bit unsigned integer.\nF: s0 s1\n"},
        scalar_case{
            "timer unknown unit", timer_field, {"1", "sec"}, false, "", "E: Unknown unit 'sec'.\nF: s1\n"},
        scalar_case{"timer bad amount",
                    timer_field,
                    {"1,5", "s"},
                    false,
                    "",
                    "E: Expected numeric value, got '1,5'.\nF: s0\n"}),
    by_name());

struct decode_case {
    const char* name;
    // Takes the bytes, the symbols and the writer, and returns whether decoding succeeded.
    std::function<bool(const unsigned char*, sym_span, dec_writer&)> decode;
    std::vector<unsigned char> bytes;
    // The number of symbols the codec is given; 0 for one that writes no value.
    int nvalues;
    bool ok;
    std::string values; // the value lines written
    std::string diag;
};

void PrintTo(const decode_case& c, std::ostream* os) {
    *os << c.name;
}

class ScalarDecode : public ::testing::TestWithParam<decode_case> {};

TEST_P(ScalarDecode, ValuesAndMessages) {
    const decode_case& c = GetParam();
    diag_capture diag;
    std::vector<tda> group;
    std::vector<usym_t> syms;
    for (int i = 0; i < c.nvalues; ++i) {
        group.push_back({i == 0 ? "s0" : "s1", -1});
        syms.push_back(group.back().name);
    }
    bool ok = true;
    // One list section receives every value, so only the value lines show.
    std::string text = capture_output([&](std::FILE* f) {
        dec_writer w;
        w.out = f;
        std::vector<tda> list = {{"v", -1}};
        dec_printf_init(w, 1, list);
        ok = c.decode(c.bytes.data(), syms, w);
    });
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(text, "[v]\n" + c.values);
    EXPECT_EQ(diag.take(), c.diag);
}

// 0x96 is 1001 0110: bit 7 breaks the template's 0, yet the five p bits still yield 1 0 1 1 0. The
// constant is read little-endian as 0x001A. Big-endian 12 34 is 4660. CP437 byte 0x8E decodes to
// the UTF-8 bytes C3 84, and the zero byte ends the string before x y. Timer hundredths: 0x3A98 =
// 15000, that is 150 s, shown as 2.5 min. 0x170C = 5900 stays 59 s. 0x057E40 shows as 1 h.
INSTANTIATE_TEST_SUITE_P(
    Table, ScalarDecode,
    ::testing::Values(
        decode_case{"bits with a wrong fixed bit",
                    [](auto in, auto s, auto& w) { return bitfield_decode(1, in, s, w, "000p pppp"); },
                    {0x96},
                    5,
                    false,
                    "\"1\"\n\"0\"\n\"1\"\n\"1\"\n\"0\"\n",
                    "E: Bit 7 is 1, should be 0.\nF: s0 s1 s1 s1 s1\n"},
        decode_case{"inverted bit",
                    [](auto in, auto s, auto& w) { return bitfield_decode(1, in, s, w, "n??? ????"); },
                    {0x80},
                    1,
                    true,
                    "\"0\"\n",
                    ""},
        decode_case{"constant mismatch",
                    [](auto in, auto, auto&) { return const_uint_decode(2, in, 0x19); },
                    {0x1A, 0x00},
                    0,
                    false,
                    "",
                    "G: const_int: Read 0x001A, should be 0x0019.\n"},
        decode_case{"signed",
                    [](auto in, auto s, auto& w) { return int_decode(2, in, s, w); },
                    {0xFE, 0xFF},
                    1,
                    true,
                    "\"-2\"\n",
                    ""},
        decode_case{"big-endian",
                    [](auto in, auto s, auto& w) { return uint_bigendian_decode(2, in, s, w); },
                    {0x12, 0x34},
                    1,
                    true,
                    "\"4660\"\n",
                    ""},
        decode_case{"string of the whole field",
                    [](auto in, auto s, auto& w) { return string_decode(8, in, s, w, "ASCII"); },
                    {'1', '2', '3', '4', '5', '6', '7', '8'},
                    1,
                    true,
                    "\"12345678\"\n",
                    ""},
        decode_case{"string up to its zero byte",
                    [](auto in, auto s, auto& w) { return string_decode(4, in, s, w, "CP437, GSM"); },
                    {0x8E, 0x00, 'x', 'y'},
                    1,
                    true,
                    "\"\xC3\x84\"\n",
                    ""},
        decode_case{"timer 1.5 min",
                    [](auto in, auto s, auto& w) { return timer_const_decode(4, in, s, w); },
                    {0x00, 0x00, 0x23, 0x28},
                    2,
                    true,
                    "\"1.5\"\n\"min\"\n",
                    ""},
        decode_case{"timer 2.5 min",
                    [](auto in, auto s, auto& w) { return timer_const_decode(4, in, s, w); },
                    {0x00, 0x00, 0x3A, 0x98},
                    2,
                    true,
                    "\"2.5\"\n\"min\"\n",
                    ""},
        decode_case{"timer 59 s",
                    [](auto in, auto s, auto& w) { return timer_const_decode(4, in, s, w); },
                    {0x00, 0x00, 0x17, 0x0C},
                    2,
                    true,
                    "\"59\"\n\"s\"\n",
                    ""},
        decode_case{"timer 1 h",
                    [](auto in, auto s, auto& w) { return timer_const_decode(4, in, s, w); },
                    {0x00, 0x05, 0x7E, 0x40},
                    2,
                    true,
                    "\"1\"\n\"h\"\n",
                    ""}),
    by_name());

} // namespace
