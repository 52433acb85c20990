// The version table: one row per layout, each running the one engine on its table.
#include "gener/layouts.h"

#include "gener/versions.h"
#include "layout_engine.h"

#include <array>

namespace ostrel {

namespace {

template <const layout& L> int encode(stext& st, unsigned& size, unsigned char* image) {
    return layout_encode(L, st, size, image);
}

template <const layout& L> int decode(unsigned size, const unsigned char* image, std::FILE* out) {
    return layout_decode(L, size, image, out);
}

template <const layout& L> constexpr efmt row() {
    return {L.version, encode<L>, decode<L>};
}

// Sorted by byte-wise comparison of the version, for binary search.
const std::array table = {
    row<layout_vzor>(), row<layout_1_1>(), row<layout_1_2>(), row<layout_1_3>(), row<layout_1_4>(),
    row<layout_1_5>(),  row<layout_1_6>(), row<layout_1_7>(), row<layout_1_8>(), row<layout_1_9>(),
    row<layout_2_0>(),  row<layout_2_1>(), row<layout_2_2>(),
};

const std::array<const layout*, table.size()> layouts = {
    &layout_vzor, &layout_1_1, &layout_1_2, &layout_1_3, &layout_1_4, &layout_1_5, &layout_1_6,
    &layout_1_7,  &layout_1_8, &layout_1_9, &layout_2_0, &layout_2_1, &layout_2_2,
};

} // namespace

std::span<const efmt> layout_efmts() {
    return table;
}
std::span<const layout* const> all_layouts() {
    return layouts;
}

} // namespace ostrel
