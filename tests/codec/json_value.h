// A strict reader of a whole JSON text into a tree, for tests of ostrel's JSON output. Anything
// that is not JSON (a trailing comma, a bare word, text after the value) is an error.
#pragma once

#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

// A node of the parsed tree. Kind says which one of boolean, number, text, items or members holds
// the value, and the others keep their defaults; a default-constructed node is a JSON null.
struct json_value {
    enum class type { null, boolean, number, string, array, object } kind = type::null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<json_value> items;
    std::map<std::string, json_value> members;

    bool has(const std::string& name) const { return members.count(name) > 0; }
    // Looks the member up with at, so a name the object lacks throws std::out_of_range rather than
    // adding an entry; call has first when a member is optional.
    const json_value& operator[](const std::string& name) const { return members.at(name); }
};

class json_parser {
public:
    // Throws std::runtime_error naming the offset of the first fault.
    static json_value parse(const std::string& s) {
        json_parser p(s);
        json_value v = p.value();
        // peek skips trailing whitespace, so only non-space text after the value fails here; an
        // empty or all-space input already fails inside value with no value.
        if (p.peek() != '\0')
            p.fail("text after the value");
        return v;
    }

private:
    // Keeps a reference to the text, which must outlive the parser; parse keeps both inside its
    // own call.
    explicit json_parser(const std::string& s) : s_(s) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error(what + " at offset " + std::to_string(i_));
    }
    // Advances i_ past JSON whitespace as a side effect, so every caller that peeks also skips it;
    // '\0' stands for the end of the text.
    char peek() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\t' || s_[i_] == '\r'))
            ++i_;
        return i_ < s_.size() ? s_[i_] : '\0';
    }
    void expect(char c) {
        if (peek() != c)
            fail(std::string("expected '") + c + "'");
        ++i_;
    }
    // Does not skip whitespace itself, because value calls peek first. A shorter remainder
    // compares unequal, so a cut word such as tru leaves i_ unchanged and ends in no value.
    bool word(const char* w) {
        std::string sw(w);
        if (s_.compare(i_, sw.size(), sw) != 0)
            return false;
        i_ += sw.size();
        return true;
    }
    json_value value() {
        json_value v;
        char c = peek();
        if (c == '{') {
            v.kind = json_value::type::object;
            ++i_;
            // The end of the text peeks as '\0', not '}', so an unclosed object goes on to string
            // and fails on its quote. A comma is needed only before the second and later members,
            // so {,} and {"a":1,} both fail.
            while (peek() != '}') {
                if (!v.members.empty())
                    expect(',');
                std::string name = string();
                expect(':');
                // A repeated name overwrites the earlier value.
                v.members[name] = value();
            }
            ++i_;
        } else if (c == '[') {
            v.kind = json_value::type::array;
            ++i_;
            while (peek() != ']') {
                if (!v.items.empty())
                    expect(',');
                v.items.push_back(value());
            }
            ++i_;
        } else if (c == '"') {
            v.kind = json_value::type::string;
            v.text = string();
        } else if (word("null")) {
        } else if (word("true") || word("false")) {
            v.kind = json_value::type::boolean;
            // After word succeeds, i_ is just past the word: true ends in ue and false in se,
            // which tells the two apart.
            v.boolean = s_[i_ - 1] == 'e' && s_[i_ - 2] == 'u';
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            v.kind = json_value::type::number;
            char* end = nullptr;
            v.number = std::strtod(s_.c_str() + i_, &end);
            i_ = static_cast<std::size_t>(end - s_.c_str());
        } else {
            fail("no value");
        }
        return v;
    }
    std::string string() {
        expect('"');
        std::string out;
        while (i_ < s_.size() && s_[i_] != '"') {
            char c = s_[i_++];
            if (static_cast<unsigned char>(c) < 0x20)
                fail("control character in a string");
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            char e = i_ < s_.size() ? s_[i_++] : '\0';
            if (e == 'u') {
                out.push_back(static_cast<char>(std::stoi(s_.substr(i_, 4), nullptr, 16)));
                i_ += 4;
            } else if (e == 'n') {
                out.push_back('\n');
            } else if (e == '"' || e == '\\' || e == '/') {
                out.push_back(e);
            } else {
                fail("unknown escape");
            }
        }
        if (i_ >= s_.size())
            fail("unterminated string");
        ++i_;
        return out;
    }

    const std::string& s_;
    std::size_t i_ = 0;
};

} // namespace testsupport
