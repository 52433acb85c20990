/*
 * Keeps a coloured mark beside every indexed form field whose value differs from the model's base.
 * It also puts the number of changed fields on each tab into that tab's caption, and fills a
 * status line with the total. The constructor builds one hidden mark per field and maps keys,
 * fields and pages both ways. It then follows the model: one value change updates only that key's
 * mark and the summary, while a reset or a new base redoes everything through refresh. An event
 * filter on each field keeps its mark placed and visible and adds the base's value to the field's
 * tool tip.
 */
#include "editor/changeMarks.h"

#include "configurationModel.h"
#include "editor/formIndex.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolTip>

#include <map>

namespace {

// The mark is a 4-pixel strip 1 pixel left of its field; placeMark clamps its left edge at 0, so a
// field at x=3 gets 3-4-1=-2, clamped to a mark at x=0.
constexpr int MarkWidth = 4;
constexpr int MarkGap = 1;
const QColor markColour(0xe0, 0x8a, 0x00);

} // namespace

ChangeMarks::ChangeMarks(ConfigurationModel& configuration, const FormIndex& formIndex, QTabWidget* tabs,
                         QLabel* statusLine, QObject* parent)
    : QObject(parent), model(configuration), index(formIndex), tabWidget(tabs), status(statusLine) {
    for (const FormIndex::FieldEntry& entry : index.fields()) {
        QWidget* field = entry.widget;
        const QString key = field->objectName();
        if (QWidget* page = index.pageOf(field))
            pages.insert(key, page);
        // A sibling of the field, so field->geometry() is already in the mark's coordinates.
        auto* mark = new QLabel(field->parentWidget());
        mark->setObjectName(QStringLiteral("changeMark_") + key);
        mark->setAutoFillBackground(true);
        QPalette palette = mark->palette();
        palette.setColor(QPalette::Window, markColour);
        mark->setPalette(palette);
        mark->hide();
        marks.insert(key, mark);
        keysByField.insert(field, key);
        fieldsByKey.insert(key, field);
        // Moves, resizes, shows, hides and tool-tip requests of the field reach eventFilter, which
        // keeps the mark in step.
        field->installEventFilter(this);
    }
    // Only the changed key is marked again. Rows are recomputed only while the switch is on,
    // because with it off updateRows shows every row.
    connect(&model, &ConfigurationModel::valueChanged, this, [this](const QString& key) {
        updateMark(key);
        updateSummary();
        if (onlyChanged)
            updateRows();
    });
    connect(&model, &ConfigurationModel::reset, this, &ChangeMarks::refresh);
    connect(&model, &ConfigurationModel::baseChanged, this, &ChangeMarks::refresh);
    // Marks, captions and status match whatever base the model already has when this object is
    // built.
    refresh();
}

void ChangeMarks::refresh() {
    for (auto it = marks.cbegin(); it != marks.cend(); ++it)
        updateMark(it.key());
    updateSummary();
    updateRows();
}

// A key without a mark, one not on the form, is ignored. Tool tip and position are refreshed only
// while the key is changed. The mark shows only if the field itself is not hidden, so a row hidden
// by the switch takes its mark with it through the Hide event.
void ChangeMarks::updateMark(const QString& key) {
    QLabel* mark = marks.value(key);
    if (!mark)
        return;
    QWidget* field = fieldsByKey.value(key);
    const bool changed = model.isChanged(key);
    if (changed) {
        mark->setToolTip(baseValueText(key));
        placeMark(field, mark);
    }
    mark->setVisible(changed && field && !field->isHidden());
}

void ChangeMarks::placeMark(QWidget* field, QLabel* mark) const {
    if (!field)
        return;
    const QRect g = field->geometry();
    mark->setGeometry(std::max(0, g.left() - MarkWidth - MarkGap), g.top(), MarkWidth, g.height());
    // Drawn above the sibling widgets it may overlap.
    mark->raise();
}

// Renders stored values as the field shows them. For a check box, the first value is "on" when it
// is a nonzero integer. For a combo box, the first value is an item index or a time-unit name, so
// "2" gives the third item. Anything else joins the remaining values with ", ".
QString ChangeMarks::shownValue(const QString& key, const QStringList& values) const {
    QWidget* field = fieldsByKey.value(key);
    const QString first = values.value(0);
    if (qobject_cast<QCheckBox*>(field))
        return first.toInt() != 0 ? tr("on") : tr("off");
    if (auto* combo = qobject_cast<QComboBox*>(field)) {
        bool number = false;
        int item = first.toInt(&number);
        // A name missing from the time units gives -1, and the value then falls through to the
        // joined text.
        if (!number)
            item = int(fieldtable::timeUnits().indexOf(first));
        if (item >= 0 && item < combo->count())
            return combo->itemText(item);
    }
    // Empty values and the words "undefined", "-inf" and "+inf" are left out; if nothing is left,
    // "(empty)".
    QStringList shown;
    for (const QString& value : values)
        if (!value.isEmpty() && value != QLatin1String("undefined") && value != QLatin1String("-inf") && value != QLatin1String("+inf"))
            shown << value;
    return shown.isEmpty() ? tr("(empty)") : shown.join(QStringLiteral(", "));
}

QString ChangeMarks::baseValueText(const QString& key) const {
    const ConfigurationModel::Base& base = model.base();
    const QString value = shownValue(key, base.values.value(key));
    // With no base the text is empty, so a changed field's tip then adds only a blank line after
    // its own tip.
    switch (base.kind) {
    case ConfigurationModel::BaseKind::Module:
        return tr("Module: %1").arg(value);
    case ConfigurationModel::BaseKind::File:
        return tr("File: %1").arg(value);
    case ConfigurationModel::BaseKind::Defaults:
        return tr("Default: %1").arg(value);
    case ConfigurationModel::BaseKind::None:
        break;
    }
    return {};
}

QString ChangeMarks::statusText(const ConfigurationModel& model) {
    const ConfigurationModel::Base& base = model.base();
    const int count = model.changeCount();
    switch (base.kind) {
    case ConfigurationModel::BaseKind::Module:
        return tr("%n change(s) since the module was read", nullptr, count);
    case ConfigurationModel::BaseKind::File:
        // Only the file's name from the base's label, not its folder.
        return tr("%n change(s) since %1 was loaded", nullptr, count).arg(QFileInfo(base.label).fileName());
    case ConfigurationModel::BaseKind::Defaults:
        return tr("%n change(s) from the defaults of %1", nullptr, count).arg(base.version);
    case ConfigurationModel::BaseKind::None:
        break;
    }
    return {};
}

// Counts changed keys per page through the pages map, so keys whose field is on no tab page add to
// no caption. A tab with 3 changes reads "caption (3)"; with none it reads just its caption.
void ChangeMarks::updateSummary() {
    std::map<QWidget*, int> perPage;
    for (const QString& key : model.changedKeys())
        if (QWidget* page = pages.value(key))
            ++perPage[page];
    for (const FormIndex::TabEntry& tab : index.tabs()) {
        const int at = tabWidget->indexOf(tab.page);
        // Pages the index knows but the tab widget does not hold are skipped.
        if (at < 0)
            continue;
        const int count = perPage[tab.page];
        tabWidget->setTabText(at, count > 0 ? tr("%1 (%2)").arg(tab.caption).arg(count) : tab.caption);
    }
    status->setText(statusText(model));
}

void ChangeMarks::setChangedOnly(bool on) {
    onlyChanged = on;
    updateRows();
}

// Each grid row that holds a field shows while the switch is off, or while one of its fields has
// changed; a group whose fields are all hidden goes with them.
void ChangeMarks::updateRows() {
    // A row is kept if any field in it is shown: two fields on row 2 of one grid with one of them
    // changed keep the whole row.
    std::map<std::pair<QGridLayout*, int>, bool> rows; // row -> keep it
    std::map<QGroupBox*, bool> groups;                 // group -> keep it
    for (const FormIndex::FieldEntry& entry : index.fields()) {
        // Only fields placed directly in their parent's grid take part; others are never hidden.
        auto* grid = qobject_cast<QGridLayout*>(entry.widget->parentWidget()->layout());
        const int at = grid ? grid->indexOf(entry.widget) : -1;
        if (at < 0)
            continue;
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
        const bool shown = !onlyChanged || model.isChanged(entry.widget->objectName());
        bool& keep = rows[{grid, row}];
        keep = keep || shown;
        // A group is considered only when it is the field's direct parent.
        if (auto* group = qobject_cast<QGroupBox*>(entry.widget->parentWidget()))
            groups[group] = groups[group] || shown;
    }
    // Every item on a kept or dropped row follows, including its labels, not just the fields.
    for (const auto& [place, keep] : rows) {
        QGridLayout* grid = place.first;
        for (int i = 0; i < grid->count(); ++i) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            if (row == place.second)
                showOrHide(grid->itemAt(i)->widget(), keep);
        }
    }
    for (const auto& [group, keep] : groups)
        showOrHide(group, keep);
}

// Hiding records the widget; showing brings back only recorded widgets, so a widget hidden for
// another reason stays hidden when the switch goes off.
void ChangeMarks::showOrHide(QWidget* widget, bool keep) {
    if (!widget)
        return;
    if (!keep && !widget->isHidden()) {
        widget->hide();
        hiddenRows.insert(widget);
    } else if (keep && hiddenRows.remove(widget)) {
        widget->show();
    }
}

bool ChangeMarks::eventFilter(QObject* watched, QEvent* event) {
    // Only fields install this filter, so every watched object here is a field widget.
    auto* field = static_cast<QWidget*>(watched);
    const QString key = keysByField.value(field);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        updateMark(key);
        break;
    case QEvent::ToolTip:
        // The field's own tip, and what the base holds.
        if (model.isChanged(key)) {
            const QString own = field->toolTip();
            const QString tip = own.isEmpty() ? baseValueText(key) : own + QLatin1Char('\n') + baseValueText(key);
            // Returning true consumes the event so the default tip does not replace this one; an
            // unchanged field falls through to its own tip.
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, field);
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
