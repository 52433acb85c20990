// How an EEPROM layout is described: a table of steps over the fixed part of the image, a text
// area behind it, and for some versions a second block with a sender list. One engine
// (layout_engine) encodes and decodes every version from these tables; the version table (efmt)
// names each layout's version, and the header steps take the identifier from it.
//
// This folder holds layout data only: it includes nothing of the converter but this header.
//
// Sections are written as one text of names separated by spaces. A name may hold one range in
// braces, "mask_di_{5..0}_alarm_0", which stands for one name per number in that order; two
// ranges nest, the first outermost ("di_text_{0..5}_{0..1}" gives di_text_0_0, di_text_0_1,
// di_text_1_0, ...). A name followed by ":n" holds n values (every other section holds one).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace ostrel {

// The element codec of a step. Each kind has one row in element_kinds.cpp (how it encodes and
// decodes, how many values it takes, which widths suit it).
enum class codec : uint8_t {
    ident,          // the version text at the start of the image, padded with zero bytes
    version_number, // the version as the number 0xMm ("1.3": 0x0013), little-endian
    const_uint,     // a constant without section
    bitfield,
    int_,
    uint,
    uint_bigendian,
    string,
    timer_const,
    aigain,
    aiprop,
    ao, // the last kind: element_kinds.cpp checks that it has one row for each
};

// Where one run of an element's bytes lies in the image, for elements whose parts are spread.
struct piece {
    uint8_t element_offset;
    uint16_t image_offset;
    uint8_t length;
};

struct step {
    uint16_t offset = 0; // image offset of the element (unused for split elements)
    uint8_t width = 0;   // element bytes
    codec kind = codec::ident;
    std::string_view sections = {};
    std::string_view arg = {}; // charset list or bit template
    uint32_t constant = 0;     // const_uint
    uint8_t alarm = 0;         // aiprop: inputs with alarm limits
    uint8_t noalarm = 0;       // aiprop: inputs without
    std::array<piece, 9> pieces{};
    uint8_t npieces = 0;   // 0: the element is contiguous at `offset`
    bool secret = false;   // a password or PIN: never shown in a report
    bool identity = false; // a phone number, operator or APN: masked on sheets and in diffs
};

enum class text_kind : uint8_t {
    slot,       // make the position even and store it in the pointer slot at `slot`
    simple,     // each section: its values, each ended by the terminator
    chain,      // the sections' values joined by the separator, ended by the terminator
    const_byte, // one terminator byte: an always-empty text
};

struct text_op {
    text_kind kind;
    uint16_t slot = 0;
    std::string_view sections = {};
};

struct layout {
    std::span<const step> fixed; // header and fixed fields, in image order
    uint16_t fixed_size;         // where the text area starts; the least image that decodes
    uint16_t text_end = 0;       // the text area may not pass this offset
    std::span<const text_op> text = {};
    std::span<const step> second = {}; // the block from 2000
    std::string_view sender_list = {}; // the list section from 2204
};

// The second block and the sender list.
constexpr unsigned SECOND_BLOCK_END = 2204;
constexpr unsigned SENDER_LIST_END = 8000;

// Table helpers: each reads like the row of a layout table.
constexpr step ident(uint8_t width) {
    return {.offset = 0, .width = width, .kind = codec::ident};
}
constexpr step version_number(uint8_t width) {
    return {.offset = 0, .width = width, .kind = codec::version_number};
}
constexpr step constant(uint16_t offset, uint8_t width, uint32_t value) {
    return {.offset = offset, .width = width, .kind = codec::const_uint, .constant = value};
}
constexpr step str(uint16_t offset, uint8_t width, std::string_view section,
                   std::string_view charset_list = "ASCII") {
    return {
        .offset = offset, .width = width, .kind = codec::string, .sections = section, .arg = charset_list};
}
// A string that holds a password or PIN.
constexpr step secret_str(uint16_t offset, uint8_t width, std::string_view section,
                          std::string_view charset_list = "ASCII") {
    step s = str(offset, width, section, charset_list);
    s.secret = true;
    return s;
}
// A string that names whom the module reaches or who reaches it: a phone number, the SMS
// centre, the operator's service number, the APN.
constexpr step identity_str(uint16_t offset, uint8_t width, std::string_view section,
                            std::string_view charset_list = "ASCII") {
    step s = str(offset, width, section, charset_list);
    s.identity = true;
    return s;
}
constexpr step bits(uint16_t offset, std::string_view sections, std::string_view templ) {
    return {.offset = offset, .width = 1, .kind = codec::bitfield, .sections = sections, .arg = templ};
}
constexpr step timer(uint16_t offset, std::string_view sections) {
    return {.offset = offset, .width = 4, .kind = codec::timer_const, .sections = sections};
}
constexpr step uint_le(uint16_t offset, uint8_t width, std::string_view section) {
    return {.offset = offset, .width = width, .kind = codec::uint, .sections = section};
}
constexpr step uint_be(uint16_t offset, uint8_t width, std::string_view section) {
    return {.offset = offset, .width = width, .kind = codec::uint_bigendian, .sections = section};
}
constexpr step int_le(uint16_t offset, uint8_t width, std::string_view section) {
    return {.offset = offset, .width = width, .kind = codec::int_, .sections = section};
}
constexpr step ao(uint16_t offset, std::string_view sections) {
    return {.offset = offset, .width = 6, .kind = codec::ao, .sections = sections};
}
// One analog input with its own gain: uof, kor, format | lo, hi | gain, each run placed apart.
constexpr step aigain(std::string_view sections, uint16_t at_uof, uint16_t at_limits, uint16_t at_gain) {
    return {.width = 11,
            .kind = codec::aigain,
            .sections = sections,
            .pieces = {piece{0, at_uof, 6}, piece{6, at_limits, 4}, piece{10, at_gain, 1}},
            .npieces = 3};
}
constexpr step aiprop(uint8_t width, std::string_view sections, uint8_t alarm, uint8_t noalarm,
                      std::array<piece, 9> pieces, uint8_t npieces) {
    return {.width = width,
            .kind = codec::aiprop,
            .sections = sections,
            .alarm = alarm,
            .noalarm = noalarm,
            .pieces = pieces,
            .npieces = npieces};
}

constexpr text_op slot(uint16_t offset) {
    return {text_kind::slot, offset};
}
constexpr text_op simple(std::string_view sections) {
    return {text_kind::simple, 0, sections};
}
constexpr text_op chain(std::string_view sections) {
    return {text_kind::chain, 0, sections};
}
constexpr text_op const_byte() {
    return {text_kind::const_byte};
}

} // namespace ostrel
