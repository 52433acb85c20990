// libFuzzer target: any bytes as an EEPROM image. Decoding must report, never read outside the
// image or trip the sanitizers.
#include "efmt.h"
#include "util.h"

#include <cstdio>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::FILE* sink = std::fopen("/dev/null", "w");
    ostrel::diag_stream = sink;
    if (size == 0 || size > ostrel::EEPROM_SIZE)
        return 0;
    // An exact copy, so that a read past the image is a read past the allocation.
    auto image = std::make_unique<unsigned char[]>(size);
    std::memcpy(image.get(), data, size);
    ostrel::efmt_decode(static_cast<unsigned>(size), image.get(), sink);
    return 0;
}
