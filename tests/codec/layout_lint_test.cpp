// Checks every layout table: steps inside their part of the image and not overlapping, bit
// templates matching their sections, element widths and value counts as their codecs need,
// unique section names, pointer slots in the header, and the version table sorted.
#include "diag_capture.h"
#include "efmt.h"
#include "element_kinds.h"
#include "every_version.h"
#include "layout_engine.h"

#include "param_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace ostrel;

namespace {

// Claims bytes of the image; a byte claimed twice is an overlap.
struct byte_map {
    // One entry per image byte, naming the step or slot that claimed it; an empty string means
    // unclaimed.
    std::vector<std::string> owner = std::vector<std::string>(EEPROM_SIZE);
    void claim(unsigned from, unsigned len, const std::string& who) {
        for (unsigned b = from; b < from + len; ++b) {
            // A fatal assertion here only leaves claim, so a step reaching past the image stops at
            // its first byte outside and the test goes on.
            ASSERT_LT(b, EEPROM_SIZE) << who;
            EXPECT_TRUE(owner[b].empty()) << who << " overlaps " << owner[b] << " at byte " << b;
            owner[b] = who;
        }
    }
};

// Checks each step against the range from to to of its part of the image and claims its bytes in
// the shared map. It also records its section names in names, so overlaps and repeated names are
// caught across all three calls of a test.
void check_steps(std::span<const step> steps, unsigned from, unsigned to, byte_map& bytes,
                 std::set<std::string>& names) {
    for (const step& s : steps) {
        const element_kind& kind = element_kind_of(s.kind);
        std::string who = std::string(kind.name) + " step at " + std::to_string(s.offset) + " (" +
                          std::string(s.sections) + ")";
        EXPECT_TRUE(kind.fits(s)) << who << ": width " << int(s.width) << ", argument \"" << s.arg << "\"";
        EXPECT_EQ(step_values(s), kind.values(s)) << who << ": sections and the values the codec takes";
        if (s.npieces == 0) {
            EXPECT_GE(s.offset, from) << who;
            EXPECT_LE(s.offset + s.width, to) << who;
            bytes.claim(s.offset, s.width, who);
        } else {
            // Counts how often the pieces cover each byte of the element; a piece reaching past
            // the element width stops the step with a fatal assertion.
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
            // Requiring width bytes counted exactly once rules out both gaps and double cover. For
            // width 4 with pieces over bytes 0 to 1 and 1 to 3, byte 1 counts 2 and only three
            // ones remain.
            EXPECT_EQ(std::count(element.begin(), element.end(), 1), s.width)
                << who << ": pieces cover the element once";
        }
        for (const tda& t : expand_sections(s.sections).entries)
            EXPECT_TRUE(names.insert(std::string(t.name)).second) << "section " << t.name << " named twice";
    }
}

class LayoutLint : public ::testing::TestWithParam<const efmt*> {};

TEST_P(LayoutLint, TableIsConsistent) {
    const efmt& version = *GetParam();
    const layout& l = *version.format;
    byte_map bytes;
    // Seeded with version so that no layout section may reuse the name of the version section.
    std::set<std::string> names = {"version"};
    check_steps(l.fixed, 0, l.fixed_size, bytes, names);

    std::set<unsigned> slots;
    for (const text_op& op : l.text) {
        if (op.kind == text_kind::slot) {
            EXPECT_TRUE(slots.insert(op.slot).second) << "slot " << op.slot << " used twice";
            // A pointer slot takes two header bytes and is claimed like a step, so it may not
            // overlap a fixed field.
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
    // The second block starts where the text area ends and must stay below SECOND_BLOCK_END.
    check_steps(l.second, l.text_end, SECOND_BLOCK_END, bytes, names);
    if (!l.sender_list.empty()) {
        EXPECT_TRUE(names.insert(std::string(l.sender_list)).second);
    }

    // The header identifies the version as detect_version reads it.
    ASSERT_FALSE(l.fixed.empty());
    const step& first = l.fixed.front();
    ASSERT_TRUE(first.kind == codec::ident || first.kind == codec::version_number);
    EXPECT_EQ(first.offset, 0u);
    // Encodes the version string through the first step's own codec into a zeroed buffer.
    // detect_version, given that step's width, must read the same string back.
    unsigned char header[16] = {};
    ASSERT_TRUE(element_kind_of(first.kind).encode(first, version.version, header, {}, {}));
    EXPECT_EQ(detect_version(first.width, header), std::string(version.version));
}

INSTANTIATE_TEST_SUITE_P(EveryVersion, LayoutLint, ::testing::ValuesIn(every_version()), by_version());

TEST(VersionTable, SortedCompleteAndEachLayoutOnce) {
    auto table = efmts();
    // Thirteen versions, strictly increasing. Each must be found by efmt_find at its own table
    // entry and have a layout that no other entry shares.
    ASSERT_EQ(table.size(), 13u);
    std::set<const layout*> layouts;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (i > 0) {
            EXPECT_LT(table[i - 1].version, table[i].version);
        }
        EXPECT_EQ(efmt_find(table[i].version), &table[i]);
        ASSERT_NE(table[i].format, nullptr) << table[i].version;
        EXPECT_TRUE(layouts.insert(table[i].format).second) << table[i].version << " shares another's layout";
    }
    EXPECT_EQ(efmt_find("2.3"), nullptr);
    EXPECT_EQ(efmt_find("1.0"), nullptr);

    // The version list printed by -V names exactly the supported versions.
    std::string listed = capture_output([](std::FILE* f) { efmt_version(f); });
    // Each version must appear between two tab characters, so a version that is only a prefix of a
    // longer listed one does not count.
    for (const efmt& e : table)
        EXPECT_NE(listed.find(std::string("\t").append(e.version).append("\t")), std::string::npos)
            << e.version;
}

} // namespace
