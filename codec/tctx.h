// The text area of an image: strings stored one after another behind a moving cursor, each
// ended by a terminator byte, chain members by a separator byte.
#pragma once

#include "dec_writer.h"
#include "stext.h"
#include "util.h"

#include <span>
#include <string_view>

namespace ostrel {

struct tctx {
    unsigned pos = 0; // next byte of the image to use
    unsigned end = 0; // first byte that may not be used
    unsigned char terminator = 0x0D;
    unsigned char separator = 0x26; // '&'
    std::string_view charset = "CP437, GSM";
};

void tctx_init(tctx& ctx, unsigned pos, unsigned end);

bool tctx_putbyte(unsigned char* image, tctx& ctx, unsigned char byte);
bool tctx_checkbyte(const unsigned char* image, tctx& ctx, unsigned char byte);

// Modes of one string: ended by the terminator, a chain member ended by the separator, or the
// last chain member (ended by the terminator and free of the separator too).
enum string_mode { MODE_TERMINATED = 0, MODE_CHAIN_MEMBER = 1, MODE_CHAIN_LAST = 2 };

bool tctx_encode_string(unsigned char* image, tctx& ctx, const char* text, usym_t sym, string_mode mode);
bool tctx_decode_string(const unsigned char* image, tctx& ctx, usym_t sym, dec_writer& w, string_mode mode);

bool encode_text_simple(std::span<const char* const> txt, std::span<const usym_t> usym, unsigned char* image,
                        tctx& ctx);
bool decode_text_simple(std::span<const usym_t> usym, const unsigned char* image, tctx& ctx, dec_writer& w);
bool encode_text_list(std::span<const char* const> txt, usym_t sym, unsigned char* image, tctx& ctx);
bool decode_text_list(const unsigned char* image, usym_t sym, tctx& ctx, dec_writer& w);
bool encode_text_any(stext& st, std::string_view name, unsigned char* image, tctx& ctx);
bool encode_text_chain(std::span<const char* const> txt, std::span<const usym_t> usym, unsigned char* image,
                       tctx& ctx);
bool decode_text_chain(std::span<const usym_t> usym, const unsigned char* image, tctx& ctx, dec_writer& w);

} // namespace ostrel
