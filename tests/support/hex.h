#pragma once
// Bytes as upper-case hex pairs separated by spaces ("0A FF 00"), for readable test failures.

#include <cstddef>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace testsupport {

inline std::string hex(std::span<const unsigned char> bytes) {
    std::string s;
    char pair[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(pair, sizeof pair, i ? " %02X" : "%02X", bytes[i]);
        s += pair;
    }
    return s;
}

inline std::string hex(std::string_view bytes) {
    return hex(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
}

// `n` bytes from offset `at` (fewer when the bytes end sooner).
inline std::string hex(std::string_view bytes, std::size_t at, std::size_t n) {
    return hex(bytes.substr(at, n));
}

} // namespace testsupport
