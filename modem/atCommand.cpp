/*
 * Reads AT command lines in two ways. The module's own reading works on a copy of the line:
 * matchPrefix checks a prefix without regard to case and then strips every occurrence of it, and
 * takenAsPinEntry chains such calls in the module's table order. The standard reading,
 * parseCommandLine, walks the line once with one shared index and cuts it into AtCommand records,
 * whose arguments splitArguments and unquote then break up. parseDecimal and parseNumber turn
 * argument text into checked integers.
 */
#include "atCommand.h"

#include <cctype>
#include <charconv>

namespace modem {

namespace {

// Both characters pass through unsigned char because std::tolower is undefined for negative values
// other than EOF, which a signed char above 0x7F would give.
bool sameNoCase(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// Returns npos as soon as `what` no longer fits in the rest of the text, so a `what` longer than
// the text is never found.
std::size_t findNoCase(std::string_view text, std::string_view what, std::size_t from) {
    for (std::size_t i = from; i + what.size() <= text.size(); ++i)
        if (startsWithNoCase(text.substr(i), what))
            return i;
    return std::string_view::npos;
}

char upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool isLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Characters of an extended command's name after its prefix character.
bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '!' || c == '%' || c == '-' || c == '.' ||
           c == '/' || c == ':' || c == '_';
}

// Prefixes of extended commands: the standard '+' and those makers use.
bool isExtendedPrefix(char c) {
    return c == '+' || c == '$' || c == '%' || c == '^' || c == '*' || c == '#' || c == '!' || c == '@';
}

// Only spaces and tabs count as blanks; a CR or LF at either end stays.
std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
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
    // An empty prefix must be rejected: findNoCase would find it again at `at` after each
    // zero-length erase, and the loop would never end.
    if (prefix.empty() || !startsWithNoCase(command, prefix))
        return false;
    // Scan on from where the last occurrence was cut, so an occurrence that the cut itself
    // joins together before that point stays.
    std::size_t at = 0;
    // Example with prefix "at": "ataatt" loses its leading "at" to give "aatt", then the one at
    // index 1 to give "at", and the search from index 1 no longer sees that joined "at", so it
    // remains.
    while ((at = findNoCase(command, prefix, at)) != std::string::npos)
        command.erase(at, prefix.size());
    return true;
}

bool takenAsPinEntry(std::string_view beforeEquals) {
    // The steps of the module's command table up to its PIN entry, in its order.
    std::string rest = std::string(beforeEquals) + '=';
    // Trace of "AT+CPatIN": it becomes "AT+CPatIN=", loses both "at" to give "+CPIN=", does not
    // start with 'e', loses "+cpin" to leave "=", and is no query, so it is a PIN entry. A line
    // starting with 'e' after the "at" removal ends at that step.
    if (!matchPrefix(rest, "at") || rest.empty() || matchPrefix(rest, "e") || !matchPrefix(rest, "+cpin"))
        return false;
    return !matchPrefix(rest, "?") && matchPrefix(rest, "=");
}

std::optional<int> parseDecimal(std::string_view text) {
    text = trimBlanks(text);
    // One leading '+' is dropped here because std::from_chars accepts '-' but not '+'. " +12 "
    // gives 12 and "-3" gives -3; "++1", "12a" and values beyond int's range give nullopt.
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

std::optional<int> parseNumber(std::string_view text, int min, int max) {
    auto value = parseDecimal(text);
    // Both bounds are inclusive.
    if (!value || *value < min || *value > max)
        return std::nullopt;
    return value;
}

std::optional<std::vector<AtCommand>> parseCommandLine(std::string_view line) {
    std::vector<AtCommand> commands;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
    };
    auto digits = [&] {
        std::size_t from = i;
        while (i < line.size() && isDigit(line[i]))
            ++i;
        return std::string(line.substr(from, i - from));
    };
    for (;;) {
        skipBlanks();
        // Empty commands between semicolons are skipped, so an empty or blank line gives an empty
        // vector, not nullopt.
        while (i < line.size() && line[i] == ';') {
            ++i;
            skipBlanks();
        }
        if (i == line.size())
            return commands;
        AtCommand c;
        char first = line[i];
        if (isExtendedPrefix(first)) {
            std::size_t from = i++;
            while (i < line.size() && isNameChar(line[i]))
                ++i;
            // A prefix with no name character after it, as in "+;" or a lone "$", is not a
            // command.
            if (i - from < 2)
                return std::nullopt;
            for (char ch : line.substr(from, i - from))
                c.name += upper(ch);
            if (i < line.size() && line[i] == '?') {
                c.request = Request::Query;
                ++i;
            } else if (i + 1 < line.size() && line[i] == '=' && line[i + 1] == '?') {
                c.request = Request::Test;
                i += 2;
            } else if (i < line.size() && line[i] == '=') {
                c.request = Request::Set;
                std::size_t start = ++i;
                bool quoted = false;
                // A semicolon inside double quotes stays in the argument; a quote left open
                // rejects the whole line.
                while (i < line.size() && (quoted || line[i] != ';')) {
                    if (line[i] == '"')
                        quoted = !quoted;
                    ++i;
                }
                if (quoted)
                    return std::nullopt;
                c.args = std::string(trimBlanks(line.substr(start, i - start)));
            }
            skipBlanks();
            // Only ';' or the end may follow an extended command: "+CMGF?E0" gives nullopt.
            if (i < line.size() && line[i] != ';')
                return std::nullopt;
        } else if (first == '&' || isLetter(first)) {
            c.name = upper(first);
            ++i;
            if (first == '&') {
                if (i == line.size() || !isLetter(line[i]))
                    return std::nullopt;
                c.name += upper(line[i++]);
            }
            // An S register needs its number: "S0?" is a query, "S7=30" a set with "30", "S0=" a
            // set with an empty argument, and "S" alone or "S=5" gives nullopt.
            if (c.name == "S") {
                c.name += digits();
                if (c.name.size() == 1)
                    return std::nullopt;
                if (i < line.size() && line[i] == '?') {
                    c.request = Request::Query;
                    ++i;
                } else if (i < line.size() && line[i] == '=') {
                    ++i;
                    c.request = Request::Set;
                    c.args = digits();
                }
            } else {
                // Basic commands need no separator: "E0V1" gives E set "0", then V set "1"; "E"
                // with no digits stays an Action.
                c.args = digits();
                if (!c.args.empty())
                    c.request = Request::Set;
            }
        } else {
            // Any other character, such as a digit where a command should start, rejects the whole
            // line.
            return std::nullopt;
        }
        commands.push_back(std::move(c));
    }
}

std::vector<std::string> splitArguments(std::string_view args) {
    std::vector<std::string> out;
    // Blank-only arguments give no arguments rather than one empty one.
    if (trimBlanks(args).empty())
        return out;
    std::size_t from = 0;
    bool quoted = false;
    // The loop runs to i == size to close the last field. Empty fields stay: "1,,2" gives "1", "",
    // "2", and "\"a,b\",3" gives two arguments.
    for (std::size_t i = 0; i <= args.size(); ++i) {
        if (i < args.size() && args[i] == '"')
            quoted = !quoted;
        if (i == args.size() || (args[i] == ',' && !quoted)) {
            out.emplace_back(trimBlanks(args.substr(from, i - from)));
            from = i + 1;
        }
    }
    return out;
}

std::string unquote(std::string_view text) {
    text = trimBlanks(text);
    // Only a matching pair of outer quotes is removed; blanks inside them stay, and a lone '"' is
    // returned as it is.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return std::string(text);
}

} // namespace modem
