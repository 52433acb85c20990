// Real SMS tools against runo-modem with standard replies: Gammu (identify, security status,
// sending in the 7-bit alphabet and in UCS2, listing and deleting SIM messages) and smstools'
// smsd sending a message with characters of the 7-bit extension table.
#include "modemProcess.h"
#include "run_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using modemtest::ModemProcess;

namespace {

// Each "--sim" is followed by a number and a text joined by "="; the tests pass all four strings,
// and the queries expect the first message at Gammu location 1 and the second at location 2.
const std::string simArgs[] = {"--sim", "+420111222333=Hello {world} € [1]", "--sim",
                               "+420444555=Příliš žluťoučký kůň"};

// runo-modem on a pseudo-terminal and a Gammu configuration naming it.
struct GammuBench {
    // Members are built in declaration order, so the directory exists before the modem starts, and
    // config is filled in only in the constructor body, once the modem's device is known.
    testsupport::temp_dir dir;
    ModemProcess modem;
    std::string config;

    // The lambda runs at once and puts "--pty" and "--standard-replies" before any extra arguments
    // such as simArgs, so every bench gives Gammu the standard replies.
    explicit GammuBench(std::vector<std::string> extra = {})
        : modem([&] {
              std::vector<std::string> args{"--pty", "--standard-replies"};
              args.insert(args.end(), extra.begin(), extra.end());
              return args;
          }()) {
        std::string device = modem.device();
        config = dir.file("gammurc");
        // Gammu is pointed at the pseudo-terminal's path over the AT connection; the file lives in
        // dir and is removed with it.
        testsupport::write_file(config, "[gammu]\ndevice = " + device + "\nconnection = at\n");
    }

    // Each call runs a fresh gammu process against the same modem and config; timeout ends a gammu
    // that hangs after 60 seconds, which shows up as a nonzero status rather than a stuck test.
    testsupport::process_result gammu(std::vector<std::string> args) {
        // Gammu reads its arguments in the locale's character set.
        std::vector<std::string> argv{
            "/usr/bin/timeout", "60", "/usr/bin/env", "LC_ALL=C.UTF-8", "gammu", "-c", config};
        argv.insert(argv.end(), args.begin(), args.end());
        return testsupport::run_process(argv);
    }
};

// One Gammu query: args follow "gammu -c config", and every string in shown must occur somewhere
// in its standard output, in any order.
struct QueryCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> shown;
};

// Lets gtest name a failing row by its name instead of dumping its vectors.
void PrintTo(const QueryCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<QueryCase> queryCases = {
    {"identify",
     {"identify"},
     {"Manufacturer         : Runo", "runo-modem", "IMEI                 : 356938035643809",
      "SIM IMSI             : 230019900000001"}},
    {"getsecuritystatus", {"getsecuritystatus"}, {"Nothing to enter."}},
    {"getallsms",
     {"getallsms"},
     {"Location 1, folder \"Inbox\", SIM memory", "Remote number        : \"+420111222333\"",
      "Hello {world} € [1]", "Location 2, folder \"Inbox\", SIM memory",
      "Remote number        : \"+420444555\"", "Příliš žluťoučký kůň", "2 SMS parts in 2 SMS sequences"}},
};

class GammuQueries : public testing::TestWithParam<QueryCase> {};

// A status of 0 alone is not enough, so each expected text is searched for, and the whole output
// is printed when one is missing; stopping the modem with SIGTERM must also give 0.
TEST_P(GammuQueries, showsTheModem) {
    GammuBench bench({simArgs, simArgs + 4});
    auto r = bench.gammu(GetParam().args);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    for (const auto& text : GetParam().shown)
        EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n---\n" << r.out;
    EXPECT_EQ(bench.modem.stop(SIGTERM), 0);
}

INSTANTIATE_TEST_SUITE_P(RealClients, GammuQueries, testing::ValuesIn(queryCases),
                         [](const testing::TestParamInfo<QueryCase>& row) {
                             // The row's name becomes the test's name, so names must stay valid
                             // identifiers, hence the underscores.
                             return std::string(row.param.name);
                         });

// One message to send: coding holds extra gammu options placed before "-text", and notice is the
// exact line runo-modem must print once the message reaches it.
struct SendCase {
    const char* name;
    std::vector<std::string> coding;
    std::string text;
    std::string notice;
};

void PrintTo(const SendCase& c, std::ostream* os) {
    *os << c.name;
}

// In the first notice the text's single backslash appears as "\\" because it is escaped in the
// JSON line; the second row passes "-unicode" so that its letters are sent in UCS2.
const std::vector<SendCase> sendCases = {
    {"gsm_7bit_with_extension",
     {},
     "Ahoj [svete] {x} ~ 10€ ^|\\ @$_",
     R"({"event":"sms","phone":"+420777888999","text":"Ahoj [svete] {x} ~ 10€ ^|\\ @$_"})"},
    {"ucs2",
     {"-unicode"},
     "Žluťoučký kůň úpěl ďábelské ódy",
     R"({"event":"sms","phone":"+420777888999","text":"Žluťoučký kůň úpěl ďábelské ódy"})"},
};

class GammuSends : public testing::TestWithParam<SendCase> {};

TEST_P(GammuSends, messageArrivesAsText) {
    GammuBench bench;
    // Gammu's argument order is kept: sendsms, TEXT and the number, then the coding options, then
    // "-text" with the message.
    std::vector<std::string> args{"sendsms", "TEXT", "+420777888999"};
    args.insert(args.end(), GetParam().coding.begin(), GetParam().coding.end());
    args.insert(args.end(), {"-text", GetParam().text});
    auto r = bench.gammu(args);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // Each bench starts a new modem, so the one message sent in each test is expected to get
    // reference 1.
    EXPECT_NE(r.out.find("OK, message reference=1"), std::string::npos) << r.out;
    EXPECT_TRUE(bench.modem.waitForLine(GetParam().notice)) << testing::PrintToString(bench.modem.skipped);
    EXPECT_EQ(bench.modem.stop(SIGTERM), 0);
}

INSTANTIATE_TEST_SUITE_P(RealClients, GammuSends, testing::ValuesIn(sendCases),
                         [](const testing::TestParamInfo<SendCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(RealClients, gammuDeletesFromLocationOne) {
    GammuBench bench({simArgs, simArgs + 4});
    // Gammu's folder 1, location 1 is the first SIM message; runo-modem reports it as slot 0,
    // because its slots count from 0 where Gammu's locations count from 1.
    auto r = bench.gammu({"deletesms", "1", "1"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(bench.modem.waitForLine(R"({"event":"deleted","slot":0})"));
    // Listing again checks the delete on the modem's side: only location 2, with the second
    // message, remains.
    auto left = bench.gammu({"getallsms"});
    EXPECT_EQ(left.out.find("Hello"), std::string::npos) << left.out;
    EXPECT_NE(left.out.find("Location 2,"), std::string::npos) << left.out;
    EXPECT_NE(left.out.find("1 SMS parts in 1 SMS sequences"), std::string::npos) << left.out;
    EXPECT_EQ(bench.modem.stop(SIGTERM), 0);
}

// smsd sends what appears in its outgoing folder, in PDU mode.
TEST(RealClients, smsdSendsExtensionTableCharacters) {
    testsupport::temp_dir dir;
    ModemProcess modem({"--pty", "--standard-replies"});
    std::string device = modem.device();
    // smsd's spool folders must exist before it starts; ASSERT stops the test at the first folder
    // that cannot be made.
    for (const char* folder : {"outgoing", "checked", "failed", "sent", "incoming"})
        ASSERT_EQ(mkdir(dir.file(folder).c_str(), 0700), 0);
    std::string config = dir.file("smsd.conf");
    // Delay times of 1 keep smsd's waits short, and loglevel 7 fills the log that is printed on
    // failure.
    testsupport::write_file(
        config, "devices = GSM1\n"
                "outgoing = " +
                    dir.file("outgoing") + "\n" + "checked = " + dir.file("checked") + "\n" +
                    "failed = " + dir.file("failed") + "\n" + "sent = " + dir.file("sent") + "\n" +
                    "incoming = " + dir.file("incoming") + "\n" + "logfile = " + dir.file("smsd.log") + "\n" +
                    "infofile = " + dir.file("smsd.running") + "\n" + "pidfile = " + dir.file("smsd.pid") +
                    "\n" +
                    "delaytime = 1\ndelaytime_mainprocess = 1\nloglevel = 7\n"
                    "\n[GSM1]\ndevice = " +
                    device + "\nincoming = no\n");
    // The file goes into outgoing before smsd starts; its number has no "+", while the expected
    // notice shows "+420777000111".
    testsupport::write_file(dir.file("outgoing/message"),
                            "To: 420777000111\nAlphabet: UTF-8\n\nCena {10} € [ok] ^~|\\ end");
    pid_t smsd = fork();
    ASSERT_GE(smsd, 0);
    // The child only runs exec; if smsd cannot be started, _exit(127) ends the child at once,
    // without running the parent's test code or exit handlers.
    if (smsd == 0) {
        execlp("smsd", "smsd", ("-c" + config).c_str(), "-t", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The result is stored instead of asserted, so that smsd is always killed and reaped first,
    // even when the line never comes.
    bool arrived = modem.waitForLine(
        R"({"event":"sms","phone":"+420777000111","text":"Cena {10} € [ok] ^~|\\ end"})", 60000);
    kill(smsd, SIGTERM);
    waitpid(smsd, nullptr, 0);
    // On failure, both the modem's skipped lines and smsd's own log are printed.
    EXPECT_TRUE(arrived) << testing::PrintToString(modem.skipped) << "\n"
                         << testsupport::read_file(dir.file("smsd.log"));
    EXPECT_EQ(modem.stop(SIGTERM), 0);
}

} // namespace
