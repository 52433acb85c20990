// Text on the modem line: UTF-8 (how messages are kept), the GSM 7-bit default alphabet with its
// extension table (one septet per byte, or packed eight into seven octets), and UCS2 as written
// in hex on the line.
//
// The converter has its own GSM table and UTF-8 decoder (codec/gsm.cpp, codec/utf8.cpp) on purpose:
// they follow what the module's firmware stores in its EEPROM (0x09 read as "ç", a lone escape as
// a no-break space, Greek capitals written as the Latin letters they look like, the original
// six-byte UTF-8 of its configuration texts). Here the bytes come from SMS software on the line,
// so the alphabet is the standard one (0x09 "Ç", an unknown extension read as a space) and UTF-8
// is that of today (at most four bytes, no surrogates, no over-long forms).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace modem {

// Code points of UTF-8 text; a malformed sequence yields U+FFFD and goes on with the next byte.
std::u32string utf8Decode(std::string_view text);
std::string utf8Encode(std::u32string_view text);

// GSM septets (0..127) of the text, an extension character as escape 0x1B and its code; nullopt
// when a character is not in the alphabet.
std::optional<std::vector<std::uint8_t>> gsmEncode(std::u32string_view text);
// The text of septets; an escape before a code the extension table lacks reads as a space, as the
// alphabet prescribes for unknown extensions.
std::u32string gsmDecode(const std::vector<std::uint8_t>& septets);
// Septets of the text where every character outside the alphabet becomes '?'.
std::vector<std::uint8_t> gsmEncodeLossy(std::u32string_view text);

// Septets packed into octets, the first septet in the low bits; `fillBits` zero bits come first
// (after a user-data header that ends off a septet boundary).
std::vector<std::uint8_t> gsmPack(const std::vector<std::uint8_t>& septets);
std::vector<std::uint8_t> gsmUnpack(const std::vector<std::uint8_t>& octets, std::size_t septetCount,
                                    int fillBits = 0);

// UTF-16 big-endian code units (surrogate pairs for characters beyond the basic plane) and back.
std::vector<std::uint8_t> ucs2Encode(std::u32string_view text);
std::u32string ucs2Decode(const std::vector<std::uint8_t>& octets);

// Upper-case hex of octets, and octets of hex (nullopt: odd length or not a hex digit).
std::string hexEncode(const std::vector<std::uint8_t>& octets);
std::optional<std::vector<std::uint8_t>> hexDecode(std::string_view hex);

} // namespace modem
