/*
 * Writes a fixed unsigned value into nbin bytes, and on reading fails with a message unless the
 * stored bytes hold exactly that value.
 */
#include "element_codecs.h"

#include "elemen.h"

namespace ostrel {

bool const_uint_encode(int nbin, unsigned char* out, unsigned long value) {
    return ulong_encode(nbin, out, value, {});
}

bool const_uint_decode(int nbin, const unsigned char* in, unsigned long value) {
    unsigned long found = ulong_decode(nbin, in);
    if (found != value) {
        eprintf("const_int: Read 0x%04lX, should be 0x%04lX.", found, value);
        return false;
    }
    return true;
}

} // namespace ostrel
