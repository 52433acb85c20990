// Fixed-width strings: the charset bytes, padded with zero bytes; a value that fills the field
// has no terminating zero.
#include "charsets.h"
#include "element_codecs.h"

#include <cassert>
#include <cstring>
#include <vector>

namespace ostrel {

// Writes one value into an nbin-byte field. It is refused when the charset list cannot represent
// it, when its encoding is longer than nbin, or when the encoding contains a zero byte, which
// decoding would take as the end. The rest of the field is zero-filled: with nbin 8, 5 encoded
// bytes get 3 zeros, and 8 bytes get none.
bool string_encode(int nbin, unsigned char* out, txt_span txt, sym_span usym, std::string_view charset_list) {
    assert(txt.size() == 1);
    const usym_t syms[] = {usym[0]};
    if (!chs_representable(charset_list, txt[0])) {
        eprintf_sym(syms, "Unable to convert string to charset '%.*s'.", plen(charset_list),
                    charset_list.data());
        return false;
    }
    std::size_t n = chs_byte_count(charset_list, txt[0]);
    if (n > static_cast<std::size_t>(nbin)) {
        eprintf_sym(syms, "String value too long.");
        return false;
    }
    chs_encode(charset_list, txt[0], out);
    if (std::memchr(out, 0, n)) {
        eprintf_sym(syms, "String contains zero bytes (in charset '%.*s').", plen(charset_list),
                    charset_list.data());
        return false;
    }
    std::memset(out + n, 0, static_cast<std::size_t>(nbin) - n);
    return true;
}

bool string_decode(int nbin, const unsigned char* in, sym_span, dec_writer& w,
                   std::string_view charset_list) {
    // The value ends at the first zero byte or, with none, fills all nbin bytes.
    auto end = static_cast<const unsigned char*>(std::memchr(in, 0, static_cast<std::size_t>(nbin)));
    std::size_t len = end ? static_cast<std::size_t>(end - in) : static_cast<std::size_t>(nbin);
    dec_print_string(w, charset_list, {in, len});
    return true;
}

} // namespace ostrel
