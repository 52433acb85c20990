#pragma once
// A configuration text with some values changed, for tests that compare two configurations.

#include <QByteArray>
#include <QList>

#include <utility>

// `text` with the first value line of each named section replaced by the given value.
inline QByteArray withValues(const QByteArray& text, const QList<std::pair<QByteArray, QByteArray>>& values) {
    QList<QByteArray> lines = text.split('\n');
    for (const auto& [key, value] : values) {
        const auto at = lines.indexOf("[" + key + "]");
        if (at >= 0 && at + 1 < lines.size())
            lines[at + 1] = "\"" + value + "\"";
    }
    return lines.join('\n');
}
