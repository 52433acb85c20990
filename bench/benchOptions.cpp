/*
 * Turns the argument list into BenchOptions. Each argument is looked up first among the flags,
 * then among the options that take the next argument as their value; a value's handler parses and
 * stores it or writes a message into error. --help returns Help as soon as it is reached, but an
 * error in an earlier argument has already returned. After the loop, the options are checked
 * against one another: a transport must be chosen, the image path and image directory must fit the
 * module count, the passwords must be ASCII, and the old version format needs versions of the form
 * D.D.
 */
#include "benchOptions.h"

#include "eepromStore.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <string_view>
#include <type_traits>

const char* const benchUsage = R"(Usage: runo-bench (--tcp PORT | --serial) [OPTION...]

A stand-in Runo module for tests and demos. It speaks the module's side of the link
protocol over a loopback TCP port or a pseudo-terminal, one connection at a time.
The first line on standard output says where it listens:
  "listening on 127.0.0.1:PORT" or "serial on DEVICE-PATH".

Transport:
  --tcp PORT              listen on 127.0.0.1:PORT (0: pick a free port); the
                          module sends an 8-byte salt to every new connection
  --serial                open a pseudo-terminal (no login on a serial line)
  --tcp-modules N         serve N modules, each on a free loopback port, all with
                          the same identity and faults; prints one line per module,
                          "module I listening on 127.0.0.1:PORT" (I from 0)
  --image-dir DIR         with --tcp-modules: module I keeps its EEPROM in
                          DIR/module-I.qim (created empty when absent)

Identity:
  --admin-password TEXT   password of access level 0 (default "admin"; ASCII)
  --user-password TEXT    password of the user level (default "user"; ASCII);
                          a user may read but not write the EEPROM
  --user-level DIGIT      level granted to the user password (default 1)
  --version-format old|new  reply form of "#F" (default new)
  --model TEXT            model name (default "Runo bench")
  --firmware X.Y          firmware version (default 2.1)
  --eeprom-version X.Y    EEPROM format version (default 2.2); the old reply
                          form carries both versions as two single digits

EEPROM and live state (BYTE: decimal or 0x hexadecimal):
  --image FILE            the EEPROM file: created empty when absent, replaced
                          after every accepted write (default: memory only)
  --inputs BYTE           digital inputs, bit i = input i (default 0)
  --analog A0,A1,A2,A3    raw analog values, 0 to 65535 (default 0,0,0,0)
  --status BYTE           the status byte of the state reply (default 0)
  --outputs BYTE          digital outputs at start (default 0)
  --demo                  the digital inputs change at every state request, the
                          analog ones follow slow sines (input 0: a minute)

Pacing:
  --byte-delay MS         wait MS milliseconds before every byte it sends
  --write-timeout MS      give a write up when its next block does not come within MS milliseconds

Faults:
  --short-salt N          send only the first N bytes of the salt, then nothing
  --silent-after N        send nothing more after N bytes of a connection (the
                          salt counts); commands are still read
  --garbage N             send N stray ">" bytes right after every reply
  --overlong-version N    add a line of N characters to the newer version reply
  --bad-crc-block N       send a wrong CRC with block N (1 = the first) of a TCP read
  --no-ack-block N        answer block N (1 = the first) of a write with "E"
  --refuse-write          answer every write command with "E"
  --header-extra-words N  the read header announces N words more than are sent
  --protocol-error        "E" instead of the read header's ">" and instead of the
                          carriage return that ends a write
  --refuse-calibration    answer both calibration commands with "E"
  --corrupt-after-write N acknowledge a write as usual but keep the image with
                          byte N (0 = the first) inverted, so that reading it
                          back differs from what was written

  --help                  show this text
)";

namespace {

// An optional "0x" or "0X" prefix selects hexadecimal, otherwise decimal. The whole text must be
// consumed and the value must lie within low and high, both included. "0x1F" gives 31, while
// "12a", "0x" and "-5" against a low of 0 all fail.
bool parseNumber(std::string_view text, long long low, long long high, long long& value) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    const char* end = text.data() + text.size();
    const auto [stop, status] = std::from_chars(text.data(), end, value, base);
    return !text.empty() && status == std::errc() && stop == end && value >= low && value <= high;
}

// Exactly one digit, a dot and one digit, because the old version reply carries only the two
// digits.
bool isDigitDotDigit(const std::string& version) {
    return version.size() == 3 && std::isdigit(static_cast<unsigned char>(version[0])) && version[1] == '.' &&
           std::isdigit(static_cast<unsigned char>(version[2]));
}

// Every byte must be below 0x80.
bool isAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

// Returns Run, Help or Error. On Error, error holds the message. Options already stored stay set.
BenchCommandLine parseBenchOptions(std::span<char* const> args, BenchOptions& options, std::string& error) {
    bool transportGiven = false;
    std::string_view name;
    // Options that take a value: each stores it or says what is wrong with it.
    const auto number = [&](long long low, long long high, auto& target) {
        // low and high are captured by value because the outer call's parameters end with it,
        // while target stays a reference to the options field.
        return [&, low, high](std::string_view value) {
            long long parsed = 0;
            if (!parseNumber(value, low, high, parsed)) {
                error = std::string(name) + " wants a number from " + std::to_string(low) + " to " +
                        std::to_string(high) + ", not \"" + std::string(value) + "\"";
                return false;
            }
            target = static_cast<std::remove_reference_t<decltype(target)>>(parsed);
            return true;
        };
    };
    // Stores the value as given; an empty string is accepted.
    const auto text = [&](std::string& target) {
        return [&](std::string_view value) {
            target = value;
            return true;
        };
    };
    // The names are distinct, so the linear search finds at most one entry.
    const std::pair<std::string_view, std::function<bool(std::string_view)>> valueOptions[] = {
        {"--tcp",
         [&](std::string_view value) {
             // --tcp and --tcp-modules clear serial, and the --serial flag sets it, so whichever
             // of them comes last decides options.serial.
             transportGiven = true;
             options.serial = false;
             return number(0, 65535, options.tcpPort)(value);
         }},
        {"--tcp-modules",
         [&](std::string_view value) {
             transportGiven = true;
             options.serial = false;
             return number(1, 1000, options.tcpModules)(value);
         }},
        {"--image-dir", text(options.imageDir)},
        {"--admin-password", text(options.adminPassword)},
        {"--user-password", text(options.userPassword)},
        {"--user-level",
         [&](std::string_view value) {
             // Exactly one character, which must be a digit; '3' is stored as the character and
             // later sent after ">A".
             if (value.size() != 1 || !std::isdigit(static_cast<unsigned char>(value[0]))) {
                 error = "--user-level wants one digit";
                 return false;
             }
             options.userLevel = value[0];
             return true;
         }},
        {"--version-format",
         [&](std::string_view value) {
             if (value != "old" && value != "new") {
                 error = "--version-format is old or new";
                 return false;
             }
             options.oldVersionFormat = value == "old";
             return true;
         }},
        {"--model", text(options.model)},
        {"--firmware", text(options.firmware)},
        {"--eeprom-version", text(options.eepromVersion)},
        {"--image", text(options.imagePath)},
        {"--inputs", number(0, 255, options.digitalInputs)},
        {"--analog",
         [&](std::string_view value) {
             // Exactly four comma-separated fields: each of the first three must be followed by a
             // comma and the last must not. "1,2,3" fails at the third field, "1,2,3,4,5" fails at
             // the fourth and "1,,3,4" fails to parse. Fields stored before a failure stay set.
             std::string_view rest = value;
             for (std::size_t i = 0; i < options.analogInputs.size(); ++i) {
                 const std::size_t comma = rest.find(',');
                 const bool last = i + 1 == options.analogInputs.size();
                 if (last != (comma == std::string_view::npos) ||
                     !number(0, 65535, options.analogInputs[i])(rest.substr(0, comma))) {
                     error = "--analog wants four numbers from 0 to 65535, such as 2048,4095,0,4660";
                     return false;
                 }
                 // The last field consumes the rest; the others drop their field and its comma.
                 rest.remove_prefix(last ? rest.size() : comma + 1);
             }
             return true;
         }},
        {"--status", number(0, 255, options.statusByte)},
        {"--outputs", number(0, 255, options.digitalOutputs)},
        {"--byte-delay", number(0, 60000, options.byteDelayMs)},
        {"--write-timeout", number(1, 600000, options.writeTimeoutMs)},
        {"--short-salt", number(0, 7, options.shortSalt)},
        {"--silent-after", number(0, 1LL << 40, options.silentAfter)},
        {"--garbage", number(0, 65536, options.garbage)},
        {"--overlong-version", number(0, 1 << 20, options.overlongVersion)},
        {"--bad-crc-block", number(1, 1024, options.badCrcBlock)},
        {"--no-ack-block", number(1, 65535, options.noAckBlock)},
        {"--header-extra-words", number(1, 65535, options.headerExtraWords)},
        {"--corrupt-after-write",
         number(0, static_cast<long long>(EepromStore::MaxSize) - 1, options.corruptAfterWrite)},
    };
    // Flags only ever turn a field on, never off.
    const std::pair<std::string_view, bool*> flagOptions[] = {
        {"--serial", &options.serial},
        {"--demo", &options.demo},
        {"--refuse-write", &options.refuseWrite},
        {"--protocol-error", &options.protocolError},
        {"--refuse-calibration", &options.refuseCalibration},
    };

    // Starts at 1 to skip the program name.
    for (std::size_t i = 1; i < args.size(); ++i) {
        name = args[i];
        if (name == "--help")
            return BenchCommandLine::Help;
        const auto named = [&](const auto& entry) { return entry.first == name; };
        if (const auto flag = std::find_if(std::begin(flagOptions), std::end(flagOptions), named);
            flag != std::end(flagOptions)) {
            *flag->second = true;
            // Among the flags, only --serial counts as a transport.
            transportGiven = transportGiven || name == "--serial";
            continue;
        }
        const auto option = std::find_if(std::begin(valueOptions), std::end(valueOptions), named);
        if (option == std::end(valueOptions)) {
            error = "unknown option \"" + std::string(name) + "\"";
            return BenchCommandLine::Error;
        }
        // A value option that comes last has nothing to take.
        if (i + 1 == args.size()) {
            error = std::string(name) + " needs a value";
            return BenchCommandLine::Error;
        }
        // The next argument is taken as the value even if it looks like an option: "--model
        // --demo" sets the model to "--demo".
        if (!option->second(args[++i]))
            return BenchCommandLine::Error;
    }

    if (!transportGiven) {
        error = "say where to listen: --tcp PORT or --serial";
        return BenchCommandLine::Error;
    }
    // Several modules each keep their image under --image-dir, so a single --image path would have
    // no module to serve.
    if (options.tcpModules > 0 && !options.imagePath.empty()) {
        error = "--tcp-modules keeps its images in --image-dir, not --image";
        return BenchCommandLine::Error;
    }
    if (!options.imageDir.empty() && options.tcpModules == 0) {
        error = "--image-dir goes with --tcp-modules";
        return BenchCommandLine::Error;
    }
    if (!isAscii(options.adminPassword) || !isAscii(options.userPassword)) {
        error = "the passwords must be ASCII";
        return BenchCommandLine::Error;
    }
    // The old reply keeps only one digit per version, so it needs versions of the form D.D.
    if (options.oldVersionFormat &&
        (!isDigitDotDigit(options.firmware) || !isDigitDotDigit(options.eepromVersion))) {
        error = "the old version format carries versions of the form D.D only";
        return BenchCommandLine::Error;
    }
    return BenchCommandLine::Run;
}
