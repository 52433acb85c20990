// The fields bound to the configuration model: each kind of field written as values and read back
// by one rule, edits of the fields turned into the model's steps, the model shown in the fields,
// a configuration text read into the form, and ostrel's objections painted on the fields.

#include "editor/frmProject.h"

#include "editor/fieldCaption.h"
#include "editor/fieldHelp.h"

#include "messages.h"
#include "ui_frmProject.h"
#include "versionSchema.h"
#include "workingFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

namespace {

using fieldtable::Kind;
using fieldtable::Marker;

const QString undefinedValue = QStringLiteral("undefined");
const QString minusInf = QStringLiteral("-inf");
const QString plusInf = QStringLiteral("+inf");

bool ownEnabled(const QWidget* widget) {
    return !widget->testAttribute(Qt::WA_ForceDisabled);
}

// A value as a line edit shows it: the markers of an unused input or an unset limit show as
// nothing.
QString shownText(const QString& value) {
    return value == undefinedValue || value == minusInf || value == plusInf ? QString() : value;
}

QString lineEditValue(const QLineEdit* edit, Marker marker) {
    const QString text = edit->text();
    switch (marker) {
    case Marker::None:
        return text;
    case Marker::UndefinedWhenDisabled:
        return ownEnabled(edit) ? text : undefinedValue;
    case Marker::MinusInfWhenUnset:
        return ownEnabled(edit) && !text.isEmpty() ? text : minusInf;
    case Marker::PlusInfWhenUnset:
        return ownEnabled(edit) && !text.isEmpty() ? text : plusInf;
    case Marker::UndefinedWhenEmpty:
        return text.isEmpty() ? undefinedValue : text;
    }
    return text;
}

} // namespace

const VersionSchema& frmProject::schema() const {
    return VersionSchema::of(model->version());
}

QStringList frmProject::fieldValues(const FieldEntry& entry) const {
    QWidget* widget = entry.widget;
    switch (entry.spec->kind) {
    case Kind::LineEdit: {
        // A number typed in the user's language goes to the model as the configuration text
        // writes it (Czech "0,5" is 0.5).
        const QString value = lineEditValue(static_cast<QLineEdit*>(widget), entry.spec->column->marker);
        return {schema().fromUser(widget->objectName(), value, locale())};
    }
    case Kind::CheckBox:
        return {static_cast<QCheckBox*>(widget)->isChecked() ? QStringLiteral("1") : QStringLiteral("0")};
    case Kind::IndexCombo:
        return {QString::number(static_cast<QComboBox*>(widget)->currentIndex())};
    case Kind::UnitCombo: {
        const int index = static_cast<QComboBox*>(widget)->currentIndex();
        return {index >= 0 && index < timeUnits.size() ? timeUnits[index] : QString()};
    }
    case Kind::ListBox: {
        QStringList values;
        auto* list = static_cast<QListWidget*>(widget);
        for (int i = 0; i < list->count(); ++i)
            values << list->item(i)->text();
        return values;
    }
    }
    return {};
}

void frmProject::applyValues(FieldEntry& entry, const QStringList& values) {
    QWidget* widget = entry.widget;
    if (entry.spec->kind == Kind::ListBox) {
        // Every value is one allowed sender, so that an image read and written back keeps them.
        auto* list = static_cast<QListWidget*>(widget);
        list->clear();
        list->addItems(values);
        return;
    }
    if (values.isEmpty())
        return;
    const QString& value = values.first();
    switch (entry.spec->kind) {
    case Kind::LineEdit: {
        auto* edit = static_cast<QLineEdit*>(widget);
        const QString shown = schema().toUser(widget->objectName(), shownText(value), locale());
        // What the field already shows in other words ("0,50" for 0.50) stays as typed.
        if (schema().fromUser(widget->objectName(), edit->text(), locale()) !=
            schema().fromUser(widget->objectName(), shown, locale()))
            edit->setText(shown);
        break;
    }
    case Kind::CheckBox:
        static_cast<QCheckBox*>(widget)->setChecked(value.toInt() != 0);
        break;
    case Kind::IndexCombo:
        static_cast<QComboBox*>(widget)->setCurrentIndex(value.toInt());
        break;
    case Kind::UnitCombo: {
        const int index = unitIndex(value);
        if (index < 0)
            messages::error(this, tr("Error, unknown unit '%1'.").arg(value));
        else
            static_cast<QComboBox*>(widget)->setCurrentIndex(index);
        break;
    }
    case Kind::ListBox:
        break;
    }
}

// Every change of a field's widget becomes an edit of the model; while the model is being shown,
// the widgets only follow it.
void frmProject::bindFields() {
    for (FieldEntry& entry : fieldsAndTabs.fields()) {
        QWidget* widget = entry.widget;
        const auto edited = [this, widget] { fieldEdited(widget); };
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            connect(edit, &QLineEdit::textChanged, this, edited);
        else if (auto* box = qobject_cast<QCheckBox*>(widget))
            connect(box, &QCheckBox::toggled, this, edited);
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            connect(combo, &QComboBox::currentIndexChanged, this, edited);
        else if (auto* list = qobject_cast<QListWidget*>(widget)) {
            connect(list->model(), &QAbstractItemModel::rowsInserted, this, edited);
            connect(list->model(), &QAbstractItemModel::rowsRemoved, this, edited);
            connect(list->model(), &QAbstractItemModel::modelReset, this, edited);
            connect(list->model(), &QAbstractItemModel::dataChanged, this, edited);
        }
    }
    // The analog boxes have no keys; what they switch shows in the values of their inputs.
    for (QCheckBox* box : chkAIUsed)
        connect(box, &QCheckBox::toggled, this, [this, box] { fieldEdited(box); });
    for (QCheckBox* box : chkAIAlarm)
        connect(box, &QCheckBox::toggled, this, [this, box] { fieldEdited(box); });
    connect(model, &ConfigurationModel::reset, this, &frmProject::showModel);
    connect(model, &ConfigurationModel::valueChanged, this, [this](const QString& key) {
        const FieldEntry* entry = fieldsAndTabs.findField(key);
        if (!showingModel && entry && fieldValues(*entry) != model->values(key))
            showModel();
    });
    // Each field's tool tip also says what its setting takes; an error mark's tip wins.
    auto* help = new FieldHelp(
        *model, [this](const QWidget* widget) { return fieldsAndTabs.tableToolTip(widget); },
        [this](QWidget* widget) {
            auto* edit = qobject_cast<QLineEdit*>(widget);
            return edit && (errorMarks.contains(edit) || typingProblems.contains(edit));
        },
        this);
    for (const FieldEntry& entry : fieldsAndTabs.fields())
        help->watch(entry.widget, entry.widget->objectName());
    help->refresh();
    connect(help, &FieldHelp::storedNumbersKnown, this, &frmProject::settleStoredNumbers);
    // The pause after which a typed number shows what the module will store.
    settleTimer = new QTimer(this);
    settleTimer->setSingleShot(true);
    settleTimer->setInterval(FieldHelp::PauseMs);
    connect(settleTimer, &QTimer::timeout, this, &frmProject::settleDurations);
}

// What every field holds in a new form: the values of a configuration nobody has edited yet.
void frmProject::keepDefaults() {
    defaults.clear();
    for (const FieldEntry& entry : fieldsAndTabs.fields())
        defaults.insert(entry.widget->objectName(), fieldValues(entry));
}

// The keys of the form's version in table order: the fields its definition file lists.
QStringList frmProject::versionKeys() const {
    return fieldsAndTabs.enabledKeys();
}

// The model follows the version the definition files were just applied for: the keys both
// versions have keep their values, the new keys start from a new form's values, and the keys the
// version lacks lose theirs.
void frmProject::switchVersion(const QString& version) {
    const QStringList keys = versionKeys();
    if (version == model->version() && keys == model->keys())
        return;
    model->replace(tr("Version %1").arg(version), version, keys, model->allValues(), defaults);
}

void frmProject::fieldEdited(const QWidget* origin) {
    if (showingModel)
        return;
    ConfigurationModel::Values changes;
    for (const FieldEntry& entry : fieldsAndTabs.fields()) {
        const QString key = entry.widget->objectName();
        if (!model->hasKey(key))
            continue;
        const QStringList values = fieldValues(entry);
        if (values != model->values(key))
            changes.insert(key, values);
    }
    const QString name = origin->objectName();
    model->edit(tr("Edit %1").arg(fieldsAndTabs.stepCaption(origin)), name, changes);
    checkTyped(changes.keys());
    if (qobject_cast<const QLineEdit*>(origin))
        settleTimer->start();
}

// The model in the widgets. A field the version does not have shows a new form's value, so that
// nothing hidden is left of an earlier configuration.
void frmProject::showModel() {
    if (showingModel)
        return;
    showingModel = true;
    // Undo, redo and a revert may cross a version change: the definition files follow the
    // model. Each version has keys of its own, so other keys mean another version.
    if (versionKeys() != model->keys())
        applyFieldDefinitions(model->version());
    for (FieldEntry& entry : fieldsAndTabs.fields()) {
        const QString key = entry.widget->objectName();
        applyValues(entry, model->hasKey(key) ? model->values(key) : defaults.value(key));
    }
    for (std::size_t a = 0; a < chkAIUsed.size(); ++a) {
        chkAIUsed[a]->setChecked(!leAIKor[a]->text().isEmpty());
        // An alarm switched on without limits writes what an alarm switched off writes: the box
        // stays as the technician left it unless the values say otherwise.
        if (!leAlarmLo[a]->text().isEmpty() || !leAlarmHi[a]->text().isEmpty())
            chkAIAlarm[a]->setChecked(true);
        else if (!chkAIUsed[a]->isChecked())
            chkAIAlarm[a]->setChecked(false);
    }
    SetEnableAIGeneral();
    SetEnableAIAlarm();
    showingModel = false;
    absorbDerivedValues();
    // Every field: one the version no longer has loses its mark too.
    checkTyped(fieldsAndTabs.keys());
}

// Values the form derives while it shows the model (an analog input switched on gets offset 0 and
// factor 1) go into the model without a step of their own.
void frmProject::absorbDerivedValues() {
    ConfigurationModel::Values derived;
    for (const FieldEntry& entry : fieldsAndTabs.fields()) {
        const QString key = entry.widget->objectName();
        if (model->hasKey(key) && fieldValues(entry) != model->values(key))
            derived.insert(key, fieldValues(entry));
    }
    model->adjust(derived);
}

bool frmProject::writeConfigurationText(const QString& path, const QString& version) {
    QString v = version;
    SetEnableAllEEPVer(&v);
    QString reason;
    if (!workingfiles::writePrivate(path, model->text(), reason)) {
        showTextNotWritten(QDir::current().absoluteFilePath(path), reason);
        return false;
    }
    return true;
}

void frmProject::showTextNotWritten(const QString& path, const QString& reason) {
    messages::error(this,
                    tr("Cannot write the configuration text '%1'. Check that the working folder is "
                       "writable and not full.")
                        .arg(path),
                    reason);
}

void frmProject::readConfigurationText(const QString& path) {
    QList<configtext::Section> sections;
    QString reason;
    if (!configtext::readFile(path, sections, reason))
        return; // a missing text reads as empty
    model->beginBulk();
    readSections(sections);
    model->endBulk(tr("Read %1").arg(QDir::toNativeSeparators(path)));
}

// A configuration text into the form: the version first (its definition files decide the
// fields), then each section into its field by the field's rule; the model then holds what the
// form shows. Fields the text does not name keep their values, unless the version is new to them.
void frmProject::readSections(const QList<configtext::Section>& sections) {
    for (const configtext::Section& section : sections) {
        if (section.key == QLatin1String("version")) {
            const QString version = section.values.value(0);
            // The module's own version when a test has read it: a form the technician made for
            // another version before says nothing about the module.
            const QString supported = session->tested() ? session->module().eeprom : model->version();
            if (version != supported)
                messages::warning(this,
                                  tr("Data format doesn't match with the version of the EEPROM supported by "
                                     "the module.\nThis could happen when old configuration is stored in "
                                     "the new module. After the upload it will be OK."));
            QString read = version;
            SetEnableAllEEPVer(&read);
            continue;
        }
        if (FieldEntry* entry = findField(section.key)) {
            showingModel = true;
            applyValues(*entry, section.values);
            showingModel = false;
        }
    }
    showingModel = true;
    for (std::size_t a = 0; a < chkAIUsed.size(); ++a) {
        chkAIUsed[a]->setChecked(!leAIKor[a]->text().isEmpty());
        chkAIAlarm[a]->setChecked(!leAlarmLo[a]->text().isEmpty() || !leAlarmHi[a]->text().isEmpty());
    }
    SetEnableAIAlarm();
    SetEnableAIGeneral();
    showingModel = false;
    ConfigurationModel::Values read;
    for (const FieldEntry& entry : fieldsAndTabs.fields())
        if (model->hasKey(entry.widget->objectName()))
            read.insert(entry.widget->objectName(), fieldValues(entry));
    model->replace(tr("Read"), model->version(), model->keys(), read);
}

// Turns the values ostrel refused into red fields and its general messages into boxes. Under the
// box's own text each refused field is named with its tab, in the words the form uses while
// typing where the schema has them, and the first one's tab comes to the front.
void frmProject::markCodecErrors(const QList<OstrelDiagnostic>& diagnostics) {
    bool found = false;
    QStringList reasons;
    for (const OstrelDiagnostic& d : diagnostics) {
        if (d.kind == OstrelDiagnostic::Kind::Value) {
            for (const QString& key : d.keys) {
                FieldEntry* entry = findField(key);
                if (!entry)
                    continue;
                auto* edit = qobject_cast<QLineEdit*>(entry->widget);
                if (!edit) {
                    messages::error(this, tr("Unexpected error: non-correct widget is not QLineEdit, please "
                                             "contact the author."));
                    qDebug("widget: %s\n", qPrintable(key));
                    return;
                }
                if (!found)
                    showField(edit);
                found = true;
                markRed(edit, d.text);
                const QString problem =
                    model->hasKey(key) ? schema().check(key, model->values(key).value(0)) : QString();
                const QString reason =
                    tr("%1: %2").arg(fieldsAndTabs.fieldTitle(edit), problem.isEmpty() ? d.text : problem);
                if (!reasons.contains(reason))
                    reasons << reason;
            }
        }
        if (d.kind != OstrelDiagnostic::Kind::General)
            continue;
        if (found)
            messages::error(
                this,
                tr("Error creating EEPROM data, non-correct values are displayed in red colour.\n%1")
                    .arg(d.text),
                reasons.join(QLatin1Char('\n')));
        else
            messages::error(this, tr("Unexpected error: %1\nPlease contact the author.").arg(d.text));
    }
}

// The field's tab in front and the focus in the field.
void frmProject::showField(QWidget* field) {
    if (QWidget* page = fieldsAndTabs.pageOf(field))
        ui->tab_widget->setCurrentWidget(page);
    field->setFocus();
}

void frmProject::markRed(QLineEdit* edit, const QString& message) {
    QPalette red = edit->palette();
    red.setColor(QPalette::Base, QColor(QStringLiteral("red")));
    edit->setPalette(red);
    edit->setToolTip(message);
    // Only this connection goes when the mark is cleared; the field's own ones stay.
    disconnect(errorMarks.value(edit));
    errorMarks.insert(edit,
                      connect(edit, &QLineEdit::textChanged, this, &frmProject::SetNonErrorStateFromLE));
}

void frmProject::clearMark(QLineEdit* edit) {
    edit->setPalette(QPalette());
    disconnect(errorMarks.take(edit));
    const auto* help = findChild<FieldHelp*>(QStringLiteral("fieldHelp"), Qt::FindDirectChildrenOnly);
    edit->setToolTip(help ? help->toolTip(edit) : fieldsAndTabs.tableToolTip(edit));
    // A value the module cannot store stays red whatever ostrel said before.
    if (typingProblems.contains(edit))
        paintTypingProblem(edit);
}

// The values of `keys` as the version's schema judges them while they are typed: a number that is
// none, a letter outside the charset, a text too long. Such a field is red with the reason in its
// tool tip and in the status line, until its value is one the module can store.
void frmProject::checkTyped(const QStringList& keys) {
    QString latest;
    for (const QString& key : keys) {
        const FieldEntry* entry = fieldsAndTabs.findField(key);
        auto* edit = entry ? qobject_cast<QLineEdit*>(entry->widget) : nullptr;
        if (!edit)
            continue;
        const QString problem =
            model->hasKey(key) ? schema().check(key, model->values(key).value(0)) : QString();
        if (problem.isEmpty()) {
            if (typingProblems.remove(edit) && !errorMarks.contains(edit))
                clearMark(edit);
            continue;
        }
        const QString reason = tr("%1: %2").arg(fieldsAndTabs.fieldTitle(edit), problem);
        if (typingProblems.value(edit) != reason) {
            typingProblems.insert(edit, reason);
            paintTypingProblem(edit);
        }
        latest = reason;
    }
    if (!latest.isEmpty())
        ui->lblStatus->setText(latest);
}

void frmProject::paintTypingProblem(QLineEdit* edit) {
    QPalette red = edit->palette();
    red.setColor(QPalette::Base, QColor(QStringLiteral("red")));
    edit->setPalette(red);
    edit->setToolTip(typingProblems.value(edit));
}

// A write or a save refuses values the module cannot store, with the words the field shows; the
// first such field's page comes to the front.
bool frmProject::refuseTypingProblems() {
    QStringList reasons;
    QLineEdit* first = nullptr;
    for (const FieldEntry& entry : fieldsAndTabs.fields()) {
        auto* edit = qobject_cast<QLineEdit*>(entry.widget);
        if (!edit || !typingProblems.contains(edit) || !model->hasKey(edit->objectName()))
            continue;
        reasons << typingProblems.value(edit);
        if (!first)
            first = edit;
    }
    if (!first)
        return false;
    showField(first);
    messages::error(this, tr("The module cannot store these values; correct the fields shown in red:\n%1")
                              .arg(reasons.join(QLatin1Char('\n'))));
    return true;
}

// After a pause in typing, or when the field is left, a number shows what the module will store:
// a duration rounded to its steps here, an analog value from ostrel's round trip.
void frmProject::settleDurations() {
    ConfigurationModel::Values stored;
    for (const QString& key : model->keys()) {
        const SettingSchema* d = schema().find(key);
        if (!d || d->kind != QLatin1String("duration"))
            continue;
        const QString value = model->values(key).value(0);
        bool ok = false;
        const double typed = QLocale::c().toDouble(value, &ok);
        const std::optional<double> amount =
            ok ? VersionSchema::storedAmount(*d, typed, model->values(d->unitKey).value(0)) : std::nullopt;
        if (amount && *amount != typed)
            stored.insert(key, {QString::number(*amount, 'g', QLocale::FloatingPointShortest)});
    }
    model->adjust(stored);
}

void frmProject::settleStoredNumbers(const QHash<QString, QString>& typedToStored,
                                     const QHash<QString, QString>& typed) {
    // Only a value still as it was when the round trip began takes the stored form: one typed
    // since waits for the next pause. (The pause's own timer is no guide: both timers are coarse
    // and the round trip can end before the other one fires.)
    ConfigurationModel::Values stored;
    for (auto it = typedToStored.cbegin(); it != typedToStored.cend(); ++it) {
        const QString now = model->values(it.key()).value(0);
        bool a = false, b = false;
        if (now != typed.value(it.key()) ||
            QLocale::c().toDouble(now, &a) == QLocale::c().toDouble(*it, &b) || !a || !b)
            continue;
        stored.insert(it.key(), {*it});
    }
    model->adjust(stored);
}

// Ostrel took every value: no mark is right any more.
void frmProject::clearAllMarks() {
    const QList<QLineEdit*> marked = errorMarks.keys();
    for (QLineEdit* edit : marked)
        clearMark(edit);
}

void frmProject::SetNonErrorStateFromLE() {
    if (auto* edit = qobject_cast<QLineEdit*>(sender()))
        clearMark(edit);
}

void frmProject::SetNonErrorStateFromCB() {
    for (std::size_t a = 0; a < cmbGain.size(); ++a)
        if (sender() == cmbGain[a] || sender() == cmbAIFormat[a]) {
            clearMark(leAIKor[a]);
            clearMark(leAIUof[a]);
            return;
        }
    messages::error(
        this, tr("Unexpected error: widget is not cmbGain nor cmbAIFormat, please contact the author."));
}
