#include "benchOptions.h"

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

Identity:
  --admin-password TEXT   password of access level 0 (default "admin"; ASCII)
  --user-password TEXT    password of the user level (default "user"; ASCII)
  --user-level DIGIT      level granted to the user password (default 1)
  --version-format old|new  reply form of "#F" (default new)
  --model TEXT            model name (default "Runo bench")
  --firmware X.Y          firmware version (default 2.1)
  --eeprom-version X.Y    EEPROM format version (default 2.2); the old reply
                          form carries both versions as two single digits

Pacing:
  --byte-delay MS         wait MS milliseconds before every byte it sends

Faults:
  --short-salt N          send only the first N bytes of the salt, then nothing
  --silent-after N        send nothing more after N bytes of a connection (the
                          salt counts); commands are still read
  --garbage N             send N stray ">" bytes right after every reply
  --overlong-version N    add a line of N characters to the newer version reply

  --help                  show this text
)";

namespace {

bool parseNumber(std::string_view text, long long low, long long high, long long& value) {
    const char* end = text.data() + text.size();
    const auto [stop, status] = std::from_chars(text.data(), end, value);
    return status == std::errc() && stop == end && value >= low && value <= high;
}

bool isDigitDotDigit(const std::string& version) {
    return version.size() == 3 && std::isdigit(static_cast<unsigned char>(version[0])) && version[1] == '.' &&
           std::isdigit(static_cast<unsigned char>(version[2]));
}

bool isAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

BenchCommandLine parseBenchOptions(std::span<char* const> args, BenchOptions& options, std::string& error) {
    bool transportGiven = false;
    std::string_view name;
    // Options that take a value: each stores it or says what is wrong with it.
    const auto number = [&](long long low, long long high, auto& target) {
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
    const auto text = [&](std::string& target) {
        return [&](std::string_view value) {
            target = value;
            return true;
        };
    };
    const std::pair<std::string_view, std::function<bool(std::string_view)>> valueOptions[] = {
        {"--tcp",
         [&](std::string_view value) {
             transportGiven = true;
             options.serial = false;
             return number(0, 65535, options.tcpPort)(value);
         }},
        {"--admin-password", text(options.adminPassword)},
        {"--user-password", text(options.userPassword)},
        {"--user-level",
         [&](std::string_view value) {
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
        {"--byte-delay", number(0, 60000, options.byteDelayMs)},
        {"--short-salt", number(0, 7, options.shortSalt)},
        {"--silent-after", number(0, 1LL << 40, options.silentAfter)},
        {"--garbage", number(0, 65536, options.garbage)},
        {"--overlong-version", number(0, 1 << 20, options.overlongVersion)},
    };

    for (std::size_t i = 1; i < args.size(); ++i) {
        name = args[i];
        if (name == "--help")
            return BenchCommandLine::Help;
        if (name == "--serial") {
            transportGiven = true;
            options.serial = true;
            continue;
        }
        const auto option = std::find_if(std::begin(valueOptions), std::end(valueOptions),
                                         [&](const auto& entry) { return entry.first == name; });
        if (option == std::end(valueOptions)) {
            error = "unknown option \"" + std::string(name) + "\"";
            return BenchCommandLine::Error;
        }
        if (i + 1 == args.size()) {
            error = std::string(name) + " needs a value";
            return BenchCommandLine::Error;
        }
        if (!option->second(args[++i]))
            return BenchCommandLine::Error;
    }

    if (!transportGiven) {
        error = "say where to listen: --tcp PORT or --serial";
        return BenchCommandLine::Error;
    }
    if (!isAscii(options.adminPassword) || !isAscii(options.userPassword)) {
        error = "the passwords must be ASCII";
        return BenchCommandLine::Error;
    }
    if (options.oldVersionFormat &&
        (!isDigitDotDigit(options.firmware) || !isDigitDotDigit(options.eepromVersion))) {
        error = "the old version format carries versions of the form D.D only";
        return BenchCommandLine::Error;
    }
    return BenchCommandLine::Run;
}
