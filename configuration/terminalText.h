#pragma once
// Text from a module made safe to print on a terminal: a module's bytes must not retitle or clear
// the user's terminal, hide text behind a carriage return or cut it with a NUL.

#include <QString>

// Every control character (0x00 to 0x1F, 0x7F, 0x80 to 0x9F) as \xNN with two lower-case hex
// digits, and a backslash as \\, so that what is printed can be read back unambiguously; every
// other character as it is.
QString terminalSafe(const QString& text);
