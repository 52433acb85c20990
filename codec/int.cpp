/*
 * Integer element codec: encode converts the one text value with xstrtol and stores it with
 * long_encode in nbin bytes; decode prints long_decode's value as "%ld".
 */
#include "elemen.h"
#include "element_codecs.h"

#include <cassert>

namespace ostrel {

bool int_encode(int nbin, unsigned char* out, txt_span txt, sym_span usym) {
    assert(txt.size() == 1);
    long v = 0;
    return xstrtol(txt[0], usym[0], v) && long_encode(nbin, out, v, usym[0]);
}

bool int_decode(int nbin, const unsigned char* in, sym_span, dec_writer& w) {
    dec_printf(w, "%ld", long_decode(nbin, in));
    return true;
}

} // namespace ostrel
