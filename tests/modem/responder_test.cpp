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

// When the rows' messages reached the SIM unless a row says otherwise: 2025-12-13 00:00:00 UTC.
constexpr std::time_t Arrived = 1765584000;

// One message the row puts on the SIM before feeding. slot is the 0-based index given to
// SimStore::put: default replies list it as it stands (slot 3 as 3), while standard replies list
// it one higher (slot 0 as location 1).
struct Slot {
    int slot;
    std::string phone;
    std::string text;
    // Each row that gives no time gets Arrived, which is where the timestamps in the standard rows
    // come from; arrival_time_kept gives its own time and expects it in the +CMGR header.
    std::time_t arrived = Arrived;
};

// One row. standard picks the reply mode, in is fed to the responder, out is the exact reply in
// bytes, and notices is the exact list taken afterwards, in order.
struct Case {
    const char* name;
    bool standard;
    std::vector<Slot> sim;
    std::string in;
    std::string out;
    std::vector<ModemNotice> notices;
    // Slots the row places but does not list here must still hold their text afterwards.
    std::vector<int> emptyAfter = {}; // slots that must be free afterwards
};

// A status notice by its text, so that the rows also pin the texts the window and runo-modem show.
ModemNotice statusNotice(const char* text) {
    // Walks every status from 0 through LastModemStatus and matches on statusText, so a changed
    // wording fails each row that names it.
    for (int s = 0; s <= static_cast<int>(modem::LastModemStatus); ++s) {
        auto status = static_cast<modem::ModemStatus>(s);
        if (std::string(modem::statusText(status)) == text)
            return {Kind::StatusText, {}, {}, -1, status};
    }
    // With no match, the failure is recorded but a default notice is still returned, so the table
    // can still be built.
    ADD_FAILURE() << "no status reads \"" << text << "\"";
    return {};
}
ModemNotice received(const char* phone, const char* text) {
    // A received message has no slot, hence -1; the remaining fields take their defaults, and
    // describe() compares those too.
    return {Kind::MessageReceived, phone, text, -1};
}
ModemNotice freed(int slot) {
    // Only the slot is set; phone and text stay empty.
    return {Kind::SlotFreed, {}, {}, slot};
}
ModemNotice receivedUndecodable(const char* phone, const char* text, int undecodable) {
    ModemNotice n{Kind::MessageReceived, phone, text, -1};
    // The count of bytes shown as <XX>: in send_control_byte_shown_as_such, 0x01 and 0x1B give 2,
    // while \r and \n pass through as they are.
    n.undecodable = undecodable;
    return n;
}
ModemNotice refused(const char* phone, const std::string& text, int characters) {
    // characters is the counted length, not that of the kept text: a 2000-byte body keeps 512
    // bytes but counts 2000, and 81 brackets count 162 because each one takes two of the 160.
    ModemNotice n{Kind::MessageRefused, phone, text, -1};
    n.characters = characters;
    // Every refusal built here carries +CMS ERROR: 305, the same code the refused rows expect in
    // their reply bytes.
    n.error = "+CMS ERROR: 305";
    return n;
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// The status that a plain AT, ATE0 or ATE0V1 gives; many rows expect it once per such command.
const ModemNotice progress = statusNotice("Communication in progress.");

std::string describe(const std::vector<ModemNotice>& notices) {
    std::string s;
    // Each notice becomes kind[phone|text|slot|status|characters|undecodable|error], so a failed
    // comparison prints both whole lists; the status text is filled in only for StatusText notices
    // and left empty for the others.
    for (const auto& n : notices)
        s += std::to_string(static_cast<int>(n.kind)) + "[" + n.phone + "|" + n.text + "|" +
             std::to_string(n.slot) + "|" + (n.kind == Kind::StatusText ? modem::statusText(n.status) : "") +
             "|" + std::to_string(n.characters) + "|" + std::to_string(n.undecodable) + "|" + n.error + "] ";
    return s;
}

// One row per line reads as a table.
// clang-format off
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
    {"send_body_of_160", false, {}, "ATE0\rAT+CMGS=1\r" + std::string(160, 'x') + "\x1A",
     "ATE0\r\r\nOK\r\n\r\n>\r\n+CMGS: 0\r\n\r\nOK\r\n",
     {progress, received("1", std::string(160, 'x').c_str()), statusNotice("Message received.")}},
    // A longer body is refused once, at its Ctrl-Z; nothing of it is read as a command.
    {"send_body_of_161_refused", false, {}, "ATE0\rAT+CMGS=1\r" + std::string(161, 'x') + "\x1A" + "AT\r",
     "ATE0\r\r\nOK\r\n\r\n>\r\n+CMS ERROR: 305\r\n\r\nOK\r\n",
     {progress, refused("1", std::string(161, 'x'), 161), statusNotice("Message longer than 160 characters refused."), progress}},
    // What is past the kept part is still counted.
    {"send_body_past_the_bound_refused", false, {}, "ATE0\rAT+CMGS=1\r" + std::string(2000, 'x') + "\x1A" + "AT\r",
     "ATE0\r\r\nOK\r\n\r\n>\r\n+CMS ERROR: 305\r\n\r\nOK\r\n",
     {progress, refused("1", std::string(512, 'x'), 2000), statusNotice("Message longer than 160 characters refused."), progress}},
    // The module writes its texts in its own code page (CP437), one byte a character.
    {"send_module_code_page", false, {}, "ATE0\rAT+CMGS=\"602\"\rKotelna: 91 \xF8" "C, vstup \xA3\x1A",
     "ATE0\r\r\nOK\r\n\r\n>\r\n+CMGS: 0\r\n\r\nOK\r\n",
     {progress, received("602", "Kotelna: 91 °C, vstup ú"), statusNotice("Message received.")}},
    {"send_control_byte_shown_as_such", false, {}, "ATE0\rAT+CMGS=\"602\"\ra\x01" "b\x1B\r\n\x1A",
     "ATE0\r\r\nOK\r\n\r\n>\r\n+CMGS: 0\r\n\r\nOK\r\n",
     {progress, receivedUndecodable("602", "a<01>b<1B>\r\n", 2), statusNotice("Message received.")}},
    // 160 characters of the code page are 160 SMS characters, not the 320 bytes of their UTF-8.
    {"send_160_accented_accepted", false, {}, "ATE0\rAT+CMGS=1\r" + std::string(160, '\x82') + "\x1A",
     "ATE0\r\r\nOK\r\n\r\n>\r\n+CMGS: 0\r\n\r\nOK\r\n",
     {progress, received("1", [] { std::string s; for (int i = 0; i < 160; ++i) s += "é"; return s; }().c_str()),
      statusNotice("Message received.")}},
    // A character of the GSM extension table takes two of the 160.
    {"send_80_brackets_accepted", false, {}, "ATE0\rAT+CMGS=1\r" + std::string(80, '[') + "\x1A",
     "ATE0\r\r\nOK\r\n\r\n>\r\n+CMGS: 0\r\n\r\nOK\r\n",
     {progress, received("1", std::string(80, '[').c_str()), statusNotice("Message received.")}},
    {"send_81_brackets_refused", false, {}, "ATE0\rAT+CMGS=1\r" + std::string(81, '[') + "\x1A",
     "ATE0\r\r\nOK\r\n\r\n>\r\n+CMS ERROR: 305\r\n",
     {progress, refused("1", std::string(81, '['), 162), statusNotice("Message longer than 160 characters refused.")}},
    // What the user puts on the SIM reaches the module in its code page, or as UCS2 hex when the
    // text left the GSM alphabet.
    {"list_in_module_code_page", false, {{0, "602", "vstup é Ä Δ"}, {1, "603", "Žár"}}, "ATE0\rAT+CMGL\r",
     "ATE0\r\r\nOK\r\n\r\n+CMGL: 0,\"REC UNREAD\",\"602\",\r\nvstup \x82 \x8E ?"
     "\r\n+CMGL: 1,\"REC UNREAD\",\"603\",\r\n017D00E10072\r\nOK\r\n",
     {progress}},
    {"two_commands_in_one_read", false, {}, "AT\rAT+CSQ\r", "AT\r\r\nOK\r\nAT+CSQ\r\r\n+CSQ: 25, 99\r\n\r\nOK\r\n",
     {progress}},
    {"prefix_removed_everywhere", false, {}, "AT+CSQAT\r", "AT+CSQAT\r\r\n+CSQ: 25, 99\r\n\r\nOK\r\n", {}},
    {"delete_extreme_numbers", false, {{0, "1", "kept"}}, "ATE0\rAT+CMGD=-2147483648\rAT+CMGD=2147483648\r",
     "ATE0\r\r\nOK\r\n\r\nERROR\r\n\r\nERROR\r\n", {progress}},
    {"names_read_by_prefix", false, {}, "AT+CSQXYZ\r", "AT+CSQXYZ\r\r\n+CSQ: 25, 99\r\n\r\nOK\r\n", {}},
    {"line_cut_at_100_bytes", false, {}, "ATE0\rAT" + std::string(98, 'Z') + "AT\r",
     "ATE0\r\r\nOK\r\n\r\nOK\r\n\r\nOK\r\n", {progress, progress}},
    {"last_slot_listed_and_deleted", false, {{9, "+420999", "Last"}}, "ATE0\rAT+CMGL\rAT+CMGD=9\r",
     "ATE0\r\r\nOK\r\n\r\n+CMGL: 9,\"REC UNREAD\",\"+420999\",\r\nLast\r\nOK\r\n\r\nOK\r\n",
     {progress, freed(9), statusNotice("Message deleted.")}, {9}},
    {"number_with_trailing_letters", false, {{1, "1", "kept"}}, "AT+CMGD=1x\rATE0x\r",
     "AT+CMGD=1x\r\r\nERROR\r\nATE0x\r\r\nERROR\r\n", {}},
};
// clang-format on

class DefaultReplies : public testing::TestWithParam<Case> {};

// Runs one row twice: first with all input in a single feed, then byte by byte on a fresh SIM and
// responder, so the result cannot depend on how reads split the stream.
void run(const Case& c) {
    SimStore sim;
    for (const auto& s : c.sim)
        ASSERT_TRUE(sim.put(s.slot, s.phone, s.text, s.arrived));
    // The responder works on this sim: deletions made through it show in sim afterwards, which the
    // emptyAfter checks rely on.
    ModemResponder responder(sim);
    // This must be set before feeding, because the same bytes get different replies in the two
    // modes, as AT+CPIN? does with and without its closing OK.
    responder.setStandardReplies(c.standard);
    // The greeting is the same in both modes and is not part of a row's expected bytes.
    EXPECT_EQ(responder.greeting(), "\r\nOK\r\n");
    std::string out = responder.feed(c.in);
    // Comparing hex makes \r, \n, Ctrl-Z and code-page bytes visible in a failure; the raw reply
    // is printed as well.
    EXPECT_EQ(testsupport::hex(out), testsupport::hex(c.out)) << out;
    // takeNotices hands over what the feed collected; describe turns each list into one string, so
    // order and every field are compared at once.
    auto notices = responder.takeNotices();
    EXPECT_EQ(describe(notices), describe(c.notices));
    // Every slot the row names must read as empty, whether the delete freed a message or the slot
    // was free already.
    for (int slot : c.emptyAfter)
        EXPECT_TRUE(sim.at(slot).empty) << slot;
    // Slots the row filled and did not free are still there.
    for (const auto& s : c.sim) {
        // Slots the row frees are skipped; the rest must keep their text even after commands that
        // failed, such as a delete with trailing letters.
        if (std::find(c.emptyAfter.begin(), c.emptyAfter.end(), s.slot) == c.emptyAfter.end()) {
            EXPECT_EQ(sim.at(s.slot).text, s.text);
        }
    }

    // The same bytes one at a time give the same replies: nothing depends on how reads fall.
    SimStore sim2;
    for (const auto& s : c.sim)
        sim2.put(s.slot, s.phone, s.text, s.arrived);
    ModemResponder bytewise(sim2);
    bytewise.setStandardReplies(c.standard);
    std::string out2;
    // This pass compares only bytes; its notices are never taken.
    for (char b : c.in)
        out2 += bytewise.feed(std::string_view(&b, 1));
    // The same expected bytes as the single feed, compared the same way.
    EXPECT_EQ(testsupport::hex(out2), testsupport::hex(c.out));
}

TEST_P(DefaultReplies, bytes) {
    // The same run as StandardReplies; the two suites differ only in their tables.
    run(GetParam());
}

// Rows are named by their name field; number_with_trailing_letters appears in both tables, which
// is allowed because the suites differ.
INSTANTIATE_TEST_SUITE_P(Modem, DefaultReplies, testing::ValuesIn(defaultCases),
                         [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

// Status notices shared by several standard rows, found by their texts like all the others.
const ModemNotice pinStatus = statusNotice("Initializing modem");
const ModemNotice deleted = statusNotice("Message deleted.");
const ModemNotice receivedStatus = statusNotice("Message received.");
// ATE0 is still echoed, because echo is on when the line opens; after it each reply starts with
// "\r\n" alone, as in echoOff + "\r\nOK\r\n" for a following AT.
const std::string echoOff = "ATE0\r\r\nOK\r\n";

// A message from the classic "hellohello" example, listed on 2025-12-13 00:00:00 UTC through the
// service centre +420999000000: the deliver PDU worked out by hand.
const std::string helloDeliver = "0791249099000000040B916407281553F8000052213100000000"
                                 "0AE8329BFD4697D9EC37";

// One row per line reads as a table.
// clang-format off
// Standard replies: what Gammu and smstools send and expect back.
const std::vector<Case> standardCases = {
    {"pin_query_ends_ok", true, {}, "AT+CPIN?\r", "AT+CPIN?\r\r\n+CPIN: READY\r\n\r\nOK\r\n", {pinStatus}},
    {"registration_ends_ok", true, {}, "AT+CREG?\r",
     "AT+CREG?\r\r\n+CREG: 0,1\r\n\r\nOK\r\n",
     {statusNotice("Registration status request. Registrated in the network.")}},
    {"registration_mode_kept", true, {}, "ATE0\rAT+CREG=2\rAT+CREG?\r",
     echoOff + "\r\nOK\r\n\r\n+CREG: 2,1\r\n\r\nOK\r\n",
     {progress, statusNotice("Registration status request. Registrated in the network.")}},
    {"manufacturer", true, {}, "AT+CGMI\r", "AT+CGMI\r\r\nRuno\r\n\r\nOK\r\n", {}},
    {"model", true, {}, "AT+CGMM\r", "AT+CGMM\r\r\nruno-modem\r\n\r\nOK\r\n", {}},
    {"imsi", true, {}, "AT+CIMI\r", "AT+CIMI\r\r\n230019900000001\r\n\r\nOK\r\n", {}},
    {"operator", true, {}, "AT+COPS?\r", "AT+COPS?\r\r\n+COPS: 0,0,\"RUNO\"\r\n\r\nOK\r\n", {}},
    {"packet_attached", true, {}, "AT+CGATT?\r", "AT+CGATT?\r\r\n+CGATT: 1\r\n\r\nOK\r\n", {}},
    {"function_set", true, {}, "AT+CFUN=1\r", "AT+CFUN=1\r\r\nOK\r\n", {}},
    {"unknown_still_ok", true, {}, "AT+CMEE=1\r", "AT+CMEE=1\r\r\nOK\r\n", {}},
    {"probes_refused", true, {},
     "ATE0\rAT+CLIP?\rAT+CLCK=?\rAT+CPWD=?\rAT+CCFC\rAT+MODE=2\rAT$TSSPCSW=?\rAT+SYNCML=?\rATS0=0\rAT+CBC?\r",
     echoOff + "\r\nERROR\r\n\r\nERROR\r\n\r\nERROR\r\n\r\nERROR\r\n\r\nERROR\r\n\r\nERROR\r\n"
               "\r\nERROR\r\n\r\nERROR\r\n\r\nERROR\r\n", {progress}},
    {"refusals_as_cme_errors", true, {}, "ATE0\rAT+CMEE=1\rAT+CLIP?\rAT+CMEE=9\rAT+CMEE=2\rAT+MODE=2\rAT+CMEE?\r",
     echoOff + "\r\nOK\r\n\r\n+CME ERROR: 4\r\n\r\n+CME ERROR: 50\r\n\r\nOK\r\n"
               "\r\n+CME ERROR: operation not supported\r\n\r\n+CMEE: 2\r\n\r\nOK\r\n", {progress}},
    {"names_exact", true, {}, "ATE0\rAT+CSQXYZ\rAT+CSQ\r", echoOff + "\r\nERROR\r\n\r\n+CSQ: 25, 99\r\n\r\nOK\r\n",
     {progress}},
    {"message_service", true, {}, "ATE0\rAT+CSMS?\rAT+CSMS=?\rAT+CSMS=1\rAT+CSMS?\rAT+CSMS=2\r",
     echoOff + "\r\n+CSMS: 0,1,1,1\r\n\r\nOK\r\n\r\n+CSMS: (0,1)\r\n\r\nOK\r\n\r\n+CSMS: 1,1,1\r\n\r\nOK\r\n"
               "\r\n+CSMS: 1,1,1,1\r\n\r\nOK\r\n\r\nERROR\r\n", {progress}},
    {"identification", true, {}, "ATE0\rAT+CGMR\rAT+CGSN\rATI\r",
     echoOff + "\r\n" RUNO_VERSION "\r\n\r\nOK\r\n\r\n356938035643809\r\n\r\nOK\r\n"
               "\r\nRuno runo-modem " RUNO_VERSION "\r\n\r\nOK\r\n", {progress}},
    {"storage_real_counts", true, {{1, "1", "a"}, {6, "2", "b"}}, "ATE0\rAT+CPMS?\r",
     echoOff + "\r\n+CPMS: \"SM\",2,10,\"SM\",2,10,\"SM\",2,10\r\n\r\nOK\r\n", {progress}},
    {"new_message_setting", true, {}, "ATE0\rAT+CNMI?\rAT+CNMI=2,1,0,0,0\rAT+CNMI?\rAT+CNMI=2,4\r",
     echoOff + "\r\n+CNMI: 0,0,0,0,0\r\n\r\nOK\r\n\r\nOK\r\n\r\n+CNMI: 2,1,0,0,0\r\n\r\nOK\r\n\r\nERROR\r\n",
     {progress}},
    {"operator_format_kept", true, {}, "ATE0\rAT+COPS=3,2\rAT+COPS?\rAT+COPS=3,0\rAT+COPS?\rAT+COPS=1,2,\"23099\"\r",
     echoOff + "\r\nOK\r\n\r\n+COPS: 0,2,\"23099\"\r\n\r\nOK\r\n\r\nOK\r\n\r\n+COPS: 0,0,\"RUNO\"\r\n\r\nOK\r\n"
               "\r\nERROR\r\n", {progress}},
    {"battery", true, {}, "ATE0\rAT+CBC\r", echoOff + "\r\n+CBC: 0,100\r\n\r\nOK\r\n", {progress}},
    {"basic_settings", true, {}, "ATE0\rATZ\rAT&F\rATQ0 V1 &C1 &D2\rATV0\r",
     echoOff + "\r\nOK\r\n\r\nOK\r\n\r\nOK\r\n\r\nERROR\r\n", {progress}},
    {"commands_chained", true, {}, "ATE0\rAT+CMEE=1;+CREG=2;+CREG?\rAT+CSQ;+CLIP?;+CBC\r",
     echoOff + "\r\n+CREG: 2,1\r\n\r\nOK\r\n\r\n+CSQ: 25, 99\r\n\r\n+CME ERROR: 4\r\n",
     {progress, statusNotice("Registration status request. Registrated in the network.")}},
    {"read_extreme_locations", true, {{0, "1", "a"}}, "ATE0\rAT+CMGR=-2147483648\rAT+CMGR=2147483647\rAT+CMGR=2147483648\r",
     echoOff + "\r\n+CMS ERROR: 321\r\n\r\n+CMS ERROR: 321\r\n\r\nERROR\r\n", {progress}},
    {"delete_extreme_locations", true, {{0, "1", "a"}}, "ATE0\rAT+CMGD=-2147483648\rAT+CMGD=1,-2147483648\r",
     echoOff + "\r\nERROR\r\n\r\nERROR\r\n", {progress}},
    {"long_line_one_result", true, {}, "ATE0\rAT" + std::string(300, 'Z') + "\rAT\r",
     echoOff + "\r\nERROR\r\n\r\nOK\r\n", {progress, progress}},
    {"long_pdu_refused_once", true, {}, "ATE0\rAT+CMGF=0\rAT+CMGS=10\r" + std::string(600, '0') + "\x1A" "AT\r",
     echoOff + "\r\nOK\r\n\r\n> \r\n+CMS ERROR: 304\r\n\r\nOK\r\n",
     {progress, statusNotice("Message could not be decoded."), progress}},
    {"long_text_refused_once", true, {}, "ATE0\rAT+CMGS=\"1\"\r" + std::string(600, 'x') + "\x1A" "AT\r",
     echoOff + "\r\n> \r\n+CMS ERROR: 305\r\n\r\nOK\r\n",
     {progress, statusNotice("Message could not be decoded."), progress}},
    {"arrival_time_kept", true, {{0, "+420111", "Hi", 1700000000}}, "ATE0\rAT+CMGR=1\r",
     echoOff + "\r\n+CMGR: \"REC UNREAD\",\"+420111\",,\"23/11/14,22:13:20+00\"\r\nHi\r\n\r\nOK\r\n", {progress}},
    {"read_then_listed_read", true, {{0, "+420111", "Hi"}, {1, "602", "Yo"}},
     "ATE0\rAT+CMGR=1\rAT+CMGL=\"REC READ\"\rAT+CMGL\rAT+CMGL\r",
     echoOff + "\r\n+CMGR: \"REC UNREAD\",\"+420111\",,\"25/12/13,00:00:00+00\"\r\nHi\r\n\r\nOK\r\n"
               "\r\n+CMGL: 1,\"REC READ\",\"+420111\",,\"25/12/13,00:00:00+00\"\r\nHi\r\n\r\nOK\r\n"
               "\r\n+CMGL: 2,\"REC UNREAD\",\"602\",,\"25/12/13,00:00:00+00\"\r\nYo\r\n\r\nOK\r\n"
               "\r\nOK\r\n", {progress}},
    {"pdu_read_status_after_list", true, {{1, "+46708251358", "hellohello"}}, "ATE0\rAT+CMGF=0\rAT+CMGL=4\rAT+CMGL=4\r",
     echoOff + "\r\nOK\r\n\r\n+CMGL: 2,0,,28\r\n" + helloDeliver + "\r\n\r\nOK\r\n"
               "\r\n+CMGL: 2,1,,28\r\n" + helloDeliver + "\r\n\r\nOK\r\n", {progress}},
    {"not_at_still_error", true, {}, "HELLO\r", "HELLO\r\r\nERROR\r\n", {}},
    {"charset_default_and_list", true, {}, "ATE0\rAT+CSCS?\rAT+CSCS=?\r",
     echoOff + "\r\n+CSCS: \"IRA\"\r\n\r\nOK\r\n\r\n+CSCS: (\"GSM\",\"IRA\",\"UCS2\")\r\n\r\nOK\r\n", {progress}},
    {"charset_last_set", true, {}, "ATE0\rAT+CSCS=\"UCS2\"\rAT+CSCS?\rAT+CSCS=\"KOI8\"\r",
     echoOff + "\r\nOK\r\n\r\n+CSCS: \"UCS2\"\r\n\r\nOK\r\n\r\nERROR\r\n", {progress}},
    {"message_format", true, {}, "ATE0\rAT+CMGF=?\rAT+CMGF=0\rAT+CMGF?\rAT+CMGF=2\r",
     echoOff + "\r\n+CMGF: (0,1)\r\n\r\nOK\r\n\r\nOK\r\n\r\n+CMGF: 0\r\n\r\nOK\r\n\r\nERROR\r\n", {progress}},
    {"storage_sim_only", true, {{4, "1", "x"}}, "ATE0\rAT+CPMS=?\rAT+CPMS=\"SM\",\"SM\",\"SM\"\rAT+CPMS=\"ME\"\r",
     echoOff + "\r\n+CPMS: (\"SM\"),(\"SM\"),(\"SM\")\r\n\r\nOK\r\n\r\n+CPMS: 1,10,1,10,1,10\r\n\r\nOK\r\n"
               "\r\nERROR\r\n",
     {progress}},
    {"service_centre", true, {}, "ATE0\rAT+CSCA?\r", echoOff + "\r\n+CSCA: \"+420999000000\",145\r\n\r\nOK\r\n",
     {progress}},
    {"echo_with_other_settings", true, {}, "ATE0V1\rAT\r", "ATE0V1\r\r\nOK\r\n\r\nOK\r\n", {progress, progress}},
    {"leftover_escape_ignored", true, {}, "\x1B\rAT\r", "\x1B\rAT\r\r\nOK\r\n", {progress}},
    {"lines_ended_cr_lf", true, {}, "ATE0\r\nAT\r\nAT+CSQ\r\n", echoOff + "\r\nOK\r\n\r\n+CSQ: 25, 99\r\n\r\nOK\r\n",
     {progress, progress}},
    {"text_submit_prompt_with_space", true, {}, "AT+CMGS=\"+420777\",145\rHi {you}\x1A",
     "AT+CMGS=\"+420777\",145\r\r\n> Hi {you}\x1A\r\n+CMGS: 1\r\n\r\nOK\r\n",
     {received("+420777", "Hi {you}"), receivedStatus}},
    {"text_submit_gsm_bytes", true, {}, "ATE0\rAT+CSCS=\"GSM\"\rAT+CMGS=\"602\"\r\x01 \x7F\x1A",
     echoOff + "\r\nOK\r\n\r\n> \r\n+CMGS: 1\r\n\r\nOK\r\n", {progress, received("602", "£ à"), receivedStatus}},
    {"text_submit_ucs2", true, {}, "ATE0\rAT+CSCS=\"UCS2\"\rAT+CMGS=\"003600300032\"\r017D00E1\x1A",
     echoOff + "\r\nOK\r\n\r\n> \r\n+CMGS: 1\r\n\r\nOK\r\n", {progress, received("602", "Žá"), receivedStatus}},
    {"escape_cancels_message", true, {}, "ATE0\rAT+CMGS=\"1\"\rabc\x1B" "AT\r", echoOff + "\r\n> \r\nOK\r\n\r\nOK\r\n",
     {progress, progress}},
    {"pdu_submit_with_service_centre", true, {},
     "ATE0\rAT+CMGF=0\rAT+CMGS=23\r0011000B916407281553F80000AA0AE8329BFD4697D9EC37\x1A",
     echoOff + "\r\nOK\r\n\r\n> \r\n+CMGS: 1\r\n\r\nOK\r\n",
     {progress, received("+46708251358", "hellohello"), receivedStatus}},
    {"pdu_submit_without_service_centre", true, {},
     "ATE0\rAT+CMGF=0\rAT+CMGS=23\r11000B916407281553F80000AA0AE8329BFD4697D9EC37\x1A",
     echoOff + "\r\nOK\r\n\r\n> \r\n+CMGS: 1\r\n\r\nOK\r\n",
     {progress, received("+46708251358", "hellohello"), receivedStatus}},
    {"pdu_submit_extension_table", true, {}, "ATE0\rAT+CMGF=0\rAT+CMGS=13\r001100038106F20000AA03E10D0A\x1A",
     echoOff + "\r\nOK\r\n\r\n> \r\n+CMGS: 1\r\n\r\nOK\r\n", {progress, received("602", "a{"), receivedStatus}},
    {"pdu_submit_ucs2", true, {}, "ATE0\rAT+CMGF=0\rAT+CMGS=14\r1100038106F20008AA04017D00E1\x1A",
     echoOff + "\r\nOK\r\n\r\n> \r\n+CMGS: 1\r\n\r\nOK\r\n", {progress, received("602", "Žá"), receivedStatus}},
    {"pdu_submit_part_with_header", true, {}, "ATE0\rAT+CMGF=0\rAT+CMGS=18\r5100038106F20000AA090500030102019069\x1A",
     echoOff + "\r\nOK\r\n\r\n> \r\n+CMGS: 1\r\n\r\nOK\r\n", {progress, received("602", "Hi"), receivedStatus}},
    {"pdu_submit_malformed", true, {}, "ATE0\rAT+CMGF=0\rAT+CMGS=9\r0011000B91640728\x1A",
     echoOff + "\r\nOK\r\n\r\n> \r\n+CMS ERROR: 304\r\n", {progress, statusNotice("Message could not be decoded.")}},
    {"pdu_list_all", true, {{1, "+46708251358", "hellohello"}}, "ATE0\rAT+CMGF=0\rAT+CMGL=4\r",
     echoOff + "\r\nOK\r\n\r\n+CMGL: 2,0,,28\r\n" + helloDeliver + "\r\n\r\nOK\r\n", {progress}},
    {"pdu_list_ucs2", true, {{0, "602", "Žá"}}, "ATE0\rAT+CMGF=0\rAT+CMGL=4\r",
     echoOff + "\r\nOK\r\n\r\n+CMGL: 1,0,,19\r\n07912490990000000403810" "6F20008522131000000000"
               "4017D00E1\r\n\r\nOK\r\n",
     {progress}},
    {"pdu_list_read_ones_none", true, {{1, "1", "x"}}, "ATE0\rAT+CMGF=0\rAT+CMGL=1\r", echoOff + "\r\nOK\r\n\r\nOK\r\n",
     {progress}},
    {"pdu_read_one", true, {{1, "+46708251358", "hellohello"}}, "ATE0\rAT+CMGF=0\rAT+CMGR=2\rAT+CMGR=1\r",
     echoOff + "\r\nOK\r\n\r\n+CMGR: 0,,28\r\n" + helloDeliver + "\r\n\r\nOK\r\n\r\n+CMS ERROR: 321\r\n", {progress}},
    {"text_list_full_header", true, {{0, "+420111", "Hi ~"}}, "ATE0\rAT+CMGL=\"ALL\"\r",
     echoOff + "\r\n+CMGL: 1,\"REC UNREAD\",\"+420111\",,\"25/12/13,00:00:00+00\"\r\nHi ~\r\n\r\nOK\r\n",
     {progress}},
    {"text_read_ucs2", true, {{0, "+420", "Ž"}}, "ATE0\rAT+CSCS=\"UCS2\"\rAT+CMGR=1\r",
     echoOff + "\r\nOK\r\n\r\n+CMGR: \"REC UNREAD\",\"002B003400320030\",,\"25/12/13,00:00:00+00\"\r\n017D\r\n"
               "\r\nOK\r\n",
     {progress}},
    {"delete_counts_from_one", true, {{0, "1", "a"}, {9, "2", "b"}}, "ATE0\rAT+CMGD=1\rAT+CMGD=10\r",
     echoOff + "\r\nOK\r\n\r\nOK\r\n", {progress, freed(0), deleted, freed(9), deleted}, {0, 9}},
    {"delete_outside_locations", true, {{0, "1", "a"}}, "ATE0\rAT+CMGD=0\rAT+CMGD=11\rAT+CMGD=1,9\r",
     echoOff + "\r\nERROR\r\n\r\nERROR\r\n\r\nERROR\r\n", {progress}},
    {"delete_all", true, {{2, "1", "a"}, {5, "2", "b"}}, "ATE0\rAT+CMGD=1,4\r", echoOff + "\r\nOK\r\n",
     {progress, freed(2), freed(5), deleted}, {2, 5}},
    // Location 10 is the SIM's last: counted, listed, read and deleted like any other.
    {"last_location", true, {{9, "+420999", "Last"}},
     "ATE0\rAT+CPMS?\rAT+CMGL=\"ALL\"\rAT+CMGR=10\rAT+CMGD=10\rAT+CMGR=10\r",
     echoOff + "\r\n+CPMS: \"SM\",1,10,\"SM\",1,10,\"SM\",1,10\r\n\r\nOK\r\n"
               "\r\n+CMGL: 10,\"REC UNREAD\",\"+420999\",,\"25/12/13,00:00:00+00\"\r\nLast\r\n\r\nOK\r\n"
               "\r\n+CMGR: \"REC READ\",\"+420999\",,\"25/12/13,00:00:00+00\"\r\nLast\r\n\r\nOK\r\n"
               "\r\nOK\r\n\r\n+CMS ERROR: 321\r\n",
     {progress, freed(9), deleted}, {9}},
    {"delete_all_to_the_last_location", true, {{0, "1", "a"}, {9, "2", "b"}}, "ATE0\rAT+CMGD=1,4\r",
     echoOff + "\r\nOK\r\n", {progress, freed(0), freed(9), deleted}, {0, 9}},
    // A number followed by letters is no number: nothing is deleted, read or switched.
    {"number_with_trailing_letters", true, {{0, "1", "kept"}}, "ATE0\rAT+CMGD=1x\rAT+CMGR=1x\rAT+CMGF=0x\rAT+CMGF?\r",
     echoOff + "\r\nERROR\r\n\r\nERROR\r\n\r\nERROR\r\n\r\n+CMGF: 1\r\n\r\nOK\r\n", {progress}},
    // A quote left open ends the line: the whole line is refused and nothing of it is taken.
    {"quote_left_open", true, {}, "ATE0\rAT+CSCA=\"+420\rAT+CSCA?\rAT+CMGS=\"+420\r",
     echoOff + "\r\nERROR\r\n\r\n+CSCA: \"+420999000000\",145\r\n\r\nOK\r\n\r\nERROR\r\n", {progress}},
};
// clang-format on

class StandardReplies : public testing::TestWithParam<Case> {};

// Standard rows go through the same run, so they too are checked both whole and byte by byte.
TEST_P(StandardReplies, bytes) {
    run(GetParam());
}

// Named by row, as in the default suite.
INSTANTIATE_TEST_SUITE_P(Modem, StandardReplies, testing::ValuesIn(standardCases),
                         [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

// A message put on the SIM while a client is connected is announced as +CNMI asked for: only in
// standard replies, only with <mt> 1, once, with its location.
struct AnnounceCase {
    const char* name;
    // Announcements come only in standard replies; default_replies shows that the same +CNMI
    // setting gives nothing.
    bool standard;
    // Fed before the new message appears; its reply is not checked, only its effect on the
    // announcement.
    std::string setup;
    // The exact bytes the first simChanged() after the new message must return; empty when nothing
    // may be announced.
    std::string announced;
    // A 0-based slot; the announced location is one higher, so 3 gives location 4 and 9 gives 10.
    int slot = 3; // where the new message is put
};

void PrintTo(const AnnounceCase& c, std::ostream* os) {
    *os << c.name;
}

// Only <mt> 1 announces: asked_for sets 2,1 and gets +CMTI, while routed_elsewhere sets 2,2 and
// not_asked_for keeps the default, and both get nothing.
const std::vector<AnnounceCase> announceCases = {
    {"asked_for", true, "ATE0\rAT+CNMI=2,1,0,0,0\r", "\r\n+CMTI: \"SM\",4\r\n"},
    {"not_asked_for", true, "ATE0\r", ""},
    {"routed_elsewhere", true, "ATE0\rAT+CNMI=2,2,0,0,0\r", ""},
    {"default_replies", false, "ATE0\rAT+CNMI=2,1,0,0,0\r", ""},
    {"last_location", true, "ATE0\rAT+CNMI=2,1,0,0,0\r", "\r\n+CMTI: \"SM\",10\r\n", 9},
};

class NewMessageAnnounced : public testing::TestWithParam<AnnounceCase> {};

TEST_P(NewMessageAnnounced, once) {
    SimStore sim;
    // A message that is on the SIM before setup must not be announced, which the first
    // simChanged() checks.
    sim.put(0, "1", "there before", Arrived);
    ModemResponder responder(sim);
    responder.setStandardReplies(GetParam().standard);
    // The +CNMI setting made by this feed stays in force for the later simChanged() calls.
    responder.feed(GetParam().setup);
    // With the SIM unchanged since setup, nothing is due, even though slot 0 holds a message.
    EXPECT_EQ(responder.simChanged(), "");
    // The message goes straight into the SIM, not through the responder, as when a message is put
    // on while a client is connected.
    sim.put(GetParam().slot, "2", "new", Arrived);
    // This call finds the new slot and returns its announcement.
    EXPECT_EQ(responder.simChanged(), GetParam().announced);
    // A second call with no further change returns nothing, so each message is announced only
    // once.
    EXPECT_EQ(responder.simChanged(), "");
}

INSTANTIATE_TEST_SUITE_P(Modem, NewMessageAnnounced, testing::ValuesIn(announceCases),
                         [](const testing::TestParamInfo<AnnounceCase>& row) { return std::string(row.param.name); });

} // namespace
