#pragma once

// The editor's File > "Export sheet…" and "Print…": the form alone as a configuration sheet,
// every setting of its version under the caption and tab the form shows it with.

#include "sheet/configurationSheet.h"

#include <QObject>

class ConfigurationModel;
class FormIndex;
class ModuleSession;
class QAction;
class QMenu;
class QWidget;

class SheetActions : public QObject {
    Q_OBJECT

public:
    // Adds the two entries at the end of `menu`; a child of `window`, the editor whose fields
    // `index` lists and whose session's module the sheet names.
    SheetActions(const ConfigurationModel& model, const FormIndex& index, const ModuleSession& session,
                 QWidget* window, QMenu* menu);

    ConfigurationSheet sheet() const;
    void exportSheet();
    void print();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void retranslate();

    const ConfigurationModel& model;
    const FormIndex& index;
    const ModuleSession& session;
    QWidget* window;
    QAction* exportAction;
    QAction* printAction;
};
