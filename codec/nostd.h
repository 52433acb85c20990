// Numeric helpers whose exact rounding and tie rules the stored images depend on.
#pragma once

#include <cstdint>

namespace ostrel {

// Nearest integer, a tie going to the even neighbour (2.5 -> 2, 3.5 -> 4). The caller keeps x
// within the 32-bit range.
int32_t lrint(double x);

// The larger of a and b; when they compare equal (0.0 and -0.0 too), b. std::fmax leaves the
// sign of a zero tie open; the limits printed in messages depend on this one.
double max_tie_second(double a, double b);
// The smaller of a and b; when they compare equal, b.
double min_tie_second(double a, double b);

// Decimal places needed to show a value known to within +-x (x != 0): ceil(-log10(2|x|)), at least 0.
int tol_decimals(double x);

} // namespace ostrel
