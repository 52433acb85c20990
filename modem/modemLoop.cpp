#include "modemLoop.h"

#include "modemLine.h"
#include "modemResponder.h"
#include "modemTraffic.h"
#include "noticeJson.h"
#include "noticeWriter.h"
#include "private_file.h"
#include "smsPdu.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <utility>

namespace modem {

namespace {

int signalPipe[2] = {-1, -1};

extern "C" void onStopSignal(int) {
    int saved = errno;
    char byte = 1;
    [[maybe_unused]] auto written = write(signalPipe[1], &byte, 1);
    errno = saved;
}

// Replies waiting for a client that does not read: past this the line is not read either, so a
// client that writes and never reads cannot grow the modem.
constexpr std::size_t MaxPending = 64 * 1024;
// One read at most: what it can add to the replies stays small beside MaxPending.
constexpr std::size_t ReadChunk = 256;
// While no client has the pseudo-terminal open, its hang-up cannot be waited on (poll reports it
// at once, again and again): whether a client is back is asked this often instead.
constexpr int ClientRecheckMs = 100;

void complain(const std::string& text) {
    std::fprintf(stderr, "runo-modem: %s\n", text.c_str());
}

// A line of standard input: "sim PHONE TEXT" puts a message on the SIM.
void takeInputLine(std::string text, SimStore& sim, NoticeWriter& notices) {
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    if (text.empty())
        return;
    std::string phone, message;
    if (text.rfind("sim ", 0) == 0) {
        std::string rest = text.substr(4);
        std::size_t space = rest.find(' ');
        phone = rest.substr(0, space);
        message = space == std::string::npos ? "" : rest.substr(space + 1);
    }
    if (phone.empty()) {
        complain("expected \"sim PHONE TEXT\" on standard input, got \"" + text + "\"");
        return;
    }
    if (std::string problem = senderProblem(phone); !problem.empty()) {
        complain("message not stored: " + problem);
        return;
    }
    int slot = sim.putFirstFree(phone, message);
    if (slot < 0) {
        complain("the SIM is full, message for " + phone + " not stored; let the module delete one first");
        return;
    }
    notices.print(storedJson(slot));
}

// --trace: the log file and the explainer that writes to it; no explainer without --trace.
class TrafficLog {
public:
    ~TrafficLog() {
        traffic.reset(); // tells a command line not yet ended while the file is open
        if (file && file != stderr)
            std::fclose(file);
    }
    bool open(const std::string& path, std::string& error) {
        // The log holds SMS bodies: owner-only, never written through a symbolic link.
        file = path == "-" ? stderr : ostrel::private_fopen(path.c_str());
        if (!file)
            error = "cannot write the trace file " + path + ": " + std::strerror(errno);
        return file != nullptr;
    }
    ModemTraffic* start(const std::string& lineName) {
        writer.emplace(file, "modem line " + lineName);
        traffic =
            std::make_unique<ModemTraffic>([this](const traffic::Frame& frame) { writer->write(frame); });
        return traffic.get();
    }

private:
    std::FILE* file = nullptr;
    std::optional<traffic::Writer> writer;
    std::unique_ptr<ModemTraffic> traffic;
};

class StopSignals {
public:
    bool install(std::string& error) {
        if (pipe(signalPipe) != 0) {
            error = std::string("cannot prepare for signals: ") + std::strerror(errno);
            return false;
        }
        for (int fd : signalPipe) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &oldInt_);
        sigaction(SIGTERM, &action, &oldTerm_);
        return true;
    }
    ~StopSignals() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
        for (int& fd : signalPipe) {
            if (fd >= 0)
                close(fd);
            fd = -1;
        }
    }

private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

} // namespace

int runModem(const ModemOptions& options) {
    std::signal(SIGPIPE, SIG_IGN); // a reader of our output that goes away is no reason to die
    SimStore sim;
    for (const auto& [phone, text] : options.sim)
        sim.putFirstFree(phone, text);

    std::string error;
    StopSignals signals;
    if (!signals.install(error)) {
        complain(error);
        return 1;
    }
    TrafficLog log;
    if (!options.traceFile.empty() && !log.open(options.traceFile, error)) {
        complain(error);
        return 1;
    }
    ModemLine line;
    if (!(options.pty ? line.openPty(error) : line.openSerial(options.serial, options.baud, error))) {
        complain(error);
        return 1;
    }
    NoticeWriter notices(STDOUT_FILENO);
    notices.print("modem on " + line.name());
    ModemTraffic* traffic = options.traceFile.empty() ? nullptr : log.start(line.name());

    ModemResponder responder(sim);
    responder.setStandardReplies(options.standardReplies);
    std::string pending = responder.greeting();
    std::string input; // standard input not yet ended by a line feed
    bool inputOpen = true;
    char buffer[4096];
    // A pseudo-terminal has a client only while one holds it open; a serial line always has one.
    bool clientThere = !line.isPty();
    bool clientLeft = false; // the greeting waits for the first client, nothing for later ones
    auto takeInput = [&](std::string text) {
        takeInputLine(std::move(text), sim, notices);
        pending += responder.simChanged();
        if (clientLeft && !clientThere)
            pending.clear();
    };
    // The last client closed the pseudo-terminal: what it did not read is dropped, as a serial line
    // drops it, instead of going to the next client.
    auto hangUp = [&] {
        clientThere = false;
        clientLeft = true;
        pending.clear();
        line.dropUnread();
        notices.print(R"({"event":"hangup"})");
    };

    for (;;) {
        if (!clientThere && !line.clientGone())
            clientThere = true;
        // Write what the line takes now; the rest waits for POLLOUT.
        while (clientThere && !pending.empty()) {
            ssize_t n = write(line.fd(), pending.data(), pending.size());
            if (n > 0) {
                if (traffic)
                    traffic->sent(std::string_view(pending).substr(0, static_cast<std::size_t>(n)));
                pending.erase(0, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno != EAGAIN) {
                complain("writing to " + line.name() + " failed: " + std::strerror(errno));
                return 1;
            }
            break;
        }

        const bool full = pending.size() >= MaxPending;
        pollfd fds[3] = {
            {signalPipe[0], POLLIN, 0},
            {clientThere ? line.fd() : -1,
             static_cast<short>((full ? 0 : POLLIN) | (pending.empty() ? 0 : POLLOUT)), 0},
            {inputOpen ? STDIN_FILENO : -1, POLLIN, 0},
        };
        if (poll(fds, 3, clientThere ? -1 : ClientRecheckMs) < 0) {
            if (errno == EINTR)
                continue;
            complain(std::string("waiting failed: ") + std::strerror(errno));
            return 1;
        }
        if (fds[0].revents)
            break;

        if (fds[1].revents & POLLIN) {
            ssize_t n = read(line.fd(), buffer, ReadChunk);
            if (n > 0) {
                if (traffic)
                    traffic->received(std::string_view(buffer, static_cast<std::size_t>(n)));
                pending += responder.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
                for (const ModemNotice& notice : responder.takeNotices())
                    notices.print(noticeJson(notice));
            } else if (line.isPty() && (n == 0 || (n < 0 && errno == EIO))) {
                hangUp(); // the client wrote its last bytes and closed
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                complain("reading from " + line.name() + " failed: " + std::strerror(errno));
                return 1;
            }
        } else if (line.isPty() && fds[1].revents & POLLHUP) {
            hangUp();
        } else if (!full && fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) {
            complain(line.name() + " was closed; check the cable or the device");
            return 1;
        }

        if (fds[2].revents & (POLLIN | POLLHUP | POLLERR)) {
            ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
            if (n > 0) {
                input.append(buffer, static_cast<std::size_t>(n));
                std::size_t end;
                while ((end = input.find('\n')) != std::string::npos) {
                    takeInput(input.substr(0, end));
                    input.erase(0, end + 1);
                }
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                // Without standard input the modem goes on answering.
                takeInput(std::exchange(input, {}));
                inputOpen = false;
            }
        }
    }
    return 0;
}

} // namespace modem
