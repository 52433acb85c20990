/*
 * Handles unsigned integers of nbin bytes: xstrtoul parses the one text, ulong_encode stores it,
 * and decoding prints the value back in decimal.
 */
#include "elemen.h"
#include "element_codecs.h"

#include <cassert>

namespace ostrel {

bool uint_encode(int nbin, unsigned char* out, txt_span txt, sym_span usym) {
    assert(txt.size() == 1);
    unsigned long v = 0;
    return xstrtoul(txt[0], usym[0], v) && ulong_encode(nbin, out, v, usym[0]);
}

bool uint_decode(int nbin, const unsigned char* in, sym_span, dec_writer& w) {
    dec_printf(w, "%lu", ulong_decode(nbin, in));
    return true;
}

} // namespace ostrel
