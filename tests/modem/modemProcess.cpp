/*
 * Starts runo-modem as a child with its three standard streams on pipes, buffers its standard
 * output to hand out line by line, writes its standard input, and stops or kills it. A separate
 * client opens a terminal device and writes or reads raw bytes. Every wait takes one Deadline, so
 * a loop of several reads shares a single timeout rather than restarting it per read.
 */
#include "modemProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace modemtest {

namespace {

long long nowMs() {
    using namespace std::chrono;
    // A steady clock, so a change of wall time neither shortens nor stretches a wait.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Appends what `fd` has within `timeoutMs`; false on timeout or end.
bool readSome(int fd, std::string& to, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    // Zero from poll is a timeout, negative an error; a read of zero bytes is the writer's end.
    if (poll(&p, 1, timeoutMs) <= 0)
        return false;
    char buffer[4096];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    to.append(buffer, static_cast<std::size_t>(n));
    return true;
}

} // namespace

Deadline::Deadline(int ms) : end_(nowMs() + ms) {}

int Deadline::left() const {
    long long l = end_ - nowMs();
    // Clamped at 0 because poll waits forever on a negative timeout; 0 returns at once.
    return l > 0 ? static_cast<int>(l) : 0;
}

ModemProcess::ModemProcess(const std::vector<std::string>& args) {
    int in[2], out[2], err[2];
    if (pipe(in) || pipe(out) || pipe(err))
        throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    // In the child, the six pipe ends are closed after dup2 so it holds no write end of its own
    // input, and closeInput can give it end of file.
    if (pid_ == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            ::close(fd);
        std::vector<char*> argv{const_cast<char*>(RUNO_MODEM_PATH)};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // _exit skips the parent's exit handlers; a failed exec shows as status 127 from stop.
        _exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
    // Non-blocking, so errors() can drain what is there without blocking.
    fcntl(err_, F_SETFL, O_NONBLOCK);
}

ModemProcess::~ModemProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        // Reaping the killed child leaves no zombie behind.
        waitpid(pid_, nullptr, 0);
    }
    for (int fd : {in_, out_, err_})
        if (fd >= 0)
            ::close(fd);
}

std::optional<std::string> ModemProcess::readLine(int timeoutMs) {
    Deadline deadline(timeoutMs);
    for (;;) {
        // Lines already buffered go out before any new read, as one read can bring several.
        if (auto end = outBuffer_.find('\n'); end != std::string::npos) {
            std::string line = outBuffer_.substr(0, end);
            outBuffer_.erase(0, end + 1);
            return line;
        }
        if (!readSome(out_, outBuffer_, deadline.left()))
            return std::nullopt;
    }
}

bool ModemProcess::waitForLine(const std::string& line, int timeoutMs) {
    Deadline deadline(timeoutMs);
    while (auto next = readLine(deadline.left())) {
        if (*next == line)
            return true;
        skipped.push_back(*next);
    }
    return false;
}

std::string ModemProcess::device() {
    auto first = readLine();
    const std::string prefix = "modem on ";
    // rfind at position 0 is a starts-with test.
    if (!first || first->rfind(prefix, 0) != 0)
        return {};
    return first->substr(prefix.size());
}

void ModemProcess::send(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // A write may take only part of the text, so the loop continues from where it stopped.
        ssize_t n = ::write(in_, text.data() + done, text.size() - done);
        if (n <= 0)
            throw std::runtime_error("cannot write to runo-modem");
        done += static_cast<std::size_t>(n);
    }
}

void ModemProcess::closeInput() {
    ::close(in_);
    in_ = -1;
}

int ModemProcess::stop(int signal, int timeoutMs) {
    if (pid_ <= 0)
        return -1;
    kill(pid_, signal);
    Deadline deadline(timeoutMs);
    int status = 0;
    pid_t done = 0;
    // Polls every 10 ms until the child is reaped or the deadline passes.
    while ((done = waitpid(pid_, &status, WNOHANG)) == 0 && deadline.left() > 0)
        poll(nullptr, 0, 10); // a child's end has no descriptor to wait on
    if (done != pid_)
        return -1;
    // Cleared once reaped, so the destructor does not kill a pid the system may reuse.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ModemProcess::errors() {
    // Each read polls with timeout 0, stopping at the first moment nothing is waiting.
    while (readSome(err_, errBuffer_, 0)) {
    }
    return errBuffer_;
}

LineClient::LineClient(const std::string& device) {
    // O_NOCTTY keeps the device from becoming this process's controlling terminal; fd_ stays
    // negative on failure, as isOpen reports.
    fd_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
}

LineClient::~LineClient() {
    close();
}

void LineClient::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void LineClient::write(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            throw std::runtime_error("cannot write to the modem line");
        done += static_cast<std::size_t>(n);
    }
}

std::string LineClient::readUntil(const std::string& tail, int timeoutMs) {
    Deadline deadline(timeoutMs);
    std::string got;
    // Only a tail at the very end of what was read ends the loop; otherwise a failed read does.
    while (!(got.size() >= tail.size() && got.compare(got.size() - tail.size(), tail.size(), tail) == 0))
        if (!readSome(fd_, got, deadline.left()))
            break;
    return got;
}

std::string LineClient::readFor(int timeoutMs) {
    Deadline deadline(timeoutMs);
    std::string got;
    // Keeps reading until the deadline whatever arrives, so it always takes the full time.
    while (deadline.left() > 0)
        readSome(fd_, got, deadline.left());
    return got;
}

} // namespace modemtest
