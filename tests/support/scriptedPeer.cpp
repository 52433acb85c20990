// scripted-peer: a module that plays exact bytes for tests, so that a fault runo-bench does not
// offer (a hang-up in the middle of a reply, a forged text, a dribbling line) takes a few steps
// of a script instead of a new bench option. One connection, one script, then it exits.

#include "benchTransport.h"
#include "trafficTrace.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char* const Usage = R"(Usage: scripted-peer (--tcp PORT | --serial) [--trace FILE] STEP...

Plays one script on the first TCP connection to 127.0.0.1:PORT (0: a free port) or on a
pseudo-terminal. The first line on standard output says where it waits, as runo-bench does:
"listening on 127.0.0.1:PORT" or "serial on DEVICE-PATH".

Steps, in order:
  send:TEXT     send the bytes of TEXT; \\ \r \n \t \e \0 and \xNN stand for one byte
  wait:N        read N bytes, whatever they are
  expect:TEXT   read as many bytes as TEXT has (escapes as in send); others end the script
  pause:MS      do nothing for MS milliseconds
  pace:MS       from here on send byte by byte, MS milliseconds before each byte
  close         hang up: close the connection or the pseudo-terminal

--trace FILE plays a saved traffic log of the link (runoctl --trace) as the module: before the
steps, what the log shows the tool receiving ('<') is sent and what it shows the tool sending
('>') is expected. Withheld bytes are sent as zero bytes and read whatever they are.

After the last step the line stays open and silent until the other end closes it.
Exit status: 0 the script ran, 1 the other end went away first or the bytes differed,
2 a usage error.
)";

enum class StepKind { Send, Wait, Expect, Pause, Pace, Close };

struct Step {
    StepKind kind;
    std::string bytes; // Send, Expect
    long number = 0;   // Wait: bytes; Pause, Pace: milliseconds
};

// Appends the decoded bytes to `bytes` without clearing it first; false on a trailing backslash,
// an unknown escape or a bad \x pair, e.g. "\x41" gives 4*16+1 = 65 ('A') and "\x4G" fails.
bool unescape(std::string_view text, std::string& bytes) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes += text[i];
            continue;
        }
        if (++i == text.size())
            return false;
        switch (text[i]) {
        case '\\':
            bytes += '\\';
            break;
        case 'r':
            bytes += '\r';
            break;
        case 'n':
            bytes += '\n';
            break;
        case 't':
            bytes += '\t';
            break;
        case 'e':
            bytes += '\x1b';
            break;
        case '0':
            bytes += '\0';
            break;
        case 'x': {
            const int high = i + 1 < text.size() ? traffic::hexDigit(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? traffic::hexDigit(text[i + 2]) : -1;
            if (high < 0 || low < 0)
                return false;
            bytes += char(high * 16 + low);
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

// Plain decimal digits only, with no sign; at most nine digits keeps the result below 10^9, which
// fits in a long.
bool parseNumber(std::string_view text, long& number) {
    if (text.empty() || text.size() > 9)
        return false;
    number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    return true;
}

// The name is the part before the first colon, so "send:a:b" sends "a:b"; "close" is accepted only
// with no colon at all, and "close:" is rejected.
bool parseStep(std::string_view argument, Step& step) {
    const std::size_t colon = argument.find(':');
    const std::string_view name = argument.substr(0, colon);
    const std::string_view value =
        colon == std::string_view::npos ? std::string_view() : argument.substr(colon + 1);
    if (name == "close" && colon == std::string_view::npos) {
        step.kind = StepKind::Close;
        return true;
    }
    if (colon == std::string_view::npos)
        return false;
    if (name == "send" || name == "expect") {
        step.kind = name == "send" ? StepKind::Send : StepKind::Expect;
        return unescape(value, step.bytes);
    }
    if (name == "wait" || name == "pause" || name == "pace") {
        step.kind = name == "wait" ? StepKind::Wait : name == "pause" ? StepKind::Pause : StepKind::Pace;
        return parseNumber(value, step.number);
    }
    return false;
}

// The steps that play the module's side of a saved traffic log.
bool stepsOfTrace(const char* path, std::vector<Step>& steps) {
    // Lines that are not frames are skipped only when they are empty or start with '#'; any other
    // such line stops with its line number.
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "scripted-peer: cannot read the trace %s: %s\n", path, std::strerror(errno));
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        const std::optional<traffic::Frame> frame = traffic::readFrame(line);
        if (!frame) {
            if (!line.empty() && line.front() != '#') {
                std::fprintf(stderr, "scripted-peer: %s:%d is not a frame of a traffic log\n", path, number);
                return false;
            }
            continue;
        }
        Step step{};
        // Frames the tool received are what this peer sends, zero bytes when withheld; frames the
        // tool sent are read and compared, or only counted when withheld.
        if (frame->direction == traffic::Direction::In) {
            step.kind = StepKind::Send;
            step.bytes = frame->withheld ? std::string(frame->length, '\0') : frame->bytes;
        } else if (frame->withheld) {
            step.kind = StepKind::Wait;
            step.number = long(frame->length);
        } else {
            step.kind = StepKind::Expect;
            step.bytes = frame->bytes;
        }
        steps.push_back(step);
    }
    return true;
}

void sleepMs(long ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Loops over partial writes and retries after a signal; a write of zero bytes counts as failure.
bool writeAll(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        count -= std::size_t(written);
    }
    return true;
}

// Reads exactly `count` bytes; false when the other end went away first.
bool readAll(int fd, std::string& bytes, std::size_t count) {
    bytes.clear();
    char buffer[256];
    while (bytes.size() < count) {
        // Asks for no more than the bytes still missing, so a step never takes bytes that belong
        // to the next one.
        const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, count - bytes.size()));
        if (got < 0 && errno == EINTR)
            continue;
        // On failure `bytes` keeps what did arrive, so the caller can report how far it got.
        if (got <= 0)
            return false;
        bytes.append(buffer, std::size_t(got));
    }
    return true;
}

// Runs the script on `fd`; `hangUp` closes the line. Returns the exit status.
template <typename HangUp> int play(int fd, const std::vector<Step>& steps, HangUp hangUp) {
    // Pace stays in effect for all later sends; pace:0 returns to whole writes.
    long paceMs = 0;
    std::string received;
    for (const Step& step : steps) {
        switch (step.kind) {
        case StepKind::Send:
            if (paceMs == 0) {
                if (!writeAll(fd, step.bytes.data(), step.bytes.size()))
                    return std::fputs("scripted-peer: the other end went away during a send\n", stderr), 1;
                break;
            }
            for (const char byte : step.bytes) {
                sleepMs(paceMs);
                if (!writeAll(fd, &byte, 1))
                    return std::fputs("scripted-peer: the other end went away during a send\n", stderr), 1;
            }
            break;
        case StepKind::Wait:
        case StepKind::Expect: {
            const std::size_t count =
                step.kind == StepKind::Wait ? std::size_t(step.number) : step.bytes.size();
            if (!readAll(fd, received, count)) {
                std::fprintf(stderr, "scripted-peer: the other end went away after %zu of %zu bytes\n",
                             received.size(), count);
                return 1;
            }
            if (step.kind == StepKind::Expect && received != step.bytes) {
                std::fputs("scripted-peer: received other bytes than expected:", stderr);
                for (const char byte : received)
                    std::fprintf(stderr, " %02x", unsigned(static_cast<unsigned char>(byte)));
                std::fputc('\n', stderr);
                return 1;
            }
            break;
        }
        case StepKind::Pause:
            sleepMs(step.number);
            break;
        case StepKind::Pace:
            paceMs = step.number;
            break;
        case StepKind::Close:
            // A close ends the script with status 0; any later steps are ignored.
            hangUp();
            return 0;
        }
    }
    // Stay on the line, silent, until the other end leaves (or the test ends this process).
    char byte = 0;
    // Reads and drops bytes until end of file or an error other than EINTR.
    while (::read(fd, &byte, 1) > 0 || errno == EINTR) {
    }
    return 0;
}

int serveTcp(long port, const std::vector<Step>& steps) {
    std::string error;
    int boundPort = 0;
    // Port 0 binds a free port, and `boundPort` is the one printed, so a test reads the real port
    // from the first output line.
    const int listener = listenOnLoopback(int(port), boundPort, error);
    if (listener < 0) {
        std::fprintf(stderr, "scripted-peer: %s\n", error.c_str());
        return 1;
    }
    std::printf("listening on 127.0.0.1:%d\n", boundPort);
    std::fflush(stdout);
    // Only the first connection is accepted; the listener is closed right after, so later connects
    // find no one.
    const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ::close(listener);
    if (connection < 0) {
        std::fprintf(stderr, "scripted-peer: accept: %s\n", std::strerror(errno));
        return 1;
    }
    const int on = 1;
    ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return play(connection, steps, [connection] { ::close(connection); });
}

int serveSerial(const std::vector<Step>& steps) {
    std::string error;
    PseudoTerminal terminal;
    if (!openPseudoTerminal(terminal, error)) {
        std::fprintf(stderr, "scripted-peer: %s\n", error.c_str());
        return 1;
    }
    std::printf("serial on %s\n", terminal.path.c_str());
    std::fflush(stdout);
    // Closing both ends this process holds is what a pulled adapter looks like from the other side.
    return play(terminal.master, steps, [&terminal] {
        ::close(terminal.slave);
        ::close(terminal.master);
    });
}

} // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN); // a send to a closed connection fails the step, not the process
    // The program name is left out, so `arguments[0]` is the mode.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
        std::fputs(Usage, stdout);
        return 0;
    }
    long port = -1;
    std::size_t first = 1;
    // An invalid or too large port after --tcp falls through to the check below and ends as a
    // usage error; --serial keeps `port` at -1, which later selects the pseudo-terminal.
    if (!arguments.empty() && arguments[0] == "--tcp" && arguments.size() > 1 &&
        parseNumber(arguments[1], port) && port <= 65535)
        first = 2;
    else if (arguments.empty() || arguments[0] != "--serial")
        return std::fputs("scripted-peer: give --tcp PORT or --serial first (see --help)\n", stderr), 2;

    std::vector<Step> steps;
    // --trace must come right after the mode and needs a file; its steps run before those given on
    // the command line.
    if (first + 1 < arguments.size() && arguments[first] == "--trace") {
        if (!stepsOfTrace(std::string(arguments[first + 1]).c_str(), steps))
            return 2;
        first += 2;
    }
    for (std::size_t i = first; i < arguments.size(); ++i) {
        Step step{};
        if (!parseStep(arguments[i], step)) {
            std::fprintf(stderr, "scripted-peer: not a step: \"%.*s\" (see --help)\n",
                         int(arguments[i].size()), arguments[i].data());
            return 2;
        }
        steps.push_back(step);
    }
    // A port of zero or more, which includes 0, means TCP; only -1 means serial.
    return port >= 0 ? serveTcp(port, steps) : serveSerial(steps);
}
