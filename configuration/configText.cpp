/*
 * Turns a UTF-8 configuration text into sections and back. parse keeps only section lines and
 * value lines, and readFile puts a size-bounded read in front of parse. write emits the
 * "[version]" section followed by the given ones. version and find look sections up by key; find
 * returns the first match, so a key repeated in the text only ever yields its first section.
 */
#include "configText.h"

#include "boundedRead.h"

#include <QFile>

namespace configtext {

namespace {

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\v') || c == QLatin1Char('\f') || c == QLatin1Char('\n');
}

// What stands between the opening character and `closer`, the last non-blank character; false when
// the line does not end in it.
bool enclosed(QStringView line, QChar closer, QString& inner) {
    // Trailing blanks are trimmed but never past the first character, so a one-character line
    // fails the check below; for `[ab] \r`, end stops at 4 and inner is `ab`.
    qsizetype end = line.size();
    while (end > 1 && isBlank(line[end - 1]))
        --end;
    if (end < 2 || line[end - 1] != closer)
        return false;
    inner = line.mid(1, end - 2).toString();
    return true;
}

} // namespace

QList<Section> parse(const QByteArray& text) {
    QList<Section> sections;
    const QString all = QString::fromUtf8(text);
    // Line ends of \r\n work because enclosed trims the trailing \r. A line starting with a blank
    // matches neither opener and is skipped, as is a value line before the first section.
    for (QStringView line : QStringView(all).split(QLatin1Char('\n'))) {
        if (line.isEmpty())
            continue;
        QString inner;
        if (line.front() == QLatin1Char('[') && enclosed(line, QLatin1Char(']'), inner))
            sections.append({inner, {}});
        else if (line.front() == QLatin1Char('"') && !sections.isEmpty() &&
                 enclosed(line, QLatin1Char('"'), inner))
            sections.back().values.append(inner);
    }
    return sections;
}

bool readFile(const QString& path, QList<Section>& sections, QString& reason) {
    QByteArray text;
    if (!boundedread::readFile(path, boundedread::MaxTextBytes, QStringLiteral("a configuration text"), text,
                               reason))
        return false;
    sections = parse(text);
    return true;
}

QByteArray write(const QString& version, const QList<Section>& sections) {
    QString out = QStringLiteral("[version]\n\"") + version + QLatin1Char('"');
    for (const Section& section : sections) {
        out += QStringLiteral("\n[") + section.key + QLatin1Char(']');
        for (const QString& value : section.values)
            out += QStringLiteral("\n\"") + value + QLatin1Char('"');
    }
    return out.toUtf8();
}

QString version(const QList<Section>& sections) {
    const Section* section = find(sections, QStringLiteral("version"));
    return section ? section->values.value(0) : QString();
}

const Section* find(const QList<Section>& sections, const QString& key) {
    for (const Section& section : sections)
        if (section.key == key)
            return &section;
    return nullptr;
}

} // namespace configtext
