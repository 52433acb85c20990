// The element codecs: each converts a fixed group of text values to a fixed group of image
// bytes (encode) and back (decode).
//
// Encode gets the element's bytes, the values and their symbols, and reports every problem with
// the symbols of the values concerned; it returns false when the element could not be written.
// Decode reads the bytes and writes exactly one text value per symbol through the writer; it
// returns false only when a check of the image failed.
#pragma once

#include "dec_writer.h"
#include "util.h"

#include <span>
#include <string_view>

namespace ostrel {

using txt_span = std::span<const char* const>;
using sym_span = std::span<const usym_t>;

bool bitfield_encode(int nbin, unsigned char* out, txt_span txt, sym_span usym, std::string_view templ);
bool bitfield_decode(int nbin, const unsigned char* in, sym_span usym, dec_writer& w, std::string_view templ);
// Number of values a bit template takes.
int bitfield_values(std::string_view templ);

bool const_uint_encode(int nbin, unsigned char* out, unsigned long value);
bool const_uint_decode(int nbin, const unsigned char* in, unsigned long value);

bool int_encode(int nbin, unsigned char* out, txt_span txt, sym_span usym);
bool int_decode(int nbin, const unsigned char* in, sym_span usym, dec_writer& w);

bool uint_encode(int nbin, unsigned char* out, txt_span txt, sym_span usym);
bool uint_decode(int nbin, const unsigned char* in, sym_span usym, dec_writer& w);

bool uint_bigendian_encode(int nbin, unsigned char* out, txt_span txt, sym_span usym);
bool uint_bigendian_decode(int nbin, const unsigned char* in, sym_span usym, dec_writer& w);

bool string_encode(int nbin, unsigned char* out, txt_span txt, sym_span usym, std::string_view charset_list);
bool string_decode(int nbin, const unsigned char* in, sym_span usym, dec_writer& w,
                   std::string_view charset_list);

// A duration is stored as a whole count of 1/TIMER_STEPS_PER_SECOND s, the amount times its
// unit rounded to the nearest count (ties to even); `timer_count` is that rounding.
struct timer_unit {
    const char* name;
    unsigned seconds;
};
constexpr unsigned TIMER_STEPS_PER_SECOND = 100;
constexpr timer_unit timer_units[] = {{"s", 1}, {"min", 60}, {"h", 3600}};
// The largest count the 32 bits hold.
constexpr unsigned long TIMER_COUNT_MAX = 4294967295ul;
long double timer_count(double amount, unsigned seconds);

bool timer_const_encode(int nbin, unsigned char* out, txt_span txt, sym_span usym);
bool timer_const_decode(int nbin, const unsigned char* in, sym_span usym, dec_writer& w);

// Analog elements.
bool aigain_encode(int nbin, unsigned char* out, txt_span txt, sym_span usym);
bool aigain_decode(int nbin, const unsigned char* in, sym_span usym, dec_writer& w);
bool aiprop_encode(int nbin, unsigned char* out, txt_span txt, sym_span usym, int alarm, int noalarm);
bool aiprop_decode(int nbin, const unsigned char* in, sym_span usym, dec_writer& w, int alarm, int noalarm);
bool ao_encode(int nbin, unsigned char* out, txt_span txt, sym_span usym);
bool ao_decode(int nbin, const unsigned char* in, sym_span usym, dec_writer& w);

} // namespace ostrel
