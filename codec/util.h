// Diagnostics and checked number parsing shared by every module of the converter.
//
// Every message is one line on the diagnostic stream. "G: " lines are general, "E: " lines are
// about configuration values and are followed by an "F:" line naming the sections concerned;
// Telvor reads both to mark the fields at fault.
#pragma once

#include <cstdio>
#include <span>
#include <string_view>

namespace ostrel {

// Option counters: one increment per -g or -q letter on the command line.
extern int debug_flag;
extern int quiet_flag;

// Where messages go; stderr unless a test redirects it.
extern std::FILE* diag_stream;

// A section name that a value came from. An empty name means "no symbol".
using usym_t = std::string_view;

#define OSTREL_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))

// The length of a view for a "%.*s" conversion, which prints views without copying them.
inline int plen(std::string_view s) {
    return static_cast<int>(s.size());
}

void eprintf(const char* format, ...) OSTREL_PRINTF(1, 2);
void eprintf_sym(std::span<const usym_t> syms, const char* format, ...) OSTREL_PRINTF(2, 3);
void perrorf(const char* format, ...) OSTREL_PRINTF(1, 2);
[[noreturn]] void fatal_printf(const char* format, ...) OSTREL_PRINTF(1, 2);
void dbgprintf(const char* format, ...) OSTREL_PRINTF(1, 2);

// Checked conversions of a text value. On failure they report through eprintf_sym with the one
// symbol and leave `out` unchanged.
bool xstrtol(const char* txt, usym_t sym, long& out);
bool xstrtoul(const char* txt, usym_t sym, unsigned long& out);
bool xstrtod(const char* txt, usym_t sym, double& out);

// False when any of the texts is exactly "undefined" (the marker of an unset optional number).
bool strdefined(std::span<const char* const> txt);

// Ends the program when memory cannot be had; the size is what was asked for.
[[noreturn]] void out_of_memory(std::size_t size);

} // namespace ostrel
