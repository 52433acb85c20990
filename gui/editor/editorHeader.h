#pragma once

// The editor's header, a row of its own under the menu bar: how many settings changed since the
// base, the switch that shows the changed rows only, and the search box. Each is a Tab stop with
// an accessible name; the count's name follows every change, so that a screen reader hears it.
// The menu bar keeps its whole width for the menus at any size of the window.

#include <QWidget>

class ConfigurationModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenuBar;

class EditorHeader : public QWidget {
    Q_OBJECT

public:
    EditorHeader(const ConfigurationModel& model, QWidget* window);

    // The menu bar and this row become the top of the window, above its layout.
    void placeUnder(QMenuBar* bar);

    QLabel* changeCount() const { return count; }
    QCheckBox* changedOnly() const { return onlyChanged; }
    QLineEdit* searchBox() const { return search; }
    // The focus into the search box, its text selected (Edit > Search, Ctrl+F).
    void focusSearch();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void nameCount();

    const ConfigurationModel& model;
    QLabel* count;
    QCheckBox* onlyChanged;
    QLineEdit* search;
};
