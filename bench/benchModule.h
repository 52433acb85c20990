#pragma once
// The module's side of the link protocol, one connection (session) at a time.

#include "benchOptions.h"
#include "eepromStore.h"
#include "wire.h"
#include "xtea.h"

#include <chrono>

class BenchModule {
public:
    BenchModule(const BenchOptions& options, EepromStore& eeprom);

    // Serves one connection until the peer leaves: the login first on TCP, then commands.
    void serve(Wire& wire, bool tcp);

private:
    struct Session {
        bool tcp = false;
        bool administrator = true; // a serial line has no login
        XteaKey key{};             // the cipher key of the password that logged in
    };

    bool login(Wire& wire, Session& session);
    void answerCommand(Wire& wire, Session& session, std::uint8_t letter);
    void reply(Wire& wire, std::string text);
    std::string versionReply() const;
    std::string stateReply();
    void sendImage(Wire& wire, const Session& session);
    void receiveImage(Wire& wire, const Session& session, int words);

    const BenchOptions& opts;
    EepromStore& store;
    XteaKey adminKey;
    XteaKey userKey;
    int outputs;
    int demoTick = 0;
    std::chrono::steady_clock::time_point demoStart = std::chrono::steady_clock::now();
};
