// How the responder reads a command line: prefixes compared without regard to letter case, and
// decimal arguments.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace modem {

// True when `command` starts with `prefix` (any letter case); then every occurrence of the prefix
// is removed from the command, not only the leading one. The module's firmware was tried against
// a modem read this way, so the default replies keep it.
bool matchPrefix(std::string& command, std::string_view prefix);

// True when `text` starts with `prefix`, any letter case.
bool startsWithNoCase(std::string_view text, std::string_view prefix);

// The whole text as a decimal int (surrounding blanks and a sign allowed); nullopt otherwise.
std::optional<int> parseDecimal(std::string_view text);

} // namespace modem
