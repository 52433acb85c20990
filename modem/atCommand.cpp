#include "atCommand.h"

#include <cctype>
#include <charconv>

namespace modem {

namespace {

bool sameNoCase(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

std::size_t findNoCase(std::string_view text, std::string_view what, std::size_t from) {
    for (std::size_t i = from; i + what.size() <= text.size(); ++i)
        if (startsWithNoCase(text.substr(i), what))
            return i;
    return std::string_view::npos;
}

} // namespace

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (!sameNoCase(text[i], prefix[i]))
            return false;
    return true;
}

bool matchPrefix(std::string& command, std::string_view prefix) {
    if (prefix.empty() || !startsWithNoCase(command, prefix))
        return false;
    // Scan on from where the last occurrence was cut, so an occurrence that the cut itself
    // joins together before that point stays.
    std::size_t at = 0;
    while ((at = findNoCase(command, prefix, at)) != std::string::npos)
        command.erase(at, prefix.size());
    return true;
}

std::optional<int> parseDecimal(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace modem
