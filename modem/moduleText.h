// Text on the module's own modem line. The module keeps its texts in the code page it stores them
// in (CP437, limited to what the GSM alphabet carries) and writes those bytes after AT+CMGS as
// they are; it reads what the modem lists in the same code page. What one SMS holds is counted
// in characters of the GSM alphabet, never in bytes.
#pragma once

#include <string>
#include <string_view>

namespace modem {

// The module's bytes as UTF-8. A byte that stands for no character of the module's code page (a
// control byte other than CR and LF) is shown as "<1B>" and counted. `smsCharacters` is what the
// bytes make of an SMS: a character of the GSM alphabet counts its septets (2 for "€"), any other
// one byte counts 1 (a modem puts one character in its place).
struct ModuleText {
    std::string utf8;
    int undecodable = 0;
    int smsCharacters = 0;
};
ModuleText decodeModuleText(std::string_view bytes);

// UTF-8 text as the module reads it: in its code page when every character is in the GSM
// alphabet (a character its code page lacks becomes "?"), else as a modem lists a UCS2 message in
// text mode: the hex of its UTF-16 code units.
std::string encodeModuleText(std::string_view utf8);

// How one text goes by SMS: in the GSM 7-bit alphabet when every character is in it, else in
// UCS2; how many characters that makes (an extension character such as "€" counts 2 in GSM), what
// one message holds, and how many messages a concatenated text needs.
struct SmsLength {
    bool gsm = true;
    int characters = 0;
    int single = 160; // what one message holds: 160, or 70 in UCS2
    int parts = 1;    // messages needed (153 or 67 characters each once concatenated)
};
SmsLength smsLength(std::u32string_view text);

// The characters of the text that the GSM alphabet lacks, each once, in order of appearance.
std::u32string outsideGsm(std::u32string_view text);

} // namespace modem
