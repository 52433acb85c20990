/*
 * Finds the words shown around a form field from the widgets and layouts near it. partsOf climbs
 * to the nearest group box for its title, gets the row's label and the column's heading from the
 * grid that holds the field, and then adds the field's own text. plain strips each piece, so
 * "&Phone:" becomes "Phone".
 */
#include "editor/fieldCaption.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

QString plain(QString text) {
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

QString textOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return plain(label->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return plain(button->text());
    return {};
}

QString textOf(QLayoutItem* item, const QWidget* self) {
    const QWidget* widget = item ? item->widget() : nullptr;
    // The field itself is skipped, so a check box does not take its own text as its row's label.
    return widget && widget != self ? textOf(widget) : QString();
}

// A grid's first row holds column headings when it holds labels only; a first row of fields
// ("Send low battery" above "Send power failure") heads nothing.
bool headingRow(const QGridLayout* grid) {
    for (int c = 0; c < grid->columnCount(); ++c) {
        const QLayoutItem* item = grid->itemAtPosition(0, c);
        // Empty cells and spacers have no widget and do not disqualify the row.
        if (item && item->widget() && !qobject_cast<const QLabel*>(item->widget()))
            return false;
    }
    return true;
}

// The row's label on the field's left and its column's heading, from the grid that holds it.
QStringList gridTexts(const QWidget* field) {
    if (!field->parentWidget())
        return {};
    // findChildren searches recursively, so grids nested in the parent's layouts are found as
    // well; the first grid that holds the field wins.
    for (QGridLayout* grid : field->parentWidget()->findChildren<QGridLayout*>()) {
        const int index = grid->indexOf(field);
        if (index < 0)
            continue;
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        QStringList texts;
        // Walks left from the field; the nearest cell with text, whether a label or a button,
        // gives the row's label, and fields in between give no text and are passed over.
        for (int c = column - 1; c >= 0; --c)
            if (const QString text = textOf(grid->itemAtPosition(row, c), field); !text.isEmpty()) {
                texts << text;
                break;
            }
        // A field in row 0 has no heading.
        if (row > 0 && headingRow(grid))
            if (const QString text = textOf(grid->itemAtPosition(0, column), field); !text.isEmpty())
                texts << text;
        return texts;
    }
    return {};
}

} // namespace

namespace fieldcaption {

QStringList partsOf(const QWidget* field) {
    QStringList parts;
    for (const QWidget* up = field->parentWidget(); up; up = up->parentWidget())
        if (const auto* group = qobject_cast<const QGroupBox*>(up)) {
            if (const QString title = plain(group->title()); !title.isEmpty())
                parts << title;
            // Only the innermost group box counts.
            break;
        }
    parts << gridTexts(field);
    if (const QString own = textOf(field); !own.isEmpty())
        parts << own;
    // The first occurrence stays, so a check box named like its group keeps the group's place.
    parts.removeDuplicates();
    return parts;
}

} // namespace fieldcaption
