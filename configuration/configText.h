#pragma once

// The configuration text: named sections in file order, each an ordered list of values. This is
// the one reader and writer of the text in Telvor and runoctl, with ostrel's own rules: a line
// starting with "[" is a section, one starting with a double quote is a value, the closing "]" or
// quote is the line's last non-blank character, and everything between is taken literally (no
// escapes: a caption a"b stays a"b). Lines ostrel would refuse are skipped here, since the text
// Telvor reads is the text ostrel wrote.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace configtext {

struct Section {
    QString key;
    QStringList values;

    bool operator==(const Section&) const = default;
};

// The sections of a UTF-8 text in file order.
QList<Section> parse(const QByteArray& text);

// Reads a text file; false with the system's reason when it cannot be read.
bool readFile(const QString& path, QList<Section>& sections, QString& reason);

// "[version]" with `version`, then each section with its values, as the editor writes for ostrel:
// a line feed before every line after the first, none after the last.
QByteArray write(const QString& version, const QList<Section>& sections);

// The value of the "[version]" section, or empty.
QString version(const QList<Section>& sections);

// The section named `key`, or nullptr.
const Section* find(const QList<Section>& sections, const QString& key);

} // namespace configtext
