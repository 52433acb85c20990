#pragma once
// The command line of runo-bench: how it is reached, who it claims to be, its EEPROM and inputs,
// and the faults it plays.

#include <array>
#include <span>
#include <string>

struct BenchOptions {
    bool serial = false;  // a pseudo-terminal instead of a TCP port
    int tcpPort = 0;      // 0: the system picks a free port
    int tcpModules = 0;   // serve this many modules, each on its own free loopback port (0: one, on tcpPort)
    std::string imageDir; // with tcpModules: module i keeps its EEPROM in imageDir/module-<i>.qim

    // Test data of a stand-in device, not secrets of a real one.
    std::string adminPassword = "admin";
    std::string userPassword = "user";
    char userLevel = '1'; // the digit granted to the user password

    bool oldVersionFormat = false;
    std::string model = "Runo bench";
    std::string firmware = "2.1";
    std::string eepromVersion = "2.2";

    std::string imagePath; // the EEPROM file; empty: the EEPROM lives in memory only

    // The live state.
    int digitalInputs = 0;
    std::array<int, 4> analogInputs{};
    int statusByte = 0;
    int digitalOutputs = 0;
    bool demo = false; // the inputs change at every state request, analog ones as slow sines

    int byteDelayMs = 0; // pause before every byte sent
    // A write whose next block does not arrive within this time is given up, as a module's own
    // time-out does, and commands are taken again (0: it waits for ever).
    int writeTimeoutMs = 0;

    // Faults.
    int shortSalt = -1;         // send only this many salt bytes (-1: all eight)
    long long silentAfter = -1; // send nothing after this many bytes of a session (-1: never)
    int garbage = 0;            // stray bytes sent right after every reply
    int overlongVersion = 0;    // an extra line of this many characters in the newer version reply
    int badCrcBlock = 0;        // a wrong CRC with this block of a TCP read (1 = the first; 0: none)
    int noAckBlock = 0;         // "E" instead of ">" after this block of a write (1 = the first; 0: none)
    bool refuseWrite = false;   // "E" to every write command
    int headerExtraWords = 0;   // the read header announces this many words more than are sent
    bool protocolError = false; // "E" for the read header's ">" and for the carriage return ending a write
    bool refuseCalibration = false; // "E" to both calibration commands
    long long corruptAfterWrite =
        -1; // keep a written image with this byte inverted (0 = the first; -1: none)
};

enum class BenchCommandLine { Run, Help, Error };

BenchCommandLine parseBenchOptions(std::span<char* const> args, BenchOptions& options, std::string& error);

extern const char* const benchUsage;
