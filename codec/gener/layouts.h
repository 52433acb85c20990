// Every EEPROM layout the converter knows, as rows of the version table.
#pragma once

#include "efmt.h"

#include <span>

namespace ostrel {

std::span<const efmt> layout_efmts();

} // namespace ostrel
