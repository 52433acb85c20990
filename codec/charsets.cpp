/*
 * Resolves a charset list to registry entries and sends the work to them. findmod uses only the
 * first name of the list. chs_representable requires the text to pass every named charset, while
 * byte counting, encoding and decoding all use the first charset alone. Unknown or empty names are
 * reported as internal errors.
 */
#include "charsets.h"

#include "utf8.h"
#include "util.h"

#include <algorithm>

namespace ostrel {

namespace {

constexpr std::string_view delims = " ,;";

// The name at the start of a charset list, up to its first delimiter.
std::string_view first_name(std::string_view charset_list) {
    return charset_list.substr(0, charset_list.find_first_of(delims));
}

// A binary search, so it relies on chslist being sorted by name.
const chsmod* lookup(std::string_view name) {
    auto list = chslist();
    auto it = std::lower_bound(list.begin(), list.end(), name,
                               [](const chsmod& m, std::string_view n) { return m.name < n; });
    return it != list.end() && it->name == name ? &*it : nullptr;
}

} // namespace

bool chs_put_ucs(uint32_t cp, std::FILE* out, const char* what) {
    char buf[8];
    int n = utf8_make(cp, buf);
    if (std::fwrite(buf, 1, static_cast<std::size_t>(n), out) != static_cast<std::size_t>(n)) {
        perrorf("%s", what);
        return false;
    }
    return true;
}

const chsmod* findmod(std::string_view charset_list) {
    std::string_view name = first_name(charset_list);
    // The name is empty when the list is empty or starts with a delimiter.
    if (name.empty()) {
        eprintf("findmod: Internal error. Bad character set specification \"%.*s\".",
                static_cast<int>(charset_list.size()), charset_list.data());
        return nullptr;
    }
    const chsmod* m = lookup(name);
    if (!m)
        eprintf("findmod: Internal error. Unsupported character set \"%.*s\".", static_cast<int>(name.size()),
                name.data());
    return m;
}

bool chs_representable(std::string_view charset_list, std::string_view text) {
    while (!charset_list.empty()) {
        const chsmod* m = findmod(charset_list);
        // Stops at the first charset that cannot represent the text, or at an unknown name.
        if (!m || !m->representable(text))
            return false;
        // Strips the name and then its run of delimiters; "CP437, GSM" drops "CP437" and then ",
        // ", leaving "GSM".
        charset_list.remove_prefix(first_name(charset_list).size());
        std::size_t skip = charset_list.find_first_not_of(delims);
        charset_list.remove_prefix(skip == std::string_view::npos ? charset_list.size() : skip);
    }
    return true;
}

std::size_t chs_byte_count(std::string_view charset_list, std::string_view text) {
    const chsmod* m = findmod(charset_list);
    // An unknown charset gives 0 bytes after findmod's message.
    return m ? m->byte_count(text) : 0;
}

void chs_encode(std::string_view charset_list, std::string_view text, unsigned char* out) {
    // With an unknown charset nothing is written to out.
    if (const chsmod* m = findmod(charset_list))
        m->encode(text, out);
}

bool chs_decode(std::string_view charset_list, std::span<const unsigned char> bytes, std::FILE* out) {
    const chsmod* m = findmod(charset_list);
    return m && m->decode(bytes, out);
}

} // namespace ostrel
