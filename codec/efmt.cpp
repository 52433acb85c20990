/*
 * Maps a version text to its layout and runs the conversions through it. The table is sorted at
 * compile time, so efmt_find can binary-search it. Encoding takes the version from the text's
 * "version" section, and decoding takes it from the image header through detect_version. Both then
 * pass the chosen layout to layout_encode or layout_decode, and a nonzero error count becomes a
 * failure message.
 */
#include "efmt.h"

#include "gener/layouts.h"
#include "layout_engine.h"
#include "util.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace ostrel {

namespace {

// Compares byte by byte, the same order as the operator< in the static_assert below; lower_bound
// in efmt_find depends on the two agreeing.
int efmt_compar(std::string_view a, std::string_view b) {
    return a.compare(b);
}

// Sorted by byte-wise comparison of the version, for binary search.
constexpr std::array table = {
    efmt{"1.0.0.0/vzor", "Vzorova EEPROM", &layout_vzor, true},
    efmt{"1.1", "verze EEPROM 1.1, zastarala", &layout_1_1},
    efmt{"1.2", "verze EEPROM 1.2, zastarala", &layout_1_2},
    efmt{"1.3", "verze EEPROM 1.3", &layout_1_3},
    efmt{"1.4", "verze EEPROM 1.4", &layout_1_4},
    efmt{"1.5", "verze EEPROM 1.5", &layout_1_5},
    efmt{"1.6", "verze EEPROM 1.6", &layout_1_6},
    efmt{"1.7", "verze EEPROM 1.7", &layout_1_7},
    efmt{"1.8", "verze EEPROM 1.8", &layout_1_8},
    efmt{"1.9", "verze EEPROM 1.9", &layout_1_9},
    efmt{"2.0", "verze EEPROM 2.0", &layout_2_0},
    efmt{"2.1", "verze EEPROM 2.1", &layout_2_1},
    efmt{"2.2", "verze EEPROM 2.2", &layout_2_2},
};

// Checked at compile time, so a row added out of order stops the build instead of making efmt_find
// miss it.
static_assert(std::is_sorted(table.begin(), table.end(),
                             [](const efmt& a, const efmt& b) { return a.version < b.version; }));

} // namespace

std::span<const efmt> efmts() {
    return table;
}

const efmt* efmt_find(std::string_view version) {
    // lower_bound returns the first row not less than the version, and only an exact match counts:
    // "1.35" lands on the "1.4" row and gets null.
    auto it = std::lower_bound(table.begin(), table.end(), version, [](const efmt& e, std::string_view v) {
        return efmt_compar(e.version, v) < 0;
    });
    return it != table.end() && efmt_compar(it->version, version) == 0 ? &*it : nullptr;
}

const efmt* efmt_of_text(stext& st) {
    unsigned ntxt = 0;
    const char* const* txt = nullptr;
    if (!stext_lookup(st, "version", ntxt, txt) || ntxt != 1) {
        eprintf("EEPROM format version not specified.");
        return nullptr;
    }
    const efmt* fmt = efmt_find(txt[0]);
    if (!fmt)
        eprintf("Unsupported EEPROM format version \"%s\".", txt[0]);
    return fmt;
}

bool efmt_encode(stext& st, unsigned& size, unsigned char* image) {
    // Cleared before the version is even looked up, so the buffer holds zeros on the early failure
    // paths and wherever the layout writes nothing; the caller must supply EEPROM_SIZE bytes.
    std::memset(image, 0, EEPROM_SIZE);
    const efmt* fmt = efmt_of_text(st);
    if (!fmt)
        return false;
    int errors = layout_encode(*fmt->format, fmt->version, st, size, image);
    if (errors > 0) {
        eprintf("Found %d errors, exiting.", errors);
        return false;
    }
    // Runs only after a successful encode, once every lookup the layout made has marked its
    // sections used.
    efmt_warn_unused(st);
    return true;
}

void efmt_warn_unused(const stext& st) {
    if (!quiet_flag && stext_left(st, nullptr) > 0) {
        eprintf("Warning: Unused sections:");
        stext_left(st, diag_stream);
        std::fputc('\n', diag_stream);
    }
}

std::optional<std::string> detect_version(unsigned size, const unsigned char* image) {
    if (size < 2) {
        eprintf("Unable to determine EEPROM format version. Binary file too short.");
        return std::nullopt;
    }
    // The first two bytes are read little-endian. A value from 0x10 to 0x1F is a numeric 1.x
    // header: bytes 0x13 0x00 give v = 0x13 and the text "1.3". Any other value means the header
    // is a text identifier ending in a zero byte.
    unsigned v = image[0] | image[1] << 8;
    if (v >= 0x10 && v <= 0x1F) {
        char text[8];
        std::snprintf(text, sizeof text, "%x.%x", v >> 4, v & 0xF);
        return std::string(text);
    }
    auto end = static_cast<const unsigned char*>(std::memchr(image, 0, size));
    if (!end) {
        eprintf("Corrupted EEPROM format version identifier. Terminator byte not found.");
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(image), static_cast<std::size_t>(end - image));
}

bool efmt_plausible_version(std::string_view identifier) {
    return std::all_of(identifier.begin(), identifier.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
               c == '/';
    });
}

bool efmt_decode(unsigned size, const unsigned char* image, std::FILE* out, unsigned* end) {
    std::optional<std::string> version = detect_version(size, image);
    if (!version)
        return false;
    // Written before the lookup, so the output names the version even when it turns out to be
    // unsupported.
    std::fprintf(out, "[version]\n\"%s\"\n", version->c_str());
    const efmt* fmt = efmt_find(*version);
    if (!fmt) {
        eprintf("Unsupported EEPROM format version \"%s\".", version->c_str());
        return false;
    }
    int errors = layout_decode(*fmt->format, fmt->version, size, image, out, end);
    if (errors > 0) {
        eprintf("Found %d errors, exiting.", errors);
        return false;
    }
    return true;
}

void efmt_version(std::FILE* out) {
    std::fprintf(out, "ostrel, %s (Sep 23 2008)\n", "0.4.3");
    std::fputs("EEPROM versions supported:\n", out);
    // Two passes list the module's own versions first and the sample layout last; plen supplies
    // the %.*s precision because the views need not end in a NUL.
    for (bool sample : {false, true})
        for (const efmt& e : table)
            if (e.sample == sample)
                std::fprintf(out, "\t%.*s\t%.*s\n", plen(e.version), e.version.data(), plen(e.description),
                             e.description.data());
}

} // namespace ostrel
