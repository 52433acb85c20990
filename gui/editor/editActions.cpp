/*
 * Builds the Edit menu's undo and redo, and the reverts of the focused field, the current tab and
 * everything, all over the configuration model. Undo and redo call the model directly. Every
 * action's state is recomputed on each history, base, value or reset signal of the model, and
 * whenever the menu is about to show. The tab revert finds keys through the change marks'
 * key-to-page map, and reverting everything restores the base's version and values as one bulk
 * step. Each indexed field is filtered: its context menu gains the same reverts, and its undo and
 * redo keys go to the window.
 */
#include "editor/editActions.h"

#include "configurationModel.h"
#include "editor/changeMarks.h"
#include "editor/formIndex.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>

namespace {

// Ctrl+Shift+Z is added to redo, and field key handling treats it as redo too.
const QKeySequence redoKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);

bool isUndoOrRedo(QKeyEvent* key) {
    return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
           QKeySequence(key->keyCombination()) == redoKeys;
}

} // namespace

EditActions::EditActions(ConfigurationModel& configuration, const FormIndex& formIndex, QMenu* menu,
                         const ChangeMarks& changeMarks, QTabWidget* tabs, QObject* parent)
    : QObject(parent), model(configuration), index(formIndex), marks(changeMarks), tabWidget(tabs) {
    undoAction = menu->addAction(QString(), &model, &ConfigurationModel::undo);
    undoAction->setObjectName(QStringLiteral("editUndoAction"));
    undoAction->setShortcut(QKeySequence::Undo);
    redoAction = menu->addAction(QString(), &model, &ConfigurationModel::redo);
    redoAction->setObjectName(QStringLiteral("editRedoAction"));
    QList<QKeySequence> redoShortcuts = QKeySequence::keyBindings(QKeySequence::Redo);
    // Prepended only when the platform's redo bindings lack it, so it is not listed twice and
    // becomes the first redo shortcut.
    if (!redoShortcuts.contains(redoKeys))
        redoShortcuts.prepend(redoKeys);
    redoAction->setShortcuts(redoShortcuts);
    menu->addSeparator();
    revertFieldAction = menu->addAction(tr("Revert &field"), this, [this] { revertField(focusedKey()); });
    revertFieldAction->setObjectName(QStringLiteral("editRevertFieldAction"));
    revertTabAction = menu->addAction(tr("Revert &tab"), this, [this] { revertTab(tabWidget->currentWidget()); });
    revertTabAction->setObjectName(QStringLiteral("editRevertTabAction"));
    revertAllAction = menu->addAction(tr("Revert &everything"), this, &EditActions::revertAll);
    revertAllAction->setObjectName(QStringLiteral("editRevertAllAction"));
    // Covers every action in the menu, including any added to it before this constructor ran.
    for (QAction* action : menu->actions())
        action->setShortcutContext(Qt::WindowShortcut);

    for (const FormIndex::FieldEntry& entry : index.fields()) {
        // The set focusedKey searches to find which field holds the focus.
        fields.insert(entry.widget);
        entry.widget->installEventFilter(this);
    }
    connect(&model, &ConfigurationModel::historyChanged, this, &EditActions::updateActions);
    connect(&model, &ConfigurationModel::baseChanged, this, &EditActions::updateActions);
    connect(&model, &ConfigurationModel::valueChanged, this, &EditActions::updateActions);
    connect(&model, &ConfigurationModel::reset, this, &EditActions::updateActions);
    connect(menu, &QMenu::aboutToShow, this, &EditActions::updateActions);
    updateActions();
}

void EditActions::updateActions() {
    undoAction->setEnabled(model.canUndo());
    undoAction->setText(model.canUndo() ? tr("&Undo %1").arg(model.undoText()) : tr("&Undo"));
    redoAction->setEnabled(model.canRedo());
    redoAction->setText(model.canRedo() ? tr("&Redo %1").arg(model.redoText()) : tr("&Redo"));
    const bool anyChange = !model.changedKeys().isEmpty();
    revertFieldAction->setEnabled(anyChange);
    revertTabAction->setEnabled(anyChange);
    // Also enabled when no key differs but the version does, because revertAll restores the base's
    // version as well.
    revertAllAction->setEnabled(anyChange || model.version() != model.base().version);
}

QString EditActions::focusedKey() const {
    // Walks up from the focus widget, so a focused child inside a field still resolves to that
    // field's key.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (fields.contains(w))
            return w->objectName();
    return {};
}

void EditActions::revertField(const QString& key) {
    // Named as the form shows the field; its key is in the field's tool tip.
    if (!key.isEmpty())
        model.revert(tr("Revert %1").arg(index.settingCaption(key)), {key});
}

void EditActions::revertTab(QWidget* page) {
    QStringList keys;
    // Only changed keys the change marks place on `page`; a null page matches none.
    for (const QString& key : model.changedKeys())
        if (page && marks.pageOf(key) == page)
            keys << key;
    model.revert(tr("Revert tab %1").arg(index.tabCaption(page)), keys);
}

// Everything as the base holds it, its version too; the form follows the model to that version.
void EditActions::revertAll() {
    const ConfigurationModel::Base& base = model.base();
    // Without a base there is nothing to revert to.
    if (base.kind == ConfigurationModel::BaseKind::None)
        return;
    // The version switch and the revert become one undo step named by endBulk.
    model.beginBulk();
    if (base.version != model.version()) {
        // The base's keys in the order the form writes them.
        QStringList keys;
        for (const FormIndex::FieldEntry& entry : index.fields())
            if (base.values.contains(entry.widget->objectName()))
                keys << entry.widget->objectName();
        // Runs before the revert, so the keys that still differ are looked up under the base's
        // version.
        model.replace(QString(), base.version, keys, base.values);
    }
    model.revert(QString(), model.changedKeys());
    model.endBulk(tr("Revert everything"));
}

void EditActions::showContextMenu(QWidget* field, const QPoint& globalPos) {
    auto* edit = qobject_cast<QLineEdit*>(field);
    QMenu* menu = edit ? edit->createStandardContextMenu() : new QMenu(field);
    // The menu deletes itself once closed, since popup does not wait for a choice.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // A line edit keeps its standard menu, with the reverts after a separator; other fields get
    // only the reverts.
    if (edit)
        menu->addSeparator();
    const QString key = field->objectName();
    QAction* one = menu->addAction(tr("Revert field"), this, [this, key] { revertField(key); });
    // Enabled only for this field's own change; the tab and whole-form entries copy the Edit menu
    // actions' state.
    one->setEnabled(model.isChanged(key));
    QWidget* page = marks.pageOf(key);
    menu->addAction(tr("Revert tab"), this, [this, page] { revertTab(page); })->setEnabled(revertTabAction->isEnabled());
    menu->addAction(tr("Revert everything"), this, &EditActions::revertAll)->setEnabled(revertAllAction->isEnabled());
    menu->popup(globalPos);
}

bool EditActions::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Not taken by the field: the window's undo and redo run instead of the field's own.
        if (isUndoOrRedo(static_cast<QKeyEvent*>(event))) {
            // Ignoring the override while consuming it leaves the key unclaimed by the field, so
            // the window's shortcut runs instead.
            event->ignore();
            return true;
        }
        break;
    case QEvent::ContextMenu:
        showContextMenu(static_cast<QWidget*>(watched), static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
