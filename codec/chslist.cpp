// The charset registry, with the two charsets that need no tables: ASCII and UTF-8.
#include "charsets.h"

#include "utf8.h"
#include "util.h"

#include <algorithm>
#include <array>

namespace ostrel {

namespace {

// ASCII is exactly the bytes below 0x80.
bool ascii_representable(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void copy_bytes(std::string_view text, unsigned char* out) {
    std::copy(text.begin(), text.end(), out);
}

// Zero bytes are refused too, not only bytes at 0x80 and above.
bool ascii_decode(std::span<const unsigned char> bytes, std::FILE* out) {
    for (unsigned char b : bytes) {
        if (b == 0 || b >= 0x80) {
            eprintf("ascii_decode: Non-ascii binary data.");
            return false;
        }
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
        perrorf("ascii_decode: fwrite");
        return false;
    }
    return true;
}

bool utf8_representable(std::string_view text) {
    return utf8_check_string(text);
}

// UTF-8 is stored as it is, so its byte count is the text's size.
std::size_t utf8_byte_count(std::string_view text) {
    return text.size();
}

bool noop_decode(std::span<const unsigned char> bytes, std::FILE* out) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
        perrorf("noop_decode: fwrite");
        return false;
    }
    return true;
}

// Kept in name order, as the binary search in lookup requires.
const std::array<const chsmod*, 4> registry = {&ascii_chsmod, &cp437_chsmod, &gsm_chsmod, &utf8_chsmod};

} // namespace

const chsmod ascii_chsmod = {"ASCII", ascii_representable, utf8_strlen, copy_bytes, ascii_decode};
const chsmod utf8_chsmod = {"UTF-8", utf8_representable, utf8_byte_count, copy_bytes, noop_decode};

std::span<const chsmod> chslist() {
    // Sorted by name; built on first use so the modules of other files are initialised.
    static const std::array<chsmod, 4> list = {*registry[0], *registry[1], *registry[2], *registry[3]};
    // Returns a view of the static copy, which lives for the whole program.
    return list;
}

} // namespace ostrel
