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

const std::array table = {
    row<layout_2_2>(),
};

const std::array<const layout*, table.size()> layouts = {
    &layout_2_2,
};

} // namespace

std::span<const efmt> layout_efmts() {
    return table;
}
std::span<const layout* const> all_layouts() {
    return layouts;
}

} // namespace ostrel
