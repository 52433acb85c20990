// The line runo-modem answers on: a serial port set to 8N1 without flow control, or a new
// pseudo-terminal. Both are opened non-blocking for an event loop.
#pragma once

#include <string>

namespace modem {

class ModemLine {
public:
    ModemLine() = default;
    ~ModemLine();
    ModemLine(const ModemLine&) = delete;
    ModemLine& operator=(const ModemLine&) = delete;

    // False with `error` set to a sentence saying what failed and what to do.
    bool openSerial(const std::string& device, int baud, std::string& error);
    // The terminal is raw before this returns, and its other end stays open here: a client that
    // closes it and opens it again finds the modem answering, with no hang-up in between.
    bool openPty(std::string& error);

    int fd() const { return fd_; }
    const std::string& name() const { return name_; } // the device a client opens

private:
    int fd_ = -1;
    int keptOpen_ = -1; // the pseudo-terminal's client end
    std::string name_;
};

} // namespace modem
