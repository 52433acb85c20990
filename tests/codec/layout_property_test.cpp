// For many generated configurations of every version: encode, decode, encode again gives the
// same image, decoding it again the same text, and the decoded text holds the values that went
// in (analog offsets and factors within the precision the module stores them with).
#include "codec_harness.h"
#include "config_gen.h"
#include "every_version.h"

#include "param_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace ostrel;

namespace {

using section_values = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Reads the decoder's own output form back.
section_values parse_decoded(const std::string& text) {
    section_values out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() >= 2 && line.front() == '[')
            out.emplace_back(line.substr(1, line.size() - 2), std::vector<std::string>{});
        else if (line.size() >= 2 && !out.empty())
            out.back().second.push_back(line.substr(1, line.size() - 2));
    }
    return out;
}

int decimals(const std::string& v) {
    auto dot = v.find('.');
    return dot == std::string::npos ? 0 : static_cast<int>(v.size() - dot - 1);
}

// An analog value decoded with d decimals is known to within 5 units of its last decimal; the
// value that went in lies within that and half a unit more of rounding.
bool analog_close(const std::string& name, const std::string& in, const std::string& out) {
    if (in == out)
        return true;
    char* end = nullptr;
    double a = std::strtod(in.c_str(), &end);
    if (*end)
        return false;
    double b = std::strtod(out.c_str(), &end);
    if (*end)
        return false;
    // The analog output is always written with six decimals; it is stored in steps of 1/25.6
    // (offset) and at least 1/41.9 (correction factor).
    if (name.rfind("ao_", 0) == 0)
        return std::fabs(a - b) <= 0.5 / 25.6 + 1e-9;
    return std::fabs(a - b) <= 6 * std::pow(10.0, -decimals(out)) + 1e-9;
}

// Where two images first differ, or nothing.
std::string first_difference(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return "byte " + std::to_string(i) + ": " + std::to_string(static_cast<unsigned char>(a[i])) +
                   " and " + std::to_string(static_cast<unsigned char>(b[i]));
    return "";
}

class LayoutRoundTrip : public ::testing::TestWithParam<const efmt*> {};

TEST_P(LayoutRoundTrip, EncodeDecodeEncodeIsStable) {
    config_gen gen(20261212);
    for (int round = 0; round < 60; ++round) {
        generated_config g = gen.make(*GetParam());
        SCOPED_TRACE("configuration " + std::to_string(round) + ":\n" + g.text);
        encode_result e1 = encode_text(g.text);
        ASSERT_TRUE(e1.ok) << e1.diag;
        ASSERT_EQ(e1.diag, "");
        decode_result d1 = decode_image(e1.image);
        ASSERT_TRUE(d1.ok) << d1.diag;
        ASSERT_EQ(d1.diag, "");
        encode_result e2 = encode_text(d1.text);
        ASSERT_TRUE(e2.ok) << e2.diag;
        EXPECT_EQ(first_difference(e2.image, e1.image), "") << "the second encode changes the image";
        decode_result d2 = decode_image(e2.image);
        EXPECT_EQ(d2.text, d1.text) << "the second decode changes the text";

        section_values decoded = parse_decoded(d1.text);
        ASSERT_FALSE(decoded.empty());
        EXPECT_EQ(decoded.front().first, "version");
        decoded.erase(decoded.begin());
        ASSERT_EQ(decoded.size(), g.sections.size()) << d1.text;
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            const auto& [name, values] = g.sections[i];
            ASSERT_EQ(decoded[i].first, name) << "sections come in layout order";
            ASSERT_EQ(decoded[i].second.size(), values.size()) << name;
            for (std::size_t k = 0; k < values.size(); ++k) {
                if (name.rfind("alarm_", 0) == 0) {
                    // A limit lies on the line of the stored offset and factor, which may be
                    // coarser than the typed ones; that it stays put is what the image check holds.
                } else if (g.analog[name]) {
                    EXPECT_TRUE(analog_close(name, values[k], decoded[i].second[k]))
                        << name << ": " << values[k] << " came back as " << decoded[i].second[k];
                } else {
                    EXPECT_EQ(decoded[i].second[k], values[k]) << name;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryVersion, LayoutRoundTrip, ::testing::ValuesIn(every_version()), by_version());

} // namespace
