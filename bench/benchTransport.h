#pragma once
// Where runo-bench waits for its peer: a loopback TCP port or a pseudo-terminal.

#include <string>

// Listens on 127.0.0.1:port (0 picks a free one); returns the socket, or -1 with `error` set.
int listenOnLoopback(int port, int& boundPort, std::string& error);

struct PseudoTerminal {
    int master = -1;
    int slave = -1; // kept open: without it, reads of the master fail once the peer closes
    std::string path;
};

// Opens a pseudo-terminal in raw mode, so that every byte passes unchanged.
bool openPseudoTerminal(PseudoTerminal& terminal, std::string& error);
