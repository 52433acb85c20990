// EEPROM format version 2.2: six digital inputs and outputs, no analog inputs.
#include "gener/common.h"
#include "gener/layouts.h"

namespace ostrel {

namespace {

// With no analog inputs the fields move up: the flags sit at 140, right behind the last phone, the
// masks use the low six bits for six inputs, and the send flag byte keeps only one of the three
// positions used in 2.0.
constexpr auto fields = std::to_array<step>({
    bits(140, "exclusive_acc_{4..0}", "000p pppp"),
    bits(141, "mask_di_{5..0}_alarm_0", "00pp pppp"),
    bits(142, "mask_di_{5..0}_alarm_1", "00pp pppp"),
    str(143, 30, "phone_prefix0"),
    str(173, 30, "phone_prefix1"),
    str(203, 30, "phone_prefix2"),
    str(233, 30, "phone_prefix3"),
    str(263, 30, "phone_prefix4"),
    identity_str(293, 16, "phone_provider"),
    bits(309, "maska_di_{5..0}_vstupu_prijemce_0", "00pp pppp"),
    bits(310, "maska_di_{5..0}_vstupu_prijemce_1", "00pp pppp"),
    bits(311, "maska_di_{5..0}_vstupu_prijemce_2", "00pp pppp"),
    bits(312, "maska_di_{5..0}_vstupu_prijemce_3", "00pp pppp"),
    bits(313, "maska_di_{5..0}_vstupu_prijemce_4", "00pp pppp"),
    bits(314, "maska_prozvaneni_{4..0}", "000p pppp"),
    bits(315, "counter_mask_{5..0}", "00pp pppp"),
    timer(316, "di_timer_const_0 di_timer_unit_0"),
    timer(320, "di_timer_const_1 di_timer_unit_1"),
    timer(324, "di_timer_const_2 di_timer_unit_2"),
    timer(328, "di_timer_const_3 di_timer_unit_3"),
    timer(332, "di_timer_const_4 di_timer_unit_4"),
    timer(336, "di_timer_const_5 di_timer_unit_5"),
    bits(340, "send_acknowledge", "0000 0p00"),
    timer(341, "di_lock_const_0 di_lock_unit_0"),
    timer(345, "di_lock_const_1 di_lock_unit_1"),
    timer(349, "di_lock_const_2 di_lock_unit_2"),
    timer(353, "di_lock_const_3 di_lock_unit_3"),
    timer(357, "di_lock_const_4 di_lock_unit_4"),
    timer(361, "di_lock_const_5 di_lock_unit_5"),
});

// Same 2.x header and contacts as 2.0, so these fields follow the last phone at 140.
constexpr auto fixed = concat(concat(header_2x(), contacts<5>(28)), fields);

// Only the digital input and output texts: the slots at 22 and 24 that text_2x fills for the
// analog texts are left out, and the slot at 26 takes the position after the output texts.
constexpr text_op text[] = {
    slot(18), simple("di_text_{0..5}_{0..1}"), //
    slot(20), simple("do_text_{0..5}_{0..1}"), //
    slot(26),
};

} // namespace

// 366 is the first even offset past the last lock timer byte at 364.
const layout layout_2_2 = {.fixed = fixed, .fixed_size = 366, .text_end = 2000, .text = text};

} // namespace ostrel
