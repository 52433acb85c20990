// ostrel --describe through the binary, for every version: the JSON parses, it names exactly the
// keys of the editor's definition file, its defaults encode, and its ranges are the encoder's:
// the least and greatest value of every number and the longest text encode, one beyond is refused.
#include "every_version.h"
#include "json_value.h"
#include "param_name.h"
#include "run_process.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace testsupport;

namespace {

using values = std::vector<std::string>;

struct configuration {
    std::string version;
    std::vector<std::pair<std::string, values>> sections; // in the described order

    values& operator[](const std::string& key) {
        for (auto& [k, v] : sections)
            if (k == key)
                return v;
        throw std::out_of_range(key);
    }
    std::string text() const {
        std::string t = "[version]\n\"" + version + "\"\n";
        for (const auto& [k, vs] : sections) {
            t += "[" + k + "]\n";
            for (const std::string& v : vs)
                t += "\"" + v + "\"\n";
        }
        return t;
    }
};

process_result ostrel(const std::vector<std::string>& args, const std::string& input = {}) {
    std::vector<std::string> argv = {OSTREL_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_process(argv, input);
}

// The keys named by the "F:" lines of ostrel's messages.
std::set<std::string> faulty_keys(const std::string& err) {
    std::set<std::string> keys;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("F:", 0) != 0)
            continue;
        std::istringstream words(line.substr(2));
        for (std::string w; words >> w;)
            keys.insert(w);
    }
    return keys;
}

// "12", "-3", "42949672.95": a number as the configuration text writes it.
std::string number_text(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// What one out-of-range probe writes into a setting, and what the in-range probes write.
struct probe {
    std::string key;
    std::string least, greatest; // encode
    std::string below, above;    // refused; empty: no such value
};

// Analog inputs that are not used hold "undefined"; their values are checked together with the
// rest of the input, which the description does not spell out, so they are left out here.
bool probed(const json_value& s) {
    const std::string& kind = s["kind"].text;
    if (s.has("default") && s["default"].kind == json_value::type::array && !s["default"].items.empty() &&
        s["default"].items[0].text == "undefined")
        return false;
    return kind == "flag" || kind == "integer" || kind == "duration" ||
           (kind == "text" && s.has("max_length"));
}

probe probe_of(const json_value& s) {
    probe p{s["key"].text, {}, {}, {}, {}};
    if (s["kind"].text == "text") {
        auto n = static_cast<std::size_t>(s["max_length"].number);
        p.least = "";
        p.greatest = std::string(n, 'A');
        p.above = std::string(n + 1, 'A');
        return p;
    }
    double lo = s["min"].number, hi = s["max"].number;
    p.least = number_text(lo);
    p.greatest = number_text(hi);
    p.below = number_text(lo - 1);
    p.above = number_text(hi + 1);
    return p;
}

class describe_test : public ::testing::TestWithParam<const ostrel::efmt*> {
protected:
    std::string version() const { return std::string(GetParam()->version); }

    json_value description() {
        process_result r = ostrel({"--describe", version(), "--format", "json"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        return json_parser::parse(r.out);
    }

    // The configuration of every setting at its default (secrets, which show none, empty; a
    // duration in seconds).
    static configuration defaults(const std::string& version, const json_value& d) {
        configuration c{version, {}};
        for (const json_value& s : d["settings"].items) {
            values vs;
            if (s["default"].kind == json_value::type::null)
                vs.push_back("");
            else
                for (const json_value& v : s["default"].items)
                    vs.push_back(v.text);
            c.sections.emplace_back(s["key"].text, vs);
        }
        return c;
    }

    process_result encode(const configuration& c) {
        temp_dir dir;
        write_file(dir.file("in.txt"), c.text());
        return ostrel({"-e", dir.file("in.txt"), dir.file("out.qim")});
    }
};

TEST_P(describe_test, json_names_every_key_of_the_definition_file_once) {
    json_value d = description();
    EXPECT_EQ(d["version"].text, version());
    std::vector<std::string> described;
    for (const json_value& s : d["settings"].items) {
        described.push_back(s["key"].text);
        EXPECT_EQ(s["secret"].kind, json_value::type::boolean) << s["key"].text;
        EXPECT_EQ(s["secret"].boolean, s["default"].kind == json_value::type::null) << s["key"].text;
    }
    std::set<std::string> keys(described.begin(), described.end());
    EXPECT_EQ(keys.size(), described.size()) << "a key described twice";
    std::ifstream edf(std::string(RUNO_EDF_DIR) + "/e-" + version() + ".edf");
    if (!edf) {
        EXPECT_TRUE(GetParam()->sample) << "no definition file for " << version();
        return;
    }
    std::set<std::string> defined;
    for (std::string line; std::getline(edf, line);)
        if (!line.empty() && line[0] != '#')
            defined.insert(line);
    EXPECT_EQ(keys, defined);
}

// Phone numbers, the SMS centre, the operator, the APN and the allowed senders are the identity
// settings, whatever the version; a secret is never one. Every charset a setting names is listed
// with its characters, which a program checks typed text against.
TEST_P(describe_test, json_flags_identity_and_lists_the_charsets) {
    const std::set<std::string> identity_keys = {
        "phone0", "phone1",         "phone2",       "phone3",   "phone4",
        "smsc",   "phone_provider", "master_phone", "apn_name", "sender_allowed"};
    json_value d = description();
    std::set<std::string> listed;
    for (const json_value& c : d["charsets"].items) {
        listed.insert(c["name"].text);
        if (c["name"].text == "CP437") {
            EXPECT_NE(c["characters"].text.find("é"), std::string::npos);
            EXPECT_EQ(c["characters"].text.find("ř"), std::string::npos);
        }
        if (c["name"].text == "GSM") {
            EXPECT_NE(c["wide"].text.find("€"), std::string::npos) << "the euro sign takes two septets";
        }
    }
    for (const json_value& s : d["settings"].items) {
        const std::string& key = s["key"].text;
        EXPECT_EQ(s["identity"].kind, json_value::type::boolean) << key;
        EXPECT_EQ(s["identity"].boolean, identity_keys.count(key) > 0) << key;
        EXPECT_FALSE(s["identity"].boolean && s["secret"].boolean) << key;
        std::string charsets = s.has("charset") ? s["charset"].text : "";
        for (char& c : charsets)
            if (c == ',' || c == ';')
                c = ' ';
        std::istringstream names(charsets);
        for (std::string name; names >> name;)
            EXPECT_TRUE(listed.count(name)) << key << ": charset " << name << " not listed";
    }
}

TEST_P(describe_test, defaults_and_the_least_and_greatest_values_encode) {
    json_value d = description();
    configuration least = defaults(version(), d);
    configuration greatest = least;
    process_result r = encode(least);
    EXPECT_EQ(r.status, 0) << "the defaults:\n" << r.err;
    for (const json_value& s : d["settings"].items) {
        if (!probed(s))
            continue;
        probe p = probe_of(s);
        least[p.key] = {p.least};
        greatest[p.key] = {p.greatest};
    }
    r = encode(least);
    EXPECT_EQ(r.status, 0) << r.err;
    r = encode(greatest);
    EXPECT_EQ(r.status, 0) << r.err;
}

// Every value one beyond the range is refused and named: all in one run first; a key that run
// does not name (an element stops at its first fault) gets a run of its own.
TEST_P(describe_test, one_beyond_the_least_and_greatest_values_is_refused) {
    json_value d = description();
    const configuration base = defaults(version(), d);
    for (bool below : {true, false}) {
        configuration all = base;
        std::vector<probe> probes;
        for (const json_value& s : d["settings"].items) {
            if (!probed(s))
                continue;
            probe p = probe_of(s);
            if ((below ? p.below : p.above).empty())
                continue;
            all[p.key] = {below ? p.below : p.above};
            probes.push_back(p);
        }
        if (probes.empty())
            continue;
        process_result r = encode(all);
        EXPECT_EQ(r.status, 1);
        std::set<std::string> named = faulty_keys(r.err);
        for (const probe& p : probes) {
            if (named.count(p.key))
                continue;
            configuration one = base;
            one[p.key] = {below ? p.below : p.above};
            process_result alone = encode(one);
            EXPECT_EQ(alone.status, 1) << p.key << " = " << (below ? p.below : p.above);
            EXPECT_EQ(faulty_keys(alone.err).count(p.key), 1u) << p.key << ":\n" << alone.err;
        }
    }
}

// The rounding the description gives for a duration is the encoder's: the value decoded again
// is the amount rounded to whole steps, ties to even.
TEST_P(describe_test, durations_are_stored_in_the_described_steps) {
    json_value d = description();
    configuration c = defaults(version(), d);
    const json_value* duration = nullptr;
    for (const json_value& s : d["settings"].items)
        if (s["kind"].text == "duration" && !duration)
            duration = &s;
    if (!duration)
        GTEST_SKIP() << "no duration in " << version();
    const std::string key = (*duration)["key"].text;
    const double steps = (*duration)["steps_per_second"].number;
    EXPECT_EQ((*duration)["rounding"].text, "nearest, ties to even");
    struct row {
        const char* amount;
        const char* unit;
        const char* stored; // as decoding writes it
        const char* stored_unit;
    } rows[] = {{"42.004", "s", "42", "s"},  {"42.016", "s", "42.02", "s"},  {"59.996", "s", "1", "min"},
                {"0.004", "s", "0", "s"},    {"1.00001", "min", "1", "min"}, {"2.5", "h", "2.5", "h"},
                {"0.0001", "h", "0.36", "s"}};
    for (const row& r : rows) {
        c[key] = {r.amount};
        c[(*duration)["unit_key"].text] = {r.unit};
        temp_dir dir;
        write_file(dir.file("in.txt"), c.text());
        ASSERT_EQ(ostrel({"-e", dir.file("in.txt"), dir.file("out.qim")}).status, 0) << r.amount;
        process_result back = ostrel({"-d", dir.file("out.qim"), "-"});
        ASSERT_EQ(back.status, 0) << back.err;
        auto value_of = [&](const std::string& k) {
            const std::string section = "[" + k + "]\n\"";
            std::size_t at = back.out.find(section);
            EXPECT_NE(at, std::string::npos) << k;
            at += section.size();
            return back.out.substr(at, back.out.find('"', at) - at);
        };
        EXPECT_EQ(value_of(key), r.stored) << r.amount << " " << r.unit;
        EXPECT_EQ(value_of((*duration)["unit_key"].text), r.stored_unit) << r.amount << " " << r.unit;
        // The described rule gives the same count of steps.
        long double count =
            std::nearbyint(static_cast<long double>(steps) * (*duration)["units"][r.unit].number *
                           std::strtod(r.amount, nullptr));
        EXPECT_NEAR(static_cast<double>(count),
                    std::strtod(r.stored, nullptr) * (*duration)["units"][r.stored_unit].number * steps, 1e-3)
            << r.amount << " " << r.unit;
    }
}

INSTANTIATE_TEST_SUITE_P(every_version, describe_test, ::testing::ValuesIn(every_version()), by_version());

struct describe_error {
    const char* name;
    std::vector<std::string> args;
    std::string err;
};

void PrintTo(const describe_error& c, std::ostream* os) {
    *os << c.name;
}

class describe_errors : public ::testing::TestWithParam<describe_error> {};

TEST_P(describe_errors, say_specifically_what_is_wrong) {
    process_result r = ostrel(GetParam().args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(
    table, describe_errors,
    ::testing::Values(
        describe_error{
            "unknown version", {"--describe", "2.3"}, "G: Unsupported EEPROM format version \"2.3\".\n"},
        describe_error{
            "no version", {"--describe"}, "G: Option --describe needs a value; see ostrel --help.\n"},
        describe_error{"bad format",
                       {"--describe", "2.2", "--format", "xml"},
                       "G: Unknown description format \"xml\"; use text or json.\n"},
        describe_error{"format alone",
                       {"--format", "json", "-e", "in", "out"},
                       "G: --format applies to --describe only; see ostrel --help.\n"},
        describe_error{
            "with a file",
            {"--describe", "2.2", "out.txt"},
            "G: --describe takes no other option than --format and no files; see ostrel --help.\n"},
        describe_error{
            "with -d",
            {"-d", "--describe", "2.2"},
            "G: --describe takes no other option than --format and no files; see ostrel --help.\n"}),
    by_name());

} // namespace
