#include "efmt.h"

#include "gener/layouts.h"
#include "util.h"

#include <algorithm>
#include <cstring>

namespace ostrel {

namespace {

int efmt_compar(std::string_view a, std::string_view b) {
    return a.compare(b);
}

} // namespace

std::span<const efmt> efmts() {
    return layout_efmts();
}

const efmt* efmt_find(std::string_view version) {
    auto table = efmts();
    auto it = std::lower_bound(table.begin(), table.end(), version, [](const efmt& e, std::string_view v) {
        return efmt_compar(e.version, v) < 0;
    });
    return it != table.end() && efmt_compar(it->version, version) == 0 ? &*it : nullptr;
}

bool efmt_encode(stext& st, unsigned& size, unsigned char* image) {
    std::memset(image, 0, EEPROM_SIZE);
    unsigned ntxt = 0;
    const char* const* txt = nullptr;
    if (!stext_lookup(st, "version", ntxt, txt) || ntxt != 1) {
        eprintf("EEPROM format version not specified.");
        return false;
    }
    const efmt* fmt = efmt_find(txt[0]);
    if (!fmt) {
        eprintf("Unsupported EEPROM format version \"%s\".", txt[0]);
        return false;
    }
    int errors = fmt->encode(st, size, image);
    if (errors > 0) {
        eprintf("Found %d errors, exiting.", errors);
        return false;
    }
    if (!quiet_flag && stext_left(st, nullptr) > 0) {
        eprintf("Warning: Unused sections:");
        stext_left(st, diag_stream);
        std::fputc('\n', diag_stream);
    }
    return true;
}

std::optional<std::string> detect_version(unsigned size, const unsigned char* image) {
    if (size < 2) {
        eprintf("Unable to determine EEPROM format version. Binary file too short.");
        return std::nullopt;
    }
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

bool efmt_decode(unsigned size, const unsigned char* image, std::FILE* out) {
    std::optional<std::string> version = detect_version(size, image);
    if (!version)
        return false;
    std::fprintf(out, "[version]\n\"%s\"\n", version->c_str());
    const efmt* fmt = efmt_find(*version);
    if (!fmt) {
        eprintf("Unsupported EEPROM format version \"%s\".", version->c_str());
        return false;
    }
    int errors = fmt->decode(size, image, out);
    if (errors > 0) {
        eprintf("Found %d errors, exiting.", errors);
        return false;
    }
    return true;
}

void efmt_version(std::FILE* out) {
    std::fprintf(out, "ostrel, %s (Sep 23 2008)\n", "0.4.3");
    std::fputs("EEPROM versions supported:\n"
               "\t1.1\tverze EEPROM 1.1, zastarala\n"
               "\t1.2\tverze EEPROM 1.2, zastarala\n"
               "\t1.3\tverze EEPROM 1.3\n"
               "\t1.4\tverze EEPROM 1.4\n"
               "\t1.5\tverze EEPROM 1.5\n"
               "\t1.6\tverze EEPROM 1.6\n"
               "\t1.7\tverze EEPROM 1.7\n"
               "\t1.8\tverze EEPROM 1.8\n"
               "\t1.9\tverze EEPROM 1.9\n"
               "\t2.0\tverze EEPROM 2.0\n"
               "\t2.1\tverze EEPROM 2.1\n"
               "\t2.2\tverze EEPROM 2.2\n"
               "\t1.0.0.0/vzor\tVzorova EEPROM\n",
               out);
}

} // namespace ostrel
