// runo-modem as a user and a script run it: its command line, and the modem on a pseudo-terminal
// and on one end of a socat pseudo-terminal pair, with a client on the line.
#include "modemProcess.h"
#include "run_process.h"

#include "hex.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <poll.h>

using modemtest::Deadline;
using modemtest::LineClient;
using modemtest::ModemProcess;

namespace {

struct CommandLineCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string err; // the whole of standard error
};

void PrintTo(const CommandLineCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<std::string> elevenMessages() {
    std::vector<std::string> args{"--pty"};
    for (int i = 0; i < 11; ++i) {
        args.push_back("--sim");
        args.push_back("1=m" + std::to_string(i));
    }
    return args;
}

const std::vector<CommandLineCase> commandLineCases = {
    {"no_line", {}, 2, "runo-modem: give --serial DEVICE or --pty; see runo-modem --help\n"},
    {"both_lines",
     {"--pty", "--serial", "/dev/ttyS0"},
     2,
     "runo-modem: give either --serial DEVICE or --pty, not both\n"},
    {"unknown_option",
     {"--pty", "--loud"},
     2,
     "runo-modem: unknown argument \"--loud\"; see runo-modem --help\n"},
    {"serial_without_device", {"--serial"}, 2, "runo-modem: --serial needs a value; see runo-modem --help\n"},
    {"unsupported_baud",
     {"--serial", "/dev/ttyS0", "--baud", "4800"},
     2,
     "runo-modem: --baud must be 9600 or 19200, not \"4800\"\n"},
    {"baud_on_pty",
     {"--pty", "--baud=19200"},
     2,
     "runo-modem: --baud goes with --serial; a pseudo-terminal has no speed\n"},
    {"sim_without_text", {"--pty", "--sim", "602"}, 2, "runo-modem: --sim needs PHONE=TEXT, not \"602\"\n"},
    {"sim_without_phone",
     {"--pty", "--sim", "=text"},
     2,
     "runo-modem: --sim needs PHONE=TEXT, not \"=text\"\n"},
    {"sim_sender_over_20_digits",
     {"--pty", "--sim", "123456789012345678901=text"},
     2,
     "runo-modem: --sim: the sender \"123456789012345678901\" has 21 digits; a phone number has at most 20\n"},
    {"sim_sender_name_over_11_characters",
     {"--pty", "--sim", "Runo module A=text"},
     2,
     "runo-modem: --sim: the sender \"Runo module A\" is too long; a sender name has at most 11 characters\n"},
    {"flag_with_value", {"--pty=yes"}, 2, "runo-modem: --pty takes no value; see runo-modem --help\n"},
    {"more_than_the_sim_holds", elevenMessages(), 2,
     "runo-modem: the SIM holds 10 messages; 11 were given with --sim\n"},
    {"missing_device",
     {"--serial", "/nonexistent/ttyRUNO"},
     1,
     "runo-modem: cannot open /nonexistent/ttyRUNO: No such file or directory; check the device name and "
     "that you "
     "may use it\n"},
    {"not_a_terminal",
     {"--serial", "/dev/null"},
     1,
     "runo-modem: cannot set up /dev/null: Inappropriate ioctl for device; is it a serial port?\n"},
};

class CommandLine : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, refusedWithOneLine) {
    const auto& c = GetParam();
    std::vector<std::string> argv{RUNO_MODEM_PATH};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    auto r = testsupport::run_process(argv);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(RunoModem, CommandLine, testing::ValuesIn(commandLineCases),
                         [](const testing::TestParamInfo<CommandLineCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(RunoModem, helpNamesEveryOptionAndEvent) {
    auto r = testsupport::run_process({RUNO_MODEM_PATH, "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    for (const char* word :
         {"--serial DEVICE", "--baud", "--pty", "--standard-replies", "--sim PHONE=TEXT", "\"event\":\"sms\"",
          "\"event\":\"deleted\"", "\"event\":\"status\"", "\"event\":\"hangup\"", "sim PHONE TEXT"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

// The terminal is raw before the first "OK": the client, which sets nothing itself, gets the
// bytes as written (a CR is not turned into LF, nothing echoed by the terminal twice).
TEST(RunoModem, ptyAnswersRawFromTheFirstOk) {
    ModemProcess modem({"--pty"});
    std::string device = modem.device();
    ASSERT_TRUE(device.rfind("/dev/pts/", 0) == 0) << device;
    LineClient client(device);
    ASSERT_TRUE(client.isOpen());
    EXPECT_EQ(testsupport::hex(client.readUntil("\r\nOK\r\n")), testsupport::hex("\r\nOK\r\n"));
    client.write("AT\r");
    EXPECT_EQ(testsupport::hex(client.readUntil("OK\r\n")), testsupport::hex("AT\r\r\nOK\r\n"));
    EXPECT_TRUE(modem.waitForLine(R"({"event":"status","text":"Communication in progress."})"));
    EXPECT_EQ(modem.stop(SIGTERM), 0);
    EXPECT_EQ(modem.errors(), "");
}

TEST(RunoModem, clientComesBackAndFindsTheModemAnswering) {
    ModemProcess modem({"--pty"});
    std::string device = modem.device();
    {
        LineClient first(device);
        first.readUntil("\r\nOK\r\n");
        first.write("ATE0\r");
        EXPECT_EQ(first.readUntil("OK\r\n"), "ATE0\r\r\nOK\r\n");
    }
    LineClient again(device);
    ASSERT_TRUE(again.isOpen());
    again.write("AT+CSQ\r");
    EXPECT_EQ(again.readUntil("OK\r\n"), "\r\n+CSQ: 25, 99\r\n\r\nOK\r\n");
    EXPECT_EQ(modem.stop(SIGTERM), 0);
}

// A client that writes and closes without reading leaves nothing for the next one: what it did
// not read is dropped when it hangs up, as on a serial line, in either mode.
struct UnreadCase {
    const char* name;
    std::vector<std::string> args;
    std::string firstWrites;  // several commands, never read
    std::string modemTook;    // the notice that shows the modem read them
    std::string secondWrites; // the next client's first command
    std::string reply;        // all it may read
};

void PrintTo(const UnreadCase& c, std::ostream* os) {
    *os << c.name;
}

class UnreadReplies : public testing::TestWithParam<UnreadCase> {};

TEST_P(UnreadReplies, areDroppedWhenTheClientCloses) {
    const UnreadCase& row = GetParam();
    ModemProcess modem(row.args);
    std::string device = modem.device();
    {
        LineClient first(device);
        ASSERT_TRUE(first.isOpen());
        first.write(row.firstWrites);
        ASSERT_TRUE(modem.waitForLine(row.modemTook));
    }
    // The next client opens once the modem has taken the hang-up (it says so).
    ASSERT_TRUE(modem.waitForLine(R"({"event":"hangup"})"));
    LineClient second(device);
    ASSERT_TRUE(second.isOpen());
    second.write(row.secondWrites);
    EXPECT_EQ(testsupport::hex(second.readUntil("OK\r\n")), testsupport::hex(row.reply));
    EXPECT_EQ(testsupport::hex(second.readFor(300)), "");
    EXPECT_EQ(modem.stop(SIGTERM), 0);
    EXPECT_EQ(modem.errors(), "");
}

const std::vector<UnreadCase> unreadCases = {
    {"moduleReplies",
     {"--pty", "--sim", "1=a"},
     "AT+CSQ\rAT+CSQ\rAT+CSQ\rAT+CSQ\rAT+CMGD=0\r",
     R"({"event":"deleted","slot":0})",
     "ATE0\r",
     "ATE0\r\r\nOK\r\n"},
    {"standardReplies",
     {"--pty", "--standard-replies", "--sim", "1=a"},
     "AT+CSQ\rAT+CSQ\rAT+CSQ\rAT+CSQ\rAT+CMGD=1\r",
     R"({"event":"deleted","slot":0})",
     "ATE0\r",
     "ATE0\r\r\nOK\r\n"},
};

INSTANTIATE_TEST_SUITE_P(RunoModem, UnreadReplies, testing::ValuesIn(unreadCases),
                         [](const testing::TestParamInfo<UnreadCase>& row) {
                             return std::string(row.param.name);
                         });

// One notice per line, in the order the module caused them, with JSON escapes.
TEST(RunoModem, noticesAsJsonLines) {
    ModemProcess modem({"--pty", "--sim", "+420111=first"});
    std::string device = modem.device();
    LineClient client(device);
    client.readUntil("\r\nOK\r\n");
    client.write("ATE0\rAT+CMGS=\"+420602\"\r");
    EXPECT_EQ(client.readUntil(">"), "ATE0\r\r\nOK\r\n\r\n>");
    client.write("say \"hi\" \\ \x01\n\x82\x81\x1A"); // "éü" in the module's code page
    EXPECT_EQ(client.readUntil("OK\r\n"), "\r\n+CMGS: 0\r\n\r\nOK\r\n");
    client.write("AT+CMGD=0\r");
    EXPECT_EQ(client.readUntil("OK\r\n"), "\r\nOK\r\n");
    for (const char* expected : {
             R"({"event":"status","text":"Communication in progress."})",
             R"({"event":"sms","phone":"+420602","text":"say \"hi\" \\ <01>\néü","undecodable":1})",
             R"({"event":"status","text":"Message received."})",
             R"({"event":"deleted","slot":0})",
             R"({"event":"status","text":"Message deleted."})",
         })
        EXPECT_EQ(modem.readLine().value_or("(nothing)"), expected);
    EXPECT_EQ(modem.stop(SIGINT), 0);
}

TEST(RunoModem, simLinesOnStandardInput) {
    ModemProcess modem({"--pty", "--sim", "1=a"});
    std::string device = modem.device();
    modem.send("sim +420777 Hello there\nsim\nhello\n");
    EXPECT_EQ(modem.readLine().value_or("(nothing)"), R"({"event":"stored","slot":1})");
    modem.send("sim 602 Žluť");
    modem.closeInput(); // the last line needs no line feed, and the modem goes on without input
    EXPECT_EQ(modem.readLine().value_or("(nothing)"), R"({"event":"stored","slot":2})");
    LineClient client(device);
    client.readUntil("\r\nOK\r\n");
    client.write("ATE0\rAT+CMGL\r");
    // "Žluť" leaves the GSM alphabet: the module gets it as a modem lists UCS2 in text mode.
    EXPECT_EQ(client.readUntil("0165\r\nOK\r\n"),
              "ATE0\r\r\nOK\r\n"
              "\r\n+CMGL: 0,\"REC UNREAD\",\"1\",\r\na"
              "\r\n+CMGL: 1,\"REC UNREAD\",\"+420777\",\r\nHello there"
              "\r\n+CMGL: 2,\"REC UNREAD\",\"602\",\r\n017D006C00750165\r\nOK\r\n");
    EXPECT_EQ(modem.stop(SIGTERM), 0);
    EXPECT_EQ(modem.errors(), "runo-modem: expected \"sim PHONE TEXT\" on standard input, got \"sim\"\n"
                              "runo-modem: expected \"sim PHONE TEXT\" on standard input, got \"hello\"\n");
}

// A sender the listing cannot hold would wrap its address length and break the next message too.
TEST(RunoModem, longSenderOnStandardInputRefused) {
    ModemProcess modem({"--pty"});
    modem.device();
    modem.send("sim " + std::string(300, '9') + " too long\nsim +420777 fine\n");
    EXPECT_EQ(modem.readLine().value_or("(nothing)"), R"({"event":"stored","slot":0})");
    EXPECT_EQ(modem.stop(SIGTERM), 0);
    EXPECT_EQ(modem.errors(), "runo-modem: message not stored: the sender \"" + std::string(300, '9') +
                                  "\" has 300 digits; a phone number has at most 20\n");
}

// The program that started the modem may stop reading its notices: the modem goes on answering,
// and says how many notices it dropped once they are read again.
TEST(RunoModem, unreadNoticesNeverStallTheModem) {
    ModemProcess modem({"--pty"});
    std::string device = modem.device();
    LineClient client(device);
    client.readUntil("\r\nOK\r\n");
    client.write("ATE0\r");
    client.readUntil("OK\r\n");
    constexpr int Commands = 5000; // each a status notice: far more than the pipe and the queue hold
    for (int i = 0; i < Commands; ++i) {
        client.write("AT\r");
        ASSERT_EQ(client.readUntil("OK\r\n"), "\r\nOK\r\n") << i;
    }
    bool dropped = false;
    while (auto line = modem.readLine(2000))
        dropped = dropped || line->rfind(R"({"event":"dropped","count":)", 0) == 0;
    EXPECT_TRUE(dropped);
    client.write("AT+CSQ\r");
    EXPECT_EQ(client.readUntil("OK\r\n"), "\r\n+CSQ: 25, 99\r\n\r\nOK\r\n");
    EXPECT_EQ(modem.stop(SIGTERM), 0);
}

TEST(RunoModem, fullSimRefusesWithAMessage) {
    std::vector<std::string> args{"--pty"};
    for (int i = 0; i < 10; ++i) {
        args.push_back("--sim");
        args.push_back("1=m" + std::to_string(i));
    }
    ModemProcess modem(args);
    modem.device();
    modem.send("sim 602 one too many\n");
    Deadline deadline(5000);
    std::string errors;
    while (errors.find('\n') == std::string::npos && deadline.left() > 0) {
        poll(nullptr, 0, 20);
        errors = modem.errors();
    }
    EXPECT_EQ(errors,
              "runo-modem: the SIM is full, message for 602 not stored; let the module delete one first\n");
    EXPECT_EQ(modem.stop(SIGTERM), 0);
}

TEST(RunoModem, standardRepliesOnTheLine) {
    ModemProcess modem({"--pty", "--standard-replies"});
    LineClient client(modem.device());
    client.readUntil("\r\nOK\r\n");
    client.write("ATE0\rAT+CPIN?\r");
    EXPECT_EQ(client.readUntil("READY\r\n\r\nOK\r\n"), "ATE0\r\r\nOK\r\n\r\n+CPIN: READY\r\n\r\nOK\r\n");
    EXPECT_EQ(modem.stop(SIGTERM), 0);
}

// --serial on one end of a pseudo-terminal pair made by socat, the client on the other end.
TEST(RunoModem, serialLineThroughSocat) {
    testsupport::temp_dir dir;
    std::string a = dir.file("modem"), b = dir.file("module");
    pid_t socat = fork();
    ASSERT_GE(socat, 0);
    if (socat == 0) {
        execlp("socat", "socat", ("pty,raw,echo=0,link=" + a).c_str(), ("pty,raw,echo=0,link=" + b).c_str(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    Deadline deadline(10000);
    while (!(std::filesystem::exists(a) && std::filesystem::exists(b)) && deadline.left() > 0)
        poll(nullptr, 0, 20); // socat tells nobody when its links are there
    ASSERT_TRUE(std::filesystem::exists(a)) << "socat made no pseudo-terminal pair";
    LineClient client(b);
    {
        ModemProcess modem({"--serial", a, "--baud", "19200"});
        EXPECT_EQ(modem.device(), a);
        EXPECT_EQ(client.readUntil("\r\nOK\r\n"), "\r\nOK\r\n");
        client.write("AT\rAT+CREG?\r");
        EXPECT_EQ(client.readUntil("0,1\r\n"), "AT\r\r\nOK\r\nAT+CREG?\r\r\n+CREG: 0,1\r\n");
        EXPECT_EQ(modem.stop(SIGTERM), 0);
    }
    kill(socat, SIGTERM);
    waitpid(socat, nullptr, 0);
}

} // namespace
