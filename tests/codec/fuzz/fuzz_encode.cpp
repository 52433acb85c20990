// libFuzzer target: any bytes as a configuration text. Loading and encoding must report, never
// crash or trip the sanitizers.
#include "efmt.h"
#include "stext.h"
#include "util.h"

#include <array>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::FILE* sink = std::fopen("/dev/null", "w");
    static std::array<unsigned char, ostrel::EEPROM_SIZE> image;
    ostrel::diag_stream = sink;
    std::FILE* in = size ? fmemopen(const_cast<uint8_t*>(data), size, "r") : std::fopen("/dev/null", "r");
    auto st = ostrel::stext_load(in);
    std::fclose(in);
    if (!st)
        return 0;
    unsigned out_size = 0;
    ostrel::efmt_encode(*st, out_size, image.data());
    return 0;
}
