#pragma once

// The editor's tabs and the captions of their fields, as the compare window groups its rows: one
// table per tab, each setting under the caption the form shows it with.

#include <QList>
#include <QString>

class frmProject;

struct CompareField {
    QString key;
    QString caption;
};

struct CompareTab {
    QString caption;
    QList<CompareField> fields;
};

// Every tab of the editor as it was built (also those the current version hides), with its
// fields in table order.
QList<CompareTab> compareTabs(const frmProject& editor);
