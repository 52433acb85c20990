// Pieces of the responder's replies shared by its default and standard halves.
#pragma once

#include <string>
#include <string_view>

namespace modem {

constexpr char CtrlZ = 0x1A;
constexpr char Esc = 0x1B;
// The module's reading takes at most this many bytes as one command line; the rest is the next.
constexpr std::size_t DefaultCommandLimit = 100;

// A response line as written on the line: CR LF, the text, CR LF.
std::string line(std::string_view text);

extern const std::string Ok;
extern const std::string Error;

// The line without surrounding blanks, nor escape and Ctrl-Z, which tools send to leave a
// message prompt they may have left open and which a modem at its command prompt ignores.
std::string trimmedLine(std::string_view text);

} // namespace modem
