#pragma once

// The module password, the PIN and the two GPRS passwords are shown as dots, each with a "Show"
// box beside it that shows the characters while it is checked.

class QWidget;

namespace secretfields {

// Beside the secret fields of the editor `form`.
void addShowToggles(QWidget& form);

} // namespace secretfields
