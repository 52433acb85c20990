#pragma once
// XTEA as the module speaks it: 32 cycles, 128-bit key from the password, big-endian words,
// every 8-byte block enciphered on its own (no chaining). Standard library only, so that the
// bench module shares it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

using XteaKey = std::array<std::uint32_t, 4>;

constexpr int XteaCycles = 32;
constexpr std::size_t XteaBlockSize = 8;

// The key from a password already converted to Latin-1: padded with spaces to 16 bytes, the
// first 16 bytes taken as four big-endian words (a longer password is not cut before that).
XteaKey xteaKeyFromLatin1(std::string_view password);

// One block of two words in place; `cycles` is there for the published reduced-round vectors.
void xteaEncipherWords(std::array<std::uint32_t, 2>& v, const XteaKey& key, int cycles = XteaCycles);
void xteaDecipherWords(std::array<std::uint32_t, 2>& v, const XteaKey& key, int cycles = XteaCycles);

// Whole 8-byte blocks of `bytes` in place, each read and stored as two big-endian words.
// The length must be a multiple of 8.
void xteaEncipher(std::span<std::uint8_t> bytes, const XteaKey& key);
void xteaDecipher(std::span<std::uint8_t> bytes, const XteaKey& key);
