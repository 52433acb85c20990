// The layout table of every EEPROM version. The version table (efmt.cpp) names them, each once.
#pragma once

#include "gener/layout.h"

namespace ostrel {

extern const layout layout_vzor;
extern const layout layout_1_1;
extern const layout layout_1_2;
extern const layout layout_1_3;
extern const layout layout_1_4;
extern const layout layout_1_5;
extern const layout layout_1_6;
extern const layout layout_1_7;
extern const layout layout_1_8;
extern const layout layout_1_9;
extern const layout layout_2_0;
extern const layout layout_2_1;
extern const layout layout_2_2;

} // namespace ostrel
