/*
 * Connects the search box to the form's fields. Each edit of the box recomputes the matches over
 * FormIndex's fields and fills a list that floats under the box. Choosing an item switches to the
 * field's tab and focuses the field. Enter in the box, or in the field last reached while search
 * text remains, goes to the next match and wraps around; Down moves into the list and Escape
 * clears the box. While the list is visible it follows model resets and value changes.
 */
#include "editor/fieldSearch.h"

#include "configurationModel.h"
#include "editor/formIndex.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

namespace {

constexpr int ListWidth = 420;
constexpr int ShownRows = 12;

// Lower case without accents: "Digitální" finds "digitalni" and the other way round.
QString folded(const QString& text) {
    // Decomposition splits "á" into "a" and a combining accent, which is a non-spacing mark and is
    // dropped.
    const QString decomposed = text.normalized(QString::NormalizationForm_D).toCaseFolded();
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    return out;
}

} // namespace

FieldSearch::FieldSearch(const ConfigurationModel& configuration, const FormIndex& formIndex, QWidget* owner,
                         QTabWidget* tabs, QLineEdit* searchBox)
    : QObject(owner), model(configuration), index(formIndex), window(owner), tabWidget(tabs), box(searchBox),
      list(new QListWidget(owner)) {
    list->setObjectName(QStringLiteral("searchMatches"));
    list->setAccessibleName(tr("Search results"));
    list->hide();
    box->installEventFilter(this);
    list->installEventFilter(this);
    connect(box, &QLineEdit::textChanged, this, &FieldSearch::search);
    // The matches shown follow the model: its values and its version's fields.
    const auto again = [this] {
        if (list->isVisible())
            search(box->text());
    };
    connect(&model, &ConfigurationModel::reset, this, again);
    connect(&model, &ConfigurationModel::valueChanged, this, again);
    connect(list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { choose(list->row(item)); });
    connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { choose(list->row(item)); });
}

QString FieldSearch::captionOf(const QWidget* field) const {
    return index.caption(field);
}

QString FieldSearch::haystack(const QWidget* field) const {
    const QString key = field->objectName();
    // Caption, key, table tool tip and current values are separated by newlines, which text typed
    // in the box does not contain, so a match never spans two parts.
    return folded(captionOf(field) + QLatin1Char('\n') + key + QLatin1Char('\n') + index.tableToolTip(field) +
                  QLatin1Char('\n') + model.values(key).join(QLatin1Char('\n')));
}

QStringList FieldSearch::matches(const QString& text) const {
    const QString wanted = folded(text.trimmed());
    QStringList keys;
    if (wanted.isEmpty())
        return keys;
    for (const FormIndex::FieldEntry& entry : index.fields()) {
        const QString key = entry.widget->objectName();
        QWidget* page = index.pageOf(entry.widget);
        // Skipped are disabled fields, keys that the model's version lacks, and fields whose page
        // is not in the tab widget.
        if (!entry.enabled || !model.hasKey(key) || !page || tabWidget->indexOf(page) < 0)
            continue;
        if (haystack(entry.widget).contains(wanted))
            keys << key;
    }
    return keys;
}

void FieldSearch::search(const QString& text) {
    list->clear();
    for (const QString& key : matches(text)) {
        const QWidget* field = index.findField(key)->widget;
        const QString tab = index.tabCaption(index.pageOf(field));
        // The key tells apart fields of one caption, such as a time and its unit.
        const QString caption = captionOf(field);
        auto* item = new QListWidgetItem(
            caption.isEmpty() ? tr("%1 (%2)").arg(key, tab) : tr("%1 · %2 (%3)").arg(caption, key, tab), list);
        item->setData(Qt::UserRole, key);
    }
    if (list->count() == 0 && !text.trimmed().isEmpty())
        new QListWidgetItem(tr("No field matches \"%1\".").arg(text.trimmed()), list);
    // Blank text hides the list.
    list->setVisible(!text.trimmed().isEmpty());
    if (list->isVisible())
        placeList();
}

void FieldSearch::placeList() {
    const QPoint under = box->mapTo(window, QPoint(box->width(), box->height()));
    // Between 1 and 12 rows, each at least 16 pixels high. With 3 matches, 20 pixel rows and a 1
    // pixel frame, the height is 3 × 20 + 2 = 62.
    const int rows = std::min(std::max(list->count(), 1), ShownRows);
    const int height = rows * std::max(list->sizeHintForRow(0), 16) + 2 * list->frameWidth();
    // The list's right edge lines up with the box's right edge and is kept inside the window's
    // left edge.
    list->setGeometry(std::max(0, under.x() - ListWidth), under.y(), ListWidth, height);
    list->raise();
}

void FieldSearch::choose(int row) {
    QListWidgetItem* item = list->item(row);
    const QString key = item ? item->data(Qt::UserRole).toString() : QString();
    if (key.isEmpty())
        return;
    list->setCurrentRow(row);
    QWidget* field = index.findField(key)->widget;
    tabWidget->setCurrentWidget(index.pageOf(field));
    field->setFocus(Qt::OtherFocusReason);
    list->hide(); // the choice is made; typing in the box shows the matches again
    // Enter in the field reached goes on to the next match, as it does in the box.
    if (reached)
        reached->removeEventFilter(this);
    reached = field;
    field->installEventFilter(this);
}

void FieldSearch::next() {
    // A first item without a key is the no-match message.
    if (list->count() == 0 || list->item(0)->data(Qt::UserRole).toString().isEmpty())
        return;
    // Wraps around: from the last row, and when no row is current, it goes to row 0.
    const int row = list->currentRow() < 0 ? 0 : (list->currentRow() + 1) % list->count();
    choose(row);
}

bool FieldSearch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Qt runs the most recently installed filter first, so this one sees Enter in the reached
    // field before EditorKeyboard does; once the box is blank, Enter is passed on.
    if (enter && (watched == box || (watched == reached && !box->text().trimmed().isEmpty()))) {
        next(); // not the dialog's default button
        return true;
    }
    if (watched == box && key->key() == Qt::Key_Down && list->isVisible()) {
        list->setFocus();
        if (list->currentRow() < 0)
            list->setCurrentRow(0);
        return true;
    }
    if (key->key() == Qt::Key_Escape &&
        ((watched == box && !box->text().isEmpty()) || (watched == list && list->isVisible()))) {
        // Escape ends the search, not the editor.
        box->clear();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
