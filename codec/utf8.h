// UTF-8 in its original six-byte form: code points up to 0x7FFFFFFF, over-long forms rejected.
// The configuration texts are read this way; the modem simulator decodes text from SMS software
// as today's UTF-8 (four bytes at most) in modem/gsmText.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ostrel {

constexpr int MAX_EXBYTES = 5;

// Decodes the sequence at s (at most `avail` bytes). Returns its length, or 0 when invalid.
int utf8_ucp(const unsigned char* s, std::size_t avail, uint32_t& cp);
// Decodes the code point at `cursor` and advances it; the text there must be valid.
uint32_t utf8_next(std::string_view& cursor);
// Writes the shortest sequence for cp (<= 0x7FFFFFFF) to out (room for 6 bytes); returns its length.
int utf8_make(uint32_t cp, char* out);
// True when the text is a run of valid sequences up to its end or its first zero byte.
bool utf8_check_string(std::string_view s);
// Number of code points of a valid text.
std::size_t utf8_strlen(std::string_view s);

} // namespace ostrel
