#pragma once

// The tabs and settings the compare window and the sheets group their rows by: one table per tab
// of the editor, each setting under the caption the form shows it with (the editor's FormIndex
// gives them).

#include <QList>
#include <QString>

struct CompareField {
    QString key;
    QString caption;
};

struct CompareTab {
    QString caption;
    QList<CompareField> fields;
};
