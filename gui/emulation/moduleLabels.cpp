#include "moduleLabels.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <cmath>
#include <functional>

double AnalogInput::voltage(int raw) const {
    return raw * 10.0 * std::pow(2.0, -(12.0 + double(gain)));
}

float AnalogInput::value(double volts) const {
    return (float(volts) + uof) * kor;
}

float AnalogInput::lowestValue() const {
    const float full = float(voltage(4095));
    return kor <= 0 ? (full + uof) * kor : uof * kor;
}

float AnalogInput::highestValue() const {
    const float full = float(voltage(4095));
    return kor >= 0 ? (full + uof) * kor : uof * kor;
}

namespace {

// One section of the text: its name and its first value.
struct Section {
    QString name;
    QString value;
};

// The sections in file order. The format has no escapes: a value is what stands between the
// first and the last double quote of its line, so a quote inside a caption is kept.
QList<Section> readSections(QTextStream& in) {
    QList<Section> sections;
    bool valueTaken = true;
    while (!in.atEnd()) {
        QString line = in.readLine();
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        if (line.size() >= 2 && line.front() == QLatin1Char('[') && line.back() == QLatin1Char(']')) {
            sections.append({line.mid(1, line.size() - 2), {}});
            valueTaken = false;
        } else if (line.size() >= 2 && line.front() == QLatin1Char('"') && line.back() == QLatin1Char('"')) {
            if (!valueTaken && !sections.isEmpty())
                sections.back().value = line.mid(1, line.size() - 2);
            valueTaken = true;
        }
    }
    return sections;
}

float number(const QString& text) {
    return text.trimmed().toFloat();
}

struct Limits {
    std::array<bool, AnalogCount> lowest{};
    std::array<bool, AnalogCount> highest{};
};

// One row per kind of section: its name pattern (the captured number is the index, a second
// capture the 0/1 of a caption pair), how many indices there are, and what it sets.
struct SectionRule {
    QRegularExpression pattern;
    int indices;
    std::function<void(ModuleLabels&, Limits&, int index, int side, const QString& value)> apply;
};

const std::array<SectionRule, 9>& sectionRules() {
    using L = ModuleLabels;
    static const std::array<SectionRule, 9> rules{{
        {QRegularExpression(QStringLiteral("^ai_uof_(\\d+)$")), AnalogCount,
         [](L& l, Limits&, int n, int, const QString& v) { l.analog[n].uof = number(v); }},
        {QRegularExpression(QStringLiteral("^ai_kor_(\\d+)$")), AnalogCount,
         [](L& l, Limits&, int n, int, const QString& v) { l.analog[n].kor = number(v); }},
        {QRegularExpression(QStringLiteral("^gain(\\d+)$")), AnalogCount,
         [](L& l, Limits&, int n, int, const QString& v) { l.analog[n].gain = number(v); }},
        {QRegularExpression(QStringLiteral("^alarm_(\\d+)_lo$")), AnalogCount,
         [](L& l, Limits& limits, int n, int, const QString& v) {
             limits.lowest[n] = v.trimmed() == QLatin1String("-inf");
             l.analog[n].low = limits.lowest[n] ? 0 : number(v);
         }},
        {QRegularExpression(QStringLiteral("^alarm_(\\d+)_hi$")), AnalogCount,
         [](L& l, Limits& limits, int n, int, const QString& v) {
             limits.highest[n] = v.trimmed() == QLatin1String("+inf");
             l.analog[n].high = limits.highest[n] ? 0 : number(v);
         }},
        {QRegularExpression(QStringLiteral("^ai_unit_(\\d+)$")), AnalogCount,
         [](L& l, Limits&, int n, int, const QString& v) { l.analog[n].unit = v; }},
        {QRegularExpression(QStringLiteral("^ai_text_(\\d+)$")), AnalogCount,
         [](L& l, Limits&, int n, int, const QString& v) { l.analog[n].text = v; }},
        {QRegularExpression(QStringLiteral("^di_text_(\\d+)_([01])$")), DigitalCount,
         [](L& l, Limits&, int n, int side, const QString& v) { l.inputTexts[n][side] = v; }},
        {QRegularExpression(QStringLiteral("^do_text_(\\d+)_([01])$")), DigitalCount,
         [](L& l, Limits&, int n, int side, const QString& v) { l.outputTexts[n][side] = v; }},
    }};
    return rules;
}

} // namespace

bool readModuleLabels(const QString& fileName, ModuleLabels& labels) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);

    ModuleLabels read;
    Limits limits;
    for (const Section& section : readSections(in)) {
        for (const SectionRule& rule : sectionRules()) {
            const QRegularExpressionMatch match = rule.pattern.match(section.name);
            if (!match.hasMatch())
                continue;
            bool isNumber = false;
            const int index = match.captured(1).toInt(&isNumber);
            if (isNumber && index >= 0 && index < rule.indices) {
                const int side = match.lastCapturedIndex() >= 2 ? match.captured(2).toInt() : 0;
                rule.apply(read, limits, index, side, section.value);
            }
            break;
        }
    }
    for (int n = 0; n < AnalogCount; ++n) {
        if (limits.lowest[n])
            read.analog[n].low = read.analog[n].lowestValue();
        if (limits.highest[n])
            read.analog[n].high = read.analog[n].highestValue();
    }
    labels = read;
    return true;
}
