#pragma once

// What each setting of an EEPROM version takes, as "ostrel --describe VERSION --format json"
// gives it from the layout tables: kind, range, text length and charset, the steps a duration is
// stored in, default, secret. Read once per version and kept for the program's run.

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

struct SettingDescription {
    QString key;
    QString kind;                   // "flag", "integer", "real", "duration", "unit", "text", "list"
    std::optional<double> min, max; // a duration's in seconds
    std::optional<int> maxLength;   // bytes in the charset
    std::optional<int> areaBytes;   // texts sharing the text area: its size
    QString charset;
    QString unitKey;                       // a duration: the key of its unit
    QList<QPair<QString, unsigned>> units; // a duration's units and their seconds
    unsigned stepsPerSecond = 0;           // a duration is stored in whole steps
    QStringList defaults;                  // empty for a secret
    bool secret = false;
};

class SettingDescriptions {
public:
    // The descriptions of `version`; empty (with reason()) when ostrel cannot describe it. The
    // first call for a version runs ostrel; a failure is traced once and kept too.
    static const SettingDescriptions& of(const QString& version);

    bool isEmpty() const { return byKey.isEmpty(); }
    QString reason() const { return failure; }
    const SettingDescription* find(const QString& key) const;
    // The duration whose unit `unitKey` holds, or null.
    const SettingDescription* durationOfUnit(const QString& unitKey) const;

    // Reads ostrel's JSON; false with reason() when it is not a description.
    bool read(const QByteArray& json);

    // The amount of a duration as the module stores it: `amount` in `unit` rounded to the whole
    // steps the description gives, by the encoder's rule (nearest, ties to even, in the same
    // arithmetic). Nothing when the unit is not one of the duration's.
    static std::optional<double> storedAmount(const SettingDescription& duration, double amount,
                                              const QString& unit);

private:
    static SettingDescriptions describe(const QString& version);

    QHash<QString, SettingDescription> byKey;
    QHash<QString, QString> durationByUnit;
    QString failure;
};
