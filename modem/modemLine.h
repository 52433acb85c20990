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
    // The terminal is raw before this returns (its settings outlive the clients). Its client end
    // is not kept open here, so that the last client closing it reads as a hang-up (POLLHUP),
    // which lasts until the next client opens it.
    bool openPty(std::string& error);

    int fd() const { return fd_; }
    const std::string& name() const { return name_; } // the device a client opens
    bool isPty() const { return pty_; }
    // True while no client has the pseudo-terminal open. Does not wait.
    bool clientGone() const;
    // What the pseudo-terminal holds for or from a client that is gone, dropped as a serial line
    // drops it, so that the next client reads only the replies to its own commands.
    void dropUnread();

private:
    int fd_ = -1;
    bool pty_ = false;
    std::string name_;
};

} // namespace modem
