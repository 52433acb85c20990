#include "gener/layouts.h"

namespace ostrel {

std::span<const efmt> layout_efmts() {
    return {};
}

} // namespace ostrel
