/*
 * Escapes a module's text for a terminal: each backslash is doubled, and each C0 or C1 control
 * character becomes \x with two hex digits, e.g. ESC as \x1b.
 */
#include "terminalText.h"

namespace {

bool isControl(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

} // namespace

QString terminalSafe(const QString& text) {
    QString safe;
    safe.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            safe += QStringLiteral("\\\\");
        else if (isControl(c.unicode()))
            safe += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            safe += c;
    }
    return safe;
}
