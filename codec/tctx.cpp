/*
 * Reads and writes strings in an EEPROM image through a text context: pos moves past each byte
 * handled, and end bounds every access. A string is charset bytes closed by the context's
 * terminator or, inside a chain, by its separator. A list is terminated strings followed by one
 * more terminator. Each encoder has a matching decoder. Each reports its first problem and returns
 * false, leaving pos after the strings already handled.
 */
#include "tctx.h"

#include "charsets.h"
#include "elemen.h"

#include <cassert>
#include <cstring>
#include <string>
#include <vector>

namespace ostrel {

namespace {

// The distance from pos to the first `byte` before end, if any.
bool find_stop(const unsigned char* image, const tctx& ctx, unsigned char byte, unsigned& distance) {
    // Guards pos >= end, because end - pos is unsigned and would wrap around.
    if (ctx.pos >= ctx.end)
        return false;
    return indexbyte(image + ctx.pos, byte, ctx.end - ctx.pos, distance);
}

} // namespace

void tctx_init(tctx& ctx, unsigned pos, unsigned end) {
    // Resets every other field to the tctx defaults before setting the range.
    ctx = tctx{};
    ctx.pos = pos;
    ctx.end = end;
}

bool tctx_putbyte(unsigned char* image, tctx& ctx, unsigned char byte) {
    if (ctx.pos >= ctx.end) {
        eprintf("EEPROM error: Overflow (offset %u).", ctx.pos);
        return false;
    }
    image[ctx.pos++] = byte;
    return true;
}

// Running out of image is reported as an incomplete file, apart from a byte that is simply wrong.
bool tctx_checkbyte(const unsigned char* image, tctx& ctx, unsigned char byte) {
    if (ctx.pos >= ctx.end) {
        eprintf("EEPROM error: Constant byte 0x%02X not found at offset %u, incomplete binary file.", byte,
                ctx.pos);
        return false;
    }
    if (image[ctx.pos] != byte) {
        eprintf("EEPROM error: Constant byte 0x%02X not found at offset %u.", byte, ctx.pos);
        return false;
    }
    ++ctx.pos;
    return true;
}

bool tctx_encode_string(unsigned char* image, tctx& ctx, const char* text, usym_t sym, string_mode mode) {
    const usym_t syms[] = {sym};
    if (!chs_representable(ctx.charset, text)) {
        eprintf_sym(syms, "Unable to convert string to charset '%.*s'.", plen(ctx.charset),
                    ctx.charset.data());
        return false;
    }
    std::size_t n = chs_byte_count(ctx.charset, text);
    // Counts n bytes plus one stop byte. With pos 10 and end 16, n = 5 reaches 16 and fits; n = 6
    // needs 17 and is refused.
    if (ctx.pos + n + 1 > ctx.end) {
        eprintf_sym(syms, "EEPROM overflow (offset %u).", ctx.pos);
        return false;
    }
    unsigned char* out = image + ctx.pos;
    chs_encode(ctx.charset, text, out);
    // A terminator inside the value would end it early on decoding, so it is refused in every
    // mode.
    if (std::memchr(out, ctx.terminator, n)) {
        eprintf_sym(syms, "String contains terminator byte 0x%02X (in charset '%.*s').", ctx.terminator,
                    plen(ctx.charset), ctx.charset.data());
        return false;
    }
    // Chain modes also refuse the separator, since decoding a chain splits on it.
    if (mode != MODE_TERMINATED && std::memchr(out, ctx.separator, n)) {
        eprintf_sym(syms, "String contains separator byte 0x%02X (in charset '%.*s').", ctx.separator,
                    plen(ctx.charset), ctx.charset.data());
        return false;
    }
    out[n] = mode == MODE_CHAIN_MEMBER ? ctx.separator : ctx.terminator;
    ctx.pos += static_cast<unsigned>(n) + 1;
    return true;
}

bool tctx_decode_string(const unsigned char* image, tctx& ctx, usym_t sym, dec_writer& w, string_mode mode) {
    // k is the length of the string before its stop byte; pos then moves past that stop byte.
    unsigned char stop = mode == MODE_CHAIN_MEMBER ? ctx.separator : ctx.terminator;
    unsigned k = 0;
    if (!find_stop(image, ctx, stop, k)) {
        const usym_t syms[] = {sym};
        eprintf_sym(syms,
                    mode == MODE_CHAIN_MEMBER ? "Separator byte 0x%02X not found."
                                              : "Terminator byte 0x%02X not found.",
                    stop);
        return false;
    }
    dec_print_string(w, ctx.charset, {image + ctx.pos, k});
    ctx.pos += k + 1;
    return true;
}

bool encode_text_simple(std::span<const char* const> txt, std::span<const usym_t> usym, unsigned char* image,
                        tctx& ctx) {
    for (std::size_t i = 0; i < txt.size(); ++i)
        if (!tctx_encode_string(image, ctx, txt[i], usym[i], MODE_TERMINATED))
            return false;
    return true;
}

bool decode_text_simple(std::span<const usym_t> usym, const unsigned char* image, tctx& ctx, dec_writer& w) {
    for (usym_t sym : usym)
        if (!tctx_decode_string(image, ctx, sym, w, MODE_TERMINATED))
            return false;
    return true;
}

bool encode_text_list(std::span<const char* const> txt, usym_t sym, unsigned char* image, tctx& ctx) {
    for (std::size_t i = 0; i < txt.size(); ++i) {
        // An empty string would write only a terminator, which decoding reads as the end of the
        // list.
        if (txt[i][0] == '\0') {
            const usym_t syms[] = {sym};
            eprintf_sym(syms, "Empty string in string list (index %d).", static_cast<int>(i));
            return false;
        }
        if (!tctx_encode_string(image, ctx, txt[i], sym, MODE_TERMINATED))
            return false;
    }
    return tctx_putbyte(image, ctx, ctx.terminator);
}

bool decode_text_list(const unsigned char* image, usym_t sym, tctx& ctx, dec_writer& w) {
    // Reads strings until a terminator sits at pos; every string is reported under the same
    // symbol.
    while (ctx.pos < ctx.end && image[ctx.pos] != ctx.terminator)
        if (!tctx_decode_string(image, ctx, sym, w, MODE_TERMINATED))
            return false;
    // Consumes the closing terminator, or reports that it is missing.
    return tctx_checkbyte(image, ctx, ctx.terminator);
}

bool encode_text_any(stext& st, std::string_view name, unsigned char* image, tctx& ctx) {
    unsigned ntxt = 0;
    const char* const* txt = nullptr;
    // The whole section becomes one list, with the section's name as its symbol; the look-up also
    // marks the section used.
    if (!stext_lookup(st, name, ntxt, txt)) {
        std::string n(name);
        eprintf("EEPROM error: %s:* missing.", n.c_str());
        return false;
    }
    return encode_text_list({txt, ntxt}, name, image, ctx);
}

bool encode_text_chain(std::span<const char* const> txt, std::span<const usym_t> usym, unsigned char* image,
                       tctx& ctx) {
    assert(!txt.empty());
    std::size_t m = txt.size();
    // Trailing empty values are dropped but at least one is kept: "a", "b", "", "" writes
    // a+separator and b+terminator, and all-empty writes only a terminator.
    while (m > 1 && txt[m - 1][0] == '\0')
        --m;
    for (std::size_t i = 0; i + 1 < m; ++i)
        if (!tctx_encode_string(image, ctx, txt[i], usym[i], MODE_CHAIN_MEMBER))
            return false;
    return tctx_encode_string(image, ctx, txt[m - 1], usym[m - 1], MODE_CHAIN_LAST);
}

bool decode_text_chain(std::span<const usym_t> usym, const unsigned char* image, tctx& ctx, dec_writer& w) {
    assert(!usym.empty());
    std::size_t n = usym.size();
    std::size_t read = 0;
    // The symbol of piece i; pieces beyond n are read but name the last section.
    auto sym_of = [&](std::size_t i) { return usym[i < n ? i : n - 1]; };
    unsigned t = 0;
    // Separators count only before the first terminator; with no terminator, the final read below
    // reports it missing.
    if (find_stop(image, ctx, ctx.terminator, t)) {
        unsigned term_at = ctx.pos + t;
        unsigned s = 0;
        // The search is bounded by term_at, so a separator after the terminator does not start a
        // piece.
        while (ctx.pos < term_at && indexbyte(image + ctx.pos, ctx.separator, term_at - ctx.pos, s)) {
            if (!tctx_decode_string(image, ctx, sym_of(read), w, MODE_CHAIN_MEMBER))
                return false;
            ++read;
        }
    }
    if (!tctx_decode_string(image, ctx, sym_of(read), w, MODE_CHAIN_LAST))
        return false;
    ++read;
    // Pads with empty values to one per symbol: with 4 symbols, the bytes a, separator, b,
    // terminator give a, b, "", "".
    for (; read < n; ++read)
        dec_printf(w, "%s", "");
    return true;
}

} // namespace ostrel
