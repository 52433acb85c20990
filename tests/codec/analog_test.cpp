// Analog input and output scaling: engineering values to the module's integers and back, with
// the exact stored bytes and decoded texts.
#include "diag_capture.h"
#include "element_codecs.h"
#include "hex.h"
#include "param_name.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace ostrel;

namespace {

using testsupport::hex;

// The first `n` names, and `n` may be at most 21, the array's size. These names appear in the
// diagnostics' "F:" lines, for example "F: s3 s4" for the fourth and fifth values.
std::vector<usym_t> symbols(std::size_t n) {
    static const char* names[] = {"s0",  "s1",  "s2",  "s3",  "s4",  "s5",  "s6",  "s7",  "s8",  "s9", "s10",
                                  "s11", "s12", "s13", "s14", "s15", "s16", "s17", "s18", "s19", "s20"};
    return {names, names + n};
}

// The value lines a decoder writes, all into one list section.
std::string decoded_values(const std::function<bool(dec_writer&)>& decode, bool& ok) {
    // dec_printf_init with the one section "v" writes its "[v]\n" header first, and the four
    // characters dropped below are that header. A decoder that writes no values therefore yields
    // "".
    std::string text = capture_output([&](std::FILE* f) {
        dec_writer w;
        w.out = f;
        const tda list[] = {{"v", -1}};
        dec_printf_init(w, 1, list);
        // `ok` is set inside the capture, through the reference, and read by the caller after
        // decoded_values returns.
        ok = decode(w);
    });
    return text.substr(4); // without "[v]\n"
}

// Each value quoted on a line of its own, the form the decoder writes its values in.
std::string lines(const std::vector<const char*>& values) {
    std::string s;
    for (const char* v : values)
        s += std::string("\"") + v + "\"\n";
    return s;
}

// The order must match the forms[] array below, which is indexed by this enum.
enum class element { aigain, ao, aiprop_1_3, aiprop_4_0 };

// For rows with ok false, `bytes` and `decoded` stay empty and only `diag` is compared.
struct analog_case {
    const char* name;
    element kind;
    std::vector<const char*> values;
    bool ok;
    std::string bytes;                // stored element when ok
    std::vector<const char*> decoded; // the values decoding those bytes writes back
    std::string diag;
};

// Lets gtest print a failing parameter as its case name instead of a dump of the struct.
void PrintTo(const analog_case& c, std::ostream* os) {
    *os << c.name;
}

// Each element's width and its two codec calls, in the order of `element`.
struct element_form {
    int width;
    bool (*encode)(unsigned char* out, txt_span txt, sym_span syms);
    bool (*decode)(const unsigned char* in, sym_span syms, dec_writer& w);
};

// Each entry passes its width both to the codec and, through StoresAndDecodes, to the size of the
// output buffer. The two aiprop entries differ only in width and in the two trailing integers.
const element_form forms[] = {
    {11, [](unsigned char* o, txt_span t, sym_span s) { return aigain_encode(11, o, t, s); },
     [](const unsigned char* i, sym_span s, dec_writer& w) { return aigain_decode(11, i, s, w); }},
    {6, [](unsigned char* o, txt_span t, sym_span s) { return ao_encode(6, o, t, s); },
     [](const unsigned char* i, sym_span s, dec_writer& w) { return ao_decode(6, i, s, w); }},
    {29, [](unsigned char* o, txt_span t, sym_span s) { return aiprop_encode(29, o, t, s, 1, 3); },
     [](const unsigned char* i, sym_span s, dec_writer& w) { return aiprop_decode(29, i, s, w, 1, 3); }},
    {41, [](unsigned char* o, txt_span t, sym_span s) { return aiprop_encode(41, o, t, s, 4, 0); },
     [](const unsigned char* i, sym_span s, dec_writer& w) { return aiprop_decode(41, i, s, w, 4, 0); }},
};

class Analog : public ::testing::TestWithParam<analog_case> {};

// The flow of one row: encode into a zeroed buffer of the element's width, then compare the result
// and the diagnostics. For accepted rows it then compares the stored bytes, decodes them back and
// compares the value lines. Decoding must succeed without any diagnostic.
TEST_P(Analog, StoresAndDecodes) {
    const analog_case& c = GetParam();
    diag_capture diag;
    auto syms = symbols(c.values.size());
    const element_form& form = forms[static_cast<int>(c.kind)];
    // Zero-filled, so any byte the encoder leaves untouched shows as 00 in the hex comparison.
    std::vector<unsigned char> out(static_cast<std::size_t>(form.width), 0);
    EXPECT_EQ(form.encode(out.data(), c.values, syms), c.ok);
    // take() empties the capture, so the later take() sees only what the decoder wrote.
    EXPECT_EQ(diag.take(), c.diag);
    // The bytes of a refused encode are not compared.
    if (!c.ok)
        return;
    EXPECT_EQ(hex(out), c.bytes);
    bool ok = false;
    // The decoded texts come from the module's integers rather than from the input, so they can
    // differ from it: in "low limit rounds to the raw value" the limit "1" returns as "1.001" and
    // the KOR "1" as "1.0000".
    EXPECT_EQ(decoded_values([&](dec_writer& w) { return form.decode(out.data(), syms, w); }, ok),
              lines(c.decoded));
    EXPECT_TRUE(ok);
    EXPECT_EQ(diag.take(), "");
}

// Decoding an unset input element writes all six of its values as "undefined", whatever was given.
const std::vector<const char*> six_undefined = {"undefined", "undefined", "undefined",
                                                "undefined", "undefined", "undefined"};

// The aiprop_4_0 row gives 21 values: four runs of five and a shared gain last. Its expected
// errors sit at s2 and s12, the third value of the first and of the third run, and both appear in
// one diagnostic text, so the encoder must report every input rather than stop at the first. The
// aiprop_1_3 rows give 15 values, also with the shared gain last. by_name() supplies the test
// names from each case's name.
INSTANTIATE_TEST_SUITE_P(
    Table, Analog,
    ::testing::Values(
        analog_case{"unit scale without limits",
                    element::aigain,
                    {"0", "1", "2", "-inf", "+inf", "2"},
                    true,
                    "00 00 E8 03 02 00 00 00 FF 0F 02",
                    {"0.0000", "1.000", "2", "-inf", "+inf", "2"},
                    ""},
        analog_case{"low limit rounds to the raw value",
                    element::aigain,
                    {"0", "1", "2", "1", "+inf", "0"},
                    true,
                    "00 00 A0 0F 02 00 9A 01 FF 0F 00",
                    {"0.000", "1.0000", "2", "1.001", "+inf", "0"},
                    ""},
        // Equal limits make a one-value alarm band: accepted, both stored as the same raw value.
        analog_case{"equal low and high limits",
                    element::aigain,
                    {"0", "1", "2", "1", "1", "0"},
                    true,
                    "00 00 A0 0F 02 00 9A 01 9A 01 00",
                    {"0.000", "1.0000", "2", "1.001", "1.001", "0"},
                    ""},
        analog_case{"high limit beyond the raw range",
                    element::aigain,
                    {"0", "1", "2", "-inf", "10", "0"},
                    false,
                    "",
                    {},
                    "E: Alarm limits should define a nonempty subset of [0.000000,9.997559].\nF: s3 s4\n"},
        analog_case{"falling line without limits",
                    element::aigain,
                    {"0", "-1", "2", "-inf", "+inf", "2"},
                    true,
                    "00 00 18 FC 02 00 00 00 FF 0F 02",
                    {"0.0000", "-1.000", "2", "-inf", "+inf", "2"},
                    ""},
        analog_case{"falling line keeps its low limit as the module's high",
                    element::aigain,
                    {"0", "-1", "2", "-1", "+inf", "2"},
                    true,
                    "00 00 18 FC 02 00 00 00 66 06 02",
                    {"0.0000", "-1.000", "2", "-0.9998", "+inf", "2"},
                    ""},
        analog_case{"offset and both limits",
                    element::aigain,
                    {"-2.5", "0.5", "1", "-1", "1", "1"},
                    true,
                    "00 F8 10 27 01 00 9A 01 66 0E 01",
                    {"-2.500", "0.50000", "1", "-0.9998", "0.9998", "1"},
                    ""},
        analog_case{"any undefined value leaves the input unset",
                    element::aigain,
                    {"1", "undefined", "2", "-inf", "+inf", "2"},
                    true,
                    "00 00 00 00 00 00 00 00 FF 0F 00",
                    six_undefined,
                    ""},
        analog_case{"KOR too small for the module",
                    element::aigain,
                    {"0", "0.000001", "0", "-inf", "+inf", "2"},
                    false,
                    "",
                    {},
                    "E: KOR should be nonzero in machine precision of Runo, not 1.000000e-06.\nF: s1\n"},
        analog_case{"KOR out of range",
                    element::aigain,
                    {"0", "1", "0", "-inf", "+inf", "0"},
                    false,
                    "",
                    {},
                    "E: KOR should be in range [-0.0819175,0.0819175], not 1.\nF: s1\n"},
        analog_case{"UOF out of range",
                    element::aigain,
                    {"1", "100", "4", "-inf", "+inf", "7"},
                    false,
                    "",
                    {},
                    "E: UOF should be in range [-0.624981,0.624981], not 1.000000.\nF: s0\n"},
        analog_case{"format out of range",
                    element::aigain,
                    {"0", "1", "5", "-inf", "+inf", "2"},
                    false,
                    "",
                    {},
                    "E: Format should be in range [0,4], not 5.\nF: s2\n"},
        analog_case{"gain out of range",
                    element::aigain,
                    {"0", "1", "2", "-inf", "+inf", "8"},
                    false,
                    "",
                    {},
                    "E: Gain should be in range [0,7], not 8.\nF: s5\n"},
        analog_case{"KOR not a number",
                    element::aigain,
                    {"0", "nan", "2", "-inf", "+inf", "2"},
                    false,
                    "",
                    {},
                    "E: KOR should be in range [-32.767,32.767], not nan.\nF: s1\n"},
        analog_case{"limit not a number",
                    element::aigain,
                    {"0", "1", "2", "low", "+inf", "2"},
                    false,
                    "",
                    {},
                    "E: Expected numeric value, got 'low'.\nF: s3\n"},
        analog_case{"output at format 0",
                    element::ao,
                    {"0", "1", "0"},
                    true,
                    "00 00 2A 00 00 00",
                    {"0.000000", "1.001358", "0"},
                    ""},
        analog_case{"output KOR out of range",
                    element::ao,
                    {"0", "1", "4"},
                    false,
                    "",
                    {},
                    "E: KOR should be in range [-0.078123,0.078123], not 1.000000.\nF: s1\n"},
        analog_case{"output KOR zero in the module",
                    element::ao,
                    {"0", "0.001", "0"},
                    false,
                    "",
                    {},
                    "E: KOR should be nonzero in machine precision of Runo, not 0.001000.\nF: s1\n"},
        analog_case{"output UOF out of range",
                    element::ao,
                    {"2000", "1", "0"},
                    false,
                    "",
                    {},
                    "E: UOF should be in range [-1279.960938,1279.960938], not 2000.000000.\nF: s0\n"},
        analog_case{"output unset",
                    element::ao,
                    {"undefined", "1", "0"},
                    true,
                    "00 00 00 00 00 00",
                    {"undefined", "undefined", "undefined"},
                    ""},
        analog_case{"shared gain undefined leaves every input unset",
                    element::aiprop_1_3,
                    {"0", "1", "2", "-inf", "+inf", "0", "1", "2", "0", "1", "2", "0", "1", "2", "undefined"},
                    true,
                    "00 00 00 00 00 00 00 00 FF 0F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
                    {"undefined", "undefined", "undefined", "undefined", "undefined", "undefined",
                     "undefined", "undefined", "undefined", "undefined", "undefined", "undefined",
                     "undefined", "undefined", "undefined"},
                    ""},
        analog_case{"shared gain with one input set",
                    element::aiprop_1_3,
                    {"0", "1", "2", "-inf", "+inf", "undefined", "1", "2", "0.5", "2", "3", "undefined",
                     "undefined", "undefined", "2"},
                    true,
                    "00 00 E8 03 02 00 00 00 FF 0F 00 00 00 00 00 00 33 03 C8 00 03 00 00 00 00 00 00 00 02",
                    {"0.0000", "1.000", "2", "-inf", "+inf", "undefined", "undefined", "undefined", "0.4999",
                     "2.00", "3", "undefined", "undefined", "undefined", "2"},
                    ""},
        analog_case{
            "every input's errors in one run",
            element::aiprop_4_0,
            {"0", "1", "9",    "-inf", "+inf", "0", "1", "2",    "-inf", "+inf", "0",
             "1", "7", "-inf", "+inf", "0",    "1", "2", "-inf", "+inf", "2"},
            false,
            "",
            {},
            "E: Format should be in range [0,4], not 9.\nF: s2\nE: Format should be in range [0,4], not "
            "7.\nF: s12\n"}),
    by_name());

// Decoding module data that the encoder never produces.
TEST(AnalogDecode, InvalidModuleDataAndSwappedLimits) {
    diag_capture diag;
    // `ok` starts true, so the EXPECT_FALSE below proves that the decoder itself cleared it.
    bool ok = true;
    auto syms = symbols(6);
    // The stored bytes of "unit scale without limits" with one byte changed. The decode must fail
    // without writing a single value line, and its diagnostic lists the fields it read.
    std::vector<unsigned char> bad = {0x00, 0x00, 0xE8, 0x03, 0x09, 0x00, 0x00, 0x00, 0xFF, 0x0F, 0x02};
    EXPECT_EQ(decoded_values([&](dec_writer& w) { return aigain_decode(11, bad.data(), syms, w); }, ok), "");
    EXPECT_FALSE(ok);
    EXPECT_EQ(diag.take(), "G: ai_runo_to_user: Invalid EEPROM data: format=9, gain=2, kor=1000, uof=0.\n");

    // A record whose limit fields are out of order still decodes and writes all six values; the
    // only sign is the "lo > hi" warning.
    std::vector<unsigned char> swapped = {0x00, 0x00, 0xE8, 0x03, 0x02, 0x00, 0x00, 0x08, 0x00, 0x04, 0x02};
    std::string text =
        decoded_values([&](dec_writer& w) { return aigain_decode(11, swapped.data(), syms, w); }, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, lines({"0.0000", "1.000", "2", "0.6250", "1.2500", "2"}));
    EXPECT_EQ(diag.take(), "G: Warning: lo > hi.\n");

    std::vector<unsigned char> kor_zero = {0x05, 0x00, 0x00, 0x00, 0x02, 0x00, 0x10, 0x00, 0x20, 0x00, 0x03};
    EXPECT_EQ(decoded_values([&](dec_writer& w) { return aigain_decode(11, kor_zero.data(), syms, w); }, ok),
              lines(six_undefined))
        << "kor 0 marks an unset input whatever the other fields hold";

    auto ao_syms = symbols(3);
    // The decoder refuses this output record and names kor=-32768 in its diagnostic.
    std::vector<unsigned char> ao_bad = {0x00, 0x00, 0x00, 0x80, 0x00, 0x00};
    EXPECT_EQ(decoded_values([&](dec_writer& w) { return ao_decode(6, ao_bad.data(), ao_syms, w); }, ok), "");
    EXPECT_FALSE(ok);
    EXPECT_EQ(diag.take(), "G: ao: Invalid EEPROM data: format=0, kor=-32768, uof=0.\n");
}

TEST(AnalogDecode, DebugLinesWithFlag) {
    diag_capture diag;
    // debug_flag is raised and lowered around the encode alone. EXPECT_TRUE does not return early,
    // so the decrement always runs and later tests see no debug output.
    ++debug_flag;
    auto syms = symbols(6);
    const char* values[] = {"0", "1", "2", "-inf", "+inf", "2"};
    std::vector<unsigned char> out(11);
    EXPECT_TRUE(aigain_encode(11, out.data(), values, syms));
    --debug_flag;
    // The debug lines are found by substring search, so other debug lines and their order do not
    // affect the test.
    std::string text = diag.take();
    EXPECT_NE(text.find("ai_user_to_runo: UOF = 0.000000, KOR = 1.000000, format = 2, gain = 2\n"),
              std::string::npos);
    EXPECT_NE(text.find("ai.c: kor_factor = 1000.000000\n"), std::string::npos);
    EXPECT_NE(text.find("ai_user_to_runo: uof = 0, kor = 1000\n"), std::string::npos);
    EXPECT_NE(text.find("ai_user_to_runo: lo_used = 0, u_lo = 0, hi_used = 0, u_hi = 4095\n"),
              std::string::npos);
}

} // namespace
