#include "nostd.h"

#include <cmath>

namespace ostrel {

int32_t lrint(double x) {
    double r = std::nearbyint(x); // the default rounding mode rounds ties to even
    return static_cast<int32_t>(r);
}

double max_tie_second(double a, double b) {
    return a > b ? a : b;
}

double min_tie_second(double a, double b) {
    return b <= a ? b : a;
}

int tol_decimals(double x) {
    double d = std::ceil(-std::log10(2 * std::fabs(x)));
    return d > 0 ? static_cast<int>(d) : 0;
}

} // namespace ostrel
