// runo-modem's work: open the line, answer on it, print the notices, take messages for the SIM
// from standard input, until SIGINT or SIGTERM. Waits in poll(2) only, so an idle modem costs no
// processor time.
#pragma once

#include "modemOptions.h"

namespace modem {

// The exit status: 0 ended by a signal, 1 the line could not be opened or failed.
int runModem(const ModemOptions& options);

} // namespace modem
