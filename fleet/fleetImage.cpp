/*
 * Builds the image a module should hold and compares configurations, running ostrel as a child
 * process on files in a working folder the caller gives. wanted reads the template, sets its
 * version aside, applies the module's overrides and writes the text. ostrel then either encodes
 * that text or converts it to the module's EEPROM version with a report. decodeText and decode do
 * the reverse for an image. changes and differences turn two decoded section lists into the rows
 * and printable lines of what a write would alter, hiding secret values.
 */
#include "fleetImage.h"

#include "boundedRead.h"
#include "configurationDiff.h"
#include "ostrelRun.h"
#include "privateFile.h"
#include "versionSchema.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace fleetImage {

namespace {

// Ostrel's diagnostics carry the reason; a refused value names its sections.
bool runOstrel(const QStringList& arguments, QString& error, QList<Refusal>* refusals = nullptr) {
    const OstrelOutput ostrel = OstrelRun::runToEnd(arguments);
    if (ostrel.succeeded)
        return true;
    // Value diagnostics become refusals only when the caller passed a list; the error always gets
    // the texts of all diagnostics.
    if (refusals)
        for (const OstrelDiagnostic& d : ostrel.diagnostics)
            if (d.kind == OstrelDiagnostic::Kind::Value)
                refusals->append({d.text, d.keys});
    const QStringList reasons = ostreldiagnostics::texts(ostrel.diagnostics);
    // The texts are joined with semicolons; when ostrel gave none, a fixed text stands in so the
    // error is never empty.
    error = reasons.isEmpty() ? QStringLiteral("ostrel failed") : reasons.join(QStringLiteral("; "));
    return false;
}

bool readAll(const QString& path, qint64 limit, QByteArray& content, QString& error) {
    return boundedread::readFile(path, limit, QStringLiteral("ostrel's output"), content, error);
}

bool writeAll(const QString& path, const QByteArray& content, QString& error) {
    return privatefile::write(path, content, error);
}

// Each value is put in double quotes and the values are separated by spaces; an empty list reads
// (none), so a setting that gains or loses all its values still shows both sides.
QString quoted(const QStringList& values) {
    QStringList parts;
    for (const QString& value : values)
        parts << QLatin1Char('"') + value + QLatin1Char('"');
    return parts.isEmpty() ? QStringLiteral("(none)") : parts.join(QLatin1Char(' '));
}

// Keeps the lines that end in "):" with the final colon chopped, so a line "Kept (80):" becomes
// "Kept (80)"; the headings are joined with semicolons.
QString summary(const QByteArray& report) {
    QStringList headings;
    for (const QByteArray& line : report.split('\n'))
        if (line.endsWith("):"))
            headings << QString::fromUtf8(line.chopped(1));
    return headings.join(QStringLiteral("; "));
}

} // namespace

bool wanted(const InventoryModule& module, const QString& version, const QString& workDir, Wanted& result,
            QString& error) {
    if (module.templatePath.isEmpty()) {
        error = QStringLiteral("no template: give template in the module or in [defaults]");
        return false;
    }
    QList<configtext::Section> sections;
    QString reason;
    if (!configtext::readFile(module.templatePath, sections, reason)) {
        error = QStringLiteral("cannot read the template %1: %2").arg(module.templatePath, reason);
        return false;
    }
    // The version is kept apart and the version section dropped, because configtext::write is
    // given the version separately.
    result.templateVersion = configtext::version(sections);
    sections.removeIf(
        [](const configtext::Section& section) { return section.key == QLatin1String("version"); });
    // An override replaces the values of the first template section with its key; a key the
    // template lacks is appended after all template sections.
    for (const auto& [key, values] : module.overrides) {
        auto found = std::find_if(sections.begin(), sections.end(),
                                  [&key](const configtext::Section& section) { return section.key == key; });
        if (found == sections.end())
            sections.append({key, values});
        else
            found->values = values;
    }
    const QDir dir(workDir);
    const QString text = dir.filePath(QStringLiteral("wanted.txt"));
    const QString image = dir.filePath(QStringLiteral("wanted.qim"));
    const QString report = dir.filePath(QStringLiteral("conversion.txt"));
    if (!writeAll(text, configtext::write(result.templateVersion, sections), error))
        return false;
    // Versions are compared as text: a template at 1.4 for a module at 1.4 is only encoded with
    // -e, while a template at 1.3 is converted to 1.4 with a report and image output.
    const bool converted = result.templateVersion != version;
    const QStringList arguments = converted ? QStringList{QStringLiteral("--convert-to"),
                                                          version,
                                                          QStringLiteral("--report"),
                                                          report,
                                                          QStringLiteral("--output-format"),
                                                          QStringLiteral("image"),
                                                          text,
                                                          image}
                                            : QStringList{QStringLiteral("-e"), text, image};
    // On failure the refused values are appended to result.refusals, so the caller can show each
    // one with the sections it names.
    if (!runOstrel(arguments, reason, &result.refusals)) {
        error = converted ? QStringLiteral("the template (%1) cannot be converted to %2: %3")
                                .arg(result.templateVersion, version, reason)
                          : QStringLiteral("the template does not encode: %1").arg(reason);
        return false;
    }
    if (converted) {
        // The report exists only after a conversion; it is bounded by the text limit, and the
        // image by the image limit.
        if (!readAll(report, boundedread::MaxTextBytes, result.conversionReport, error))
            return false;
        result.conversionSummary = summary(result.conversionReport);
    }
    return readAll(image, boundedread::MaxImageBytes, result.image, error);
}

bool decodeText(const QByteArray& image, const QString& workDir, QByteArray& text, QString& error) {
    const QDir dir(workDir);
    const QString imageFile = dir.filePath(QStringLiteral("decode.qim"));
    const QString textFile = dir.filePath(QStringLiteral("decode.txt"));
    QString reason;
    if (!writeAll(imageFile, image, error))
        return false;
    // ostrel decodes the image file written just above into the text file, which is then read back
    // with the text limit.
    if (!runOstrel({QStringLiteral("-d"), imageFile, textFile}, reason)) {
        error = QStringLiteral("the module's image does not decode: %1").arg(reason);
        return false;
    }
    return readAll(textFile, boundedread::MaxTextBytes, text, error);
}

bool decode(const QByteArray& image, const QString& workDir, QList<configtext::Section>& sections,
            QString& error) {
    QByteArray text;
    if (!decodeText(image, workDir, text, error))
        return false;
    // A successful decode always replaces `sections`; on failure they are left as the caller
    // passed them.
    sections = configtext::parse(text);
    return true;
}

QList<configurationDiff::Row> changes(const QList<configtext::Section>& current,
                                      const QList<configtext::Section>& wanted) {
    QList<configurationDiff::Row> rows;
    // compare gets wanted first, so each row's left holds the wanted values and right the current
    // ones; rows with equal values are dropped.
    for (const configurationDiff::Row& row : configurationDiff::compare(wanted, current))
        if (row.left != row.right) // also a setting without values on one side only
            rows << row;
    return rows;
}

QStringList differences(const QList<configurationDiff::Row>& changes) {
    QStringList lines;
    for (const configurationDiff::Row& row : changes) {
        // Secret keys show only their name; other keys print the current (right) values, then the
        // wanted (left) ones, so the arrow points from old to new.
        lines << (VersionSchema::isSecretKey(row.key)
                      ? QStringLiteral("%1: changes (secret, values not shown)").arg(row.key)
                      : QStringLiteral("%1: %2 -> %3").arg(row.key, quoted(row.right), quoted(row.left)));
    }
    return lines;
}

} // namespace fleetImage
