// Character sets of the module's strings. A charset list names one or more charsets
// separated by runs of " ,;" ("CP437, GSM"): a text must be representable in every one of them
// and is encoded and decoded with the first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>

namespace ostrel {

struct chsmod {
    std::string_view name;
    bool (*representable)(std::string_view text);
    std::size_t (*byte_count)(std::string_view text);
    // Writes exactly byte_count(text) bytes, no terminator.
    void (*encode)(std::string_view text, unsigned char* out);
    // Writes the UTF-8 text of the bytes to the stream; false after a message.
    bool (*decode)(std::span<const unsigned char> bytes, std::FILE* out);
};

// The registry, sorted by name.
std::span<const chsmod> chslist();

const chsmod* findmod(std::string_view charset_list);
bool chs_representable(std::string_view charset_list, std::string_view text);
std::size_t chs_byte_count(std::string_view charset_list, std::string_view text);
void chs_encode(std::string_view charset_list, std::string_view text, unsigned char* out);
bool chs_decode(std::string_view charset_list, std::span<const unsigned char> bytes, std::FILE* out);

// The individual charsets, for the registry and for tests.
extern const chsmod ascii_chsmod;
extern const chsmod cp437_chsmod;
extern const chsmod gsm_chsmod;
extern const chsmod utf8_chsmod;

// Table access for tests that hold the tables against independent references.
uint32_t cp437_decode_byte(unsigned char b);
uint32_t gsm_decode_septet(unsigned char b);
std::size_t gsm_enctab_size();

// Writes one code point as UTF-8; false after reporting `what` when the stream fails.
bool chs_put_ucs(uint32_t cp, std::FILE* out, const char* what);

} // namespace ostrel
