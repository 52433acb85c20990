// The oldest layouts 1.1 and 1.2: two phone numbers, an analog output with its text chain, and
// analog inputs sharing one gain (in 1.1 only the first input has alarm limits).
#include "gener/common.h"
#include "gener/layouts.h"

namespace ostrel {

namespace {

// Only two phone numbers; the analog output follows them.
constexpr auto contacts =
    concat(ostrel::contacts<2>(14), std::to_array<step>({ao(78, "ao_uof ao_kor ao_format")}));

// Only input 0 has alarm limits; its limits lie behind the other inputs' scaling.
constexpr auto inputs_1_1 = std::to_array<step>(
    {aiprop(29,
            "ai_uof_0 ai_kor_0 ai_format_0 alarm_0_lo alarm_0_hi "
            "ai_uof_1 ai_kor_1 ai_format_1 ai_uof_2 ai_kor_2 ai_format_2 "
            "ai_uof_3 ai_kor_3 ai_format_3 propojka",
            1, 3, {piece{0, 84, 6}, piece{6, 108, 4}, piece{10, 90, 18}, piece{28, 112, 1}}, 4)});

constexpr auto inputs_1_2 = std::to_array<step>({aiprop_four(84, 108, 124)});

constexpr auto fixed_1_1 = concat(concat(header_1x(), contacts), inputs_1_1);
constexpr auto fixed_1_2 = concat(concat(header_1x(), contacts), inputs_1_2);

} // namespace

const layout layout_1_1 = {
    .fixed = fixed_1_1, .fixed_size = 114, .text_end = 500, .text = text_with_ao_chain};
const layout layout_1_2 = {
    .fixed = fixed_1_2, .fixed_size = 126, .text_end = 500, .text = text_with_ao_chain};

} // namespace ostrel
