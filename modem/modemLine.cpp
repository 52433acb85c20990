#include "modemLine.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace modem {

namespace {

std::string failure(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Bytes pass unchanged both ways: no line editing, no echo by the terminal, no CR/LF mapping.
bool makeRaw(int fd, speed_t speed) {
    termios t{};
    if (tcgetattr(fd, &t) != 0)
        return false;
    cfmakeraw(&t);
    t.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CRTSCTS);
    t.c_cflag |= CLOCAL | CREAD | CS8;
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    if (speed != B0 && (cfsetispeed(&t, speed) != 0 || cfsetospeed(&t, speed) != 0))
        return false;
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

} // namespace

ModemLine::~ModemLine() {
    if (fd_ >= 0)
        close(fd_);
}

bool ModemLine::openSerial(const std::string& device, int baud, std::string& error) {
    fd_ = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        error = failure("cannot open " + device) + "; check the device name and that you may use it";
        return false;
    }
    if (!makeRaw(fd_, baud == 19200 ? B19200 : B9600)) {
        error = failure("cannot set up " + device) + "; is it a serial port?";
        return false;
    }
    tcflush(fd_, TCIOFLUSH);
    name_ = device;
    return true;
}

bool ModemLine::openPty(std::string& error) {
    fd_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (fd_ < 0 || grantpt(fd_) != 0 || unlockpt(fd_) != 0) {
        error = failure("cannot create a pseudo-terminal");
        return false;
    }
    const char* slave = ptsname(fd_);
    if (!slave) {
        error = failure("cannot name the pseudo-terminal");
        return false;
    }
    name_ = slave;
    pty_ = true;
    const int client = open(name_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    const bool raw = client >= 0 && makeRaw(client, B0);
    if (!raw)
        error = failure("cannot set up " + name_);
    if (client >= 0)
        close(client);
    if (!raw)
        return false;
    int flags = fcntl(fd_, F_GETFL);
    if (flags < 0 || fcntl(fd_, F_SETFL, flags | O_NONBLOCK) != 0 || fcntl(fd_, F_SETFD, FD_CLOEXEC) != 0) {
        error = failure("cannot set up the pseudo-terminal");
        return false;
    }
    return true;
}

bool ModemLine::clientGone() const {
    pollfd line{fd_, 0, 0};
    return pty_ && poll(&line, 1, 0) > 0 && (line.revents & POLLHUP);
}

void ModemLine::dropUnread() {
    if (!pty_)
        return;
    // Replies written to the master wait in the client end's input, which only that end can
    // flush; opening it for this is no client (its close leaves the hang-up in place). Only that
    // input: a client that opened the line again at once may already have written its first
    // command, and it is on its way to the master (the old client's own bytes were all read
    // before its hang-up showed).
    const int client = open(name_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (client >= 0) {
        tcflush(client, TCIFLUSH);
        close(client);
    }
}

} // namespace modem
