// libFuzzer target: any bytes as a configuration text. Loading and encoding must report, never
// crash or trip the sanitizers.
#include "fuzz_encode_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_encode_input(data, size);
    return 0;
}
