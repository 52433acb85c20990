// How the responder reads a command line: the module's own reading (prefixes compared without
// regard to letter case, removed wherever they occur), the standard one (a line cut once into
// commands, each a name, a request type and its arguments), and numbers with their range.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace modem {

// True when `command` starts with `prefix` (any letter case); then every occurrence of the prefix
// is removed from the command, not only the leading one. The module's firmware was tried against
// a modem read this way, so the default replies keep it.
bool matchPrefix(std::string& command, std::string_view prefix);

// True when the module's reading takes a command line that starts with `beforeEquals` and goes
// on with '=' as a PIN entry ("AT+CPIN=", and every spelling its prefix removal accepts, such as
// "AT+CPatIN="). Only the text before the line's first '=' decides: the prefixes it removes hold
// no '='. What follows the '=' is the PIN.
bool takenAsPinEntry(std::string_view beforeEquals);

// True when `text` starts with `prefix`, any letter case.
bool startsWithNoCase(std::string_view text, std::string_view prefix);

// The whole text as a decimal int (surrounding blanks and a sign allowed); nullopt otherwise.
std::optional<int> parseDecimal(std::string_view text);
// The same, and only when it lies in min..max: callers compute with it without further checks.
std::optional<int> parseNumber(std::string_view text, int min, int max);

// What a command asks: AT+X (action), AT+X? (query), AT+X=? (test), AT+X=<args> (set). A basic
// command with a number (ATE0, ATV1) is a set with that number as its argument.
enum class Request { Action, Query, Test, Set };

struct AtCommand {
    std::string name; // upper case, with its prefix: "+CMGS", "$TSSPCSW", "E", "&F", "S0"
    Request request = Request::Action;
    std::string args; // of a set, as written (quotes kept)
};

// The commands of a line after its "AT": basic ones run together ("E0V1"), extended ones
// separated by ';'. nullopt when the line does not read as commands.
std::optional<std::vector<AtCommand>> parseCommandLine(std::string_view afterAt);

// The arguments of a set, split at commas outside quotes; blanks around each are dropped.
std::vector<std::string> splitArguments(std::string_view args);
// The text without its surrounding double quotes, when it has them.
std::string unquote(std::string_view text);

} // namespace modem
