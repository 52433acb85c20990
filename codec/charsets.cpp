#include "charsets.h"

#include "utf8.h"
#include "util.h"

#include <algorithm>

namespace ostrel {

namespace {

constexpr std::string_view delims = " ,;";

// The name at the start of a specification, up to its first delimiter.
std::string_view first_name(std::string_view spec) {
    return spec.substr(0, spec.find_first_of(delims));
}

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

const chsmod* findmod(std::string_view spec) {
    std::string_view name = first_name(spec);
    if (name.empty()) {
        eprintf("findmod: Internal error. Bad character set specification \"%.*s\".",
                static_cast<int>(spec.size()), spec.data());
        return nullptr;
    }
    const chsmod* m = lookup(name);
    if (!m)
        eprintf("findmod: Internal error. Unsupported character set \"%.*s\".", static_cast<int>(name.size()),
                name.data());
    return m;
}

bool chs_representable(std::string_view spec, std::string_view text) {
    while (!spec.empty()) {
        const chsmod* m = findmod(spec);
        if (!m || !m->representable(text))
            return false;
        spec.remove_prefix(first_name(spec).size());
        std::size_t skip = spec.find_first_not_of(delims);
        spec.remove_prefix(skip == std::string_view::npos ? spec.size() : skip);
    }
    return true;
}

std::size_t chs_byte_count(std::string_view spec, std::string_view text) {
    const chsmod* m = findmod(spec);
    return m ? m->byte_count(text) : 0;
}

void chs_encode(std::string_view spec, std::string_view text, unsigned char* out) {
    if (const chsmod* m = findmod(spec))
        m->encode(text, out);
}

bool chs_decode(std::string_view spec, std::span<const unsigned char> bytes, std::FILE* out) {
    const chsmod* m = findmod(spec);
    return m && m->decode(bytes, out);
}

} // namespace ostrel
