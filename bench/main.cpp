// runo-bench: a stand-in Runo module for tests and demos (see --help).

#include "benchModule.h"
#include "benchTransport.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Serves one connection at a time on this listener, so a second peer waits in the backlog until
// the current session ends. A failed accept is simply retried, and the function never returns.
[[noreturn]] void acceptConnections(int listener, BenchModule& module, const BenchOptions& options) {
    for (;;) {
        const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        // Replies go out as they are made, as from a module's own stack, not held back by Nagle.
        const int on = 1;
        ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // A fresh Wire is made for each connection.
        Wire wire(connection, options);
        module.serve(wire, true);
        ::close(connection);
    }
}

// The bound port is printed and flushed first, so a parent reading standard output learns the port
// even when 0 asked for a free one.
int serveTcp(BenchModule& module, const BenchOptions& options) {
    std::string error;
    int port = 0;
    const int listener = listenOnLoopback(options.tcpPort, port, error);
    if (listener < 0) {
        std::fprintf(stderr, "runo-bench: %s\n", error.c_str());
        return 1;
    }
    std::printf("listening on 127.0.0.1:%d\n", port);
    std::fflush(stdout);
    // acceptConnections never returns, so no return statement follows.
    acceptConnections(listener, module, options);
}

// Many modules in one process, one thread each: a fleet for the tests and benchmarks of runoctl.
int serveTcpModules(const BenchOptions& options) {
    // Each module has its own EepromStore and BenchModule, and all share the options. The vector
    // is sized once and never grows, so the module's reference to eeprom stays valid.
    struct Served {
        EepromStore eeprom;
        std::unique_ptr<BenchModule> module;
        int listener = -1;
    };
    std::vector<Served> modules(std::size_t(options.tcpModules));
    std::string error;
    std::error_code folderError;
    // create_directories returns false when the directory already exists, so only the error code
    // tells a failure.
    if (!options.imageDir.empty() && !std::filesystem::create_directories(options.imageDir, folderError) &&
        folderError) {
        std::fprintf(stderr, "runo-bench: cannot create %s: %s\n", options.imageDir.c_str(),
                     folderError.message().c_str());
        return 1;
    }
    for (std::size_t i = 0; i < modules.size(); ++i) {
        Served& served = modules[i];
        // Without a directory, every module keeps its image in memory only.
        const std::string image = options.imageDir.empty()
                                      ? std::string()
                                      : options.imageDir + "/module-" + std::to_string(i) + ".qim";
        int port = 0;
        // One module that fails to set up ends the whole process before any thread starts.
        if (!served.eeprom.open(image, error) || (served.listener = listenOnLoopback(0, port, error)) < 0) {
            std::fprintf(stderr, "runo-bench: module %zu: %s\n", i, error.c_str());
            return 1;
        }
        served.module = std::make_unique<BenchModule>(options, served.eeprom);
        std::printf("module %zu listening on 127.0.0.1:%d\n", i, port);
    }
    // All the port lines are flushed together, so a reader sees the complete list.
    std::fflush(stdout);
    std::vector<std::thread> threads;
    // Each thread holds a reference into modules, which is not resized afterwards. The joins never
    // return, because the accept loops never end.
    for (Served& served : modules)
        threads.emplace_back(
            [&served, &options] { acceptConnections(served.listener, *served.module, options); });
    for (std::thread& thread : threads)
        thread.join();
    return 0;
}

// Serves a single session on the master side: once serve returns, the program exits with 0.
int serveSerial(BenchModule& module, const BenchOptions& options) {
    std::string error;
    PseudoTerminal terminal;
    if (!openPseudoTerminal(terminal, error)) {
        std::fprintf(stderr, "runo-bench: %s\n", error.c_str());
        return 1;
    }
    std::printf("serial on %s\n", terminal.path.c_str());
    std::fflush(stdout);
    Wire wire(terminal.master, options);
    module.serve(wire, false);
    return 0;
}

} // namespace

// Exits with 0 after help, 2 on a command-line error and 1 when setup fails.
int main(int argc, char** argv) {
    BenchOptions options;
    std::string error;
    switch (parseBenchOptions(std::span(argv, std::size_t(argc)), options, error)) {
    case BenchCommandLine::Help:
        std::fputs(benchUsage, stdout);
        return 0;
    case BenchCommandLine::Error:
        std::fprintf(stderr, "runo-bench: %s (see runo-bench --help)\n", error.c_str());
        return 2;
    case BenchCommandLine::Run:
        break;
    }
    std::signal(SIGPIPE, SIG_IGN); // a peer that goes away mid-reply ends its session, not the bench
    // With --tcp-modules, each module gets its own store, and --tcp's port and --image are not
    // used.
    if (options.tcpModules > 0)
        return serveTcpModules(options);
    EepromStore eeprom;
    if (!eeprom.open(options.imagePath, error)) {
        std::fprintf(stderr, "runo-bench: %s\n", error.c_str());
        return 1;
    }
    BenchModule module(options, eeprom);
    return options.serial ? serveSerial(module, options) : serveTcp(module, options);
}
