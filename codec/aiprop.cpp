// A group of analog inputs sharing one gain: the inputs with alarm limits first (uof, kor,
// format, lo, hi), then those without (uof, kor, format), then the gain byte.
#include "ai_element.h"
#include "elemen.h"

#include <cassert>

namespace ostrel {

namespace {

struct input_place {
    bool alarm;
    std::size_t byte;  // first byte in the element
    std::size_t value; // first value in the text
    std::size_t nvalues;
};

// Inputs with limits take 10 bytes and 5 texts each, the others 6 bytes and 3 texts; with alarm 2
// and i 3, k is 1, so the input starts at byte 26 and text 13.
input_place place(int i, int alarm) {
    if (i < alarm)
        return {true, 10u * i, 5u * i, 5};
    auto k = static_cast<std::size_t>(i - alarm);
    return {false, 10u * alarm + 6 * k, 5u * alarm + 3 * k, 3};
}

} // namespace

// The gain's text and byte come last; with no gain, byte 0 is written and every input stays at the
// empty default, since scaling cannot be computed without a gain.
bool aiprop_encode(int nbin, unsigned char* out, txt_span txt, sym_span usym, int alarm, int noalarm) {
    assert(nbin == 10 * alarm + 6 * noalarm + 1);
    assert(txt.size() == static_cast<std::size_t>(5 * alarm + 3 * noalarm + 1));
    std::size_t gain_at = txt.size() - 1;
    bool ok = true;
    long gain = 0;
    bool gain_defined = strdefined(txt.subspan(gain_at));
    if (gain_defined) {
        if (!xstrtol(txt[gain_at], usym[gain_at], gain))
            return false;
        ok = long_encode(1, out + nbin - 1, gain, usym[gain_at]);
    } else {
        out[nbin - 1] = 0;
    }
    for (int i = 0; i < alarm + noalarm; ++i) {
        input_place p = place(i, alarm);
        txt_span values = txt.subspan(p.value, p.nvalues);
        sym_span syms = usym.subspan(p.value, p.nvalues);
        ai_runo r;
        // An input is converted only when both the gain and all of its own texts are defined;
        // otherwise its empty default is written.
        if (gain_defined && strdefined(values)) {
            ai_user u;
            u.gain = gain;
            // All inputs share the one gain symbol, so a gain error is reported against the
            // group's gain field.
            u.sym_gain = usym[gain_at];
            if (!ai_parse_scaling(values, syms, u))
                return false;
            if (p.alarm) {
                u.sym_lo = syms[3];
                u.sym_hi = syms[4];
                if (!ai_parse_limit(values[3], syms[3], "-inf", u.lo_used, u.lo) ||
                    !ai_parse_limit(values[4], syms[4], "+inf", u.hi_used, u.hi))
                    return false;
            }
            if (!ai_user_to_runo(u, r)) {
                ok = false;
                continue; // every input's errors are reported in one run
            }
        }
        ok = ai_write_runo(out + p.byte, r, p.alarm, syms) && ok;
    }
    return ok;
}

bool aiprop_decode(int nbin, const unsigned char* in, sym_span, dec_writer& w, int alarm, int noalarm) {
    assert(nbin == 10 * alarm + 6 * noalarm + 1);
    // The gain byte is read first because every input's scaling depends on it.
    long gain = long_decode(1, in + nbin - 1);
    bool any_set = false;
    for (int i = 0; i < alarm + noalarm; ++i) {
        input_place p = place(i, alarm);
        ai_runo r = ai_read_runo(in + p.byte, p.alarm);
        r.gain = gain;
        // Each empty input prints one "undefined" for each text it takes: five with limits, three
        // without.
        if (ai_runo_is_empty(r)) {
            for (std::size_t k = 0; k < p.nvalues; ++k)
                dec_printf(w, "%s", "undefined");
            continue;
        }
        any_set = true;
        ai_user u;
        ai_tolerance tol;
        if (!ai_runo_to_user(r, u, tol))
            return false;
        ai_write_user(w, u, tol, p.alarm);
    }
    // The gain prints only when some input is set; an all-empty group matches what the encoder
    // writes when the gain is undefined.
    if (any_set)
        dec_printf(w, "%ld", gain);
    else
        dec_printf(w, "%s", "undefined");
    return true;
}

} // namespace ostrel
