// Durations: a 32-bit big-endian count of hundredths of a second, written as an amount and a unit.
#include "elemen.h"
#include "element_codecs.h"

#include <cassert>
#include <cmath>
#include <cstring>

namespace ostrel {

// Multiplies in long double so that a large amount times the unit's seconds keeps its digits
// before rounding to a whole count. For example, an amount of 1.5 with a 60-second unit gives 90
// seconds times the steps per second.
long double timer_count(double amount, unsigned seconds) {
    return std::nearbyint(static_cast<long double>(TIMER_STEPS_PER_SECOND) * seconds * amount);
}

// txt[0] is the amount and txt[1] the unit name. If several units share a name, the last match in
// timer_units wins.
bool timer_const_encode([[maybe_unused]] int nbin, unsigned char* out, txt_span txt, sym_span usym) {
    assert(nbin == 4 && txt.size() == 2);
    const timer_unit* u = nullptr;
    for (const timer_unit& candidate : timer_units)
        if (std::strcmp(candidate.name, txt[1]) == 0)
            u = &candidate;
    if (!u) {
        const usym_t syms[] = {usym[1]};
        eprintf_sym(syms, "Unknown unit '%s'.", txt[1]);
        return false;
    }
    double amount = 0;
    if (!xstrtod(txt[0], usym[0], amount))
        return false;
    // Both counts are checked: the unrounded one must lie in [0, 2^32), and the rounded one must
    // not reach 2^32, because a count just below 2^32 can round up to it.
    long double count = static_cast<long double>(TIMER_STEPS_PER_SECOND) * u->seconds * amount;
    long double rounded = timer_count(amount, u->seconds);
    // Also refuses a count that is not a number at all.
    if (!(count >= 0 && count < 4294967296.0L && rounded != 4294967296.0L)) {
        eprintf_sym(usym, "Overflow, %.1f doesn't fit in a 32-bit unsigned integer.",
                    static_cast<double>(count));
        return false;
    }
    // ulong_encode writes the four bytes, and swap_bytes then reverses them into the big-endian
    // order that decoding undoes.
    ulong_encode(4, out, static_cast<unsigned long>(rounded), usym[0]);
    swap_bytes(4, out);
    return true;
}

bool timer_const_decode([[maybe_unused]] int nbin, const unsigned char* in, sym_span, dec_writer& w) {
    assert(nbin == 4);
    unsigned char copy[4];
    std::memcpy(copy, in, 4);
    swap_bytes(4, copy);
    double seconds = static_cast<double>(ulong_decode(4, copy)) / TIMER_STEPS_PER_SECOND;
    // At 60 seconds or more timer_units[1] is used, and at 3600 or more timer_units[2]. For
    // example, 90 seconds prints 90 divided by timer_units[1].seconds, followed by that unit's
    // name.
    const timer_unit& u = seconds >= 3600 ? timer_units[2] : seconds >= 60 ? timer_units[1] : timer_units[0];
    dec_printf(w, "%g", seconds / u.seconds);
    dec_printf(w, "%s", u.name);
    return true;
}

} // namespace ostrel
