// Rows that several layouts share.
#pragma once

#include "gener/layout.h"

#include <algorithm>
#include <array>

namespace ostrel {

// Joins two step tables, for a version that extends another.
template <std::size_t A, std::size_t B>
constexpr std::array<step, A + B> concat(const std::array<step, A>& a, const std::array<step, B>& b) {
    std::array<step, A + B> r{};
    std::copy(a.begin(), a.end(), r.begin());
    std::copy(b.begin(), b.end(), r.begin() + A);
    return r;
}

// The text area of the 2.0 and 2.1 layouts, and (with other slots) of the 1.x family: input and
// output texts, the analog input chains and an always-empty analog output text.
inline constexpr text_op text_eight_io_slots_18[] = {
    slot(18),
    simple("di_text_{0..7}_{0..1}"),
    slot(20),
    simple("do_text_{0..7}_{0..1}"),
    slot(22),
    chain("ai_text_0 ai_unit_0"),
    chain("ai_text_1 ai_unit_1"),
    chain("ai_text_2 ai_unit_2"),
    chain("ai_text_3 ai_unit_3"),
    slot(24),
    const_byte(),
    slot(26),
};

inline constexpr text_op text_eight_io_slots_4[] = {
    slot(4),
    simple("di_text_{0..7}_{0..1}"),
    slot(6),
    simple("do_text_{0..7}_{0..1}"),
    slot(8),
    chain("ai_text_0 ai_unit_0"),
    chain("ai_text_1 ai_unit_1"),
    chain("ai_text_2 ai_unit_2"),
    chain("ai_text_3 ai_unit_3"),
    slot(10),
    const_byte(),
    slot(12),
};

// 1.1 and 1.2 store the analog output's own text chain where later versions keep an empty byte.
inline constexpr text_op text_with_ao_chain[] = {
    slot(4),
    simple("di_text_{0..7}_{0..1}"),
    slot(6),
    simple("do_text_{0..7}_{0..1}"),
    slot(8),
    chain("ai_text_0 ai_unit_0"),
    chain("ai_text_1 ai_unit_1"),
    chain("ai_text_2 ai_unit_2"),
    chain("ai_text_3 ai_unit_3"),
    slot(10),
    chain("ao_text ao_unit"),
    slot(12),
};

// The header of the 1.x family: the version as the number 0x0010 + minor, the header length 14.
constexpr std::array<step, 2> header_1x(uint32_t number) {
    return {constant(0, 2, number), constant(2, 2, 14)};
}

// Four analog inputs with their own gain, the three parts of input k at uof + 6k, limits + 4k
// and gain + k.
constexpr std::array<step, 4> aigain_block(uint16_t uof, uint16_t limits, uint16_t gain) {
    return {
        aigain("ai_uof_0 ai_kor_0 ai_format_0 alarm_0_lo alarm_0_hi gain0", uof, limits, gain),
        aigain("ai_uof_1 ai_kor_1 ai_format_1 alarm_1_lo alarm_1_hi gain1", uof + 6, limits + 4, gain + 1),
        aigain("ai_uof_2 ai_kor_2 ai_format_2 alarm_2_lo alarm_2_hi gain2", uof + 12, limits + 8, gain + 2),
        aigain("ai_uof_3 ai_kor_3 ai_format_3 alarm_3_lo alarm_3_hi gain3", uof + 18, limits + 12, gain + 3),
    };
}

// Four analog inputs with alarm limits sharing the gain `propojka`: input k's uof, kor and format
// at uof + 6k, its limits at limits + 4k.
constexpr step aiprop_four(uint16_t uof, uint16_t limits, uint16_t gain) {
    return aiprop(
        41,
        "ai_uof_0 ai_kor_0 ai_format_0 alarm_0_lo alarm_0_hi "
        "ai_uof_1 ai_kor_1 ai_format_1 alarm_1_lo alarm_1_hi "
        "ai_uof_2 ai_kor_2 ai_format_2 alarm_2_lo alarm_2_hi "
        "ai_uof_3 ai_kor_3 ai_format_3 alarm_3_lo alarm_3_hi propojka",
        4, 0,
        {piece{0, uof, 6}, piece{6, limits, 4}, piece{10, static_cast<uint16_t>(uof + 6), 6},
         piece{16, static_cast<uint16_t>(limits + 4), 4}, piece{20, static_cast<uint16_t>(uof + 12), 6},
         piece{26, static_cast<uint16_t>(limits + 8), 4}, piece{30, static_cast<uint16_t>(uof + 18), 6},
         piece{36, static_cast<uint16_t>(limits + 12), 4}, piece{40, gain, 1}},
        9);
}

} // namespace ostrel
