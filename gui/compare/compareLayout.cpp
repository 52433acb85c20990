#include "compare/compareLayout.h"

#include "editor/frmProject.h"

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

QString textOf(QLayoutItem* item, const QWidget* self) {
    QWidget* widget = item ? item->widget() : nullptr;
    if (!widget || widget == self)
        return {};
    if (auto* label = qobject_cast<QLabel*>(widget))
        return plain(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return plain(button->text());
    return {};
}

// The texts around a field in its grid: the row's label on its left and the column's heading.
QStringList gridTexts(const QWidget* widget) {
    if (!widget->parentWidget())
        return {};
    for (QGridLayout* grid : widget->parentWidget()->findChildren<QGridLayout*>()) {
        const int index = grid->indexOf(widget);
        if (index < 0)
            continue;
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        QStringList texts;
        for (int c = 0; c < column; ++c)
            if (const QString text = textOf(grid->itemAtPosition(row, c), widget); !text.isEmpty()) {
                texts << text;
                break;
            }
        if (row > 0)
            if (const QString text = textOf(grid->itemAtPosition(0, column), widget); !text.isEmpty())
                texts << text;
        return texts;
    }
    return {};
}

QString captionOf(const frmProject::FieldEntry& entry, const QString& key) {
    QStringList parts;
    for (QWidget* up = entry.widget->parentWidget(); up; up = up->parentWidget())
        if (auto* group = qobject_cast<QGroupBox*>(up)) {
            if (!group->title().isEmpty())
                parts << plain(group->title());
            break;
        }
    parts << gridTexts(entry.widget);
    if (auto* button = qobject_cast<QAbstractButton*>(entry.widget); button && !button->text().isEmpty())
        parts << plain(button->text());
    parts.removeDuplicates();
    if (parts.isEmpty() && !entry.widget->toolTip().isEmpty())
        parts << entry.widget->toolTip();
    return parts.isEmpty() ? key : parts.join(QStringLiteral(" / "));
}

} // namespace

QList<CompareTab> compareTabs(const frmProject& editor) {
    QList<CompareTab> tabs;
    for (const frmProject::TabEntry& tab : editor.tabList())
        tabs << CompareTab{tab.caption, {}};
    for (const frmProject::FieldEntry& entry : editor.fieldTable()) {
        const QString key = entry.widget->objectName();
        for (std::size_t i = 0; i < editor.tabList().size(); ++i)
            if (editor.tabList()[i].page->isAncestorOf(entry.widget)) {
                tabs[int(i)].fields << CompareField{key, captionOf(entry, key)};
                break;
            }
    }
    return tabs;
}
