#pragma once
// The module's side of the link protocol, one connection (session) at a time.

#include "benchOptions.h"
#include "wire.h"
#include "xtea.h"

class BenchModule {
public:
    explicit BenchModule(const BenchOptions& options);

    // Serves one connection until the peer leaves: the login first on TCP, then commands.
    void serve(Wire& wire, bool tcp);

private:
    bool login(Wire& wire);
    void answerCommand(Wire& wire, std::uint8_t letter);
    void reply(Wire& wire, std::string text);
    std::string versionReply() const;

    const BenchOptions& opts;
    XteaKey adminKey;
    XteaKey userKey;
};
