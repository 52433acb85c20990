// The one encoder and decoder of every EEPROM layout.
#pragma once

#include "elemen.h"
#include "gener/layout.h"
#include "stext.h"
#include "tctx.h"

#include <cstdio>
#include <string>
#include <vector>

namespace ostrel {

// Text to image with the layout of `version`: returns the number of errors (0 when the image is
// good) and stores the image size.
int layout_encode(const layout& l, std::string_view version, stext& st, unsigned& size, unsigned char* image);
// Whether the texts of `st` fit the layout's text area, as encoding would place them.
bool layout_text_fits(const layout& l, stext& st);
// Image to text: `size` is the number of bytes read into `image`; returns the number of errors.
// `end`, when given, receives where the layout's image ends: the bytes an encode of the same
// configuration would write.
int layout_decode(const layout& l, std::string_view version, unsigned size, const unsigned char* image,
                  std::FILE* out, unsigned* end = nullptr);

// The sections a table text names, expanded (for the engine and the table lint).
struct section_list {
    std::vector<std::string> names;
    std::vector<tda> entries;
};
section_list expand_sections(std::string_view text);

// The text context of the sender list: ASCII numbers, each ended by a zero byte.
tctx sender_list_ctx(unsigned pos, unsigned end);

// Number of text values a step takes.
int step_values(const step& s);

} // namespace ostrel
