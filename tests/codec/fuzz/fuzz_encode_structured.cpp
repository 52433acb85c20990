// libFuzzer target with a structure-aware mutator: inputs are configuration texts from the
// configuration generator, changed a section at a time (edge numbers, letters of one charset
// only, wrong value counts, dropped sections, another version), so that they pass the reader and
// reach the layout rules. Each input is encoded, then converted to a version the input picks: a
// conversion that succeeds must give a configuration that encodes.
#include "config_gen.h"
#include "convert.h"
#include "fuzz_encode_input.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

namespace {

using section = std::pair<std::string, std::vector<std::string>>;

// Sections of a text as the generator writes it; false when the text is not of that form.
bool parse(const std::string& text, std::vector<section>& out) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t nl = text.find('\n', at);
        if (nl == std::string::npos)
            return false;
        std::string line = text.substr(at, nl - at);
        at = nl + 1;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
            out.push_back({line.substr(1, line.size() - 2), {}});
        else if (line.size() >= 2 && line.front() == '"' && line.back() == '"' && !out.empty())
            out.back().second.push_back(line.substr(1, line.size() - 2));
        else
            return false;
    }
    return !out.empty();
}

std::string text_of(const std::vector<section>& sections) {
    std::string t;
    for (const auto& [name, values] : sections) {
        t += "[" + name + "]\n";
        for (const std::string& v : values)
            t += "\"" + v + "\"\n";
    }
    return t;
}

// Values at the edges of the codecs' ranges and letters that only some charsets have.
const char* const edges[] = {"",
                             "0",
                             "1",
                             "2",
                             "-1",
                             "127",
                             "128",
                             "255",
                             "256",
                             "-128",
                             "-129",
                             "32767",
                             "32768",
                             "-32768",
                             "-32769",
                             "65535",
                             "65536",
                             "8388607",
                             "8388608",
                             "-8388608",
                             "-8388609",
                             "4294967295",
                             "4294967296",
                             "-2147483648",
                             "2147483648",
                             "0x10",
                             "017",
                             " 5",
                             "5 ",
                             "-0",
                             "1e308",
                             "1e999",
                             "-1e999",
                             "nan",
                             "inf",
                             "-inf",
                             "+inf",
                             "undefined",
                             "0.0001",
                             "4095",
                             "4096",
                             "7",
                             "8",
                             "4",
                             "5",
                             "s",
                             "min",
                             "h",
                             "d",
                             "\xE2\x82\xAC", // euro: GSM only
                             "\xC3\x98",     // O with stroke: GSM only
                             "\xC3\xA2",     // a with circumflex: CP437 only
                             "\xC3\xA4",     // a with diaeresis: both
                             "{",
                             "^",
                             "~",
                             "&",
                             "\r",
                             "\xCE\xA3",
                             "\x7F",
                             "\xC0\x80",
                             "\xF4\x90\x80\x80",
                             "+420123456789",
                             "xxxxxxxxxxxxxxxx",
                             "xxxxxxxxxxxxxxxxx",
                             "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"};

std::string generated(std::mt19937& rng) {
    auto versions = ostrel::efmts();
    const ostrel::efmt& v = versions[rng() % versions.size()];
    return config_gen(static_cast<unsigned>(rng())).make(v).text;
}

std::string mutate(const std::string& input, std::mt19937& rng, std::size_t max_size) {
    std::vector<section> s;
    if (!parse(input, s) || rng() % 64 == 0) {
        std::string fresh = generated(rng);
        return fresh.size() <= max_size ? fresh : input.substr(0, max_size);
    }
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    section& one = s[pick(s.size())];
    // A section of another generated configuration (the last case) costs a whole configuration:
    // one time in 32.
    std::size_t choice = pick(32);
    switch (choice < 8 ? choice : choice % 7) {
    case 0: // an edge value
    case 1:
        if (!one.second.empty())
            one.second[pick(one.second.size())] = edges[pick(std::size(edges))];
        break;
    case 2: { // an edge value joined to the old one (long texts, letters inside)
        if (!one.second.empty()) {
            std::string& v = one.second[pick(one.second.size())];
            v += edges[pick(std::size(edges))];
        }
        break;
    }
    case 3: // one value more or less
        if (!one.second.empty() && rng() % 2)
            one.second.pop_back();
        else
            one.second.push_back(edges[pick(std::size(edges))]);
        break;
    case 4: // a dropped section
        if (s.size() > 1)
            s.erase(s.begin() + static_cast<long>(pick(s.size() - 1) + 1));
        break;
    case 5: { // another version, the sections staying
        auto versions = ostrel::efmts();
        std::string v(versions[pick(versions.size())].version);
        s.front() = {"version", {rng() % 16 ? v : std::string(edges[pick(std::size(edges))])}};
        break;
    }
    case 6: { // the bytes of one value, mutated by libFuzzer
        if (one.second.empty())
            break;
        std::string& v = one.second[pick(one.second.size())];
        v.resize(v.size() + 8);
        v.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(v.data()), v.size() - 8, v.size()));
        std::erase(v, '\n');
        break;
    }
    default: { // a section of another generated configuration
        std::vector<section> other;
        if (parse(generated(rng), other))
            s.push_back(other[pick(other.size())]);
        break;
    }
    }
    std::string out = text_of(s);
    return out.size() <= max_size ? out : input;
}

} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size, unsigned int seed) {
    std::mt19937 rng(seed);
    std::string out = mutate(std::string(reinterpret_cast<const char*>(data), size), rng, max_size);
    std::memcpy(data, out.data(), out.size());
    return out.size();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto st = fuzz_encode_input(data, size);
    if (!st)
        return 0;
    auto versions = ostrel::efmts();
    const ostrel::efmt& target = versions[size % versions.size()];
    ostrel::conversion c;
    if (!ostrel::convert_config(*st, target, c))
        return 0;
    auto converted = ostrel::stext_build(c.sections);
    static std::array<unsigned char, ostrel::EEPROM_SIZE> image;
    unsigned out_size = 0;
    if (!ostrel::efmt_encode(*converted, out_size, image.data()))
        std::abort(); // a conversion must give a configuration its version takes
    return 0;
}
