#pragma once

// Windows that open where the user left them: size and position kept in the settings store under
// "/telvor/windows/<name>", and always brought back onto a screen that exists now.

#include <QSize>
#include <QString>

class QWidget;

namespace windowplacement {

// Gives the window its stored size and position, or `preferred` centred on the screen; either
// way within the available area of the screen it opens on. Call before the window is shown.
void restore(QWidget& window, const QString& name, QSize preferred);
// Stores the window's size and position; call when it closes.
void save(const QWidget& window, const QString& name);

} // namespace windowplacement
