/*
 * Packs little-endian integers for the element codecs and gathers a layout's text values together
 * with a parallel list of symbols. A signed value is written as its magnitude and then negated in
 * place by negate. On reading, a set top bit means that negation is undone before the magnitude is
 * read.
 */
#include "elemen.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string>

namespace ostrel {

bool ulong_encode(int nbytes, unsigned char* out, unsigned long value, usym_t sym) {
    assert(nbytes >= 1 && nbytes <= ULONG_ENCODE_MAX);
    unsigned long v = value;
    for (int i = 0; i < nbytes; ++i) {
        out[i] = static_cast<unsigned char>(v & 0xFF);
        v >>= 8;
    }
    // Leftover bits mean the value needed more bytes: 0x1234 in one byte writes 0x34, leaves v =
    // 0x12 and fails.
    if (v != 0) {
        const usym_t syms[] = {sym};
        eprintf_sym(syms, "Number %lu does not fit into %d bytes.", value, nbytes);
        return false;
    }
    return true;
}

unsigned long ulong_decode(int nbytes, const unsigned char* in) {
    assert(nbytes >= 1 && nbytes <= ULONG_ENCODE_MAX);
    unsigned long v = 0;
    for (int i = nbytes - 1; i >= 0; --i)
        v = v << 8 | in[i];
    return v;
}

bool long_encode(int nbytes, unsigned char* out, long value, usym_t sym) {
    assert(nbytes >= 1 && nbytes <= LONG_ENCODE_MAX);
    // This is the two's complement range: for 2 bytes the limit is 32768, allowing -32768 to
    // 32767.
    long limit = 1L << (8 * nbytes - 1);
    if (value < -limit || value >= limit) {
        const usym_t syms[] = {sym};
        eprintf_sym(syms, "Number %ld does not fit into %d bytes.", value, nbytes);
        return false;
    }
    bool negative = value < 0;
    ulong_encode(nbytes, out, static_cast<unsigned long>(negative ? -value : value), sym);
    // For example, -1 in 2 bytes is written as 01 00 and becomes FF FF.
    if (negative)
        negate(nbytes, out);
    return true;
}

long long_decode(int nbytes, const unsigned char* in) {
    assert(nbytes >= 1 && nbytes <= LONG_ENCODE_MAX);
    if (!(in[nbytes - 1] & 0x80))
        return static_cast<long>(ulong_decode(nbytes, in));
    unsigned char b[LONG_ENCODE_MAX];
    std::memcpy(b, in, static_cast<std::size_t>(nbytes));
    negate(nbytes, b);
    return -static_cast<long>(ulong_decode(nbytes, b));
}

void negate(int nbytes, unsigned char* bytes) {
    // Each byte is inverted and one is added, with the carry moving upward; the carry out of the
    // top byte is dropped.
    unsigned carry = 1;
    for (int i = 0; i < nbytes; ++i) {
        unsigned v = static_cast<unsigned char>(~bytes[i]) + carry;
        bytes[i] = static_cast<unsigned char>(v & 0xFF);
        carry = v >> 8;
    }
}

void swap_bytes(int nbytes, unsigned char* bytes) {
    std::reverse(bytes, bytes + nbytes);
}

bool prepare_text(stext& st, std::span<const tda> slice, std::vector<const char*>& out) {
    for (const tda& t : slice) {
        assert(t.count >= 1);
        unsigned ntxt = 0;
        const char* const* txt = nullptr;
        if (!stext_lookup(st, t.name, ntxt, txt) || ntxt != static_cast<unsigned>(t.count)) {
            std::string name(t.name);
            eprintf("EEPROM content error: %s:%d missing.", name.c_str(), t.count);
            return false;
        }
        // prepare_usym walks the same slice with the same counts, so value i and symbol i always
        // come from the same section.
        out.insert(out.end(), txt, txt + ntxt);
    }
    return true;
}

void prepare_usym(std::span<const tda> slice, std::vector<usym_t>& out) {
    for (const tda& t : slice)
        for (int i = 0; i < t.count; ++i)
            out.push_back(t.name);
}

// Sets index to the offset of the first byte equal to value among the first n bytes, and leaves it
// unchanged when there is none.
bool indexbyte(const unsigned char* bytes, unsigned char value, unsigned n, unsigned& index) {
    auto p = static_cast<const unsigned char*>(std::memchr(bytes, value, n));
    if (!p)
        return false;
    index = static_cast<unsigned>(p - bytes);
    return true;
}

} // namespace ostrel
