// A runo-modem process for the tests, talked to as a user or a script would: its standard
// output read line by line, its standard input written, a client on its pseudo-terminal.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace modemtest {

class ModemProcess {
public:
    // Starts the built runo-modem with these arguments.
    explicit ModemProcess(const std::vector<std::string>& args);
    ~ModemProcess(); // kills it if still running
    ModemProcess(const ModemProcess&) = delete;
    ModemProcess& operator=(const ModemProcess&) = delete;

    // The next line of standard output (without its line feed), nullopt after `timeoutMs`.
    std::optional<std::string> readLine(int timeoutMs = 10000);
    // Reads lines until one equals `line`; false after `timeoutMs`. Lines passed over are kept
    // in `skipped`.
    bool waitForLine(const std::string& line, int timeoutMs = 10000);
    // The device from the first line, "modem on DEVICE" (empty when that line did not come).
    std::string device();

    void send(const std::string& text); // to standard input
    void closeInput();
    // Sends the signal and waits for the end: the exit status, or -1 when it did not exit
    // normally within `timeoutMs`.
    int stop(int signal, int timeoutMs = 10000);
    std::string errors(); // standard error so far (complete after stop)

    pid_t pid() const { return pid_; }
    std::vector<std::string> skipped;

private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    std::string outBuffer_, errBuffer_;
};

// A client on a terminal device, opened as a tool opens a modem (its settings left alone).
class LineClient {
public:
    explicit LineClient(const std::string& device);
    ~LineClient();
    LineClient(const LineClient&) = delete;
    LineClient& operator=(const LineClient&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    void write(const std::string& bytes);
    // Bytes read until they end with `tail`, or what came within `timeoutMs`.
    std::string readUntil(const std::string& tail, int timeoutMs = 5000);
    // Whatever arrives within `timeoutMs`.
    std::string readFor(int timeoutMs);
    void close();

private:
    int fd_ = -1;
};

// Milliseconds left of a deadline; used by every wait here.
class Deadline {
public:
    explicit Deadline(int ms);
    int left() const;

private:
    long long end_;
};

} // namespace modemtest
