/*
 * Builds the help part of each watched field's tool tip from the schema of the model's version and
 * keeps it current. A value change refreshes that key's tip right away; for a real key it also
 * restarts a single-shot timer. When the timer fires, the whole model text goes through a
 * CanonicalForm round trip, whose finished signal leads to storedNumbersChecked. That records, for
 * each real key, the typed and the stored value, refreshes those keys and emits
 * storedNumbersKnown. A tip is written only when no error mark holds the field and the text
 * differs from the current tip.
 */
#include "fieldHelp.h"

#include "configurationDiff.h"
#include "configurationModel.h"
#include "versionSchema.h"

#include <QEvent>
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace {

QString number(double v) {
    // Twelve significant digits in 'g' form: 0.1 prints as "0.1".
    return QString::number(v, 'g', 12);
}

// A text must be representable in every charset of the list ("CP437, GSM").
QString charsets(const QString& list) {
    // For example, "CP437, GSM" becomes "CP437 and GSM".
    static const QRegularExpression separators(QStringLiteral("[ ,;]+"));
    return list.split(separators, Qt::SkipEmptyParts).join(FieldHelp::tr(" and "));
}

} // namespace

FieldHelp::FieldHelp(const ConfigurationModel& configuration, TipOf own, IsMarked isMarked, QWidget* window)
    : QObject(window), model(configuration), ownTip(std::move(own)), marked(std::move(isMarked)) {
    setObjectName(QStringLiteral("fieldHelp"));
    // The round trip runs once typing has paused, not per key press.
    storedCheck.setSingleShot(true);
    storedCheck.setInterval(PauseMs);
    connect(&storedCheck, &QTimer::timeout, this, &FieldHelp::checkStoredNumbers);
    connect(&model, &ConfigurationModel::reset, this, [this] {
        // Stored values belong to the old text, so they are cleared before the refresh; otherwise
        // a stale "Stored as" line would remain.
        storedNumbers.clear();
        refresh();
        storedCheck.start();
    });
    connect(&model, &ConfigurationModel::valueChanged, this, [this](const QString& key) {
        refreshKey(key);
        if (isReal(key))
            storedCheck.start();
        // A duration's stored value and range follow its unit.
        if (const SettingSchema* d = VersionSchema::of(model.version()).durationOfUnit(key))
            refreshKey(d->key);
    });
    window->installEventFilter(this);
}

FieldHelp::~FieldHelp() = default;

bool FieldHelp::isReal(const QString& key) const {
    const SettingSchema* d = VersionSchema::of(model.version()).find(key);
    return d && d->kind == QLatin1String("real");
}

bool FieldHelp::checkPending() const {
    return storedCheck.isActive() || (roundTrip && roundTrip->isRunning());
}

// The form's text encoded and decoded again by ostrel: what comes back is what the module stores.
void FieldHelp::checkStoredNumbers() {
    // Without a version there is no schema to pick the real keys from.
    if (model.version().isEmpty())
        return;
    // Made on the first check and connected only once.
    if (!roundTrip) {
        roundTrip = std::make_unique<CanonicalForm>();
        connect(roundTrip.get(), &CanonicalForm::finished, this, &FieldHelp::storedNumbersChecked);
    }
    // One round trip at a time; restarting the timer retries after another pause.
    if (roundTrip->isRunning()) {
        storedCheck.start();
        return;
    }
    // A snapshot of the typed values as they are when the trip starts, since the values can change
    // before it ends; helpText later uses a stored value only while the typed value still equals
    // it.
    typedAtRoundTrip.clear();
    for (const QString& key : model.keys())
        if (isReal(key))
            typedAtRoundTrip.insert(key, model.values(key).value(0));
    // With no real keys, neither a round trip nor the signal follows.
    if (!typedAtRoundTrip.isEmpty())
        roundTrip->start(model.text());
}

void FieldHelp::storedNumbersChecked() {
    // A form ostrel refuses keeps the hints it had; its red marks come with the next encode.
    if (!roundTrip->succeeded())
        return;
    storedNumbers.clear();
    for (auto it = typedAtRoundTrip.cbegin(); it != typedAtRoundTrip.cend(); ++it)
        if (const configtext::Section* section = configtext::find(roundTrip->sections(), it.key()))
            storedNumbers.insert(it.key(), {it.value(), section->values.value(0)});
    for (auto it = typedAtRoundTrip.cbegin(); it != typedAtRoundTrip.cend(); ++it)
        refreshKey(it.key());
    QHash<QString, QString> stored;
    for (auto it = storedNumbers.cbegin(); it != storedNumbers.cend(); ++it)
        stored.insert(it.key(), it->stored);
    emit storedNumbersKnown(stored, typedAtRoundTrip);
}

void FieldHelp::watch(QWidget* field, const QString& key) {
    fieldsByKey.insert(key, field);
    keysByField.insert(field, key);
}

QString FieldHelp::toolTip(const QWidget* field) const {
    const QString own = ownTip(field);
    const QString help = helpText(keysByField.value(field));
    if (help.isEmpty())
        return own;
    return own.isEmpty() ? help : own + QLatin1Char('\n') + help;
}

QString FieldHelp::helpText(const QString& key) const {
    if (key.isEmpty() || model.version().isEmpty())
        return {};
    const VersionSchema& all = VersionSchema::of(model.version());
    const SettingSchema* d = all.find(key);
    if (!d)
        return {};
    QStringList lines;
    lines << tr("Key: %1").arg(key);
    QString unit;
    if (d->kind == QLatin1String("duration") && !d->units.isEmpty()) {
        unit = model.values(d->unitKey).value(0);
        unsigned seconds = 0;
        for (const auto& [name, s] : d->units)
            if (name == unit)
                seconds = s;
        // An unknown unit falls back to the first unit. With min 60, max 3600 and the unit "min"
        // at 60 s, the line reads "Range: 1 to 60 min".
        if (seconds == 0) {
            unit = d->units.first().first;
            seconds = d->units.first().second;
        }
        if (d->min && d->max)
            lines << tr("Range: %1 to %2 %3").arg(number(*d->min / seconds), number(*d->max / seconds), unit);
        if (d->stepsPerSecond)
            lines << tr("Stored in steps of %1 s").arg(number(1.0 / d->stepsPerSecond));
    } else if (d->kind == QLatin1String("flag")) {
        lines << tr("Values: 0 (off) or 1 (on)");
    } else if (d->min && d->max) {
        lines << tr("Range: %1 to %2").arg(number(*d->min), number(*d->max));
    } else if (d->kind == QLatin1String("real")) {
        lines << tr("A number; the module stores it rounded to the precision its format and range give");
    }
    if (d->kind == QLatin1String("unit")) {
        QStringList names;
        for (const auto& u : d->units)
            names << u.first;
        lines << tr("Units: %1").arg(names.join(QLatin1String(", ")));
    }
    // Only one length line appears: a text's own maximum first, then a list's shared area, then an
    // area that all texts share.
    if (d->maxLength)
        lines << tr("Length: at most %1 bytes, charset %2").arg(*d->maxLength).arg(charsets(d->charset));
    else if (d->kind == QLatin1String("list") && d->areaBytes)
        lines << tr("Any number of entries, together at most %1 bytes, charset %2")
                     .arg(*d->areaBytes)
                     .arg(charsets(d->charset));
    else if (d->areaBytes)
        lines << tr("Length: all texts share %1 bytes, charset %2")
                     .arg(*d->areaBytes)
                     .arg(charsets(d->charset));
    // A secret setting never shows its default.
    if (!d->secret && !d->defaults.isEmpty()) {
        QString value = d->defaults.join(QLatin1String(", "));
        // The unit's default follows the amount: "30" and "min" give "Default: 30 min".
        if (!d->unitKey.isEmpty())
            if (const SettingSchema* u = all.find(d->unitKey))
                value += QLatin1Char(' ') + u->defaults.value(0);
        if (value.isEmpty())
            lines << tr("Default: empty");
        else if (value == QLatin1String("undefined"))
            lines << tr("Default: not used");
        else
            lines << tr("Default: %1").arg(value);
    }
    if (d->kind == QLatin1String("duration")) {
        bool ok = false;
        const double typed = model.values(key).value(0).toDouble(&ok);
        // A duration's stored amount is worked out here from the schema; the line appears only
        // when it differs from the typed value.
        const std::optional<double> stored = ok ? VersionSchema::storedAmount(*d, typed, unit) : std::nullopt;
        if (stored && *stored != typed)
            lines << tr("Stored as %1 %2").arg(number(*stored), unit);
    } else if (d->kind == QLatin1String("real")) {
        const QString typed = model.values(key).value(0);
        const auto known = storedNumbers.constFind(key);
        bool typedOk = false, storedOk = false;
        const double typedNumber = typed.toDouble(&typedOk);
        // A result is used only while the field still holds the text that was sent; the comparison
        // is numeric, so "1.50" against "1.5" adds no line.
        if (known != storedNumbers.cend() && known->typed == typed) {
            const double storedNumber = known->stored.toDouble(&storedOk);
            if (typedOk && storedOk && storedNumber != typedNumber)
                lines << tr("Stored as %1").arg(known->stored);
        }
    }
    return lines.join(QLatin1Char('\n'));
}

void FieldHelp::refresh() {
    for (auto it = fieldsByKey.cbegin(); it != fieldsByKey.cend(); ++it)
        refreshKey(it.key());
}

void FieldHelp::refreshKey(const QString& key) {
    QWidget* field = fieldsByKey.value(key);
    // An error mark keeps its tip until it is cleared.
    if (!field || marked(field))
        return;
    const QString tip = toolTip(field);
    if (tip != field->toolTip())
        field->setToolTip(tip);
}

bool FieldHelp::eventFilter(QObject* watched, QEvent* event) {
    // The window sets its own tool tips again on a language change; ours follow them.
    if (event->type() == QEvent::LanguageChange)
        QTimer::singleShot(0, this, &FieldHelp::refresh);
    return QObject::eventFilter(watched, event);
}
