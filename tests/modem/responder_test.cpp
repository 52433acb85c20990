// The responder by bytes: each row puts messages on the SIM, feeds command bytes and compares the
// bytes written back and the notices, in one mode.
#include "modemResponder.h"

#include "hex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using modem::ModemNotice;
using modem::ModemResponder;
using modem::SimStore;

namespace {

using Kind = ModemNotice::Kind;

struct Slot {
    int slot;
    std::string phone;
    std::string text;
};

struct Case {
    const char* name;
    bool standard;
    std::vector<Slot> sim;
    std::string in;
    std::string out;
    std::vector<ModemNotice> notices;
    std::vector<int> emptyAfter = {}; // slots that must be free afterwards
};

ModemNotice statusNotice(const char* text) {
    return {Kind::StatusText, {}, text, -1};
}
ModemNotice received(const char* phone, const char* text) {
    return {Kind::MessageReceived, phone, text, -1};
}
ModemNotice freed(int slot) {
    return {Kind::SlotFreed, {}, {}, slot};
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const ModemNotice progress = statusNotice("Communication in progress.");

std::string describe(const std::vector<ModemNotice>& notices) {
    std::string s;
    for (const auto& n : notices)
        s += std::to_string(static_cast<int>(n.kind)) + "[" + n.phone + "|" + n.text + "|" +
             std::to_string(n.slot) + "] ";
    return s;
}

// Echo is on when the line opens, so every reply starts with the command's own bytes.
const std::vector<Case> defaultCases = {
    {"at_alone", false, {}, "AT\r", "AT\r\r\nOK\r\n", {progress}},
    {"lower_case", false, {}, "at+csq\r", "at+csq\r\r\n+CSQ: 25, 99\r\n\r\nOK\r\n", {}},
    {"signal_test_form", false, {}, "AT+CSQ=?\r", "AT+CSQ=?\r\r\n+CSQ: 25, 99\r\n\r\nOK\r\n", {}},
    {"echo_off_after_own_bytes", false, {}, "ATE0\rAT\r", "ATE0\r\r\nOK\r\n\r\nOK\r\n", {progress, progress}},
    {"echo_without_number", false, {}, "ATE\r", "ATE\r\r\nERROR\r\n", {}},
    {"echo_not_a_number", false, {}, "ATEx\r", "ATEx\r\r\nERROR\r\n", {}},
    {"pin_query_without_ok", false, {}, "AT+CPIN?\r", "AT+CPIN?\r\r\n+CPIN: READY\r\n",
     {statusNotice("Initializing modem")}},
    {"pin_entered", false, {}, "AT+CPIN=1234\r", "AT+CPIN=1234\r\r\nOK\r\n",
     {statusNotice("PIN inserted, initializing modem")}},
    {"pin_other", false, {}, "AT+CPIN\r", "AT+CPIN\r\r\nERROR\r\n", {}},
    {"registration_without_ok", false, {}, "AT+CREG?\r", "AT+CREG?\r\r\n+CREG: 0,1\r\n",
     {statusNotice("Registration status request. Registrated in the network.")}},
    {"registration_set", false, {}, "AT+CREG=1\r", "AT+CREG=1\r\r\nERROR\r\n", {}},
    {"not_at", false, {}, "XY\r", "XY\r\r\nERROR\r\n", {}},
    {"empty_line_no_reply", false, {}, "\r", "\r", {}},
    {"unknown_command", false, {}, "AT+CGMI\r", "AT+CGMI\r\r\nOK\r\n", {}},
    {"list_empty_sim", false, {}, "AT+CMGL\r", "AT+CMGL\r\r\nOK\r\n", {}},
    {"list_keeps_slot_numbers",
     false,
     {{3, "+420111", "Hello"}, {7, "602", "Two\rlines"}},
     "AT+CMGL=\"ALL\"\r",
     "AT+CMGL=\"ALL\"\r\r\n+CMGL: 3,\"REC UNREAD\",\"+420111\",\r\nHello"
     "\r\n+CMGL: 7,\"REC UNREAD\",\"602\",\r\nTwo\rlines\r\nOK\r\n",
     {}},
    {"delete_slot", false, {{2, "1", "x"}}, "AT+CMGD=2\r", "AT+CMGD=2\r\r\nOK\r\n",
     {freed(2), statusNotice("Message deleted.")}, {2}},
    {"delete_free_slot", false, {}, "AT+CMGD=0\r", "AT+CMGD=0\r\r\nOK\r\n",
     {freed(0), statusNotice("Message deleted.")}},
    {"delete_without_number", false, {}, "AT+CMGD=\r", "AT+CMGD=\r\r\nERROR\r\n", {}},
    {"delete_outside_slots", false, {{9, "1", "kept"}}, "AT+CMGD=10\rAT+CMGD=-1\r",
     "AT+CMGD=10\r\r\nERROR\r\nAT+CMGD=-1\r\r\nERROR\r\n", {}},
    {"send_message", false, {}, "AT+CMGS=\"+420777\"\rHi there\x1A",
     "AT+CMGS=\"+420777\"\r\r\n>Hi there\x1A\r\n+CMGS: 0\r\n\r\nOK\r\n",
     {received("+420777", "Hi there"), statusNotice("Message received.")}},
    {"send_body_cut_at_161", false, {}, "ATE0\rAT+CMGS=1\r" + std::string(161, 'x') + "\x1A",
     "ATE0\r\r\nOK\r\n\r\n>\r\n+CMGS: 0\r\n\r\nOK\r\n",
     {progress, received("1", std::string(161, 'x').c_str()), statusNotice("Message received.")}},
    {"two_commands_in_one_read", false, {}, "AT\rAT+CSQ\r", "AT\r\r\nOK\r\nAT+CSQ\r\r\n+CSQ: 25, 99\r\n\r\nOK\r\n",
     {progress}},
    {"prefix_removed_everywhere", false, {}, "AT+CSQAT\r", "AT+CSQAT\r\r\n+CSQ: 25, 99\r\n\r\nOK\r\n", {}},
    {"line_cut_at_100_bytes", false, {}, "ATE0\rAT" + std::string(98, 'Z') + "AT\r",
     "ATE0\r\r\nOK\r\n\r\nOK\r\n\r\nOK\r\n", {progress, progress}},
};

class DefaultReplies : public testing::TestWithParam<Case> {};

void run(const Case& c) {
    SimStore sim;
    for (const auto& s : c.sim)
        ASSERT_TRUE(sim.put(s.slot, s.phone, s.text));
    ModemResponder responder(sim);
    responder.setStandardReplies(c.standard);
    responder.setClock([] { return std::time_t{1765584000}; }); // 2025-12-13 00:00:00 UTC
    EXPECT_EQ(responder.greeting(), "\r\nOK\r\n");
    std::string out = responder.feed(c.in);
    EXPECT_EQ(testsupport::hex(out), testsupport::hex(c.out)) << out;
    auto notices = responder.takeNotices();
    EXPECT_EQ(describe(notices), describe(c.notices));
    for (int slot : c.emptyAfter)
        EXPECT_TRUE(sim.at(slot).empty) << slot;
    // Slots the row filled and did not free are still there.
    for (const auto& s : c.sim) {
        if (std::find(c.emptyAfter.begin(), c.emptyAfter.end(), s.slot) == c.emptyAfter.end()) {
            EXPECT_EQ(sim.at(s.slot).text, s.text);
        }
    }

    // The same bytes one at a time give the same replies: nothing depends on how reads fall.
    SimStore sim2;
    for (const auto& s : c.sim)
        sim2.put(s.slot, s.phone, s.text);
    ModemResponder bytewise(sim2);
    bytewise.setStandardReplies(c.standard);
    bytewise.setClock([] { return std::time_t{1765584000}; });
    std::string out2;
    for (char b : c.in)
        out2 += bytewise.feed(std::string_view(&b, 1));
    EXPECT_EQ(testsupport::hex(out2), testsupport::hex(c.out));
}

TEST_P(DefaultReplies, bytes) {
    run(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Modem, DefaultReplies, testing::ValuesIn(defaultCases),
                         [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

} // namespace
