/*
 * Makes the editor usable by keyboard alone. It takes the default role away from the window's push
 * buttons and filters Enter on them, on the line edits and check boxes that FormIndex lists, and
 * on the phone box; it then builds one Tab chain over the whole window. A page's order comes from
 * sort keys made of each widget's positions in its layouts and compared element by element. The
 * constructor must run after every widget exists, because it finds them by object name and through
 * the index only once.
 */
#include "editor/editorKeyboard.h"

#include "editor/formIndex.h"
#include "keyboard.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <map>

namespace {

using SortKey = std::vector<int>;

// Where `widget` sits in `layout` or a layout inside it, appended to `key`: a grid gives its
// column before its row where `columnsFirst`, its row before its column otherwise; a box its index.
bool locate(QLayout* layout, const QWidget* widget, bool columnsFirst, SortKey& key) {
    // Recursive: here starts as a copy of key, so a branch that fails leaves key unchanged, and
    // key takes the full path only on success. With columnsFirst, a widget in row 2, column 1 of a
    // grid appends {1, 2}.
    auto* grid = qobject_cast<QGridLayout*>(layout);
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        SortKey here = key;
        if (grid) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            here.push_back(columnsFirst ? column : row);
            here.push_back(columnsFirst ? row : column);
        } else {
            // A box item also gets two numbers, as a grid item does, so keys compare level by
            // level.
            here.insert(here.end(), {i, 0});
        }
        if (item->widget() == widget ||
            (item->layout() && locate(item->layout(), widget, columnsFirst, here))) {
            key = here;
            return true;
        }
    }
    return false;
}

// Only for a widget inside content, since the walk stops at content and uses each widget's parent.
// Only the direct children of content are placed column first; every deeper level goes row by row.
SortKey sortKey(const QWidget* widget, const QWidget* content) {
    std::vector<const QWidget*> chain;
    for (const QWidget* w = widget; w && w != content; w = w->parentWidget())
        chain.push_back(w);
    SortKey key;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const QWidget* parent = (*it)->parentWidget();
        if (!parent->layout() || !locate(parent->layout(), *it, parent == content, key))
            key.insert(key.end(), {1 << 20, 0}); // outside the layouts: last
    }
    return key;
}

bool isEnter(const QKeyEvent* key) {
    // Only plain Enter; with Ctrl, Alt or Shift the key passes through unfiltered.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
}

} // namespace

EditorKeyboard::EditorKeyboard(QWidget& window, const FormIndex& formIndex)
    : QObject(&window), editor(window), index(formIndex) {
    for (QPushButton* button : editor.findChildren<QPushButton*>()) {
        // Buttons of dialogs that are separate windows keep their defaults.
        if (button->window() != &editor)
            continue;
        // With neither autoDefault nor default set, Enter in a field presses no button; the filter
        // clicks a button only when the button itself has the focus.
        button->setAutoDefault(false);
        button->setDefault(false);
        button->installEventFilter(this);
    }
    for (const FormIndex::FieldEntry& entry : index.fields())
        if (qobject_cast<QLineEdit*>(entry.widget) || qobject_cast<QCheckBox*>(entry.widget))
            entry.widget->installEventFilter(this);
    if (auto* add = editor.findChild<QLineEdit*>(QStringLiteral("lePhoneToAdd")))
        add->installEventFilter(this);
    // The pages scroll to the focused field by themselves; a Tab stop on the scroll area showed
    // no focus at all.
    for (QScrollArea* scroll : editor.findChildren<QScrollArea*>())
        scroll->setFocusPolicy(Qt::NoFocus);
    orderTabStops();
    keyboard::returnFocusAfterOperations(&editor);
}

bool EditorKeyboard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !isEnter(static_cast<QKeyEvent*>(event)))
        return QObject::eventFilter(watched, event);
    if (auto* button = qobject_cast<QAbstractButton*>(watched);
        button && !qobject_cast<QCheckBox*>(watched)) {
        button->click();
        return true;
    }
    if (watched->objectName() == QLatin1String("lePhoneToAdd")) {
        if (auto* add = editor.findChild<QPushButton*>(QStringLiteral("btnAdd")))
            add->click();
        // The Enter is consumed even when no btnAdd exists.
        return true;
    }
    // As Tab: the edit is done and the next field has the focus.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(watched, &tab);
    return true;
}

QList<QWidget*> EditorKeyboard::pageOrder(QWidget* content) {
    std::vector<std::pair<SortKey, QWidget*>> stops;
    for (QWidget* widget : content->findChildren<QWidget*>()) {
        // Skipped are widgets without Tab focus, windows, and widgets with a focus proxy.
        if ((widget->focusPolicy() & Qt::TabFocus) == 0 || widget->focusProxy() || widget->isWindow())
            continue;
        stops.emplace_back(sortKey(widget, content), widget);
    }
    // Keys compare element by element, and a key that is a prefix of another comes first;
    // stable_sort keeps the findChildren order for equal keys.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QWidget*> order;
    for (const auto& stop : stops)
        order << stop.second;
    return order;
}

// The header, the connection box and the module buttons, the tab bar, then every page.
void EditorKeyboard::orderTabStops() {
    QList<QWidget*> order;
    for (const char* name : {"changeStatus", "showChangedOnly", "searchField", "teHW", "btnTestConnection",
                             "btnReadEEPROM", "btnWriteEEPROM"})
        if (auto* widget = editor.findChild<QWidget*>(QLatin1String(name)))
            order << widget;
    if (auto* tabs = editor.findChild<QTabWidget*>(QStringLiteral("tab_widget")))
        order << tabs->tabBar();
    for (const FormIndex::TabEntry& tab : index.tabs())
        if (auto* scroll = tab.page->findChild<QScrollArea*>())
            order << pageOrder(scroll->widget());
    // setTabOrder is applied to each neighbouring pair, which links the whole list into one chain.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}
