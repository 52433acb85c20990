// EEPROM format versions 2.0 and 2.1: eight digital inputs, four analog inputs with their own
// gain; 2.1 adds the network and access fields.
#include "gener/common.h"
#include "gener/layouts.h"

namespace ostrel {

namespace {

// Starts with the exclusive access flags at 186, between the last limit byte at 185 and the gains
// at 190 to 193; the masks follow at 194. Beyond the 1.x fields it adds a lock timer per input at
// 407 + 4k, the last ending at 438.
constexpr auto masks_and_timers = std::to_array<step>({
    bits(186, "exclusive_acc_{4..0}", "000p pppp"),
    bits(194, "mask_di_{7..0}_alarm_0", "pppp pppp"),
    bits(195, "mask_di_{7..0}_alarm_1", "pppp pppp"),
    str(196, 30, "phone_prefix0"),
    str(226, 30, "phone_prefix1"),
    str(256, 30, "phone_prefix2"),
    str(286, 30, "phone_prefix3"),
    str(316, 30, "phone_prefix4"),
    identity_str(346, 16, "phone_provider"),
    bits(362, "maska_di_{7..0}_vstupu_prijemce_0", "pppp pppp"),
    bits(363, "maska_di_{7..0}_vstupu_prijemce_1", "pppp pppp"),
    bits(364, "maska_di_{7..0}_vstupu_prijemce_2", "pppp pppp"),
    bits(365, "maska_di_{7..0}_vstupu_prijemce_3", "pppp pppp"),
    bits(366, "maska_di_{7..0}_vstupu_prijemce_4", "pppp pppp"),
    bits(367, "maska_a_{3..0}_vstupu_prijemce_0", "0000 pppp"),
    bits(368, "maska_a_{3..0}_vstupu_prijemce_1", "0000 pppp"),
    bits(369, "maska_a_{3..0}_vstupu_prijemce_2", "0000 pppp"),
    bits(370, "maska_a_{3..0}_vstupu_prijemce_3", "0000 pppp"),
    bits(371, "maska_a_{3..0}_vstupu_prijemce_4", "0000 pppp"),
    bits(372, "maska_prozvaneni_{4..0}", "000p pppp"),
    bits(373, "counter_mask_{7..0}", "pppp pppp"),
    timer(374, "di_timer_const_0 di_timer_unit_0"),
    timer(378, "di_timer_const_1 di_timer_unit_1"),
    timer(382, "di_timer_const_2 di_timer_unit_2"),
    timer(386, "di_timer_const_3 di_timer_unit_3"),
    timer(390, "di_timer_const_4 di_timer_unit_4"),
    timer(394, "di_timer_const_5 di_timer_unit_5"),
    timer(398, "di_timer_const_6 di_timer_unit_6"),
    timer(402, "di_timer_const_7 di_timer_unit_7"),
    bits(406, "send_acknowledge send_pwr send_accu", "0000 0ppp"),
    timer(407, "di_lock_const_0 di_lock_unit_0"),
    timer(411, "di_lock_const_1 di_lock_unit_1"),
    timer(415, "di_lock_const_2 di_lock_unit_2"),
    timer(419, "di_lock_const_3 di_lock_unit_3"),
    timer(423, "di_lock_const_4 di_lock_unit_4"),
    timer(427, "di_lock_const_5 di_lock_unit_5"),
    timer(431, "di_lock_const_6 di_lock_unit_6"),
    timer(435, "di_lock_const_7 di_lock_unit_7"),
});

// Appended by 2.1 from 439, right after the last lock timer: two 17-byte passwords, a 64-byte APN,
// then the IP mask and the port as strings, the port's last byte at 562.
constexpr auto network = std::to_array<step>({
    secret_str(439, 17, "root_password"),
    secret_str(456, 17, "user_password"),
    identity_str(473, 64, "apn_name"),
    str(537, 16, "ip_mask"),
    str(553, 10, "tcp_port"),
});

// Input k's uof, kor and format at 146 + 6k, its limits at 170 + 4k, its gain at 190 + k.
constexpr auto fields = concat(aigain_block(146, 170, 190), masks_and_timers);
// The 2.x header is 28 bytes, so the contacts start at 28 and the five text slots of text_2x at 18
// to 27 lie inside it; the last phone ends before 140, and 140 to 145 hold no step.
constexpr auto fixed_2_0 = concat(concat(header_2x(), contacts<5>(28)), fields);
constexpr auto fixed_2_1 = concat(fixed_2_0, network);

} // namespace

// 440 is the first even offset past the last lock timer byte at 438.
const layout layout_2_0 = {.fixed = fixed_2_0, .fixed_size = 440, .text_end = 2000, .text = text_2x};
// 564 is the first even offset past the port's last byte at 562.
const layout layout_2_1 = {.fixed = fixed_2_1, .fixed_size = 564, .text_end = 2000, .text = text_2x};

} // namespace ostrel
