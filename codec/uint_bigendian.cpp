/*
 * Handles the same integers with their bytes reversed: encoding runs uint_encode and swaps the
 * result, and decoding swaps a copy so the image itself is left untouched.
 */
#include "elemen.h"
#include "element_codecs.h"

#include <cstring>

namespace ostrel {

bool uint_bigendian_encode(int nbin, unsigned char* out, txt_span txt, sym_span usym) {
    bool ok = uint_encode(nbin, out, txt, usym);
    swap_bytes(nbin, out);
    return ok;
}

bool uint_bigendian_decode(int nbin, const unsigned char* in, sym_span, dec_writer& w) {
    // nbin must not exceed ULONG_ENCODE_MAX, the size of this copy.
    unsigned char copy[ULONG_ENCODE_MAX];
    std::memcpy(copy, in, static_cast<std::size_t>(nbin));
    swap_bytes(nbin, copy);
    dec_printf(w, "%lu", ulong_decode(nbin, copy));
    return true;
}

} // namespace ostrel
