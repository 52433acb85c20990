#pragma once

// What a tool window says about the rights its login gave: the module grants level 0
// (administrator) or 1 (user) at the login; a direct serial connection has administrator rights.

#include <QString>

namespace sessionrights {

bool isAdministrator(int level);
// The line a window shows, such as "Rights: administrator".
QString text(int level);
// The tool tip of a control that a user login leaves disabled: what it needs and why it is off.
// `action` says what the control does ("Writing the module").
QString missing(const QString& action);

} // namespace sessionrights
