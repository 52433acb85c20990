// runo-modem's command line.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace modem {

struct ModemOptions {
    std::string serial; // device, empty with --pty
    bool pty = false;
    int baud = 9600;
    bool standardReplies = false;
    std::vector<std::pair<std::string, std::string>> sim; // phone, text; in slot order
    std::string traceFile; // --trace: the traffic log, "-" for standard error; empty: none
    bool help = false;
};

// The options, or nullopt with `error` set to one line saying what is wrong.
std::optional<ModemOptions> parseModemOptions(const std::vector<std::string>& args, std::string& error);

extern const char* const modemUsage;

} // namespace modem
