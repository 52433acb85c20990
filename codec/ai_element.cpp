/*
 * Helpers the analog elements share. Text fields are parsed into an ai_user, recording each
 * field's symbol so that later messages can name it. Decoded values are written with as many
 * decimals as their tolerance supports. The module fields are packed and unpacked as 2-byte values
 * at offsets 0, 2 and 4, and at 6 and 8 when limits are present.
 */
#include "ai_element.h"

#include "elemen.h"
#include "nostd.h"

#include <cstring>

namespace ostrel {

bool ai_parse_limit(const char* txt, usym_t sym, const char* none, int& used, double& value) {
    // Only an exact match with `none` marks the limit unused; used is set to 1 before parsing,
    // even if parsing then fails.
    if (std::strcmp(txt, none) == 0) {
        used = 0;
        return true;
    }
    used = 1;
    return xstrtod(txt, sym, value);
}

bool ai_parse_scaling(txt_span txt, sym_span usym, ai_user& u) {
    // The symbols are stored before parsing so that ai_user_to_runo's messages can name fields;
    // the && chain stops at the first field that fails.
    u.sym_uof = usym[0];
    u.sym_kor = usym[1];
    u.sym_format = usym[2];
    return xstrtod(txt[0], usym[0], u.uof) && xstrtod(txt[1], usym[1], u.kor) &&
           xstrtol(txt[2], usym[2], u.format);
}

void ai_write_user(dec_writer& w, const ai_user& u, const ai_tolerance& tol, bool with_limits) {
    dec_printf(w, "%.*f", tol_decimals(tol.uof), u.uof);
    dec_printf(w, "%.*f", tol_decimals(tol.kor), u.kor);
    dec_printf(w, "%ld", u.format);
    if (!with_limits)
        return;
    if (u.lo_used)
        dec_printf(w, "%.*f", tol_decimals(tol.lohi), u.lo);
    else
        dec_printf(w, "%s", "-inf");
    if (u.hi_used)
        dec_printf(w, "%.*f", tol_decimals(tol.lohi), u.hi);
    else
        dec_printf(w, "%s", "+inf");
}

// Each later long_encode sits left of `&& ok`, so every field is still encoded and reported after
// an earlier failure.
bool ai_write_runo(unsigned char* out, const ai_runo& r, bool with_limits, sym_span usym) {
    bool ok = long_encode(2, out, r.uof, usym[0]);
    ok = long_encode(2, out + 2, r.kor, usym[1]) && ok;
    ok = long_encode(2, out + 4, r.format, usym[2]) && ok;
    if (with_limits) {
        ok = long_encode(2, out + 6, r.lo, usym[3]) && ok;
        ok = long_encode(2, out + 8, r.hi, usym[4]) && ok;
    }
    return ok;
}

ai_runo ai_read_runo(const unsigned char* in, bool with_limits) {
    ai_runo r;
    r.uof = long_decode(2, in);
    r.kor = long_decode(2, in + 2);
    r.format = long_decode(2, in + 4);
    // Without limits, lo and hi keep the defaults 0 and 4095, which decoding reads as both limits
    // unused.
    if (with_limits) {
        r.lo = long_decode(2, in + 6);
        r.hi = long_decode(2, in + 8);
    }
    return r;
}

} // namespace ostrel
