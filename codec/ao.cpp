// The analog output: uof, kor and format, 2 bytes each.
#include "ai.h"
#include "elemen.h"
#include "element_codecs.h"

#include <cassert>
#include <cmath>
#include <cstring>

namespace ostrel {

namespace {

// 10^(format - 5) * 4194304, that is 2^22; format 4 gives 419430.4, so KOR 0.05 is stored as
// 20972.
double ao_calc_kor_factor(long format) {
    double f = std::pow(10.0, static_cast<double>(format - 5)) * 4194304;
    dbgprintf("ao.c: kor_factor = %f\n", f);
    return f;
}

// A fixed factor; UOF can therefore lie within ±32767 / 25.6, about ±1279.96.
double ao_calc_uof_factor() {
    double f = 25.6;
    dbgprintf("ao.c: uof_factor = %f\n", f);
    return f;
}

} // namespace

bool ao_encode([[maybe_unused]] int nbin, unsigned char* out, txt_span txt, sym_span usym) {
    assert(nbin == 6 && txt.size() == 3);
    // An undefined output is six zero bytes; the decoder reads a kor of 0 as undefined.
    if (!strdefined(txt)) {
        std::memset(out, 0, 6);
        return true;
    }
    double uof = 0, kor = 0;
    long format = 0;
    if (!xstrtod(txt[0], usym[0], uof) || !xstrtod(txt[1], usym[1], kor) || !xstrtol(txt[2], usym[2], format))
        return false;
    // The format is checked before the factor, which is computed from it.
    if (format < 0 || format > 4) {
        const usym_t syms[] = {usym[2]};
        eprintf_sym(syms, "Format should be in range [%ld,%ld], not %ld.", 0L, 4L, format);
        return false;
    }
    double kf = ao_calc_kor_factor(format);
    long r_kor = ai_round(kf * kor);
    const usym_t kor_sym[] = {usym[1]};
    // Zero is refused because it is the mark of an unset output.
    if (r_kor == 0) {
        eprintf_sym(kor_sym, "KOR should be nonzero in machine precision of Runo, not %f.", kor);
        return false;
    }
    if (r_kor < -AI_FIELD_MAX || r_kor > AI_FIELD_MAX) {
        eprintf_sym(kor_sym, "KOR should be in range [%f,%f], not %f.", -AI_FIELD_MAX / kf, AI_FIELD_MAX / kf,
                    kor);
        return false;
    }
    double uf = ao_calc_uof_factor();
    long r_uof = ai_round(uf * uof);
    if (r_uof < -AI_FIELD_MAX || r_uof > AI_FIELD_MAX) {
        const usym_t syms[] = {usym[0]};
        eprintf_sym(syms, "UOF should be in range [%f,%f], not %f.", -AI_FIELD_MAX / uf, AI_FIELD_MAX / uf,
                    uof);
        return false;
    }
    // Each later long_encode is evaluated before `&& ok`, so all three fields are written and
    // reported.
    bool ok = long_encode(2, out, r_uof, usym[0]);
    ok = long_encode(2, out + 2, r_kor, usym[1]) && ok;
    return long_encode(2, out + 4, format, usym[2]) && ok;
}

bool ao_decode([[maybe_unused]] int nbin, const unsigned char* in, sym_span, dec_writer& w) {
    assert(nbin == 6);
    long uof = long_decode(2, in);
    long kor = long_decode(2, in + 2);
    long format = long_decode(2, in + 4);
    // kor 0 is the encoder's mark for an undefined output, so it prints three "undefined" values.
    if (kor == 0) {
        for (int i = 0; i < 3; ++i)
            dec_printf(w, "%s", "undefined");
        return true;
    }
    // Stored values outside the ranges encoding allows are refused rather than scaled.
    if (kor < -AI_FIELD_MAX || kor > AI_FIELD_MAX || uof < -AI_FIELD_MAX || uof > AI_FIELD_MAX ||
        format < 0 || format > 4) {
        eprintf("ao: Invalid EEPROM data: format=%ld, kor=%ld, uof=%ld.", format, kor, uof);
        return false;
    }
    // Printed with %f, six decimals, regardless of how precise each stored value is.
    dec_printf(w, "%f", static_cast<double>(uof) / ao_calc_uof_factor());
    dec_printf(w, "%f", static_cast<double>(kor) / ao_calc_kor_factor(format));
    dec_printf(w, "%lu", static_cast<unsigned long>(format));
    return true;
}

} // namespace ostrel
