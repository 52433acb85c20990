#pragma once
// What a fleet module should hold: its template with its overrides, encoded (or converted to the
// module's EEPROM version) by ostrel, and how its current configuration differs from that. Ostrel
// runs as a child process on files in a private folder, since the texts hold passwords.

#include "configText.h"
#include "configurationDiff.h"
#include "inventory.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace fleetImage {

// A value ostrel refused: its reason and the sections it names.
struct Refusal {
    QString reason;
    QStringList sections;
};

struct Wanted {
    QByteArray image;
    QString templateVersion;
    QByteArray conversionReport; // ostrel's report when the template's version was converted
    QString conversionSummary;   // its headings in one line, such as "Kept (80); Not in 1.4, dropped (122)"
    QList<Refusal> refusals;     // when ostrel refused the text: each value it refused
};

// The template of `module` with its overrides for EEPROM `version`; `workDir` a private folder.
bool wanted(const InventoryModule& module, const QString& version, const QString& workDir, Wanted& result,
            QString& error);

// The configuration text of an image, as ostrel writes it, and as sections.
bool decodeText(const QByteArray& image, const QString& workDir, QByteArray& text, QString& error);
bool decode(const QByteArray& image, const QString& workDir, QList<configtext::Section>& sections,
            QString& error);

// The sections that differ, in the order of `wanted` then of those only `current` has; each row's
// `left` holds the wanted values, `right` the current ones.
QList<configurationDiff::Row> changes(const QList<configtext::Section>& current,
                                      const QList<configtext::Section>& wanted);

// One line per change, `key: "old" -> "new"`; passwords and the PIN are named without their values.
QStringList differences(const QList<configurationDiff::Row>& changes);

} // namespace fleetImage
