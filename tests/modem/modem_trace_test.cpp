// The modem line's traffic log: runo-modem --trace over a pseudo-terminal compared with a stored
// log (times masked), PINs masked however the line cuts them, and what AT lines mean.
#include "atCommand.h"
#include "modemProcess.h"
#include "modemResponder.h"
#include "modemTraffic.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using modemtest::LineClient;
using modemtest::ModemProcess;

namespace {

std::string fileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The frames of a log without their times and without the opening comment.
std::vector<std::string> maskedFrames(const std::string& log) {
    static const std::regex times(R"(^\d\d:\d\d:\d\d\.\d{3} \+\d+\.\d{3} )");
    std::vector<std::string> frames;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.front() != '#')
            frames.push_back(std::regex_replace(line, times, ""));
    return frames;
}

std::filesystem::path temporaryLog() {
    return std::filesystem::temp_directory_path() / ("modem_trace_" + std::to_string(::getpid()) + ".trace");
}

} // namespace

// A module's SMS exchange with a PIN: every frame, the PIN nowhere in the log.
TEST(ModemTrace, smsExchangeMatchesTheStoredLog) {
    const std::filesystem::path log = temporaryLog();
    const mode_t oldMask = ::umask(022); // the log holds SMS bodies: owner-only whatever the umask
    {
        ModemProcess modem({"--pty", "--trace", log.string()});
        LineClient client(modem.device());
        ASSERT_TRUE(client.isOpen());
        client.readUntil("\r\nOK\r\n");
        for (const char* line : {"AT\r", "AT+CPIN=4711\r", "ATE0\r", "AT+CMGF=1\r", "AT+CSQ\r"})
            client.write(line), client.readUntil("OK\r\n");
        client.write("AT+CMGS=\"+420123456789\"\r");
        client.readUntil(">");
        client.write("Alarm: input 3 on\x1A");
        client.readUntil("OK\r\n");
        client.write("AT+CMGD=0\r");
        client.readUntil("OK\r\n");
        EXPECT_EQ(modem.stop(SIGTERM), 0);
    }
    ::umask(oldMask);
    struct stat status {};
    ASSERT_EQ(::stat(log.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    const std::string text = fileText(log);
    std::filesystem::remove(log);
    EXPECT_EQ(text.rfind("# runo traffic log: modem line /dev/pts/", 0), 0u) << text;
    EXPECT_EQ(text.find("4711"), std::string::npos) << text;
    EXPECT_EQ(text.find("34 37 31 31"), std::string::npos) << text;
    EXPECT_EQ(maskedFrames(text), maskedFrames(fileText(TRACES_DIR "/sms_exchange.trace"))) << text;
}

TEST(ModemTrace, standardErrorTakesTheLog) {
    ModemProcess modem({"--pty", "--trace", "-"});
    LineClient client(modem.device());
    client.readUntil("\r\nOK\r\n");
    client.write("AT\r");
    client.readUntil("OK\r\n");
    EXPECT_EQ(modem.stop(SIGTERM), 0);
    const std::vector<std::string> frames = maskedFrames(modem.errors());
    ASSERT_EQ(frames.size(), 3u) << modem.errors();
    EXPECT_EQ(frames[1], "< command 3 | 41 54 0d | AT. | attention");
}

// However the reads cut a password command, its argument is masked, the echo included.
TEST(ModemTrace, passwordsMaskedAcrossReads) {
    for (const std::string line : {"AT+CPIN=1234\r", "at+cpin=\"1234\",\"5678\"\r", "AT+CPIN2=1234\r",
                                   "AT+CPWD=\"SC\",\"1234\",\"9999\"\r", "AT+CLCK=\"SC\",1,\"1234\"\r"}) {
        for (std::size_t cut = 1; cut < line.size(); ++cut) {
            std::vector<traffic::Frame> frames;
            {
                modem::ModemTraffic traffic(
                    [&frames](const traffic::Frame& frame) { frames.push_back(frame); });
                traffic.received(std::string_view(line).substr(0, cut));
                traffic.sent(line.substr(0, cut)); // the echo, cut the same way
                traffic.received(std::string_view(line).substr(cut));
                traffic.sent(line.substr(cut) + "\r\nOK\r\n");
            }
            for (const traffic::Frame& frame : frames) {
                const std::string shown = traffic::formatLine(frame, std::nullopt);
                EXPECT_EQ(shown.find("1234"), std::string::npos)
                    << line << " cut at " << cut << ": " << shown;
                EXPECT_EQ(shown.find("31 32 33 34"), std::string::npos) << shown;
            }
        }
    }
}

// Every line the module's reading takes as a PIN entry, however it spells it, and lines that only
// name a PIN: the trace shows nothing after the '=' but masks, in the command and the echo, as
// text and as hex, however the reads cut it. The rule of the module's reading agrees with the
// responder ("PIN inserted").
TEST(ModemTrace, everyPinEntryTheModuleTakesIsMasked) {
    for (const std::string line :
         {"AT+CPIN=8642\r", "AT+CPatIN=8642\r", "AT+C+CPINPIN=8642\r", "AT+CPIN=86\n42\r", "atAT+cpin=8642\r",
          "AT+CPIN==8642\r", "AT+cpin+CPIN=8642\r"}) {
        SCOPED_TRACE(line);
        modem::SimStore sim;
        modem::ModemResponder responder(sim);
        responder.feed(line);
        bool inserted = false;
        for (const modem::ModemNotice& notice : responder.takeNotices())
            inserted |= notice.kind == modem::ModemNotice::Kind::StatusText &&
                        notice.status == modem::ModemStatus::PinInserted;
        EXPECT_EQ(inserted, modem::takenAsPinEntry(line.substr(0, line.find('='))));
        for (std::size_t cut = 1; cut < line.size(); ++cut) {
            std::vector<traffic::Frame> frames;
            {
                modem::ModemTraffic traffic(
                    [&frames](const traffic::Frame& frame) { frames.push_back(frame); });
                traffic.received(std::string_view(line).substr(0, cut));
                traffic.sent(line.substr(0, cut));
                traffic.received(std::string_view(line).substr(cut));
                traffic.sent(line.substr(cut) + "\r\nOK\r\n");
            }
            for (const traffic::Frame& frame : frames) {
                // The part of the frame that belongs to the PIN: after the '=', or all of a piece
                // of the echo that came after it.
                const std::size_t equals = frame.bytes.find('=');
                const std::string after = frame.bytes.substr(equals == std::string::npos ? 0 : equals + 1);
                const std::size_t end = after.find('\r');
                EXPECT_EQ(after.substr(0, end).find_first_not_of(
                              equals == std::string::npos ? "*AaTt+CcPpIiNn" : "*="),
                          std::string::npos)
                    << "cut at " << cut << ": " << traffic::formatLine(frame, std::nullopt);
                EXPECT_EQ(traffic::formatLine(frame, std::nullopt).find("38 36"), std::string::npos);
            }
        }
    }
}

// Lines that only look like a PIN entry are no PIN entry for the module, and the rule says so.
TEST(ModemTrace, pinEntryRuleFollowsTheModulesReading) {
    for (const std::string_view before : {"AT+CPIN", "AT+CPatIN", "at+cpin", "ATat+CPIN", "AT+CPIN+CPatIN"})
        EXPECT_TRUE(modem::takenAsPinEntry(before)) << before;
    for (const std::string_view before :
         {"AT+CPINX", "AT+CPIN?", "XAT+CPIN", "ATE+CPIN", "AT", "AT+CREG", "AT+C+CPINPIN"})
        EXPECT_FALSE(modem::takenAsPinEntry(before)) << before;
}

struct MeaningCase {
    const char* line;
    const char* meaning;
};

TEST(ModemTrace, commandMeanings) {
    for (const MeaningCase& c : std::initializer_list<MeaningCase>{
             {"AT\r", "attention"},
             {"\nat+cmgs=\"+420602\"\r", "AT+CMGS to +420602"},
             {"AT+CMGS=23\r", "AT+CMGS, PDU of 23 octets"},
             {"AT+CMGR=3\r", "read SIM message 3"},
             {"AT+CMGD=0\r", "delete SIM message 0"},
             {"AT+CPIN?\r", "SIM PIN status query"},
             {"AT+CPIN=****\r", "SIM PIN entry (masked)"},
             {"AT+COPS?\r", "command AT+COPS?"},
             {"\r", "empty line"},
         })
        EXPECT_EQ(modem::commandMeaning(c.line), c.meaning) << c.line;
    for (const MeaningCase& c : std::initializer_list<MeaningCase>{
             {"\r\nOK\r\n", "reply OK"},
             {"\r\n+CMGS: 3\r\n\r\nOK\r\n", "reply +CMGS: 3, OK"},
             {"\r\n> ", "prompt for the message"},
             {"\r\nERROR\r\n", "reply ERROR"},
         })
        EXPECT_EQ(modem::replyMeaning(c.line), c.meaning) << c.line;
}
