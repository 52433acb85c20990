#pragma once

// The editor by keyboard alone: Enter in a field ends the edit as Tab does (no module operation
// is a default button that Enter would start), Enter on a button presses it, Tab goes through
// the header, the module buttons, the tabs and then each page's groups column by column, top to
// bottom, and the pages' scroll areas are no Tab stops of their own.

#include <QObject>

class FormIndex;
class QWidget;

class EditorKeyboard : public QObject {
    Q_OBJECT

public:
    // After the editor's widgets are all made; a child of `window`, whose fields and pages
    // `index` lists.
    EditorKeyboard(QWidget& window, const FormIndex& index);

    // The Tab order of a page's widgets: its groups by columns, top to bottom; the widgets inside
    // a group as they read, row by row.
    static QList<QWidget*> pageOrder(QWidget* content);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void orderTabStops();

    QWidget& editor;
    const FormIndex& index;
};
