// The PDU coder at its limits: what fits one message, cut at a character boundary, the sender
// kinds, and submit PDUs that must be refused rather than shown as a wrong message.
#include "smsPdu.h"

#include <gtest/gtest.h>

#include <string>

using modem::decodeSubmitPdu;
using modem::encodeDeliverPdu;

namespace {

// 2025-12-13 00:00:00 UTC.
constexpr std::time_t When = 1765584000;

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

struct LengthCase {
    const char* name;
    std::string text;
    int dcs;
    int udl; // septets for the 7-bit alphabet, octets for UCS2
};

void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<LengthCase> lengthCases = {
    {"seven_bit_full", repeat("a", 160), 0x00, 160},
    {"seven_bit_cut", repeat("a", 161), 0x00, 160},
    {"extension_not_split", repeat("a", 159) + "€", 0x00, 159},
    {"extension_counts_two", repeat("a", 158) + "€", 0x00, 160},
    {"ucs2_full", repeat("Ž", 70), 0x08, 140},
    {"ucs2_cut", repeat("Ž", 71), 0x08, 140},
    {"surrogate_pair_not_split", repeat("Ž", 69) + "😀", 0x08, 138},
    {"empty", "", 0x00, 0},
};

class DeliverLength : public testing::TestWithParam<LengthCase> {};

// From "1" via +420999000000: the coding octet is the 14th, the user-data length the 22nd.
TEST_P(DeliverLength, fitsOneMessage) {
    auto pdu = encodeDeliverPdu("+420999000000", "1", GetParam().text, When);
    EXPECT_EQ(pdu.hex.substr(0, 26), "0791249099000000"
                                     "04"
                                     "0181F1"
                                     "00");
    EXPECT_EQ(pdu.hex.substr(28, 14), "52213100000000");
    EXPECT_EQ(std::stoi(pdu.hex.substr(26, 2), nullptr, 16), GetParam().dcs);
    EXPECT_EQ(std::stoi(pdu.hex.substr(42, 2), nullptr, 16), GetParam().udl);
    EXPECT_EQ(pdu.tpduLength * 2 + 16, static_cast<int>(pdu.hex.size()));
}

INSTANTIATE_TEST_SUITE_P(Pdu, DeliverLength, testing::ValuesIn(lengthCases),
                         [](const testing::TestParamInfo<LengthCase>& row) {
                             return std::string(row.param.name);
                         });

struct SenderCase {
    const char* name;
    std::string serviceCentre;
    std::string phone;
    std::string start; // the PDU up to the protocol identifier
};

void PrintTo(const SenderCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<SenderCase> senderCases = {
    {"international", "+420999000000", "+420602",
     "079124909900000004"
     "0691246020"},
    {"national_odd_digits", "+420999000000", "602",
     "079124909900000004"
     "038106F2"},
    {"alphanumeric", "+420999000000", "Runo",
     "079124909900000004"
     "07D0D2BAFB0D"},
    {"no_service_centre", "", "602",
     "0004"
     "038106F2"},
};

class DeliverSender : public testing::TestWithParam<SenderCase> {};

TEST_P(DeliverSender, addressed) {
    auto pdu = encodeDeliverPdu(GetParam().serviceCentre, GetParam().phone, "x", When);
    EXPECT_EQ(pdu.hex.substr(0, GetParam().start.size()), GetParam().start);
}

INSTANTIATE_TEST_SUITE_P(Pdu, DeliverSender, testing::ValuesIn(senderCases),
                         [](const testing::TestParamInfo<SenderCase>& row) {
                             return std::string(row.param.name);
                         });

struct RefusedCase {
    const char* name;
    std::string hex;
    int length;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<RefusedCase> refusedCases = {
    {"empty", "", 0},
    {"odd_hex", "0011000B916407281553F80000AA0AE8329BFD4697D9EC3", 23},
    {"not_hex", "0011000B916407281553F80000AA0AE8329BFD4697D9ECZZ", 23},
    {"user_data_short", "0011000B916407281553F80000AA0AE8329BFD4697", 20},
    {"address_cut", "0011000B9164", 5},
    {"deliver_not_submit",
     "0004038106F2000052213100000000"
     "0161",
     15},
    {"ucs2_short", "001100038106F20008AA04017D", 12},
    {"header_longer_than_data", "005100038106F20000AA0209FF", 12},
};

class SubmitRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(SubmitRefused, malformed) {
    EXPECT_FALSE(decodeSubmitPdu(GetParam().hex, GetParam().length).has_value());
}

INSTANTIATE_TEST_SUITE_P(Pdu, SubmitRefused, testing::ValuesIn(refusedCases),
                         [](const testing::TestParamInfo<RefusedCase>& row) {
                             return std::string(row.param.name);
                         });

// What the modem lists, a tool sends back: a deliver PDU's text and number read as a submit PDU
// with the same body carry over unchanged, in both alphabets.
TEST(Pdu, listedTextSurvivesTheRoundTrip) {
    for (std::string text :
         {std::string("Cena {10} € [ok] ^~|\\ @$_ ÄÖÑÜ§¿äöñüà"), std::string("Žluťoučký kůň 😀")}) {
        auto deliver = encodeDeliverPdu("", "+420602", text, When);
        // Without a service centre the PDU starts 00 04; its address "+420602" is 06 91 246020.
        ASSERT_EQ(deliver.hex.substr(0, 14), "00040691246020");
        // A submit: first octet 11, message reference 00, the same address, PID, DCS, validity AA.
        std::string submit =
            "1100" + deliver.hex.substr(4, 10) + deliver.hex.substr(14, 4) + "AA" + deliver.hex.substr(32);
        auto m = decodeSubmitPdu(submit, static_cast<int>(submit.size() / 2));
        ASSERT_TRUE(m.has_value()) << submit;
        EXPECT_EQ(m->phone, "+420602");
        EXPECT_EQ(m->text, text);
    }
}

} // namespace
