// One row per element codec kind: how the engine runs it on a layout step and what a step must
// give it. The engine and the table lint read the same rows, so a new codec is its functions
// (element_codecs.h), a value of `codec` and one row here.
#pragma once

#include "dec_writer.h"
#include "element_codecs.h"
#include "gener/layout.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace ostrel {

struct element_kind {
    codec kind;
    std::string_view name;
    // Writes the step's `width` element bytes at `out` from the values. `version` is the text of
    // the layout's version, which the header kinds store.
    bool (*encode)(const step& s, std::string_view version, unsigned char* out, txt_span txt, sym_span usym);
    // Reads the element bytes at `in` and writes one value per symbol.
    bool (*decode)(const step& s, std::string_view version, const unsigned char* in, sym_span usym,
                   dec_writer& w);
    // Number of text values the codec takes for this step.
    int (*values)(const step& s);
    // Whether the step's width and argument suit the codec.
    bool (*fits)(const step& s);
    // The value a setting takes when nothing else is known: value `index` of the step's values.
    std::string_view (*blank)(const step& s, std::size_t index);
    // Changes values the element refuses into the nearest it takes (a text cut to the width and
    // charset, a number clamped to the range); leaves alone what it has no rule for.
    void (*fit)(const step& s, std::span<std::string> values);
};

const element_kind& element_kind_of(codec kind);

// Drops the characters of `text` that `accepts` refuses on their own, then cuts the end until
// `accepts` takes the rest (a text cut to a charset and a width). UTF-8 aware.
std::string fit_text(std::string_view text, const std::function<bool(const std::string&)>& accepts);

// The version as the 1.x headers store it: "1.3" is 0x13, the major and minor digit as nibbles.
unsigned version_number_of(std::string_view version);

} // namespace ostrel
