// Known answers written by hand from the standards (3GPP TS 23.038 for the alphabet, TS 23.040 for
// the PDUs), not produced by our own coder: a fault shared by the encoder and the decoder, such as
// two swapped codes in the table, fails here.
#include "gsmText.h"
#include "smsPdu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace modem;

namespace {

// The default alphabet in code order, 0x00 to 0x7F; 0x1B (the escape) left out.
const char* const DefaultAlphabet = "@£$¥èéùìòÇ\nØø\rÅå"
                                    "Δ_ΦΓΛΩΠΨΣΘΞÆæßÉ"
                                    " !\"#¤%&'()*+,-./"
                                    "0123456789:;<=>?"
                                    "¡ABCDEFGHIJKLMNO"
                                    "PQRSTUVWXYZÄÖÑÜ§"
                                    "¿abcdefghijklmno"
                                    "pqrstuvwxyzäöñüà";

TEST(KnownAnswers, defaultAlphabetBothWays) {
    std::u32string expected = utf8Decode(DefaultAlphabet);
    ASSERT_EQ(expected.size(), 127u);
    std::vector<std::uint8_t> codes;
    for (int c = 0; c < 128; ++c)
        if (c != 0x1B)
            codes.push_back(static_cast<std::uint8_t>(c));
    EXPECT_EQ(utf8Encode(gsmDecode(codes)), DefaultAlphabet);
    EXPECT_EQ(gsmEncode(expected), codes);
}

struct ExtensionCase {
    std::uint8_t code;
    const char* character;
};

// The extension table: escape, then these codes.
const ExtensionCase extensionTable[] = {
    {0x0A, "\f"}, {0x14, "^"}, {0x28, "{"}, {0x29, "}"}, {0x2F, "\\"},
    {0x3C, "["},  {0x3D, "~"}, {0x3E, "]"}, {0x40, "|"}, {0x65, "€"},
};

TEST(KnownAnswers, extensionTableBothWays) {
    for (const auto& e : extensionTable) {
        std::vector<std::uint8_t> septets{0x1B, e.code};
        EXPECT_EQ(utf8Encode(gsmDecode(septets)), e.character) << int(e.code);
        EXPECT_EQ(gsmEncode(utf8Decode(e.character)), septets) << e.character;
    }
}

// Seven septets fill seven octets, the first septet in the low bits ("[1€]": escape codes
// included).
TEST(KnownAnswers, septetPacking) {
    std::vector<std::uint8_t> septets{0x1B, 0x3C, 0x31, 0x1B, 0x65, 0x1B, 0x3E};
    EXPECT_EQ(hexEncode(gsmPack(septets)), "1B5E6C53DEF800");
    EXPECT_EQ(gsmUnpack(*hexDecode("1B5E6C53DEF800"), 7), septets);
}

// Listed on 2025-12-13 00:00:00 UTC through the service centre +420999000000.
constexpr std::time_t When = 1765584000;
const std::string ServiceCentre = "0791249099000000"; // 7 octets: type 91, then 420999000000 swapped
const std::string Stamp = "52213100000000";

struct DeliverCase {
    const char* name;
    std::string phone;
    std::string text;
    std::string tpdu; // after the service-centre address
};

void PrintTo(const DeliverCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<DeliverCase> deliverCases = {
    // First octet 04: a deliver, no more messages waiting. 12 digits, international (91).
    {"seven_bit_extension", "+420602123456", "[1€]", "04" "0C91246020214365" "0000" + Stamp + "07" "1B5E6C53DEF800"},
    // Not every character in the alphabet: UCS2 (08), octets counted.
    {"ucs2_national", "602", "Žá", "04" "038106F2" "0008" + Stamp + "04" "017D00E1"},
    // A name (D0) of 5 letters: 35 bits, 9 semi-octets.
    {"alphanumeric_five_letters", "Alarm", "hi", "04" "09D0417658DE06" "0000" + Stamp + "02" "E834"},
};

class KnownDeliver : public testing::TestWithParam<DeliverCase> {};

TEST_P(KnownDeliver, bytes) {
    auto pdu = encodeDeliverPdu("+420999000000", GetParam().phone, GetParam().text, When);
    EXPECT_EQ(pdu.hex, ServiceCentre + GetParam().tpdu);
    EXPECT_EQ(pdu.tpduLength, static_cast<int>(GetParam().tpdu.size() / 2));
}

INSTANTIATE_TEST_SUITE_P(KnownAnswers, KnownDeliver, testing::ValuesIn(deliverCases),
                         [](const testing::TestParamInfo<DeliverCase>& row) { return std::string(row.param.name); });

struct SubmitCase {
    const char* name;
    std::string hex;
    int tpduLength;
    std::string phone;
    std::string text;
};

void PrintTo(const SubmitCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<SubmitCase> submitCases = {
    // A service-centre address first; first octet 11: a submit with a relative validity period (AA).
    {"service_centre_prefix_extension", ServiceCentre + "1100" "0C91246020214365" "0000AA" "07" "1B5E6C53DEF800", 22,
     "+420602123456", "[1€]"},
    // An empty service-centre address (00); 10 digits of a national number (A1); UCS2.
    {"national_ucs2", "00" "0105" "0AA16020214365" "0008" "04" "017D00E1", 16, "0602123456", "Žá"},
};

class KnownSubmit : public testing::TestWithParam<SubmitCase> {};

TEST_P(KnownSubmit, decoded) {
    auto m = decodeSubmitPdu(GetParam().hex, GetParam().tpduLength);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->phone, GetParam().phone);
    EXPECT_EQ(m->text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(KnownAnswers, KnownSubmit, testing::ValuesIn(submitCases),
                         [](const testing::TestParamInfo<SubmitCase>& row) { return std::string(row.param.name); });

// Over-long forms of UTF-8 name no character: E0 83 A9 would be "é" read loosely.
TEST(KnownAnswers, overlongUtf8IsNoCharacter) {
    for (const char* overlong : {"\xE0\x83\xA9", "\xC0\xAF", "\xF0\x80\x83\xA9", "\xF8\x88\x80\x80\x80"}) {
        std::u32string decoded = utf8Decode(overlong);
        EXPECT_EQ(decoded.find(U'é'), std::u32string::npos) << overlong;
        EXPECT_EQ(decoded.find(U'/'), std::u32string::npos) << overlong;
        EXPECT_EQ(decoded.front(), U'\uFFFD') << overlong;
    }
}

struct SenderCase {
    const char* name;
    std::string phone;
    bool listed;
};

const SenderCase senderCases[] = {
    {"twenty_digits", "+12345678901234567890", true},
    {"twenty_one_digits", "123456789012345678901", false},
    {"eleven_letters", "Runo module", true},
    {"twelve_letters", "Runo modules", false},
    {"empty", "", false},
};

// An address holds 20 digits or 11 septets; longer senders are refused, and the coder never wraps
// the length of one it is given anyway.
TEST(KnownAnswers, senderLengths) {
    for (const auto& c : senderCases)
        EXPECT_EQ(senderProblem(c.phone).empty(), c.listed) << c.name << ": " << senderProblem(c.phone);
    auto pdu = encodeDeliverPdu("+420999000000", std::string(300, '9'), "x", When);
    EXPECT_EQ(pdu.hex.substr(ServiceCentre.size() + 2, 4), "1481"); // 20 digits, not 300 % 256
}

} // namespace
