// The layout table of every EEPROM version.
#pragma once

#include "gener/layout.h"

#include <span>

namespace ostrel {

extern const layout layout_2_2;

// Every layout, sorted by version as the version table is.
std::span<const layout* const> all_layouts();

} // namespace ostrel
