#pragma once
// The command line of runo-bench: how it is reached, who it claims to be, and the faults it plays.

#include <span>
#include <string>

struct BenchOptions {
    bool serial = false; // a pseudo-terminal instead of a TCP port
    int tcpPort = 0;     // 0: the system picks a free port

    // Test data of a stand-in device, not secrets of a real one.
    std::string adminPassword = "admin";
    std::string userPassword = "user";
    char userLevel = '1'; // the digit granted to the user password

    bool oldVersionFormat = false;
    std::string model = "Runo bench";
    std::string firmware = "2.1";
    std::string eepromVersion = "2.2";

    int byteDelayMs = 0; // pause before every byte sent

    // Faults.
    int shortSalt = -1;         // send only this many salt bytes (-1: all eight)
    long long silentAfter = -1; // send nothing after this many bytes of a session (-1: never)
    int garbage = 0;            // stray bytes sent right after every reply
    int overlongVersion = 0;    // an extra line of this many characters in the newer version reply
};

enum class BenchCommandLine { Run, Help, Error };

BenchCommandLine parseBenchOptions(std::span<char* const> args, BenchOptions& options, std::string& error);

extern const char* const benchUsage;
