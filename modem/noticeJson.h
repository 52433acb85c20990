// The responder's notices as the JSON lines runo-modem prints.
#pragma once

#include "modemResponder.h"

#include <string>

namespace modem {

// One JSON object, no line end. Text that is not valid UTF-8 has U+FFFD in place of the bad bytes.
std::string noticeJson(const ModemNotice& notice);
std::string storedJson(int slot);

} // namespace modem
