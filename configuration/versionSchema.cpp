#include "versionSchema.h"

#include "ostrelRun.h"
#include "privateFile.h"
#include "programFiles.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMutex>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

Q_LOGGING_CATEGORY(lcSchema, "telvor.schema", QtWarningMsg)

namespace {

const QString undefinedValue = QStringLiteral("undefined");
const QString minusInf = QStringLiteral("-inf");
const QString plusInf = QStringLiteral("+inf");

std::optional<double> number(const QJsonObject& o, const char* name) {
    const QJsonValue v = o.value(QLatin1String(name));
    return v.isDouble() ? std::optional<double>(v.toDouble()) : std::nullopt;
}

std::optional<int> whole(const QJsonObject& o, const char* name) {
    const QJsonValue v = o.value(QLatin1String(name));
    return v.isDouble() ? std::optional<int>(v.toInt()) : std::nullopt;
}

QString tr(const char* text) {
    return QCoreApplication::translate("VersionSchema", text);
}

// The names of a charset list: "CP437, GSM" holds CP437 and GSM.
QStringList charsetNames(const QString& list) {
    return list.split(QRegularExpression(QStringLiteral("[ ,;]+")), Qt::SkipEmptyParts);
}

// A number as the configuration text writes it: the C locale's digits, point and exponent.
bool isCNumber(const QString& text) {
    bool ok = false;
    QLocale::c().toDouble(text, &ok);
    return ok;
}

} // namespace

bool SettingSchema::isNumber() const {
    return kind == QLatin1String("integer") || kind == QLatin1String("real") ||
           kind == QLatin1String("duration");
}

VersionSchema VersionSchema::describe(const QString& version) {
    VersionSchema d;
    QString reason;
    bool refused = true; // ostrel ran and does not describe the version
    if (!programFiles::isPlainVersion(version)) {
        reason = tr("the version \"%1\" is not a plain version text").arg(version);
    } else {
        // Asked for by code that goes on with the answer (the form, a fleet's worker): waited for.
        const OstrelOutput ostrel = OstrelRun::runToEnd(
            {QStringLiteral("--describe"), version, QStringLiteral("--format"), QStringLiteral("json")});
        refused = ostrel.started;
        if (!ostrel.succeeded)
            reason = ostrel.lines.join(QLatin1Char('\n'));
        else if (!d.read(ostrel.standardOutput))
            reason = d.reason();
        if (reason.isEmpty() && !ostrel.succeeded)
            reason = tr("ostrel gave no reason");
    }
    if (!reason.isEmpty()) {
        // A version ostrel does not know is its caller's to report; a converter that cannot run
        // is a broken installation.
        if (refused)
            qCInfo(lcSchema).noquote() << "no schema for the settings of version" << version << "-" << reason;
        else
            qCWarning(lcSchema).noquote()
                << "no schema for the settings of version" << version << "-" << reason;
        VersionSchema failed;
        failed.failure = reason;
        failed.refused = refused;
        return failed;
    }
    return d;
}

const VersionSchema& VersionSchema::of(const QString& version) {
    // Each schema lives as long as the program, at a fixed address: callers keep references,
    // and a fleet's worker threads ask too. One ostrel run per version; the other threads asking
    // for it wait for that run.
    static QMutex lock;
    static std::map<QString, std::unique_ptr<const VersionSchema>> cache;
    const QMutexLocker locked(&lock);
    auto it = cache.find(version);
    if (it == cache.end())
        it = cache.emplace(version, std::make_unique<const VersionSchema>(describe(version))).first;
    return *it->second;
}

const QStringList& VersionSchema::versions() {
    static const QStringList list = [] {
        const OstrelOutput ostrel = OstrelRun::runToEnd({QStringLiteral("-V")});
        const QStringList found = OstrelRun::versionsOf(ostrel.lines);
        if (found.isEmpty())
            qCWarning(lcSchema).noquote()
                << "ostrel lists no EEPROM version -"
                << ostreldiagnostics::texts(ostrel.diagnostics).join(QLatin1Char(' '));
        return found;
    }();
    return list;
}

// The sample layout shares no setting with a module's layout: converted from it, every setting of
// the target is new and takes its default.
QList<configtext::Section> VersionSchema::defaultConfiguration(const QString& version, QString& reason) {
    static const QByteArray sample =
        "[version]\n\"1.0.0.0/vzor\"\n[textovy_udaj]\n\"\"\n[ciselny_udaj]\n\"0\"\n"
        "[a]\n\"0\"\n\"0\"\n[b]\n\"0\"\n\"0\"\n\"0\"\n[c]\n\"0\"\n\"0\"\n\"0\"\n\"0\"\n";
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("sample.txt"));
    if (!dir.isValid() || !privatefile::write(in, sample, reason)) {
        if (!dir.isValid())
            reason = dir.errorString();
        return {};
    }
    const OstrelOutput ostrel =
        OstrelRun::runToEnd({QStringLiteral("--convert-to"), version, QStringLiteral("--report"),
                             dir.filePath(QStringLiteral("report.txt")), QStringLiteral("--output-format"),
                             QStringLiteral("text"), in, dir.filePath(QStringLiteral("defaults.txt"))});
    QList<configtext::Section> sections;
    if (!ostrel.succeeded) {
        reason = ostreldiagnostics::texts(ostrel.diagnostics).join(QLatin1Char('\n'));
        return {};
    }
    if (!configtext::readFile(dir.filePath(QStringLiteral("defaults.txt")), sections, reason))
        return {};
    return sections;
}

namespace {

struct KeyFlags {
    bool secret = true;
    bool masked = true;
};

// The flags of every key of every version, from the first version that has the key.
KeyFlags flagsOf(const QString& key) {
    static const auto table = [] {
        QHash<QString, KeyFlags> flags;
        for (const QString& version : VersionSchema::versions()) {
            const VersionSchema& schema = VersionSchema::of(version);
            for (const QString& k : schema.keys())
                if (!flags.contains(k)) {
                    const SettingSchema* s = schema.find(k);
                    flags.insert(k, {s->secret, s->secret || s->identity});
                }
        }
        return flags;
    }();
    // Nothing described: every key is kept from view rather than one secret shown.
    if (table.isEmpty())
        return {};
    return table.value(key, {false, false});
}

} // namespace

bool VersionSchema::isSecretKey(const QString& key) {
    return flagsOf(key).secret;
}

bool VersionSchema::isMaskedKey(const QString& key) {
    return flagsOf(key).masked;
}

const SettingSchema* VersionSchema::find(const QString& key) const {
    auto it = byKey.constFind(key);
    return it == byKey.constEnd() ? nullptr : &*it;
}

const SettingSchema* VersionSchema::durationOfUnit(const QString& unitKey) const {
    auto it = durationByUnit.constFind(unitKey);
    return it == durationByUnit.constEnd() ? nullptr : find(*it);
}

bool VersionSchema::read(const QByteArray& json) {
    order.clear();
    byKey.clear();
    durationByUnit.clear();
    charsets.clear();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    const QJsonValue settings = doc.object().value(QLatin1String("settings"));
    if (error.error != QJsonParseError::NoError || !settings.isArray()) {
        failure = error.error != QJsonParseError::NoError ? error.errorString()
                                                          : tr("no settings in ostrel's description");
        return false;
    }
    for (const QJsonValue& v : settings.toArray()) {
        const QJsonObject o = v.toObject();
        SettingSchema s;
        s.key = o.value(QLatin1String("key")).toString();
        s.kind = o.value(QLatin1String("kind")).toString();
        s.min = number(o, "min");
        s.max = number(o, "max");
        s.maxLength = whole(o, "max_length");
        s.areaBytes = whole(o, "area_bytes");
        s.charset = o.value(QLatin1String("charset")).toString();
        s.unitKey = o.value(QLatin1String("unit_key")).toString();
        const QJsonObject units = o.value(QLatin1String("units")).toObject();
        // The units in the order of their size, as the unit box lists them.
        for (auto u = units.begin(); u != units.end(); ++u)
            s.units.append({u.key(), static_cast<unsigned>(u.value().toInt())});
        std::sort(s.units.begin(), s.units.end(),
                  [](const auto& a, const auto& b) { return a.second < b.second; });
        s.stepsPerSecond = static_cast<unsigned>(o.value(QLatin1String("steps_per_second")).toInt());
        for (const QJsonValue& d : o.value(QLatin1String("default")).toArray())
            s.defaults << d.toString();
        s.secret = o.value(QLatin1String("secret")).toBool();
        s.identity = o.value(QLatin1String("identity")).toBool();
        if (s.key.isEmpty() || byKey.contains(s.key))
            continue;
        if (!s.unitKey.isEmpty())
            durationByUnit.insert(s.unitKey, s.key);
        order << s.key;
        byKey.insert(s.key, s);
    }
    for (const QJsonValue& v : doc.object().value(QLatin1String("charsets")).toArray()) {
        const QJsonObject o = v.toObject();
        charsets.insert(o.value(QLatin1String("name")).toString(),
                        {o.value(QLatin1String("characters")).toString(),
                         o.value(QLatin1String("wide")).toString(), o.value(QLatin1String("any")).toBool()});
    }
    failure.clear();
    return true;
}

QString VersionSchema::fromUser(const QString& key, const QString& typed, const QLocale& locale) const {
    const SettingSchema* s = find(key);
    if (!s || !s->isNumber() || typed.isEmpty() || isCNumber(typed))
        return typed;
    // The locale's decimal mark, not its group separator: "1,500" is no number in English.
    QLocale own = locale;
    own.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    own.toDouble(typed, &ok);
    if (!ok)
        return typed;
    // The typed digits kept as they are ("0,50" stays 0.50), only the locale's marks replaced.
    QString text = typed;
    text.replace(locale.decimalPoint(), QStringLiteral("."));
    text.replace(locale.negativeSign(), QStringLiteral("-"));
    text.replace(locale.positiveSign(), QStringLiteral("+"));
    text.replace(locale.exponential(), QStringLiteral("e"), Qt::CaseInsensitive);
    return isCNumber(text) ? text : typed;
}

QString VersionSchema::toUser(const QString& key, const QString& value, const QLocale& locale) const {
    const SettingSchema* s = find(key);
    if (!s || !s->isNumber() || !isCNumber(value) || locale.decimalPoint() == QLatin1String("."))
        return value;
    QString text = value;
    return text.replace(QLatin1Char('.'), locale.decimalPoint());
}

QString VersionSchema::check(const QString& key, const QString& value) const {
    const SettingSchema* s = find(key);
    if (!s)
        return {};
    if (s->kind == QLatin1String("text"))
        return checkText(*s, value);
    if (!s->isNumber() || value.isEmpty() || value == undefinedValue || value == minusInf || value == plusInf)
        return {};
    bool ok = false;
    const double n = QLocale::c().toDouble(value, &ok);
    if (!ok || !std::isfinite(n))
        return tr("%1: not a number").arg(value);
    if (s->kind == QLatin1String("integer")) {
        if (n != std::floor(n))
            return tr("%1: not a whole number").arg(value);
        if ((s->min && n < *s->min) || (s->max && n > *s->max))
            return tr("%1: not between %2 and %3")
                .arg(value)
                .arg(*s->min, 0, 'g', 15)
                .arg(*s->max, 0, 'g', 15);
    }
    return {};
}

QString VersionSchema::checkText(const SettingSchema& s, const QString& value) const {
    const QStringList names = charsetNames(s.charset);
    int bytes = 0;
    bool counted = false;
    for (const QString& name : names) {
        const auto it = charsets.constFind(name);
        if (it == charsets.cend())
            continue; // an older ostrel without the charset's characters: it checks at the write
        int width = 0;
        for (const QChar c : value) {
            if (it->any)
                width += QString(c).toUtf8().size();
            else if (it->narrow.contains(c))
                width += 1;
            else if (it->wide.contains(c))
                width += 2;
            else
                return tr("\"%1\" has letters outside %2")
                    .arg(value, names.join(QLatin1String(" ") + tr("and") + QLatin1String(" ")));
        }
        // A text takes the bytes of the first charset of its list.
        if (!counted)
            bytes = width;
        counted = true;
    }
    if (counted && s.maxLength && bytes > *s.maxLength)
        return tr("\"%1\" is too long: %2 bytes, at most %3 fit").arg(value).arg(bytes).arg(*s.maxLength);
    return {};
}

std::optional<double> VersionSchema::storedAmount(const SettingSchema& duration, double amount,
                                                  const QString& unit) {
    for (const auto& [name, seconds] : duration.units) {
        if (name != unit || duration.stepsPerSecond == 0)
            continue;
        // The encoder's arithmetic: steps times seconds times amount in long double, then to the
        // nearest whole step.
        const long double steps =
            std::nearbyint(static_cast<long double>(duration.stepsPerSecond) * seconds * amount);
        return static_cast<double>(steps / (static_cast<long double>(duration.stepsPerSecond) * seconds));
    }
    return std::nullopt;
}
