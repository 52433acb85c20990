#include "dec_writer.h"

#include "charsets.h"

#include <cassert>
#include <cstdarg>
#include <cstdlib>
#include <string_view>

namespace ostrel {

namespace {

// Sections without values write nothing, not even their section line.
void skip_empty_sections(dec_writer& w) {
    while (w.ntda > 0 && w.sections.front().count == 0) {
        w.sections = w.sections.subspan(1);
        --w.ntda;
    }
}

void section_line(const dec_writer& w) {
    const tda& t = w.sections.front();
    std::fprintf(w.out, "[%.*s]\n", static_cast<int>(t.name.size()), t.name.data());
}

// Opens a value: false when the group has nothing left to write.
bool begin_value(dec_writer& w) {
    if (w.ntda <= 0)
        return false;
    if (w.idx == 0 && w.sections.front().count != -1)
        section_line(w);
    std::fputc('"', w.out);
    return true;
}

void end_value(dec_writer& w) {
    std::fputs("\"\n", w.out);
    const tda& t = w.sections.front();
    if (t.count < 0)
        return;
    if (++w.idx >= t.count) {
        w.sections = w.sections.subspan(1);
        w.idx = 0;
        --w.ntda;
        skip_empty_sections(w);
    }
}

// A value line ends at its line feed and is read up to a zero byte: neither can stand inside a
// value. Each is written as a space, and the section is named in a warning.
bool decode_value(const dec_writer& w, std::string_view charset, std::span<const unsigned char> bytes) {
    char* text = nullptr;
    std::size_t len = 0;
    std::FILE* mem = open_memstream(&text, &len);
    if (!mem)
        out_of_memory(0);
    const bool ok = chs_decode(charset, bytes, mem);
    std::fclose(mem);
    std::string_view value(text, len);
    bool replaced = false;
    for (char& c : std::span(text, len))
        if (c == '\n' || c == '\0')
            c = ' ', replaced = true;
    if (replaced) {
        const std::string_view name = w.sections.front().name;
        eprintf(
            "Warning: A line feed or zero byte in the value of section %.*s cannot stand in a configuration "
            "text; it is written as a space.",
            plen(name), name.data());
    }
    const bool written = std::fwrite(value.data(), 1, value.size(), w.out) == value.size();
    std::free(text);
    if (!written) {
        perrorf("dec_print_string: fwrite");
        return false;
    }
    return ok;
}

} // namespace

void dec_printf_init(dec_writer& w, int ntda, std::span<const tda> slice) {
    assert(static_cast<std::size_t>(ntda) <= slice.size());
    w.sections = slice.first(static_cast<std::size_t>(ntda));
    w.idx = 0;
    w.ntda = ntda;
    w.ok = true;
    skip_empty_sections(w);
    if (w.ntda > 0 && w.sections.front().count == -1) {
        assert(w.ntda == 1);
        section_line(w);
    }
}

void dec_printf(dec_writer& w, const char* format, ...) {
    if (!begin_value(w))
        return;
    va_list ap;
    va_start(ap, format);
    std::vfprintf(w.out, format, ap);
    va_end(ap);
    end_value(w);
}

void dec_print_string(dec_writer& w, std::string_view charset, std::span<const unsigned char> bytes) {
    if (!begin_value(w))
        return;
    if (w.ok)
        w.ok = decode_value(w, charset, bytes);
    end_value(w);
}

} // namespace ostrel
