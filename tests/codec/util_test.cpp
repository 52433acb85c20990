// Diagnostics, checked number parsing, numeric helpers and UTF-8.
#include "diag_capture.h"
#include "nostd.h"
#include "utf8.h"
#include "util.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <vector>

using namespace ostrel;

namespace {

// Checks ostrel's diagnostics, its checked number parsers, its rounding and min/max helpers,
// strdefined and its UTF-8 routines, and captures what they print through diag_capture. Each
// parse_case row gives a text, whether it must parse, the value expected then, and the message
// expected otherwise. check_parse runs any of the three parsers on a row in the same way. In the
// expected lines, a message without symbols comes as a G: line, and a message with symbols comes
// as an E: line followed by an F: line that lists them. quiet_flag and debug_flag are counters
// that the tests raise around the calls they affect and lower afterwards.
struct parse_case {
    const char* text;
    bool ok;
    double value;        // when ok
    const char* message; // when not ok: the "E: " line's text
};

// Shows a row as its input text in single quotes, so an empty input is still visible.
void PrintTo(const parse_case& c, std::ostream* os) {
    *os << '\'' << c.text << '\'';
}

class Xstrtoul : public ::testing::TestWithParam<parse_case> {};
class Xstrtol : public ::testing::TestWithParam<parse_case> {};
class Xstrtod : public ::testing::TestWithParam<parse_case> {};

// The output starts at 42, so a failed parse can be seen to leave it untouched. The setting name
// tcp_port is what the F: line must then show. The expected value is cast to T, and the doubles in
// the tables hold these integers exactly.
template <class T, class F> void check_parse(const parse_case& c, F parse) {
    diag_capture diag;
    T out{42};
    bool ok = parse(c.text, "tcp_port", out);
    EXPECT_EQ(ok, c.ok);
    if (c.ok) {
        EXPECT_EQ(out, static_cast<T>(c.value));
        EXPECT_EQ(diag.take(), "");
    } else {
        EXPECT_EQ(out, T{42}) << "a failed parse leaves the value alone";
        EXPECT_EQ(diag.take(), std::string("E: ") + c.message + "\nF: tcp_port\n");
    }
}

TEST_P(Xstrtoul, Parses) {
    check_parse<unsigned long>(GetParam(), xstrtoul);
}
TEST_P(Xstrtol, Parses) {
    check_parse<long>(GetParam(), xstrtol);
}
TEST_P(Xstrtod, Parses) {
    check_parse<double>(GetParam(), xstrtod);
}

// A 0x prefix reads as hex and a leading 0 as octal, so 017 gives 15. A leading space is accepted
// but a trailing one is not, and "-0" is refused. The limit is 4294967295: one more overflows,
// whatever the width of unsigned long.
INSTANTIATE_TEST_SUITE_P(
    Table, Xstrtoul,
    ::testing::Values(parse_case{"0x1F", true, 31, nullptr}, parse_case{"017", true, 15, nullptr},
                      parse_case{" 5", true, 5, nullptr},
                      parse_case{"4294967295", true, 4294967295.0, nullptr},
                      parse_case{"5 ", false, 0, "Expected nonnegative integer, got '5 '."},
                      parse_case{"-0", false, 0, "Expected nonnegative integer, got '-0'."},
                      parse_case{"", false, 0, "Expected nonnegative integer, got ''."},
                      parse_case{"12x", false, 0, "Expected nonnegative integer, got '12x'."},
                      parse_case{"4294967296", false, 0, "'4294967296' - integer overflow."},
                      parse_case{"99999999999999999999", false, 0,
                                 "'99999999999999999999' - integer overflow."}));

// Signed values are bounded to -2147483648 through 2147483647. A signed hex value is accepted, and
// a fraction is refused as not integral.
INSTANTIATE_TEST_SUITE_P(
    Table, Xstrtol,
    ::testing::Values(parse_case{"-2147483648", true, -2147483648.0, nullptr},
                      parse_case{"2147483647", true, 2147483647, nullptr},
                      parse_case{"-0x10", true, -16, nullptr},
                      parse_case{"2147483648", false, 0, "'2147483648' - integer over/underflow."},
                      parse_case{"-2147483649", false, 0, "'-2147483649' - integer over/underflow."},
                      parse_case{"1.5", false, 0, "Expected integral value (possibly negative), got '1.5'."},
                      parse_case{"", false, 0, "Expected integral value (possibly negative), got ''."}));

// 1e999x gets the range message, not the trailing-character one, so the range is checked before
// leftover characters.
INSTANTIATE_TEST_SUITE_P(
    Table, Xstrtod,
    ::testing::Values(parse_case{"1.5", true, 1.5, nullptr}, parse_case{"-2e3", true, -2000, nullptr},
                      parse_case{"", false, 0, "Expected numeric value, got ''."},
                      parse_case{"1.5x", false, 0, "Expected numeric value, got '1.5x'."},
                      parse_case{"1e999", false, 0, "'1e999' - floating point overflow/underflow."},
                      parse_case{"1e999x", false, 0, "'1e999x' - floating point overflow/underflow."}));

TEST(Diagnostics, LinePrefixesAndSymbols) {
    diag_capture diag;
    // A list holding only an empty string counts as no symbols, so the line is G:. In the longer
    // list the empty entry is dropped and the repeated "a" is kept.
    const usym_t none[] = {""};
    eprintf_sym(none, "General %d.", 1);
    EXPECT_EQ(diag.take(), "G: General 1.\n");
    const usym_t some[] = {"a", "", "b", "a"};
    eprintf_sym(some, "Values.");
    EXPECT_EQ(diag.take(), "E: Values.\nF: a b a\n")
        << "each present symbol once per value, no trailing space";
    eprintf("Plain %s.", "text");
    EXPECT_EQ(diag.take(), "G: Plain text.\n");
    // perrorf adds a second G: line with the system text for errno, so errno is set just before
    // the call.
    errno = ENOENT;
    perrorf("Error opening input file %s.", "x");
    EXPECT_EQ(diag.take(), "G: Error opening input file x.\nG: OS ERROR: No such file or directory\n");
}

TEST(Diagnostics, QuietSilencesAllButSystemErrors) {
    diag_capture diag;
    // While quiet_flag is raised, only perrorf's two lines come through; the plain and the symbol
    // messages vanish.
    ++quiet_flag;
    const usym_t some[] = {"a"};
    eprintf("x");
    eprintf_sym(some, "y");
    errno = EACCES;
    perrorf("z");
    --quiet_flag;
    EXPECT_EQ(diag.take(), "G: z\nG: OS ERROR: Permission denied\n");
}

TEST(Diagnostics, DebugOnlyWithFlag) {
    diag_capture diag;
    // Only the call made while debug_flag is raised prints, and it adds no prefix or line feed:
    // "shown 2" comes back exactly.
    dbgprintf("hidden %d\n", 1);
    ++debug_flag;
    dbgprintf("shown %d", 2);
    --debug_flag;
    EXPECT_EQ(diag.take(), "shown 2");
}

TEST(Numbers, RoundingTiesToEven) {
    // Halves go to the even neighbour on both sides of zero, so 2.5 gives 2 and -2.5 gives -2.
    // Other values go to the nearest integer, so 409.6 gives 410.
    const std::pair<double, int32_t> cases[] = {{0.5, 0},   {1.5, 2},  {2.5, 2},     {3.5, 4},
                                                {-2.5, -2}, {-0.5, 0}, {409.6, 410}, {-409.6, -410}};
    for (auto [x, r] : cases)
        EXPECT_EQ(ostrel::lrint(x), r) << x;
}

TEST(Numbers, ToleranceDecimals) {
    // Expected decimal counts: 0.05 needs 1, 0.004 and 0.0005 need 3, 1 needs 0, 0.5/1638.4 needs
    // 4, and the sign does not change the count.
    const std::pair<double, int> cases[] = {{0.05, 1},  {0.004, 3},        {1, 0},
                                            {-0.05, 1}, {0.5 / 1638.4, 4}, {0.0005, 3}};
    for (auto [x, d] : cases)
        EXPECT_EQ(tol_decimals(x), d) << x;
}

TEST(Numbers, MinMaxTakeSecondOnTies) {
    EXPECT_EQ(ostrel::max_tie_second(2, 1), 2);
    EXPECT_EQ(ostrel::max_tie_second(1, 2), 2);
    EXPECT_EQ(ostrel::min_tie_second(2, 1), 1);
    EXPECT_EQ(ostrel::min_tie_second(1, 2), 1);
    // 0.0 and -0.0 compare equal, so both helpers must return the second argument, -0.0, whose
    // sign bit is set.
    EXPECT_TRUE(std::signbit(ostrel::max_tie_second(0.0, -0.0)));
    EXPECT_TRUE(std::signbit(ostrel::min_tie_second(0.0, -0.0)));
}

TEST(Numbers, Undefined) {
    // strdefined is false when an entry is exactly "undefined". A different case or a trailing
    // space does not count, and an empty list gives true.
    const char* set[] = {"1", "undefined"};
    const char* unset[] = {"1", "Undefined", "undefined "};
    EXPECT_FALSE(strdefined(set));
    EXPECT_TRUE(strdefined(unset));
    EXPECT_TRUE(strdefined({}));
}

TEST(Utf8, CheckString) {
    // Accepted are the six-byte forms up to 0x7FFFFFFF. Rejected are over-long forms, lone
    // continuation bytes, cut sequences and a 0xFE lead byte. Checking stops at the first zero
    // byte.
    const std::pair<std::string, bool> cases[] = {
        {"plain", true},
        {"\xC0\x80", false},                // over-long zero
        {"\x80", false},                    // lone continuation
        {"\xE2\x82", false},                // cut sequence
        {"\xE2\x82\xAC", true},             // euro sign
        {"\xF4\x90\x80\x80", true},         // above U+10FFFF, still in the six-byte scheme
        {"\xFD\xBF\xBF\xBF\xBF\xBF", true}, // 0x7FFFFFFF
        {"\xFE\x80\x80\x80\x80\x80", false},
        {"\xE0\x9F\xBF", false},            // over-long U+07FF
        {std::string("ok\0\xFF", 4), true}, // checking ends at a zero byte
    };
    for (const auto& [s, ok] : cases)
        EXPECT_EQ(utf8_check_string(s), ok) << ::testing::PrintToString(s);
}

TEST(Utf8, MakeIsShortestAndRoundTrips) {
    const uint32_t cps[] = {0,       0x7F,     0x80,     0x7FF,     0x800,     0xFFFF,
                            0x10000, 0x1FFFFF, 0x200000, 0x3FFFFFF, 0x4000000, 0x7FFFFFFF};
    int expected_len = 1;
    // The code points go in pairs of the lowest and highest value of each encoded length. The
    // first two take one byte; for i of 2 and above the length is i / 2 + 1, so i = 5 (0xFFFF)
    // gives 3 and i = 11 (0x7FFFFFFF) gives 6.
    for (std::size_t i = 0; i < std::size(cps); ++i) {
        if (i >= 2)
            expected_len = static_cast<int>(i / 2) + 1;
        char buf[8];
        int len = utf8_make(cps[i], buf);
        EXPECT_EQ(len, expected_len) << std::hex << cps[i];
        uint32_t back = 0;
        // utf8_ucp reads the bytes back and returns how many it used, which must equal what
        // utf8_make wrote.
        EXPECT_EQ(utf8_ucp(reinterpret_cast<unsigned char*>(buf), static_cast<std::size_t>(len), back), len);
        EXPECT_EQ(back, cps[i]);
    }
    // One ASCII byte, one two-byte and one three-byte sequence count as 3 code points.
    EXPECT_EQ(utf8_strlen("a\xC3\xA9\xE2\x82\xAC"), 3u);
}

} // namespace
