#pragma once

// What each setting of an EEPROM version is, as "ostrel --describe VERSION --format json" gives it
// from the codec's layout tables: the keys in table order, each key's kind, range, text length
// and charset, the steps a duration is stored in, default, and whether it is a secret (passwords,
// PIN: never shown) or an identity (phone numbers, SMS centre, operator, APN, allowed senders:
// masked on sheets and in diffs). Read once per version and kept for the program's run; the
// codec's tables are the one place that says which keys are secret.

#include "configText.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

struct SettingSchema {
    QString key;
    QString kind;                          // "flag", "integer", "real", "duration", "unit", "text", "list"
    std::optional<double> min, max;        // a duration's in seconds
    std::optional<int> maxLength;          // bytes in the charset
    std::optional<int> areaBytes;          // texts sharing the text area: its size
    QString charset;                       // a charset list: "CP437, GSM"
    QString unitKey;                       // a duration: the key of its unit
    QList<QPair<QString, unsigned>> units; // a duration's units and their seconds
    unsigned stepsPerSecond = 0;           // a duration is stored in whole steps
    QStringList defaults;                  // empty for a secret
    bool secret = false;
    bool identity = false;

    bool isNumber() const;
};

class VersionSchema {
public:
    // The schema of `version`; empty (with reason()) when ostrel cannot describe it. The first
    // call for a version runs ostrel; a failure is traced once and kept too.
    static const VersionSchema& of(const QString& version);

    // The versions ostrel converts, in the order it lists them; read once.
    static const QStringList& versions();

    // Every setting of `version` at the default ostrel gives a setting new to a layout; empty
    // with `reason` when ostrel fails. Runs ostrel each time and waits for it.
    static QList<configtext::Section> defaultConfiguration(const QString& version, QString& reason);

    // Whether a key holds a secret, or a secret or an identity, in any version ostrel knows. When
    // ostrel describes no version at all, every key counts as both, so nothing leaks unmasked.
    static bool isSecretKey(const QString& key);
    static bool isMaskedKey(const QString& key);

    bool isEmpty() const { return byKey.isEmpty(); }
    QString reason() const { return failure; }
    // Empty because ostrel ran and does not know the version (not because it could not run).
    bool unknownVersion() const { return refused; }
    // The keys in the order of the version's layout table.
    const QStringList& keys() const { return order; }
    const SettingSchema* find(const QString& key) const;
    // The duration whose unit `unitKey` holds, or null.
    const SettingSchema* durationOfUnit(const QString& unitKey) const;

    // Reads ostrel's JSON; false with reason() when it is not a description.
    bool read(const QByteArray& json);

    // A value typed in the form, in the user's language, as the configuration text holds it: a
    // number's decimal comma (or whatever the locale uses) becomes the point, its group
    // separators go. Anything the locale does not read as a number stays as typed, for check()
    // to name.
    QString fromUser(const QString& key, const QString& typed, const QLocale& locale) const;
    // A value of the configuration text as the form shows it in the user's language.
    QString toUser(const QString& key, const QString& value, const QLocale& locale) const;
    // Why the value of `key` cannot be stored ("0,5x: not a number", a letter outside the
    // charset, a text too long, a number out of range); empty when it can. Values the form uses
    // as markers ("undefined", "-inf", "+inf") and empty numbers are left to ostrel.
    QString check(const QString& key, const QString& value) const;

    // The amount of a duration as the module stores it: `amount` in `unit` rounded to the whole
    // steps the description gives, by the encoder's rule (nearest, ties to even, in the same
    // arithmetic). Nothing when the unit is not one of the duration's.
    static std::optional<double> storedAmount(const SettingSchema& duration, double amount,
                                              const QString& unit);

private:
    // A charset's characters stored in one byte and in two; `any` holds every character (UTF-8).
    struct Charset {
        QString narrow;
        QString wide;
        bool any = false;
    };
    static VersionSchema describe(const QString& version);
    QString checkText(const SettingSchema& s, const QString& value) const;

    QStringList order;
    QHash<QString, SettingSchema> byKey;
    QHash<QString, QString> durationByUnit;
    QHash<QString, Charset> charsets;
    QString failure;
    bool refused = false;
};
