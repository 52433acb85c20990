// Version 1.9: a fixed 1024-byte image with the version number and two timing fields, no texts.
#include "gener/layouts.h"

namespace ostrel {

namespace {

constexpr step fixed_1_9[] = {
    version_number(2),
    uint_be(14, 2, "f_time_out_value"),
    uint_le(16, 1, "time_multiplier"),
};

} // namespace

const layout layout_1_9 = {.fixed = fixed_1_9, .fixed_size = 1024};

} // namespace ostrel
