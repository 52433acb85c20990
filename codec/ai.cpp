/*
 * Converts an analog input's scaling between the engineering values a user types and the integers
 * the module stores. ai_user_to_runo checks format 0..4 and gain 0..7, scales KOR and UOF by
 * factors that depend on format and gain, rounds and range-checks them, then maps the alarm limits
 * through the line x = c0 + c1 * h built from the stored values. ai_runo_to_user runs the same
 * steps backwards and also reports half a stored unit as each value's tolerance. Both report
 * errors and return false before the output is written; ai_user_to_runo writes r only at its end.
 */
#include "ai.h"

#include "nostd.h"

#include <cmath>

namespace ostrel {

long ai_round(double x) {
    constexpr double far = 1e12;
    // NaN compares false with every bound, so it needs its own test; it is sent to the positive
    // bound.
    if (std::isnan(x) || x > far)
        return static_cast<long>(far);
    if (x < -far)
        return -static_cast<long>(far);
    return static_cast<long>(std::nearbyint(x));
}

// 10^(5 - format) * 2^(2 - gain); format 2 with gain 0 gives 1000 * 4 = 4000, format 4 with gain 7
// gives 10 / 32 = 0.3125.
double ai_calc_kor_factor(long format, long gain) {
    double f = std::pow(10.0, static_cast<double>(5 - format)) * std::pow(2.0, static_cast<double>(2 - gain));
    dbgprintf("ai.c: kor_factor = %f\n", f);
    return f;
}

// 2^(gain + 12) / 10; gain 0 gives 409.6, gain 7 gives 52428.8.
double ai_calc_uof_factor(long gain) {
    double f = std::pow(2.0, static_cast<double>(gain + 12)) / 10;
    dbgprintf("ai.c: uof_factor = %f\n", f);
    return f;
}

// c0 = -uof * uf and c1 = uf / kor, so x = uf * (h / kor - uof); with uof 0, kor 1 and gain 0, h =
// 10 gives x = 4096.
void ai_calc_polynom(double uof, double kor, long gain, double& c0, double& c1) {
    double uf = ai_calc_uof_factor(gain);
    c0 = -uof * uf;
    c1 = uf / kor;
    dbgprintf("ai.c: x = %f + (%f) * h\n", c0, c1);
}

void ai_runo_set_empty(ai_runo& r) {
    r = ai_runo{};
}

bool ai_runo_is_empty(const ai_runo& r) {
    // Only kor is tested: encoding refuses a zero KOR and decoding refuses one too, so zero marks
    // an unset element.
    return r.kor == 0;
}

bool ai_user_to_runo(const ai_user& u, ai_runo& r) {
    dbgprintf("ai_user_to_runo: UOF = %f, KOR = %f, format = %ld, gain = %ld\n", u.uof, u.kor, u.format,
              u.gain);
    // Format and gain are checked first because both factors are computed from them.
    if (u.format < 0 || u.format > 4) {
        const usym_t syms[] = {u.sym_format};
        eprintf_sym(syms, "Format should be in range [%ld,%ld], not %ld.", 0L, 4L, u.format);
        return false;
    }
    if (u.gain < 0 || u.gain > 7) {
        const usym_t syms[] = {u.sym_gain};
        eprintf_sym(syms, "Gain should be in range [%ld,%ld], not %ld.", 0L, 7L, u.gain);
        return false;
    }
    double kf = ai_calc_kor_factor(u.format, u.gain);
    double uf = ai_calc_uof_factor(u.gain);
    ai_runo m;
    m.format = u.format;
    m.gain = u.gain;
    // With KOR 1.0, format 2 and gain 0 the stored kor is 4000; UOF 0.5 with gain 0 is 204.8,
    // stored as 205.
    m.kor = ai_round(kf * u.kor);
    m.uof = ai_round(uf * u.uof);
    dbgprintf("ai_user_to_runo: uof = %ld, kor = %ld\n", m.uof, m.kor);
    const usym_t kor_sym[] = {u.sym_kor};
    // A zero kor would also read back as an empty element and would make c1 divide by zero.
    if (m.kor == 0) {
        eprintf_sym(kor_sym, "KOR should be nonzero in machine precision of Runo, not %e.", u.kor);
        return false;
    }
    if (m.kor < -AI_FIELD_MAX || m.kor > AI_FIELD_MAX) {
        // The limits are shown in user units, ±32767 / kf; with kf 4000 that is ±8.19175.
        eprintf_sym(kor_sym, "KOR should be in range [%g,%g], not %g.", -AI_FIELD_MAX / kf, AI_FIELD_MAX / kf,
                    u.kor);
        return false;
    }
    if (m.uof < -AI_FIELD_MAX || m.uof > AI_FIELD_MAX) {
        const usym_t syms[] = {u.sym_uof};
        eprintf_sym(syms, "UOF should be in range [%f,%f], not %f.", -AI_FIELD_MAX / uf, AI_FIELD_MAX / uf,
                    u.uof);
        return false;
    }
    // The limits are placed on the line the module will apply, that is with the offset and
    // factor as stored: computed from the typed values instead, a limit would move each time a
    // decoded configuration is encoded again.
    double c0 = 0, c1 = 0;
    ai_calc_polynom(static_cast<double>(m.uof) / uf, static_cast<double>(m.kor) / kf, u.gain, c0, c1);
    // A negative kor makes the line fall, so the user's low limit lands on the higher raw value;
    // an unused limit takes the raw end that leaves its side open, which is 4095 for an unused low
    // limit on a falling line.
    bool falling = m.kor < 0;
    long u_lo = u.lo_used ? ai_round(u.lo * c1 + c0) : falling ? AI_RAW_MAX : 0;
    long u_hi = u.hi_used ? ai_round(u.hi * c1 + c0) : falling ? 0 : AI_RAW_MAX;
    dbgprintf("ai_user_to_runo: lo_used = %d, u_lo = %ld, hi_used = %d, u_hi = %ld\n", u.lo_used, u_lo,
              u.hi_used, u_hi);
    // Swapping keeps lo at or below hi in raw order whichever way the line runs.
    m.lo = falling ? u_hi : u_lo;
    m.hi = falling ? u_lo : u_hi;
    if (!(0 <= m.lo && m.lo <= m.hi && m.hi <= AI_RAW_MAX)) {
        // a and b are the user values at raw 0 and 4095; on a falling line a exceeds b, so they
        // are passed through min_tie_second and max_tie_second before printing.
        double a = (0 - c0) / c1;
        double b = (AI_RAW_MAX - c0) / c1;
        const usym_t syms[] = {u.sym_lo, u.sym_hi};
        eprintf_sym(syms, "Alarm limits should define a nonempty subset of [%f,%f].", min_tie_second(a, b),
                    max_tie_second(a, b));
        return false;
    }
    r = m;
    return true;
}

bool ai_runo_to_user(const ai_runo& r, ai_user& u, ai_tolerance& tol) {
    dbgprintf("ai.c: format=%ld, gain=%ld, kor=%ld, uof=%ld, lo=%ld, hi=%ld.\n", r.format, r.gain, r.kor,
              r.uof, r.lo, r.hi);
    // The same bounds as encoding, applied to stored data; callers test for an empty element
    // before calling, since kor 0 is refused here.
    if (r.format < 0 || r.format > 4 || r.gain < 0 || r.gain > 7 || r.kor == 0 || r.kor < -AI_FIELD_MAX ||
        r.kor > AI_FIELD_MAX || r.uof < -AI_FIELD_MAX || r.uof > AI_FIELD_MAX) {
        eprintf("ai_runo_to_user: Invalid EEPROM data: format=%ld, gain=%ld, kor=%ld, uof=%ld.", r.format,
                r.gain, r.kor, r.uof);
        return false;
    }
    double kf = ai_calc_kor_factor(r.format, r.gain);
    double uf = ai_calc_uof_factor(r.gain);
    u.format = r.format;
    u.gain = r.gain;
    u.kor = static_cast<double>(r.kor) / kf;
    u.uof = static_cast<double>(r.uof) / uf;
    // Half a stored unit in user terms; kf 4000 gives ±0.000125.
    tol.kor = 0.5 / kf;
    tol.uof = 0.5 / uf;
    dbgprintf("ai.c: KOR = %f +- %.0e, UOF = %f +- %.0e\n", u.kor, tol.kor, u.uof, tol.uof);
    long m1 = r.lo, m2 = r.hi;
    // Swapped limits are only warned about; both are used in raw order from here on.
    if (m2 < m1) {
        eprintf("Warning: lo > hi.");
        std::swap(m1, m2);
    }
    long raw_lo = 0, raw_hi = 0;
    // A limit at the raw end (0 or 4095) is read as unused, mirroring the defaults that encoding
    // picks; on a falling line the raw high limit is the user's low one.
    if (r.kor < 0) {
        u.lo_used = m2 < AI_RAW_MAX;
        u.hi_used = m1 > 0;
        raw_lo = m2;
        raw_hi = m1;
    } else {
        u.lo_used = m1 > 0;
        u.hi_used = m2 < AI_RAW_MAX;
        raw_lo = m1;
        raw_hi = m2;
    }
    dbgprintf("ai_runo_to_user: u_lo = %ld, u_hi = %ld\n", raw_lo, raw_hi);
    double c0 = 0, c1 = 0;
    // The line is built from the decoded UOF and KOR, which is the same line that encoding built
    // from the stored values.
    ai_calc_polynom(u.uof, u.kor, u.gain, c0, c1);
    if (u.lo_used)
        u.lo = (static_cast<double>(raw_lo) - c0) / c1;
    if (u.hi_used)
        u.hi = (static_cast<double>(raw_hi) - c0) / c1;
    // Half a raw unit expressed in user units; fabs covers a falling line.
    tol.lohi = 0.5 / std::fabs(c1);
    dbgprintf("ai.c: LOHI_tol = %e\n", tol.lohi);
    return true;
}

} // namespace ostrel
