#pragma once

// The module password, the PIN and the two GPRS passwords are shown as dots, each with a "Show"
// box beside it that shows the characters while it is checked.

class frmProject;

namespace secretfields {

void addShowToggles(frmProject& editor);

} // namespace secretfields
