// The sample layout: an identifier, one string, one signed number and three groups of texts with
// several values each, without pointer slots or alignment.
#include "gener/layouts.h"

namespace ostrel {

namespace {

constexpr step fixed_vzor[] = {
    ident(16),
    str(16, 16, "textovy_udaj"),
    int_le(32, 2, "ciselny_udaj"),
};

constexpr text_op text_vzor[] = {simple("a:2"), simple("b:3"), simple("c:4")};

} // namespace

const layout layout_vzor = {.fixed = fixed_vzor, .fixed_size = 64, .text_end = 129, .text = text_vzor};

} // namespace ostrel
