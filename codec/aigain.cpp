// One analog input with its own gain: uof, kor, format, lo, hi (2 bytes each) and the gain byte.
#include "ai_element.h"
#include "elemen.h"

#include <cassert>

namespace ostrel {

// Eleven bytes: fields at 0..9 and the gain at byte 10; when strdefined says no, r stays the empty
// default (kor 0, hi 4095, gain 0) and is written as that.
bool aigain_encode([[maybe_unused]] int nbin, unsigned char* out, txt_span txt, sym_span usym) {
    assert(nbin == 11 && txt.size() == 6);
    ai_runo r;
    if (strdefined(txt)) {
        ai_user u;
        u.sym_lo = usym[3];
        u.sym_hi = usym[4];
        u.sym_gain = usym[5];
        // The gain is parsed before ai_user_to_runo because both scaling factors depend on it.
        if (!ai_parse_scaling(txt, usym, u) || !xstrtol(txt[5], usym[5], u.gain) ||
            !ai_parse_limit(txt[3], usym[3], "-inf", u.lo_used, u.lo) ||
            !ai_parse_limit(txt[4], usym[4], "+inf", u.hi_used, u.hi) || !ai_user_to_runo(u, r))
            return false;
    }
    bool ok = ai_write_runo(out, r, true, usym);
    return long_encode(1, out + 10, r.gain, usym[5]) && ok;
}

bool aigain_decode([[maybe_unused]] int nbin, const unsigned char* in, [[maybe_unused]] sym_span usym,
                   dec_writer& w) {
    assert(nbin == 11 && usym.size() == 6);
    ai_runo r = ai_read_runo(in, true);
    r.gain = long_decode(1, in + 10);
    // An empty element is printed as six "undefined" values, one for each text the encoder takes.
    if (ai_runo_is_empty(r)) {
        for (int i = 0; i < 6; ++i)
            dec_printf(w, "%s", "undefined");
        return true;
    }
    ai_user u;
    ai_tolerance tol;
    if (!ai_runo_to_user(r, u, tol))
        return false;
    ai_write_user(w, u, tol, true);
    dec_printf(w, "%ld", u.gain);
    return true;
}

} // namespace ostrel
