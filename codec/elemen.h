// Byte-level building blocks of the layouts: integers in both byte orders, the tables that name
// a layout's sections (tda), and the gathering of text values and their symbols.
#pragma once

#include "stext.h"
#include "util.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace ostrel {

constexpr int ULONG_ENCODE_MAX = 4;
constexpr int LONG_ENCODE_MAX = 3;

// Little-endian unsigned, 1 to 4 bytes. The low bytes are written even when the value does not fit.
bool ulong_encode(int nbytes, unsigned char* out, unsigned long value, usym_t sym);
unsigned long ulong_decode(int nbytes, const unsigned char* in);
// Little-endian two's complement, 1 to 3 bytes. Nothing is written when the value does not fit.
bool long_encode(int nbytes, unsigned char* out, long value, usym_t sym);
long long_decode(int nbytes, const unsigned char* in);
void negate(int nbytes, unsigned char* bytes);
void swap_bytes(int nbytes, unsigned char* bytes);

// A section of a layout and how many values it holds; -1: any number (a string list).
struct tda {
    std::string_view name;
    int count;
};

// Appends the values of the sections, in order, marking them used. A section that is missing or
// holds another number of values is reported and ends the gathering.
bool prepare_text(stext& st, std::span<const tda> slice, std::vector<const char*>& out);
// Appends each section's name once per value.
void prepare_usym(std::span<const tda> slice, std::vector<usym_t>& out);

bool indexbyte(const unsigned char* bytes, unsigned char value, unsigned n, unsigned& index);

} // namespace ostrel
