// The decoder's output: decoded values written back as sectioned text, one group of sections
// at a time, in the order that a layout decodes them.
#pragma once

#include "elemen.h"
#include "util.h"

#include <cstdio>
#include <span>

namespace ostrel {

struct dec_writer {
    std::span<const tda> sections; // the current section is the first
    int idx = 0;                   // next value within the current section
    int ntda = 0;                  // sections still to write
    bool ok = true;                // false after a charset decoder failed in this group
    std::FILE* out = nullptr;
};

// Starts a group of `ntda` sections. A list section (count -1) stands alone in its group and
// gets its section line at once.
void dec_printf_init(dec_writer& w, int ntda, std::span<const tda> slice);
// Writes one value, formatted.
void dec_printf(dec_writer& w, const char* format, ...) OSTREL_PRINTF(2, 3);
// Writes one value decoded from the charset; after a decoder failure the group's further
// strings are written empty.
void dec_print_string(dec_writer& w, std::string_view charset, std::span<const unsigned char> bytes);

} // namespace ostrel
