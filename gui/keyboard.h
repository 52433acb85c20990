#pragma once

// Keyboard habits shared by Telvor's windows: an Alt chord that no menu or button takes never
// types its letter into a field, and a button or field that an operation switched off gets the
// focus back when it is switched on again, unless the user has moved the focus meanwhile.

class QWidget;

namespace keyboard {

// Installed on the application once, before any window opens.
void guardAltChords();

// For every widget of `window` (and those added later to it).
void returnFocusAfterOperations(QWidget* window);

} // namespace keyboard
