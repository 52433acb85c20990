#pragma once
// The words a form shows around a field, which name it in the search, the compare window, the
// configuration sheet and for screen readers.

#include <QStringList>

class QWidget;

namespace fieldcaption {

// Outermost first: its group's title, the label on its left in its row, its column's heading and
// its own text (a check box's); mnemonic '&' and a closing ':' taken off, no text twice.
QStringList partsOf(const QWidget* field);

} // namespace fieldcaption
