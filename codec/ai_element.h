// What the analog elements share: parsing a user's values and writing decoded ones.
#pragma once

#include "ai.h"
#include "dec_writer.h"
#include "element_codecs.h"

namespace ostrel {

// Parses a low ("-inf": none) or high ("+inf": none) alarm limit.
bool ai_parse_limit(const char* txt, usym_t sym, const char* none, int& used, double& value);

// Parses UOF, KOR and format from txt[0..2].
bool ai_parse_scaling(txt_span txt, sym_span usym, ai_user& u);

// Writes UOF, KOR and format, then the limits when `with_limits`.
void ai_write_user(dec_writer& w, const ai_user& u, const ai_tolerance& tol, bool with_limits);

// The six module fields uof, kor, format (and lo, hi) of an element, little-endian.
bool ai_write_runo(unsigned char* out, const ai_runo& r, bool with_limits, sym_span usym);
ai_runo ai_read_runo(const unsigned char* in, bool with_limits);

} // namespace ostrel
