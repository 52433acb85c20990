/*
 * Runs XTEA over spans of bytes. forEachBlock reads each 8-byte block as two big-endian words,
 * hands them with XteaCycles to the word-level encipher or decipher function, and stores the
 * result back in place. No block depends on another, so under one key equal clear blocks always
 * give equal enciphered blocks. The key is built on its own from a password.
 */
#include "xtea.h"

#include <cassert>

namespace {

constexpr std::uint32_t Delta = 0x9E3779B9;

std::uint32_t loadBigEndian(const std::uint8_t* p) {
    // Bytes 01 02 03 04 give the word 0x01020304.
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

void storeBigEndian(std::uint32_t w, std::uint8_t* p) {
    p[0] = std::uint8_t(w >> 24);
    p[1] = std::uint8_t(w >> 16);
    p[2] = std::uint8_t(w >> 8);
    p[3] = std::uint8_t(w);
}

template <typename BlockFunction>
void forEachBlock(std::span<std::uint8_t> bytes, const XteaKey& key, BlockFunction blockFunction) {
    assert(bytes.size() % XteaBlockSize == 0);
    // The loop only visits whole blocks: with asserts off, bytes after the last multiple of 8 stay
    // as they are.
    for (std::size_t at = 0; at + XteaBlockSize <= bytes.size(); at += XteaBlockSize) {
        std::uint8_t* block = bytes.data() + at;
        std::array<std::uint32_t, 2> v{loadBigEndian(block), loadBigEndian(block + 4)};
        blockFunction(v, key, XteaCycles);
        storeBigEndian(v[0], block);
        storeBigEndian(v[1], block + 4);
    }
}

} // namespace

XteaKey xteaKeyFromLatin1(std::string_view password) {
    std::array<std::uint8_t, 16> padded;
    // Spaces pad short passwords: "abc" gives the first word 0x61626320 and three words of
    // 0x20202020; only the first 16 bytes of a longer password are used.
    padded.fill(' ');
    for (std::size_t i = 0; i < padded.size() && i < password.size(); ++i)
        padded[i] = std::uint8_t(password[i]);
    return {loadBigEndian(&padded[0]), loadBigEndian(&padded[4]), loadBigEndian(&padded[8]),
            loadBigEndian(&padded[12])};
}

void xteaEncipherWords(std::array<std::uint32_t, 2>& v, const XteaKey& key, int cycles) {
    std::uint32_t v0 = v[0], v1 = v[1], sum = 0;
    for (int i = 0; i < cycles; ++i) {
        // In each half-cycle, the key word is picked by the low two bits of sum in the first half
        // and by bits 11 and 12 in the second.
        v0 += (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + key[sum & 3]);
        sum += Delta;
        v1 += (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + key[(sum >> 11) & 3]);
    }
    v = {v0, v1};
}

void xteaDecipherWords(std::array<std::uint32_t, 2>& v, const XteaKey& key, int cycles) {
    // Starts where enciphering ended: 0xC6EF3720 for 32 cycles.
    std::uint32_t v0 = v[0], v1 = v[1], sum = Delta * std::uint32_t(cycles);
    for (int i = 0; i < cycles; ++i) {
        // Each cycle undoes the encipher steps in reverse order, v1 before v0, using the same sum
        // values that enciphering used at those steps.
        v1 -= (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + key[(sum >> 11) & 3]);
        sum -= Delta;
        v0 -= (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + key[sum & 3]);
    }
    v = {v0, v1};
}

void xteaEncipher(std::span<std::uint8_t> bytes, const XteaKey& key) {
    forEachBlock(bytes, key, xteaEncipherWords);
}

void xteaDecipher(std::span<std::uint8_t> bytes, const XteaKey& key) {
    forEachBlock(bytes, key, xteaDecipherWords);
}
