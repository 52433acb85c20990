// The supported EEPROM format versions and the conversions between image and text that they
// select. The version table is the one place that lists the layouts: each row names a version,
// its description for the version list and its layout table.
#pragma once

#include "gener/layout.h"
#include "stext.h"

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ostrel {

// The driver's image buffer size: no image is larger.
constexpr unsigned EEPROM_SIZE = 8000;

struct efmt {
    std::string_view version;     // the text of the "version" section; the image header holds it
    std::string_view description; // as the version list (-V) shows it
    const layout* format;         // the layout table that one engine runs
    bool sample = false;          // the sample layout: listed after the module's own versions
};

// Sorted by byte-wise comparison of the version.
std::span<const efmt> efmts();
const efmt* efmt_find(std::string_view version);

// The version named by the text's "version" section, or null after a message.
const efmt* efmt_of_text(stext& st);
// Clears the image and runs the layout named by the text's "version" section.
bool efmt_encode(stext& st, unsigned& size, unsigned char* image);
// Warns about the sections of the text that nobody looked up (they are not an error).
void efmt_warn_unused(const stext& st);
// Writes the "[version]" section and the layout's sections for the image; `end` as for
// layout_decode.
bool efmt_decode(unsigned size, const unsigned char* image, std::FILE* out, unsigned* end = nullptr);
// True when the identifier that detect_version found reads as a version text (digits, letters,
// '.', '/'); anything else means the file is not an image of any version.
bool efmt_plausible_version(std::string_view identifier);
// The version identifier stored at the start of an image, or nothing after a message.
std::optional<std::string> detect_version(unsigned size, const unsigned char* image);
// The program version and the list of supported EEPROM versions.
void efmt_version(std::FILE* out);

} // namespace ostrel
