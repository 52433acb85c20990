// Writes the largest configuration text of the EEPROM version named on the command line.
#include "efmt.h"
#include "largest.h"

#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: largest_config VERSION\n", stderr);
        return 2;
    }
    if (const ostrel::efmt* e = ostrel::efmt_find(argv[1])) {
        std::fputs(ostrel::largest_text(*e).c_str(), stdout);
        return 0;
    }
    std::fprintf(stderr, "largest_config: no layout for version %s\n", argv[1]);
    return 1;
}
