/*
 * Writes diagnostics to diag_stream and parses numbers from configuration texts with range checks.
 * Every message passes through vline, which adds the prefix and the newline. quiet_flag silences
 * eprintf and eprintf_sym, perrorf and fatal_printf always print, and dbgprintf prints raw text
 * only when debug_flag is set. The parsers report each failure through eprintf_sym with the
 * value's one symbol.
 */
#include "util.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace ostrel {

int debug_flag = 0;
int quiet_flag = 0;
std::FILE* diag_stream = stderr;

namespace {

__attribute__((format(printf, 2, 0))) void vline(const char* prefix, const char* format, va_list ap) {
    std::fputs(prefix, diag_stream);
    std::vfprintf(diag_stream, format, ap);
    std::fputc('\n', diag_stream);
}

} // namespace

void eprintf(const char* format, ...) {
    if (quiet_flag)
        return;
    va_list ap;
    va_start(ap, format);
    vline("G: ", format, ap);
    va_end(ap);
}

void eprintf_sym(std::span<const usym_t> syms, const char* format, ...) {
    if (quiet_flag)
        return;
    // Any non-empty symbol turns the line into an "E:" line followed by an "F:" line that lists
    // only the non-empty symbols. For example, {"", "timer"} gives "E: …" and then "F: timer",
    // while all-empty symbols give a single "G:" line.
    bool any = false;
    for (usym_t s : syms)
        any = any || !s.empty();
    va_list ap;
    va_start(ap, format);
    vline(any ? "E: " : "G: ", format, ap);
    va_end(ap);
    if (!any)
        return;
    std::fputs("F:", diag_stream);
    for (usym_t s : syms)
        if (!s.empty())
            std::fprintf(diag_stream, " %.*s", static_cast<int>(s.size()), s.data());
    std::fputc('\n', diag_stream);
}

void perrorf(const char* format, ...) {
    // errno is saved before anything is printed, because the printing calls may change it.
    int err = errno;
    va_list ap;
    va_start(ap, format);
    vline("G: ", format, ap);
    va_end(ap);
    std::fprintf(diag_stream, "G: OS ERROR: %s\n", std::strerror(err));
}

void fatal_printf(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    vline("G: ", format, ap);
    va_end(ap);
    std::fflush(nullptr);
    std::exit(1);
}

void dbgprintf(const char* format, ...) {
    if (!debug_flag)
        return;
    va_list ap;
    va_start(ap, format);
    std::vfprintf(diag_stream, format, ap);
    va_end(ap);
}

void out_of_memory(std::size_t size) {
    errno = ENOMEM;
    perrorf("Out of memory. Failed to allocate %d bytes.", static_cast<int>(size));
    std::fflush(nullptr);
    std::exit(1);
}

bool xstrtol(const char* txt, usym_t sym, long& out) {
    const usym_t syms[] = {sym};
    char* end = nullptr;
    errno = 0;
    // Base 0 accepts decimal, a "0x" hex prefix and a leading-0 octal form. The value must also
    // fit the signed 32-bit range even where long is wider, so "0x80000000" is refused as an
    // overflow.
    long long v = std::strtoll(txt, &end, 0);
    if (*txt == '\0' || *end != '\0') {
        eprintf_sym(syms, "Expected integral value (possibly negative), got '%s'.", txt);
        return false;
    }
    if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX) {
        eprintf_sym(syms, "'%s' - integer over/underflow.", txt);
        return false;
    }
    out = static_cast<long>(v);
    return true;
}

bool xstrtoul(const char* txt, usym_t sym, unsigned long& out) {
    const usym_t syms[] = {sym};
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(txt, &end, 0);
    // strtoull would accept "-1" and wrap it to a huge value, so any minus sign is refused. An
    // empty text or trailing characters are refused as well.
    if (*txt == '\0' || *end != '\0' || std::strchr(txt, '-') != nullptr) {
        eprintf_sym(syms, "Expected nonnegative integer, got '%s'.", txt);
        return false;
    }
    // The limit is 32 bits even where unsigned long is wider.
    if (errno == ERANGE || v > UINT32_MAX) {
        eprintf_sym(syms, "'%s' - integer overflow.", txt);
        return false;
    }
    out = static_cast<unsigned long>(v);
    return true;
}

bool xstrtod(const char* txt, usym_t sym, double& out) {
    const usym_t syms[] = {sym};
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(txt, &end);
    // ERANGE is tested before the trailing characters, so a text such as "1e999" is reported as an
    // overflow rather than as a non-number.
    if (errno == ERANGE) {
        eprintf_sym(syms, "'%s' - floating point overflow/underflow.", txt);
        return false;
    }
    if (*txt == '\0' || *end != '\0') {
        eprintf_sym(syms, "Expected numeric value, got '%s'.", txt);
        return false;
    }
    out = v;
    return true;
}

// An empty span gives true.
bool strdefined(std::span<const char* const> txt) {
    for (const char* t : txt)
        if (std::strcmp(t, "undefined") == 0)
            return false;
    return true;
}

} // namespace ostrel
