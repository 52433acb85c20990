#pragma once

// The editor's File > "Export sheet…" and "Print…": the form alone as a configuration sheet,
// every setting of its version under the caption and tab the form shows it with.

#include "sheet/configurationSheet.h"

#include <QObject>

class QAction;
class QMenu;
class frmProject;

class SheetActions : public QObject {
    Q_OBJECT

public:
    // Adds the two entries at the end of `menu`; a child of the editor.
    SheetActions(frmProject& editor, QMenu* menu);

    ConfigurationSheet sheet() const;
    void exportSheet();
    void print();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void retranslate();

    frmProject& editor;
    QAction* exportAction;
    QAction* printAction;
};
