// The four charsets and charset lists, and their tables against independent references:
// glibc's iconv for code page 437 and Perl's Encode for the GSM 03.38 alphabet.
#include "charsets.h"
#include "diag_capture.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace ostrel;

namespace {

std::string encode(std::string_view spec, std::string_view text) {
    std::string out(chs_byte_count(spec, text), '\0');
    chs_encode(spec, text, reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

std::string decode(std::string_view spec, const std::string& bytes, bool expect_ok = true) {
    bool ok = true;
    std::string text = capture_output([&](std::FILE* f) {
        ok = chs_decode(spec, {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, f);
    });
    EXPECT_EQ(ok, expect_ok) << spec << " " << ::testing::PrintToString(bytes);
    return text;
}

struct encode_case {
    const char* spec;
    std::string text;
    bool representable;
    std::string bytes; // when representable
};

void PrintTo(const encode_case& c, std::ostream* os) {
    *os << c.spec << " " << ::testing::PrintToString(c.text);
}

class CharsetEncode : public ::testing::TestWithParam<encode_case> {};

TEST_P(CharsetEncode, RepresentsCountsAndEncodes) {
    const encode_case& c = GetParam();
    diag_capture diag;
    EXPECT_EQ(chs_representable(c.spec, c.text), c.representable);
    if (c.representable && *c.spec) {
        EXPECT_EQ(encode(c.spec, c.text), c.bytes);
    }
    EXPECT_EQ(diag.take(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, CharsetEncode,
    ::testing::Values(
        encode_case{"CP437, GSM", "\xC3\x84\xE2\x82\xAC", false, ""},    // the euro sign has no CP437 byte
        encode_case{"CP437, GSM", "\xC3\x84\xC3\xA9", true, "\x8E\x82"}, // A with diaeresis, e with acute
        encode_case{"CP437, GSM", "`", false, ""},                       // grave accent: not in GSM
        encode_case{"CP437, GSM", "\xC3\xA1", false, ""},                // a with acute: not in GSM
        encode_case{"CP437", "\xC3\xA1", true, "\xA0"}, encode_case{"GSM", "\xE2\x82\xAC", true, "\x1B\x65"},
        encode_case{"GSM", "`", false, ""},
        encode_case{"GSM", "\xCE\x91", true, "\x41"}, // Greek capital alpha
        encode_case{
            "GSM", "@[\\]^{|}~\f", true,
            std::string("\0\x1B\x3C\x1B\x2F\x1B\x3E\x1B\x14\x1B\x28\x1B\x40\x1B\x29\x1B\x3D\x1B\x0A", 19)},
        encode_case{"GSM", "\xC3\x87\xC3\xA7", true, "\x09\x09"}, // both cedilla c's to 0x09
        encode_case{"GSM", "\t", false, ""}, encode_case{"GSM", "\r\n", true, "\r\n"},
        encode_case{"ASCII", "plain text", true, "plain text"}, encode_case{"ASCII", "\xC3\xA9", false, ""},
        encode_case{"ASCII,", "abc", true, "abc"}, // a trailing delimiter is fine
        encode_case{"ASCII ;, UTF-8", "abc", true, "abc"},
        encode_case{"UTF-8", "\xE2\x82\xAC", true, "\xE2\x82\xAC"}, encode_case{"", "anything", true, ""}));

TEST(Charsets, BadSpecifications) {
    diag_capture diag;
    EXPECT_FALSE(chs_representable(",ASCII", "a"));
    EXPECT_EQ(diag.take(), "G: findmod: Internal error. Bad character set specification \",ASCII\".\n");
    EXPECT_FALSE(chs_representable("ASCII, LATIN2", "a"));
    EXPECT_EQ(diag.take(), "G: findmod: Internal error. Unsupported character set \"LATIN2\".\n");
    EXPECT_FALSE(chs_representable("ascii", "a")) << "names are case-sensitive";
    diag.take();
}

TEST(Charsets, Decoding) {
    diag_capture diag;
    EXPECT_EQ(decode("GSM", "\x1B\x3C"), "[");
    EXPECT_EQ(decode("GSM", "a\x1B"), "a\xC2\xA0") << "a lone final escape";
    EXPECT_EQ(decode("GSM", "\x1B\x41"), "\xC2\xA0"
                                         "A")
        << "an escape without a known follower";
    EXPECT_EQ(decode("GSM", "\x09"), "\xC3\xA7");
    EXPECT_EQ(decode("GSM", "\x41"), "A");
    EXPECT_EQ(decode("CP437", "\xE1"), "\xC3\x9F");
    EXPECT_EQ(decode("CP437", "\x0A"), "\n");
    EXPECT_EQ(decode("CP437, GSM", "\x8E\x82"), "\xC3\x84\xC3\xA9");
    EXPECT_EQ(decode("UTF-8", "\xFF\x01"), "\xFF\x01") << "written unchecked";
    EXPECT_EQ(diag.take(), "");

    EXPECT_EQ(decode("GSM",
                     "ab\x80"
                     "c",
                     false),
              "ab");
    EXPECT_EQ(diag.take(), "G: gsm_decode: Invalid character code 128.\n");
    decode("ASCII", "\x80", false);
    EXPECT_EQ(diag.take(), "G: ascii_decode: Non-ascii binary data.\n");
    decode("ASCII", std::string(1, '\0'), false);
    EXPECT_EQ(diag.take(), "G: ascii_decode: Non-ascii binary data.\n");
}

TEST(Charsets, RegistryIsSortedForBinarySearch) {
    auto list = chslist();
    ASSERT_EQ(list.size(), 4u);
    for (std::size_t i = 1; i < list.size(); ++i)
        EXPECT_LT(list[i - 1].name, list[i].name);
    EXPECT_EQ(gsm_enctab_size(), 154u);
}

// Code page 437 as glibc's iconv has it.
TEST(CharsetReference, Cp437UpperHalfMatchesIconv) {
    iconv_t cd = iconv_open("UTF-32LE", "CP437");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << "glibc iconv lacks CP437";
    for (int b = 0x80; b <= 0xFF; ++b) {
        char in = static_cast<char>(b);
        uint32_t cp = 0;
        char* inp = &in;
        char* outp = reinterpret_cast<char*>(&cp);
        std::size_t inleft = 1, outleft = sizeof cp;
        ASSERT_NE(iconv(cd, &inp, &inleft, &outp, &outleft), static_cast<std::size_t>(-1));
        EXPECT_EQ(cp437_decode_byte(static_cast<unsigned char>(b)), cp) << std::hex << b;
        // and encoding that code point gives the byte back
        std::string utf8 = decode("CP437", std::string(1, in));
        EXPECT_TRUE(chs_representable("CP437", utf8));
        EXPECT_EQ(encode("CP437", utf8), std::string(1, in));
    }
    iconv_close(cd);
}

// Runs a Perl one-liner and returns its output.
std::string run_perl(const std::string& script) {
    std::string cmd = "perl -MEncode -e '" + script + "'";
    std::FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return {};
    std::string out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p))
        out.append(buf, n);
    EXPECT_EQ(pclose(p), 0) << "perl failed: " << cmd;
    return out;
}

std::map<uint32_t, std::string> parse_pairs(const std::string& text) {
    std::map<uint32_t, std::string> m;
    std::istringstream in(text);
    std::string key, value;
    while (in >> key >> value)
        m[static_cast<uint32_t>(std::stoul(key, nullptr, 16))] = value;
    return m;
}

// The GSM 03.38 alphabet as Perl's Encode has it, apart from the two stated choices: 0x09 decodes
// to the small c with cedilla and a lone escape to a no-break space.
TEST(CharsetReference, GsmAlphabetMatchesPerlEncode) {
    auto ref = parse_pairs(run_perl("for my $b (0..127) { next if $b == 0x1B; my $u = "
                                    "Encode::decode(\"gsm0338\", chr($b), Encode::FB_CROAK);"
                                    " printf(\"%02X %04X\\n\", $b, ord($u)); }"));
    ASSERT_EQ(ref.size(), 127u) << "perl Encode gsm0338 not available";
    for (const auto& [b, cp] : ref) {
        uint32_t expected = b == 0x09 ? 0x00E7 : std::stoul(cp, nullptr, 16);
        EXPECT_EQ(gsm_decode_septet(static_cast<unsigned char>(b)), expected) << std::hex << b;
    }
    EXPECT_EQ(gsm_decode_septet(0x1B), 0x00A0u);

    // Every character that Perl can encode, we encode to the same bytes, and the other way round
    // for all of the BMP below U+2100 and the euro sign.
    auto enc = parse_pairs(
        run_perl("for my $c (0..0x20FF, 0x20AC) { next if $c >= 0xD800 && $c <= 0xDFFF; my $s = chr($c);"
                 " my $b = eval { Encode::encode(\"gsm0338\", $s, Encode::FB_CROAK) };"
                 " printf(\"%04X %s\\n\", $c, defined $b ? unpack(\"H*\", $b) : \"-\"); }"));
    ASSERT_GT(enc.size(), 8000u);
    const std::map<uint32_t, std::string> choices = {
        {0x0000, "00"}, // NUL shares the byte of the commercial at
        {0x00A0, "1b"}, // no-break space: a lone escape
        {0x00E7, "09"}, // small c with cedilla
        {0x0391, "41"}, {0x0392, "42"}, {0x0395, "45"}, {0x0396, "5a"}, {0x0397, "48"},
        {0x0399, "49"}, {0x039A, "4b"}, {0x039C, "4d"}, {0x039D, "4e"}, {0x039F, "4f"},
        {0x03A1, "50"}, {0x03A4, "54"}, {0x03A5, "55"}, {0x03A7, "58"}, // Greek capitals that look like Latin
                                                                        // ones
    };
    for (const auto& [cp, hex] : enc) {
        std::string want = hex;
        if (auto it = choices.find(cp); it != choices.end())
            want = it->second;
        char utf8[8];
        std::string text(utf8, static_cast<std::size_t>(utf8_make(cp, utf8)));
        bool representable = chs_representable("GSM", text);
        if (want == "-") {
            EXPECT_FALSE(representable) << std::hex << cp;
            continue;
        }
        ASSERT_TRUE(representable) << std::hex << cp;
        std::string got = encode("GSM", text);
        std::string got_hex;
        for (unsigned char c : got) {
            char h[3];
            std::snprintf(h, sizeof h, "%02x", c);
            got_hex += h;
        }
        EXPECT_EQ(got_hex, want) << std::hex << cp;
    }
}

} // namespace
