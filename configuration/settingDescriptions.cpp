/*
 * Asks ostrel to describe a version as JSON and turns each entry of its "settings" array into a
 * SettingDescription keyed by setting name. of() is the entry point: its static cache calls
 * describe() once per version. describe() starts the converter, waits at most DescribeMs and
 * passes standard output to read(). storedAmount repeats the encoder's rounding of a duration to
 * whole steps.
 */
#include "settingDescriptions.h"

#include "programFiles.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QProcess>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcDescriptions, "telvor.descriptions", QtWarningMsg)

namespace {

// ostrel describes a version in milliseconds; this only bounds a hung program.
constexpr int DescribeMs = 10000;

// A missing key or a value of another type gives nothing rather than 0, so an absent bound stays
// absent.
std::optional<double> number(const QJsonObject& o, const char* name) {
    const QJsonValue v = o.value(QLatin1String(name));
    return v.isDouble() ? std::optional<double>(v.toDouble()) : std::nullopt;
}

std::optional<int> whole(const QJsonObject& o, const char* name) {
    const QJsonValue v = o.value(QLatin1String(name));
    return v.isDouble() ? std::optional<int>(v.toInt()) : std::nullopt;
}

} // namespace

SettingDescriptions SettingDescriptions::describe(const QString& version) {
    SettingDescriptions d;
    QString reason;
    if (!programFiles::isPlainVersion(version)) {
        reason = QCoreApplication::translate("SettingDescriptions",
                                             "the version \"%1\" is not a plain version text")
                     .arg(version);
    } else {
        QProcess ostrel;
        ostrel.start(programFiles::ostrelProgram(), {QStringLiteral("--describe"), version,
                                                     QStringLiteral("--format"), QStringLiteral("json")});
        // A timeout, a crash or a nonzero exit is a failure; ostrel's standard error is the
        // reason, else QProcess's own error text, as when the program cannot start.
        if (!ostrel.waitForFinished(DescribeMs) || ostrel.exitStatus() != QProcess::NormalExit ||
            ostrel.exitCode() != 0) {
            reason = QString::fromUtf8(ostrel.readAllStandardError()).trimmed();
            if (reason.isEmpty())
                reason = ostrel.errorString();
            ostrel.kill();
        } else if (!d.read(ostrel.readAllStandardOutput())) {
            reason = d.reason();
        }
    }
    if (!reason.isEmpty()) {
        qCWarning(lcDescriptions).noquote()
            << "no help for the settings of version" << version << "-" << reason;
        // A fresh object, not d, is returned, so nothing partly read survives; only its failure is
        // set, so isEmpty() is true.
        SettingDescriptions failed;
        failed.failure = reason;
        return failed;
    }
    return d;
}

const SettingDescriptions& SettingDescriptions::of(const QString& version) {
    // Failures are stored too, so an undescribable version runs ostrel and logs its warning only
    // once.
    static QHash<QString, SettingDescriptions> cache;
    auto it = cache.find(version);
    if (it == cache.end())
        it = cache.insert(version, describe(version));
    return *it;
}

const SettingDescription* SettingDescriptions::find(const QString& key) const {
    auto it = byKey.constFind(key);
    return it == byKey.constEnd() ? nullptr : &*it;
}

const SettingDescription* SettingDescriptions::durationOfUnit(const QString& unitKey) const {
    auto it = durationByUnit.constFind(unitKey);
    return it == durationByUnit.constEnd() ? nullptr : find(*it);
}

bool SettingDescriptions::read(const QByteArray& json) {
    // Cleared first, so a reread never mixes with an earlier description and a failed one leaves
    // both maps empty.
    byKey.clear();
    durationByUnit.clear();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    const QJsonValue settings = doc.object().value(QLatin1String("settings"));
    if (error.error != QJsonParseError::NoError || !settings.isArray()) {
        failure =
            error.error != QJsonParseError::NoError
                ? error.errorString()
                : QCoreApplication::translate("SettingDescriptions", "no settings in ostrel's description");
        return false;
    }
    for (const QJsonValue& v : settings.toArray()) {
        const QJsonObject o = v.toObject();
        SettingDescription s;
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
        // QJsonObject iterates its keys alphabetically, so {"h":3600,"min":60,"s":1} arrives as h,
        // min, s and is sorted to s, min, h.
        std::sort(s.units.begin(), s.units.end(),
                  [](const auto& a, const auto& b) { return a.second < b.second; });
        // A missing steps_per_second reads as 0, which storedAmount treats as a duration it cannot
        // round.
        s.stepsPerSecond = static_cast<unsigned>(o.value(QLatin1String("steps_per_second")).toInt());
        for (const QJsonValue& d : o.value(QLatin1String("default")).toArray())
            s.defaults << d.toString();
        s.secret = o.value(QLatin1String("secret")).toBool();
        // Nameless entries are dropped; a repeated key replaces the earlier description in byKey.
        if (s.key.isEmpty())
            continue;
        if (!s.unitKey.isEmpty())
            durationByUnit.insert(s.unitKey, s.key);
        byKey.insert(s.key, s);
    }
    failure.clear();
    return true;
}

std::optional<double> SettingDescriptions::storedAmount(const SettingDescription& duration, double amount,
                                                        const QString& unit) {
    for (const auto& [name, seconds] : duration.units) {
        // A zero step count is skipped, as the division below would then be by zero.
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
