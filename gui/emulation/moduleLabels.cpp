/*
 * Decodes a module's configuration text into the captions and analog scaling that the live I/O
 * window shows. readModuleLabels gets the sections from configtext and tests each section key
 * against a fixed table of patterns. The first rule that matches writes into a scratch
 * ModuleLabels and a Limits record. The shared gain and the infinite alarm limits are applied only
 * after every section has been seen, because they depend on values that may stand later in the
 * text. AnalogInput's methods turn raw converter counts into volts and volts into user units, and
 * give the extremes that replace the infinite limits.
 */
#include "moduleLabels.h"

#include "configText.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>

// Full scale is 10 V at gain 0, and the step halves with each gain step. For example, raw 2048 at
// gain 1 gives 2048 × 10 × 2^-13 = 2.5 V. Gain is a float, so a fractional gain gives a step that
// is not a power of two.
double AnalogInput::voltage(int raw) const {
    return raw * 10.0 * std::pow(2.0, -(12.0 + double(gain)));
}

// The offset is added before the factor. For example, 2.5 V with uof -0.5 and kor 10 gives (2.5 -
// 0.5) × 10 = 20, computed in float.
float AnalogInput::value(double volts) const {
    return (float(volts) + uof) * kor;
}

// The input spans from uof × kor at 0 V to (full + uof) × kor at count 4095. With kor zero or
// negative, the full-scale end is the lower one. For example, at gain 0, full ≈ 9.9976 V; with kor
// -2 and uof 0 the lowest value is ≈ -19.995.
float AnalogInput::lowestValue() const {
    const float full = float(voltage(4095));
    return kor <= 0 ? (full + uof) * kor : uof * kor;
}

// Mirror of lowestValue. A positive or zero kor makes the full-scale end the higher one.
float AnalogInput::highestValue() const {
    const float full = float(voltage(4095));
    return kor >= 0 ? (full + uof) * kor : uof * kor;
}

namespace {

// Surrounding whitespace is ignored. Text that is not a number gives 0, because QString::toFloat
// returns 0 on failure.
float number(const QString& text) {
    return text.trimmed().toFloat();
}

// What is resolved after the whole text is read: the infinite limits, and the range shared by all
// inputs in the layouts that have one ("propojka") instead of a range per input.
struct Limits {
    // True for input n when its alarm_n_lo value was exactly "-inf".
    std::array<bool, AnalogCount> lowest{};
    // True for input n when its alarm_n_hi value was exactly "+inf".
    std::array<bool, AnalogCount> highest{};
    // Set by a "propojka" section. Its gain is then copied to every input, whatever gainN sections
    // say.
    bool sharedGain = false;
    float gain = 0;
};

// One row per kind of section: its name pattern (the captured number is the index, a second
// capture the 0/1 of a caption pair; no capture: one value for all), how many indices there are, and what it sets.
struct SectionRule {
    // The pattern is anchored at both ends, so a key must match it whole.
    QRegularExpression pattern;
    // Exclusive upper bound for the captured index. A rule with no capture uses 1, so its implicit
    // index 0 passes the check.
    int indices;
    // Receives the scratch labels, the Limits, the index, the side (0 when there is no second
    // capture) and the section's first value.
    std::function<void(ModuleLabels&, Limits&, int index, int side, const QString& value)> apply;
};

// Built once, on first use, as a function-local static. readModuleLabels stops at the first rule
// whose pattern matches, so the order of the rows decides any key that two patterns could match.
const std::array<SectionRule, 11>& sectionRules() {
    using L = ModuleLabels;
    static const std::array<SectionRule, 11> rules{{
        {QRegularExpression(QStringLiteral("^propojka$")), 1,
         [](L&, Limits& limits, int, int, const QString& v) {
             // Only recorded here. The gain is copied to every input after the whole text is read,
             // so it wins over any gainN wherever "propojka" stands.
             limits.sharedGain = true;
             limits.gain = number(v);
         }},
        {QRegularExpression(QStringLiteral("^ai_uof_(\\d+)$")), AnalogCount,
         [](L& l, Limits&, int n, int, const QString& v) { l.analog[n].uof = number(v); }},
        {QRegularExpression(QStringLiteral("^ai_kor_(\\d+)$")), AnalogCount,
         [](L& l, Limits&, int n, int, const QString& v) { l.analog[n].kor = number(v); }},
        {QRegularExpression(QStringLiteral("^gain(\\d+)$")), AnalogCount,
         [](L& l, Limits&, int n, int, const QString& v) { l.analog[n].gain = number(v); }},
        {QRegularExpression(QStringLiteral("^alarm_(\\d+)_lo$")), AnalogCount,
         [](L& l, Limits& limits, int n, int, const QString& v) {
             // Only the exact text "-inf" (after trimming) counts. The stored 0 is a placeholder
             // until lowestValue fills it after reading, since kor, uof and gain may come in later
             // sections.
             limits.lowest[n] = v.trimmed() == QLatin1String("-inf");
             l.analog[n].low = limits.lowest[n] ? 0 : number(v);
         }},
        {QRegularExpression(QStringLiteral("^alarm_(\\d+)_hi$")), AnalogCount,
         [](L& l, Limits& limits, int n, int, const QString& v) {
             // Same as the low limit, with "+inf". highestValue replaces the 0 after reading.
             limits.highest[n] = v.trimmed() == QLatin1String("+inf");
             l.analog[n].high = limits.highest[n] ? 0 : number(v);
         }},
        {QRegularExpression(QStringLiteral("^ai_unit_(\\d+)$")), AnalogCount,
         [](L& l, Limits&, int n, int, const QString& v) { l.analog[n].unit = v; }},
        {QRegularExpression(QStringLiteral("^ai_format_(\\d+)$")), AnalogCount,
         [](L& l, Limits&, int n, int, const QString& v) {
             // The format's index counts the digits before the point: 0 ".####" to 4 "####".
             l.analog[n].decimals = 4 - std::clamp(v.trimmed().toInt(), 0, 4);
         }},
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

// Everything is read into locals and copied out only at the end, so a failed read leaves the
// caller's labels unchanged. The reason text from configtext is not passed on.
bool readModuleLabels(const QString& fileName, ModuleLabels& labels) {
    QList<configtext::Section> sections;
    QString reason;
    if (!configtext::readFile(fileName, sections, reason))
        return false;

    // Starts from the defaults, not from the caller's labels. Any input or caption that the text
    // does not mention ends up with AnalogInput's defaults (gain 0, kor 0, decimals 4) or empty
    // text.
    ModuleLabels read;
    Limits limits;
    for (const configtext::Section& section : sections) {
        // A section with no value has nothing to apply, so no rule is tried.
        if (section.values.isEmpty())
            continue;
        for (const SectionRule& rule : sectionRules()) {
            const QRegularExpressionMatch match = rule.pattern.match(section.key);
            if (!match.hasMatch())
                continue;
            // A section of one value for all inputs has no number.
            bool isNumber = match.lastCapturedIndex() < 1;
            // For example, "ai_kor_2" captures "2", so index 2 passes the range check against
            // AnalogCount 4. "ai_kor_7" matches but fails the check, so nothing is set.
            const int index = isNumber ? 0 : match.captured(1).toInt(&isNumber);
            if (isNumber && index >= 0 && index < rule.indices) {
                // Only the caption rules have a second capture, and their pattern limits it to 0
                // or 1. Every other rule gets side 0.
                const int side = match.lastCapturedIndex() >= 2 ? match.captured(2).toInt() : 0;
                // Only the first value of a section is used. Any further values are ignored.
                rule.apply(read, limits, index, side, section.values.first());
            }
            // The loop stops even when the index was rejected, so no later rule ever sees a key
            // that an earlier pattern matched.
            break;
        }
    }
    // The shared gain is applied first because lowestValue and highestValue go through voltage(),
    // which reads gain. Resolving the limits before it would use each input's own gain.
    for (int n = 0; n < AnalogCount; ++n) {
        if (limits.sharedGain)
            read.analog[n].gain = limits.gain;
        if (limits.lowest[n])
            read.analog[n].low = read.analog[n].lowestValue();
        if (limits.highest[n])
            read.analog[n].high = read.analog[n].highestValue();
    }
    labels = read;
    return true;
}
