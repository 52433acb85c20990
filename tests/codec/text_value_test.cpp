// Decoded texts read back: a value whose bytes hold a line feed or a zero byte is written so that
// the text still loads (each such byte as a space, its section named in a warning), and a value
// holding "]" or a quote round-trips as it is. Every text and list setting of every version.
#include "codec_harness.h"
#include "config_gen.h"
#include "describe.h"
#include "every_version.h"
#include "param_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The text and list settings of a version that take at least three characters.
std::vector<std::string> text_settings(const ostrel::efmt& version) {
    std::vector<std::string> keys;
    for (const ostrel::setting_description& s : ostrel::describe_version(version))
        if ((s.kind == "text" || s.kind == "list") && (!s.max_length || *s.max_length >= 3))
            keys.push_back(s.key);
    return keys;
}

// The minimal configuration of the version with `value` in `key` (every value of it, or the one
// entry of a list).
std::string config_with(const ostrel::efmt& version, const std::string& key, const std::string& value) {
    config_sections c = minimal_config(version);
    for (auto& [name, values] : c.sections)
        if (name == key)
            values.assign(values.empty() ? 1 : values.size(), value);
    return c.text();
}

// The lines of a text that are neither a section nor a value: what a stray line break leaves.
std::vector<std::string> stray_lines(const std::string& text) {
    std::vector<std::string> stray;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        const bool value = line.size() >= 2 && line.front() == '"' && line.back() == '"';
        const bool section = line.size() >= 2 && line.front() == '[' && line.back() == ']';
        if (!value && !section)
            stray.push_back(line);
        at = end + 1;
    }
    return stray;
}

class TextValues : public ::testing::TestWithParam<const ostrel::efmt*> {};

TEST_P(TextValues, BracketsAndQuotesRoundTrip) {
    const ostrel::efmt& version = *GetParam();
    for (const std::string& key : text_settings(version)) {
        SCOPED_TRACE(key);
        const encode_result first = encode_text(config_with(version, key, "x]\"y"));
        ASSERT_TRUE(first.ok) << first.diag;
        const decode_result text = decode_image(first.image);
        ASSERT_TRUE(text.ok) << text.diag;
        EXPECT_NE(text.text.find("\"x]\"y\"\n"), std::string::npos);
        const encode_result again = encode_text(text.text);
        ASSERT_TRUE(again.ok) << again.diag;
        EXPECT_EQ(again.image, first.image);
    }
}

// The value "x#y" is placed by the encoder; its '#' (one byte in every charset) is then made a
// line feed or a zero byte in the image, as a module's EEPROM may hold it.
TEST_P(TextValues, LineFeedAndZeroByteReadBack) {
    const ostrel::efmt& version = *GetParam();
    for (const std::string& key : text_settings(version)) {
        for (const char bad : {'\n', '\0'}) {
            SCOPED_TRACE(key + (bad ? " with a line feed" : " with a zero byte"));
            const encode_result placed = encode_text(config_with(version, key, "x#y"));
            ASSERT_TRUE(placed.ok) << placed.diag;
            std::string image = placed.image;
            const std::size_t at = image.find("x#y");
            ASSERT_NE(at, std::string::npos);
            image[at + 1] = bad;

            const decode_result text = decode_image(image);
            if (!text.ok) {
                // A zero byte that is the text area's terminator ends the text: the layout then
                // does not fit, which the decoder reports. Never a line feed.
                ASSERT_EQ(bad, '\0') << text.diag;
                continue;
            }
            EXPECT_TRUE(stray_lines(text.text).empty()) << text.text;
            EXPECT_EQ(text.text.find('\0'), std::string::npos);
            const bool replaced = text.text.find("\"x y\"") != std::string::npos;
            if (replaced)
                EXPECT_NE(text.diag.find("G: Warning: A line feed or zero byte in the value of section " +
                                         key + " cannot stand"),
                          std::string::npos)
                    << text.diag;
            else
                EXPECT_EQ(bad, '\0') << text.text; // a zero byte ended a fixed-width string
            const encode_result again = encode_text(text.text);
            ASSERT_TRUE(again.ok) << again.diag;
            const decode_result second = decode_image(again.image);
            ASSERT_TRUE(second.ok) << second.diag;
            EXPECT_EQ(second.text, text.text);
            EXPECT_TRUE(second.diag.empty()) << second.diag;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryVersion, TextValues, ::testing::ValuesIn(every_version()), by_version());

} // namespace
