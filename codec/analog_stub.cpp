/*
 * Versions of the analog element codecs that refuse every call: each encode and decode returns
 * false without writing output or reporting anything.
 */
#include "elements.h"
namespace ostrel {
bool aigain_encode(int, unsigned char*, txt_span, sym_span) {
    return false;
}
bool aigain_decode(int, const unsigned char*, sym_span, dec_writer&) {
    return false;
}
bool aiprop_encode(int, unsigned char*, txt_span, sym_span, int, int) {
    return false;
}
bool aiprop_decode(int, const unsigned char*, sym_span, dec_writer&, int, int) {
    return false;
}
bool ao_encode(int, unsigned char*, txt_span, sym_span) {
    return false;
}
bool ao_decode(int, const unsigned char*, sym_span, dec_writer&) {
    return false;
}
} // namespace ostrel
