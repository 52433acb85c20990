// EEPROM format versions 1.3 to 1.8: the version stored as a number, four analog inputs, eight
// digital inputs and outputs; 1.4 and 1.7 add a second block at 2000 and a sender list.
#include "gener/common.h"
#include "gener/layouts.h"

namespace ostrel {

namespace {

// Password at 14, PIN at 22, service centre at 30 and the phones at 46 + 16k, the last ending
// before 126; the five text pointer slots of text_1x lie at 4 to 13, inside the 14-byte header.
constexpr auto contacts = ostrel::contacts<5>(14);

// Alarm masks, prefixes and provider of 1.3 and 1.4 (prefix charset differs).
constexpr auto masks_prefixes_1_3 = std::to_array<step>({
    bits(175, "mask_di_{7..0}_alarm_0", "pppp pppp"),
    bits(176, "mask_di_{7..0}_alarm_1", "pppp pppp"),
    str(177, 30, "phone_prefix0", "CP437, GSM"),
    str(207, 30, "phone_prefix1", "CP437, GSM"),
    str(237, 30, "phone_prefix2", "CP437, GSM"),
    str(267, 30, "phone_prefix3", "CP437, GSM"),
    str(297, 30, "phone_prefix4", "CP437, GSM"),
    identity_str(327, 16, "phone_provider"),
});

// Same offsets as 1.3; only the prefixes use the default ASCII charset list.
constexpr auto masks_prefixes_1_4 = std::to_array<step>({
    bits(175, "mask_di_{7..0}_alarm_0", "pppp pppp"),
    bits(176, "mask_di_{7..0}_alarm_1", "pppp pppp"),
    str(177, 30, "phone_prefix0"),
    str(207, 30, "phone_prefix1"),
    str(237, 30, "phone_prefix2"),
    str(267, 30, "phone_prefix3"),
    str(297, 30, "phone_prefix4"),
    identity_str(327, 16, "phone_provider"),
});

// The 1.4 table moved 5 bytes on: the masks start at 180, right after the last gain byte at 179,
// and the provider's last byte is 347, one below the 1.5 fixed size of 348.
constexpr auto masks_prefixes_1_5 = std::to_array<step>({
    bits(180, "mask_di_{7..0}_alarm_0", "pppp pppp"),
    bits(181, "mask_di_{7..0}_alarm_1", "pppp pppp"),
    str(182, 30, "phone_prefix0"),
    str(212, 30, "phone_prefix1"),
    str(242, 30, "phone_prefix2"),
    str(272, 30, "phone_prefix3"),
    str(302, 30, "phone_prefix4"),
    identity_str(332, 16, "phone_provider"),
});

// Byte 172 holds the shared gain in 1.3 and 1.4; with the per-input gains at 176 to 179 it is
// free, and 1.6 to 1.8 put five flags there, named from 4 down to 0.
constexpr auto exclusive_access = std::to_array<step>({bits(172, "exclusive_acc_{4..0}", "000p pppp")});

// Recipient masks of 1.6 to 1.8.
constexpr auto recipients = std::to_array<step>({
    bits(348, "maska_di_{7..0}_vstupu_prijemce_0", "pppp pppp"),
    bits(349, "maska_di_{7..0}_vstupu_prijemce_1", "pppp pppp"),
    bits(350, "maska_di_{7..0}_vstupu_prijemce_2", "pppp pppp"),
    bits(351, "maska_di_{7..0}_vstupu_prijemce_3", "pppp pppp"),
    bits(352, "maska_di_{7..0}_vstupu_prijemce_4", "pppp pppp"),
    bits(353, "maska_a_{3..0}_vstupu_prijemce_0", "0000 pppp"),
    bits(354, "maska_a_{3..0}_vstupu_prijemce_1", "0000 pppp"),
    bits(355, "maska_a_{3..0}_vstupu_prijemce_2", "0000 pppp"),
    bits(356, "maska_a_{3..0}_vstupu_prijemce_3", "0000 pppp"),
    bits(357, "maska_a_{3..0}_vstupu_prijemce_4", "0000 pppp"),
    bits(358, "maska_prozvaneni_{4..0}", "000p pppp"),
    bits(359, "counter_mask_{7..0}", "pppp pppp"),
});

// Input timers and send flags of 1.6 and 1.7 (bit 2 is send_accu there).
constexpr auto timers_1_6 = std::to_array<step>({
    timer(360, "di_timer_const_0 di_timer_unit_0"),
    timer(364, "di_timer_const_1 di_timer_unit_1"),
    timer(368, "di_timer_const_2 di_timer_unit_2"),
    timer(372, "di_timer_const_3 di_timer_unit_3"),
    timer(376, "di_timer_const_4 di_timer_unit_4"),
    timer(380, "di_timer_const_5 di_timer_unit_5"),
    timer(384, "di_timer_const_6 di_timer_unit_6"),
    timer(388, "di_timer_const_7 di_timer_unit_7"),
    bits(392, "send_accu send_pwr send_acknowledge", "0000 0ppp"),
});

// Counters of 1.8 in place of the input timers.
constexpr auto counters_1_8 = std::to_array<step>({
    uint_be(360, 4, "counter_delay0"),
    uint_be(364, 4, "counter_delay1"),
    uint_be(368, 4, "counter_delay2"),
    uint_be(372, 4, "counter_delay3"),
    uint_be(376, 4, "counter_delay4"),
    uint_be(380, 4, "counter_delay5"),
    uint_be(384, 4, "counter_delay6"),
    uint_be(388, 4, "counter_delay7"),
    bits(392, "send_acknowledge send_pwr send_accu", "0000 0ppp"),
    uint_be(393, 4, "counter_value0"),
    uint_be(397, 4, "counter_value1"),
    uint_be(401, 4, "counter_value2"),
    uint_be(405, 4, "counter_value3"),
    uint_be(409, 4, "counter_value4"),
    uint_be(413, 4, "counter_value5"),
    uint_be(417, 4, "counter_value6"),
    uint_be(421, 4, "counter_value7"),
    uint_be(425, 2, "flow_window"),
    uint_le(427, 1, "rds92_addr"),
});

// For 1.3 and 1.4: input k's uof, kor and format at 132 + 6k, its limits at 156 + 4k, the shared
// gain at 172. Bytes 126 to 131 behind the last phone and 173 to 174 before the masks hold no
// step.
constexpr auto block_a = std::to_array<step>({aiprop_four(132, 156, 172)});

// 1.3 and 1.4 differ in their fixed part only by the prefixes' charset list.
constexpr auto fixed_1_3 = concat(concat(concat(header_1x(), contacts), block_a), masks_prefixes_1_3);
constexpr auto fixed_1_4 = concat(concat(concat(header_1x(), contacts), block_a), masks_prefixes_1_4);
// 1.5 switches to aigain_block, so each input has its own gain byte at 176 + k instead of one
// shared gain.
constexpr auto fixed_1_5 =
    concat(concat(concat(header_1x(), contacts), aigain_block(132, 156, 176)), masks_prefixes_1_5);

// Everything from the contacts to the recipient masks at 348 to 359, without the header, so that
// 1.6 and 1.8 can each prepend header_1x and append their own tail from 360.
constexpr auto fixed_1_6_body = concat(
    concat(concat(concat(contacts, aigain_block(132, 156, 176)), exclusive_access), masks_prefixes_1_5),
    recipients);
// Timers at 360 + 4k for input k, then the flag byte at 392; 394 is the first even offset past it,
// matching the fixed size of 1.6 and 1.7.
constexpr auto fixed_1_6 = concat(concat(header_1x(), fixed_1_6_body), timers_1_6);
// The counter delays take the timers' offsets, and the flag byte stays at 392 with its sections
// listed in reverse order; counter values fill 393 to 424, the flow window 425 and 426, rds92_addr
// 427, so the fixed part ends at 428.
constexpr auto fixed_1_8 = concat(concat(header_1x(), fixed_1_6_body), counters_1_8);

// The second block behind the text area.
constexpr step second_1_4[] = {
    uint_le(2000, 1, "size0"),
    uint_le(2001, 1, "size1"),
    uint_le(2004, 1, "water_counter2_0"),
    uint_le(2005, 1, "water_counter2_1"),
    uint_le(2006, 1, "in_slovo"),
    uint_le(2007, 1, "out_slovo"),
    uint_le(2008, 1, "sender_in_plc"),
    uint_le(2009, 1, "max_sms_plc"),
    uint_le(2010, 1, "plc_df1_add"),
    uint_le(2011, 1, "gsd_df1_add"),
    uint_le(2012, 1, "n_number_write"),
    uint_le(2013, 1, "n_number_read"),
    identity_str(2014, 16, "master_phone"),
    uint_le(2030, 1, "enable_dbg"),
};

// 1.7 has the same block without the first four fields.
constexpr std::span<const step> second_1_7 = std::span(second_1_4).subspan(4);

} // namespace

// With no second block, the 1.3 text area may run up to 8000; 344 is the first even offset past
// the provider field, which ends at 342.
const layout layout_1_3 = {.fixed = fixed_1_3, .fixed_size = 344, .text_end = 8000, .text = text_1x};
// The text area stops at 2000, where second_1_4 begins; the sender_allowed list follows from 2204.
const layout layout_1_4 = {.fixed = fixed_1_4,
                           .fixed_size = 344,
                           .text_end = 2000,
                           .text = text_1x,
                           .second = second_1_4,
                           .sender_list = "sender_allowed"};
// The text area stops at 2000 here too, though 1.5 has no second block.
const layout layout_1_5 = {.fixed = fixed_1_5, .fixed_size = 348, .text_end = 2000, .text = text_1x};
const layout layout_1_6 = {.fixed = fixed_1_6, .fixed_size = 394, .text_end = 2000, .text = text_1x};
// second_1_7 keeps absolute offsets and starts at in_slovo at 2006, so 2000 to 2005 hold no step
// in 1.7.
const layout layout_1_7 = {.fixed = fixed_1_6, // 1.7 is 1.6 with the second block
                           .fixed_size = 394,
                           .text_end = 2000,
                           .text = text_1x,
                           .second = second_1_7,
                           .sender_list = "sender_allowed"};
const layout layout_1_8 = {.fixed = fixed_1_8, .fixed_size = 428, .text_end = 2000, .text = text_1x};

} // namespace ostrel
