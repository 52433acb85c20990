/*
 * Thin POSIX wrappers that set up the two places the bench waits for its peer: a TCP socket
 * listening on the loopback address and a pseudo-terminal in raw mode. Each reports a failure as
 * text naming the step and the system error.
 */
#include "benchTransport.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Reads errno when called, so it must run right after the failing call and before anything else
// that may change errno.
std::string systemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

// Port 0 lets the kernel choose; getsockname then reads back the real port into boundPort.
// SO_REUSEADDR lets a restarted bench bind again a port that is still in TIME_WAIT.
int listenOnLoopback(int port, int& boundPort, std::string& error) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = systemError("socket");
        return -1;
    }
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(std::uint16_t(port));
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // The message is built before close so that close cannot change the errno it reports.
        error = systemError("cannot listen on 127.0.0.1");
        ::close(fd);
        return -1;
    }
    boundPort = ntohs(address.sin_port);
    return fd;
}

// posix_openpt, grantpt and unlockpt must all succeed, in that order, before the slave device can
// be named and opened.
bool openPseudoTerminal(PseudoTerminal& terminal, std::string& error) {
    terminal.master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal.master < 0 || ::grantpt(terminal.master) != 0 || ::unlockpt(terminal.master) != 0) {
        error = systemError("cannot open a pseudo-terminal");
        return false;
    }
    const char* name = ::ptsname(terminal.master);
    if (name == nullptr) {
        error = systemError("ptsname");
        return false;
    }
    terminal.path = name;
    terminal.slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios settings{};
    if (terminal.slave < 0 || ::tcgetattr(terminal.slave, &settings) != 0) {
        error = systemError("cannot open the pseudo-terminal's device");
        return false;
    }
    ::cfmakeraw(&settings);
    if (::tcsetattr(terminal.slave, TCSANOW, &settings) != 0) {
        error = systemError("cannot set the pseudo-terminal to raw mode");
        return false;
    }
    return true;
}
