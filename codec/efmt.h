// The supported EEPROM format versions and the conversions between image and text that they
// select.
#pragma once

#include "stext.h"

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ostrel {

// The driver's image buffer size: no image is larger.
constexpr unsigned EEPROM_SIZE = 8000;

// Text to image: returns the number of errors (0 when the image is good) and stores a size >= 1.
using efmt_encode_fn = int (*)(stext& st, unsigned& size, unsigned char* image);
// Image to text: `size` is the number of bytes read; returns the number of errors.
using efmt_decode_fn = int (*)(unsigned size, const unsigned char* image, std::FILE* out);

struct efmt {
    std::string_view version;
    efmt_encode_fn encode;
    efmt_decode_fn decode;
};

// Sorted by byte-wise comparison of the version.
std::span<const efmt> efmts();
const efmt* efmt_find(std::string_view version);

// Clears the image and runs the layout named by the text's "version" section.
bool efmt_encode(stext& st, unsigned& size, unsigned char* image);
// Writes the "[version]" section and the layout's sections for the image.
bool efmt_decode(unsigned size, const unsigned char* image, std::FILE* out);
// The version identifier stored at the start of an image, or nothing after a message.
std::optional<std::string> detect_version(unsigned size, const unsigned char* image);
// The program version and the list of supported EEPROM versions.
void efmt_version(std::FILE* out);

} // namespace ostrel
