// The one encoder and decoder of every EEPROM layout.
#pragma once

#include "elemen.h"
#include "gener/layout.h"
#include "stext.h"

#include <cstdio>
#include <string>
#include <vector>

namespace ostrel {

// Returns the number of errors; stores the image size.
int layout_encode(const layout& l, stext& st, unsigned& size, unsigned char* image);
// Returns the number of errors; `size` is the number of bytes read into `image`.
int layout_decode(const layout& l, unsigned size, const unsigned char* image, std::FILE* out);

// The sections a table text names, expanded (for the engine and the table lint).
struct section_list {
    std::vector<std::string> names;
    std::vector<tda> entries;
};
section_list expand_sections(std::string_view text);

// Number of text values a step takes.
int step_values(const step& s);

} // namespace ostrel
