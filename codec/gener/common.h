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

// The text area of the layouts with eight digital inputs and outputs and four analog inputs:
// the input texts, the output texts, the analog input chains and the analog output text, each
// behind its pointer slot, the first slot at `first_slot`. Versions from 1.3 on keep the analog
// output text as one empty terminator byte; 1.1 and 1.2 store its chain.
constexpr auto eight_io_text(uint16_t first_slot, text_op analog_output) {
    return std::to_array<text_op>({
        slot(first_slot),
        simple("di_text_{0..7}_{0..1}"),
        slot(static_cast<uint16_t>(first_slot + 2)),
        simple("do_text_{0..7}_{0..1}"),
        slot(static_cast<uint16_t>(first_slot + 4)),
        chain("ai_text_0 ai_unit_0"),
        chain("ai_text_1 ai_unit_1"),
        chain("ai_text_2 ai_unit_2"),
        chain("ai_text_3 ai_unit_3"),
        slot(static_cast<uint16_t>(first_slot + 6)),
        analog_output,
        slot(static_cast<uint16_t>(first_slot + 8)),
    });
}

inline constexpr auto text_2x = eight_io_text(18, const_byte());
inline constexpr auto text_1x = eight_io_text(4, const_byte());
inline constexpr auto text_with_ao_chain = eight_io_text(4, chain("ao_text ao_unit"));

// Password, PIN and service centre from `at`, then `Phones` phone numbers of 16 bytes each from
// `at` + 32: the start of every layout but the sample (2.x from 28, the 1.x family from 14).
template <std::size_t Phones> constexpr std::array<step, 3 + Phones> contacts(uint16_t at) {
    constexpr std::string_view phones[] = {"phone0", "phone1", "phone2", "phone3", "phone4"};
    static_assert(Phones <= std::size(phones));
    std::array<step, 3 + Phones> r = {secret_str(at, 8, "heslo", "CP437, GSM"),
                                      secret_str(static_cast<uint16_t>(at + 8), 8, "pin"),
                                      identity_str(static_cast<uint16_t>(at + 16), 16, "smsc")};
    for (std::size_t k = 0; k < Phones; ++k)
        r[3 + k] = identity_str(static_cast<uint16_t>(at + 32 + 16 * k), 16, phones[k]);
    return r;
}

// The header of the 1.x family: the version as a number, the header length 14.
constexpr std::array<step, 2> header_1x() {
    return {version_number(2), constant(2, 2, 14)};
}

// The header of the 2.x family: the version text in 16 bytes, the header length 28.
constexpr std::array<step, 2> header_2x() {
    return {ident(16), constant(16, 2, 28)};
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
