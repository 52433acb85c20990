// Checks every layout table: steps inside their part of the image and not overlapping, bit
// templates matching their sections, element widths and value counts as their codecs need,
// unique section names, pointer slots in the header, and the version table sorted.
#include "charsets.h"
#include "diag_capture.h"
#include "efmt.h"
#include "elements.h"
#include "gener/versions.h"
#include "layout_engine.h"

#include "param_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace ostrel;

namespace {

// Claims bytes of the image; a byte claimed twice is an overlap.
struct byte_map {
    std::vector<std::string> owner = std::vector<std::string>(EEPROM_SIZE);
    void claim(unsigned from, unsigned len, const std::string& who) {
        for (unsigned b = from; b < from + len; ++b) {
            ASSERT_LT(b, EEPROM_SIZE) << who;
            EXPECT_TRUE(owner[b].empty()) << who << " overlaps " << owner[b] << " at byte " << b;
            owner[b] = who;
        }
    }
};

int expected_values(const step& s) {
    switch (s.kind) {
    case codec::ident:
    case codec::const_uint:
        return 0;
    case codec::bitfield:
        return bitfield_values(std::string(s.arg).c_str());
    case codec::int_:
    case codec::uint:
    case codec::uint_bigendian:
    case codec::string:
        return 1;
    case codec::timer_const:
        return 2;
    case codec::aigain:
        return 6;
    case codec::ao:
        return 3;
    case codec::aiprop:
        return 5 * s.alarm + 3 * s.noalarm + 1;
    }
    return -1;
}

bool width_ok(const step& s) {
    switch (s.kind) {
    case codec::ident:
        return s.width == 16 && s.arg.size() < 16;
    case codec::const_uint:
    case codec::uint:
    case codec::uint_bigendian:
        return s.width >= 1 && s.width <= 4;
    case codec::int_:
        return s.width >= 1 && s.width <= 3;
    case codec::bitfield:
        return s.width == 1;
    case codec::string:
        return s.width >= 1;
    case codec::timer_const:
        return s.width == 4;
    case codec::aigain:
        return s.width == 11;
    case codec::ao:
        return s.width == 6;
    case codec::aiprop:
        return s.width == 10 * s.alarm + 6 * s.noalarm + 1;
    }
    return false;
}

void check_steps(std::span<const step> steps, unsigned from, unsigned to, byte_map& bytes,
                 std::set<std::string>& names) {
    for (const step& s : steps) {
        std::string who = "step at " + std::to_string(s.offset) + " (" + std::string(s.sections) + ")";
        EXPECT_TRUE(width_ok(s)) << who;
        EXPECT_EQ(step_values(s), expected_values(s)) << who;
        if (s.kind == codec::bitfield) {
            std::string t(s.arg);
            EXPECT_EQ(t.size() - static_cast<std::size_t>(std::count(t.begin(), t.end(), ' ')), 8u) << who;
            EXPECT_EQ(t.find_first_not_of("01?pn "), std::string::npos) << who;
        }
        if (s.kind == codec::string) {
            EXPECT_TRUE(chs_representable(s.arg, "")) << who << ": charset " << s.arg;
        }
        if (s.npieces == 0) {
            EXPECT_GE(s.offset, from) << who;
            EXPECT_LE(s.offset + s.width, to) << who;
            bytes.claim(s.offset, s.width, who);
        } else {
            std::vector<int> element(s.width, 0);
            for (unsigned i = 0; i < s.npieces; ++i) {
                const piece& p = s.pieces[i];
                EXPECT_GE(p.image_offset, from) << who;
                EXPECT_LE(p.image_offset + p.length, to) << who;
                bytes.claim(p.image_offset, p.length, who);
                for (unsigned b = p.element_offset; b < p.element_offset + p.length; ++b) {
                    ASSERT_LT(b, element.size()) << who;
                    element[b]++;
                }
            }
            EXPECT_EQ(std::count(element.begin(), element.end(), 1), s.width)
                << who << ": pieces cover the element once";
        }
        for (const tda& t : expand_sections(s.sections).entries)
            EXPECT_TRUE(names.insert(std::string(t.name)).second) << "section " << t.name << " named twice";
    }
}

class LayoutLint : public ::testing::TestWithParam<const layout*> {};

TEST_P(LayoutLint, TableIsConsistent) {
    const layout& l = *GetParam();
    byte_map bytes;
    std::set<std::string> names = {"version"};
    check_steps(l.fixed, 0, l.fixed_size, bytes, names);

    std::set<unsigned> slots;
    for (const text_op& op : l.text) {
        if (op.kind == text_kind::slot) {
            EXPECT_TRUE(slots.insert(op.slot).second) << "slot " << op.slot << " used twice";
            bytes.claim(op.slot, 2, "slot " + std::to_string(op.slot));
            EXPECT_LT(op.slot, 28u) << "pointer slots lie in the header";
        } else {
            for (const tda& t : expand_sections(op.sections).entries)
                EXPECT_TRUE(names.insert(std::string(t.name)).second)
                    << "section " << t.name << " named twice";
        }
    }
    if (!l.text.empty()) {
        EXPECT_GT(l.text_end, l.fixed_size);
        EXPECT_LE(l.text_end, EEPROM_SIZE);
    }
    check_steps(l.second, l.text_end, SECOND_BLOCK_END, bytes, names);
    if (!l.sender_list.empty()) {
        EXPECT_TRUE(names.insert(std::string(l.sender_list)).second);
    }

    // The header identifies the version as detect_version reads it.
    ASSERT_FALSE(l.fixed.empty());
    const step& first = l.fixed.front();
    if (first.kind == codec::ident) {
        EXPECT_EQ(first.arg, l.version);
    } else {
        ASSERT_EQ(first.kind, codec::const_uint);
        unsigned char image[2] = {static_cast<unsigned char>(first.constant),
                                  static_cast<unsigned char>(first.constant >> 8)};
        EXPECT_EQ(detect_version(2, image), std::string(l.version));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryVersion, LayoutLint, ::testing::ValuesIn(all_layouts()), by_version());

TEST(VersionTable, SortedCompleteAndAgreeingWithTheLayouts) {
    auto table = efmts();
    ASSERT_EQ(table.size(), 13u);
    ASSERT_EQ(all_layouts().size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (i > 0) {
            EXPECT_LT(table[i - 1].version, table[i].version);
        }
        EXPECT_EQ(table[i].version, all_layouts()[i]->version);
        EXPECT_EQ(efmt_find(table[i].version), &table[i]);
    }
    EXPECT_EQ(efmt_find("2.3"), nullptr);
    EXPECT_EQ(efmt_find("1.0"), nullptr);

    // The version list printed by -V names exactly the supported versions.
    std::string listed = capture_output([](std::FILE* f) { efmt_version(f); });
    for (const efmt& e : table)
        EXPECT_NE(listed.find(std::string("\t").append(e.version).append("\t")), std::string::npos)
            << e.version;
}

} // namespace
