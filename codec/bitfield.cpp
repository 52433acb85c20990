/*
 * Packs one byte by a template of eight bit characters, where spaces are ignored and the first
 * counted character is bit 7. '1' sets a fixed one, '0' and '?' write zero, 'p' takes the next
 * user value as given and 'n' takes it inverted. Decoding checks the fixed '0' and '1' bits,
 * prints each 'p' or 'n' bit as a value, and ignores '?'. bitfield_values counts the user values,
 * which the text and symbol spans must match.
 */
#include "element_codecs.h"

#include <cassert>
#include <cstring>

namespace ostrel {

namespace {

// Converts "0" and "1"; anything else is reported and taken as 0.
bool xstrtobit(const char* value, usym_t sym, int& bit) {
    if (std::strcmp(value, "0") == 0 || std::strcmp(value, "1") == 0) {
        bit = value[0] - '0';
        return true;
    }
    const usym_t syms[] = {sym};
    eprintf_sym(syms, "Expected logical value, got '%s'.", value);
    bit = 0;
    return false;
}

// Any character outside "01?pn" apart from spaces, or a count other than eight, is a fatal error.
void check_template(std::string_view templ) {
    int bits = 0;
    for (char c : templ) {
        if (c == ' ')
            continue;
        if (std::string_view("01?pn").find(c) == std::string_view::npos)
            fatal_printf("bitfield: Internal error.");
        ++bits;
    }
    if (bits != 8)
        fatal_printf("bitfield: Internal error.");
}

} // namespace

int bitfield_values(std::string_view templ) {
    int n = 0;
    for (char c : templ)
        n += c == 'p' || c == 'n';
    return n;
}

bool bitfield_encode([[maybe_unused]] int nbin, unsigned char* out, txt_span txt, sym_span usym,
                     std::string_view templ) {
    assert(nbin == 1 && static_cast<int>(txt.size()) == bitfield_values(templ));
    check_template(templ);
    bool ok = true;
    unsigned byte = 0;
    unsigned weight = 0x80;
    std::size_t v = 0;
    for (const char* p = templ.data(); p != templ.data() + templ.size(); ++p) {
        int bit = 0;
        switch (*p) {
        case ' ':
            continue;
        case '1':
            bit = 1;
            break;
        case 'p':
        case 'n':
            // A bad value is reported and encoded as 0 (1 under 'n'), and the rest of the byte is
            // still built.
            ok = xstrtobit(txt[v], usym[v], bit) && ok;
            ++v;
            if (*p == 'n')
                bit = !bit;
            break;
        default: // '0' and '?'
            break;
        }
        if (bit)
            byte |= weight;
        weight >>= 1;
    }
    out[0] = static_cast<unsigned char>(byte);
    return ok;
}

bool bitfield_decode([[maybe_unused]] int nbin, const unsigned char* in, sym_span usym, dec_writer& w,
                     std::string_view templ) {
    assert(nbin == 1 && static_cast<int>(usym.size()) == bitfield_values(templ));
    check_template(templ);
    bool ok = true;
    int bitno = 7;
    for (const char* p = templ.data(); p != templ.data() + templ.size(); ++p) {
        if (*p == ' ')
            continue;
        int bit = (in[0] >> bitno) & 1;
        switch (*p) {
        case '0':
        case '1':
            // A mismatched fixed bit is reported against every symbol of the element and the rest
            // is still printed, but false is returned.
            if (bit != *p - '0') {
                eprintf_sym(usym, "Bit %d is %d, should be %d.", bitno, bit, *p - '0');
                ok = false;
            }
            break;
        case 'p':
            dec_printf(w, "%d", bit);
            break;
        case 'n':
            dec_printf(w, "%d", !bit);
            break;
        default:
            break;
        }
        --bitno;
    }
    return ok;
}

} // namespace ostrel
