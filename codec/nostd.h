// Numeric helpers whose exact rounding and tie rules the stored images depend on.
#pragma once

#include <cstdint>

namespace ostrel {

// Nearest integer, a tie going to the even neighbour (2.5 -> 2, 3.5 -> 4). The caller keeps x
// within the 32-bit range.
int32_t lrint(double x);

// a when a > b, otherwise b.
double fmax(double a, double b);
// b when b <= a, otherwise a.
double fmin(double a, double b);

// Decimal places needed to show a value known to within +-x (x != 0): ceil(-log10(2|x|)), at least 0.
int tol_decimals(double x);

} // namespace ostrel
