// runo-modem: the modem responder on a serial port or a pseudo-terminal, for scripted bench
// tests and CI.
#include "modemLoop.h"
#include "modemOptions.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::string error;
    auto options = modem::parseModemOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "runo-modem: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(modem::modemUsage, stdout);
        return 0;
    }
    return modem::runModem(*options);
}
