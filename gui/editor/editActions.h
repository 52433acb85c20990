#pragma once

// The editor's Edit menu and the fields' context menus: undo and redo of the configuration
// model's steps (named after the step), and a field, a tab or everything back to the base. The
// fields' own undo keys are left to the window, so that Ctrl+Z always undoes a step of the model.

#include <QObject>
#include <QSet>
#include <QString>

class ChangeMarks;
class ConfigurationModel;
class FormIndex;
class QAction;
class QMenu;
class QTabWidget;
class QWidget;

class EditActions : public QObject {
    Q_OBJECT

public:
    // A child of `parent`; `index` and the widgets outlive it.
    EditActions(ConfigurationModel& model, const FormIndex& index, QMenu* menu, const ChangeMarks& marks,
                QTabWidget* tabWidget, QObject* parent);

    // Each is one step of the model; nothing happens without a base or a change.
    void revertField(const QString& key);
    void revertTab(QWidget* page);
    void revertAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateActions();
    QString focusedKey() const;
    void showContextMenu(QWidget* field, const QPoint& globalPos);

    ConfigurationModel& model;
    const FormIndex& index;
    const ChangeMarks& marks;
    QTabWidget* tabWidget;
    QSet<QWidget*> fields;
    QAction* undoAction;
    QAction* redoAction;
    QAction* revertFieldAction;
    QAction* revertTabAction;
    QAction* revertAllAction;
};
