// ostrel --convert-to as a technician runs it: every ordered pair of versions on generated
// configurations, and the hand-written losses (a cut text, a password, analog inputs dropped).
#include "codec_harness.h"
#include "config_gen.h"
#include "param_name.h"
#include "run_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>

using namespace ostrel;
using namespace testsupport;

namespace {

using section_map = std::map<std::string, std::vector<std::string>>;

// The sections of a configuration text as ostrel writes it (no comments, one value a line).
section_map sections_of(const std::string& text) {
    // Splits the text into lines; a last line without a newline is still read, since npos makes
    // substr take the rest and moves at to the end. Lines before any header go under the empty
    // name, and lines that are neither headers nor quoted values are skipped.
    section_map m;
    std::string current;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t nl = text.find('\n', at);
        std::string line = text.substr(at, nl - at);
        at = nl == std::string::npos ? text.size() : nl + 1;
        // A header "[name]" loses its first and last character; m[current] makes the entry even
        // for a section with no values, so an empty section still counts as present.
        if (line.size() >= 2 && line.front() == '[') {
            current = line.substr(1, line.size() - 2);
            m[current];
        } else if (line.size() >= 2 && line.front() == '"') {
            // A quoted value loses its surrounding quotes, and the values of a section keep their
            // order, so a multi-valued setting compares as a vector.
            m[current].push_back(line.substr(1, line.size() - 2));
        }
    }
    return m;
}

// One setting of the conversion report. has_old and has_new tell a JSON null apart from an empty
// string, and old_value and new_value stay empty when they are false.
struct report_entry {
    std::string key, kind;
    bool has_old = false, has_new = false;
    std::string old_value, new_value;
    bool secret = false;
};

// The whole report, with the version names it converted from and to and its settings in report
// order.
struct report {
    std::string source, target;
    std::vector<report_entry> settings;
};

// A reader for the report's JSON: objects, arrays, strings, null and true only.
class json_reader {
public:
    // Only a reference to the text is kept, so the string must outlive the reader. A temporary
    // passed in, as at the call sites, lives until the end of the full expression that calls
    // read().
    explicit json_reader(const std::string& s) : s_(s) {}
    // Reads members until the closing brace, which it leaves unconsumed. A comma after a member is
    // skipped if present, so a trailing comma is accepted too.
    report read() {
        report r;
        expect('{');
        while (peek() != '}') {
            std::string name = string();
            expect(':');
            if (name == "source")
                r.source = string();
            else if (name == "target")
                r.target = string();
            else if (name == "settings")
                settings(r.settings);
            else
                ADD_FAILURE() << "unknown member " << name;
            if (peek() == ',')
                ++i_;
        }
        return r;
    }

private:
    // Skips whitespace, then returns the next character, or '\0' at the end of the text, without
    // consuming it.
    char peek() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_])))
            ++i_;
        return i_ < s_.size() ? s_[i_] : '\0';
    }
    // Advances past the character even on a mismatch, so after a reported failure parsing goes on
    // at the next position.
    void expect(char c) {
        EXPECT_EQ(peek(), c) << "at " << i_;
        ++i_;
    }
    std::string string() {
        expect('"');
        std::string out;
        while (i_ < s_.size() && s_[i_] != '"') {
            if (s_[i_] == '\\') {
                ++i_;
                if (s_[i_] == 'u') {
                    // The cursor is on the 'u'; += 4 leaves it on the last hex digit, and the ++
                    // at the end of the loop moves past it.
                    out.push_back(static_cast<char>(std::stoi(s_.substr(i_ + 1, 4), nullptr, 16)));
                    i_ += 4;
                } else {
                    out.push_back(s_[i_]);
                }
            } else {
                out.push_back(s_[i_]);
            }
            ++i_;
        }
        // Steps over the closing quote.
        ++i_;
        return out;
    }
    // A string, or null (false).
    bool optional_string(std::string& out) {
        // Anything starting with 'n' is taken as null, and its four letters are skipped unchecked.
        if (peek() == 'n') {
            i_ += 4;
            return false;
        }
        out = string();
        return true;
    }
    // Reads an array of flat objects into out, each member handled like the top-level ones; the
    // closing brace of each object is consumed at the end of its loop.
    void settings(std::vector<report_entry>& out) {
        expect('[');
        while (peek() == '{') {
            ++i_;
            report_entry e;
            while (peek() != '}') {
                std::string name = string();
                expect(':');
                if (name == "key")
                    e.key = string();
                else if (name == "kind")
                    e.kind = string();
                else if (name == "old")
                    e.has_old = optional_string(e.old_value);
                else if (name == "new")
                    e.has_new = optional_string(e.new_value);
                else if (name == "secret")
                    e.secret = (peek(), i_ += 4, true);
                if (peek() == ',')
                    ++i_;
            }
            ++i_;
            out.push_back(e);
            if (peek() == ',')
                ++i_;
        }
        expect(']');
    }
    const std::string& s_;
    // The cursor into s_, shared by every reading method.
    std::size_t i_ = 0;
};

// Joins values with ", " to compare with a report's single new value; {"a", "b"} gives "a, b" and
// an empty vector gives "".
std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (std::size_t i = 0; i < v.size(); ++i)
        s += (i ? ", " : "") + v[i];
    return s;
}

// Runs the built binary with args after it, handing input to run_process.
process_result ostrel(const std::vector<std::string>& args, const std::string& input = {}) {
    std::vector<std::string> argv = {OSTREL_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_process(argv, input);
}

// The settings of a version.
const std::set<std::string>& keys_of(const efmt& e) {
    // Cached by the efmt's address, which is stable only while efmts() keeps its entries in place;
    // each version's set is built once, from the section names of its minimal configuration.
    static std::map<const efmt*, std::set<std::string>> cache;
    auto [it, added] = cache.try_emplace(&e);
    if (added)
        for (const auto& [name, values] : minimal_config(e).sections)
            it->second.insert(name);
    return it->second;
}

// Whether the version has a setting named key.
bool has_section(const efmt& e, const std::string& key) {
    return keys_of(e).count(key) > 0;
}

// Whether the target takes the source's value of `key` on its own (the rest of its configuration
// minimal): then the conversion must keep it, unless the text area had to be cut.
bool target_takes(const efmt& target, const std::string& key, const std::vector<std::string>& value) {
    // Builds the target's minimal configuration with just this value changed, encodes it and
    // decodes the image; the value is taken only if both steps succeed and the decoded section
    // equals it.
    config_sections c = minimal_config(target);
    c.set(key, value);
    // quiet_flag is raised just around each call and lowered right after, so it is balanced even
    // when encoding fails and the function returns early.
    ++quiet_flag;
    encode_result enc = encode_text(c.text());
    --quiet_flag;
    if (!enc.ok)
        return false;
    ++quiet_flag;
    decode_result dec = decode_image(enc.image);
    --quiet_flag;
    // The operator[] makes an empty entry for a missing key, which then equals only an empty
    // value.
    return dec.ok && sections_of(dec.text)[key] == value;
}

// The names of all sections that the version's text operations cover, expanded from their section
// patterns.
std::set<std::string> text_area_keys(const efmt& e) {
    std::set<std::string> keys;
    for (const text_op& op : e.format->text)
        for (const std::string& name : expand_sections(op.sections).names)
            keys.insert(name);
    return keys;
}

// Points into the efmts() storage; the test later takes indices by pointer subtraction.
struct version_pair {
    const efmt* from;
    const efmt* to;
};

void PrintTo(const version_pair& p, std::ostream* os) {
    *os << p.from->version << " to " << p.to->version;
}

// Every ordered pair, a version with itself included, so n versions give n * n cases.
std::vector<version_pair> every_pair() {
    std::vector<version_pair> pairs;
    for (const efmt& a : efmts())
        for (const efmt& b : efmts())
            pairs.push_back({&a, &b});
    return pairs;
}

class EveryPair : public ::testing::TestWithParam<version_pair> {};

TEST_P(EveryPair, ReportNamesEverySettingOnceAndKeptValuesComeThrough) {
    const efmt& from = *GetParam().from;
    const efmt& to = *GetParam().to;
    temp_dir dir;
    // Half the pairs go image to image, the others text to text.
    bool images = (&from - efmts().data() + &to - efmts().data()) % 2 == 1;
    for (unsigned seed = 1; seed <= 2; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The generator seed mixes the round with the target's index; seed 2 into the version at
        // index 3 gives 2 * 7919 + 3 = 15841.
        generated_config g = config_gen(seed * 7919 + static_cast<unsigned>(&to - efmts().data())).make(from);
        std::string in = dir.file(images ? "in.qim" : "in.txt");
        std::string out = dir.file(images ? "out.qim" : "out.txt");
        std::string rep = dir.file("report.json");
        // Removes the last round's output so the check that --strict wrote nothing cannot see a
        // stale file.
        std::remove(out.c_str());
        write_file(dir.file("in.txt"), g.text);
        if (images) {
            // For image pairs the generated text is first encoded into in.qim, and that image is
            // the conversion's input.
            ASSERT_EQ(ostrel({"-q", "-e", dir.file("in.txt"), in}).status, 0);
        }

        // Run first with --strict, so its exit status and whether it wrote out can be checked
        // against the report read next.
        process_result strict = ostrel({"--convert-to", std::string(to.version), "--strict",
                                        "--report-format", "json", "--report", rep, in, out});
        report r = json_reader(read_file(rep)).read();
        EXPECT_EQ(r.source, from.version);
        EXPECT_EQ(r.target, to.version);

        // Every setting of both versions exactly once, of the kind its presence says.
        std::map<std::string, int> named;
        bool lossy = false;
        for (const report_entry& e : r.settings) {
            ++named[e.key];
            bool in_from = has_section(from, e.key), in_to = has_section(to, e.key);
            // A setting in both versions may be kept or fitted, so its own reported kind is
            // accepted here and checked against the values below; one only in the target is new,
            // and any other is dropped.
            std::string expected_kind = in_from && in_to ? (e.kind == "kept" ? "kept" : "fitted")
                                        : in_to          ? "new"
                                                         : "dropped";
            EXPECT_EQ(e.kind, expected_kind) << e.key;
            // Only fitted or dropped settings lose something; new and kept ones do not.
            lossy = lossy || e.kind == "fitted" || e.kind == "dropped";
        }
        // The union of both versions' settings; each must appear in the report exactly once, none
        // missing and none extra.
        std::set<std::string> expected = keys_of(from);
        expected.insert(keys_of(to).begin(), keys_of(to).end());
        EXPECT_EQ(named.size(), expected.size());
        for (const std::string& key : expected)
            EXPECT_EQ(named[key], 1) << key;

        // --strict fails exactly when something would be lost, and then writes nothing.
        EXPECT_EQ(strict.status, lossy ? 1 : 0) << strict.err;
        EXPECT_EQ(file_exists(out), !lossy);

        // Without --strict the same conversion must succeed with nothing on stderr, since the
        // report goes to its file.
        process_result conv = ostrel(
            {"--convert-to", std::string(to.version), "--report-format", "json", "--report", rep, in, out});
        ASSERT_EQ(conv.status, 0) << conv.err;
        EXPECT_EQ(conv.err, "");
        std::string text = read_file(out);
        if (images) {
            // Decodes the converted image back to text on stdout, so both pair kinds are compared
            // as text.
            process_result dec = ostrel({"-d", out, "-"});
            ASSERT_EQ(dec.status, 0) << dec.err;
            text = dec.out;
        }
        section_map result = sections_of(text);
        EXPECT_EQ(result["version"], std::vector<std::string>{std::string(to.version)});
        // The source as its own version decodes it: the form values are compared in.
        encode_result enc = encode_text(g.text);
        ASSERT_TRUE(enc.ok) << enc.diag;
        // Decoding with the same formatter gives the source values in the form the converted text
        // also uses.
        section_map source = sections_of(decode_image(enc.image).text);

        // A cut of the text area changes texts that would fit on their own.
        std::set<std::string> texts = text_area_keys(to);
        // True when any text-area setting of the target was fitted, which means the area was cut
        // and its texts may change together.
        bool texts_cut = std::any_of(r.settings.begin(), r.settings.end(), [&](const report_entry& e) {
            return e.kind == "fitted" && texts.count(e.key);
        });
        for (const report_entry& e : r.settings) {
            // A dropped setting must be absent from the result; there are no values to compare.
            if (e.kind == "dropped") {
                EXPECT_EQ(result.count(e.key), 0u) << e.key;
                continue;
            }
            ASSERT_EQ(result.count(e.key), 1u) << e.key;
            // Secret entries show no value in the report, so only their presence in the result is
            // checked.
            if (!e.secret) {
                EXPECT_EQ(e.new_value, joined(result[e.key])) << e.key;
            }
            if (e.kind == "kept") {
                EXPECT_EQ(result[e.key], source[e.key]) << e.key;
            }
            // A fitted value must differ from the source. Unless the text area was cut and this
            // key is one of its texts, the target must also refuse the value on its own; otherwise
            // it was changed needlessly.
            if (e.kind == "fitted") {
                EXPECT_NE(result[e.key], source[e.key]) << e.key;
                if (!texts_cut || !texts.count(e.key)) {
                    EXPECT_FALSE(target_takes(to, e.key, source[e.key])) << e.key << " fits but was changed";
                }
            }
        }
    }
}

// Test names allow only letters, digits and underscores, so "2.1" to "2.2" becomes
// from_2_1_to_2_2.
INSTANTIATE_TEST_SUITE_P(AllVersions, EveryPair, ::testing::ValuesIn(every_pair()),
                         [](const ::testing::TestParamInfo<version_pair>& row) {
                             std::string n = "from_" + std::string(row.param.from->version) + "_to_" +
                                             std::string(row.param.to->version);
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n;
                         });

// Hand-written losses, each through the binary with a text report.
struct loss_case {
    // The case name, also used for the generated test name.
    const char* name;
    const char* from;
    const char* to;
    // Settings applied in order over the source version's minimal configuration before converting.
    std::vector<std::pair<std::string, std::vector<std::string>>> set; // over the minimal configuration
    std::vector<std::string> report_lines;                             // lines the text report holds
    std::vector<std::string> never_in_report;                          // values it must not show
    std::vector<std::pair<std::string, std::string>> result;           // converted values
    // Empty by default, so cases that list no fitted settings skip the JSON check.
    std::vector<std::array<std::string, 3>> json = {};                 // key, old, new in the JSON report
};

void PrintTo(const loss_case& c, std::ostream* os) {
    *os << c.name;
}

class Losses : public ::testing::TestWithParam<loss_case> {};

// The strict run must fail with the exact message and leave no output; the plain run must then
// succeed and print its text report on stdout.
TEST_P(Losses, ReportedAndRefusedByStrict) {
    const loss_case& c = GetParam();
    config_sections cfg = minimal_config(*efmt_find(c.from));
    for (const auto& [key, values] : c.set)
        cfg.set(key, values);
    temp_dir dir;
    write_file(dir.file("in.txt"), cfg.text());

    process_result strict =
        ostrel({"--convert-to", c.to, "--strict", dir.file("in.txt"), dir.file("out.txt")});
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(strict.err, "G: Conversion to " + std::string(c.to) +
                              " would drop or change settings (see the report); nothing written.\n");
    EXPECT_FALSE(file_exists(dir.file("out.txt")));

    process_result conv = ostrel({"--convert-to", c.to, dir.file("in.txt"), dir.file("out.txt")});
    ASSERT_EQ(conv.status, 0) << conv.err;
    // Searched with newlines on both sides, so only a whole report line matches, not a part of a
    // longer one.
    for (const std::string& line : c.report_lines)
        EXPECT_NE(conv.out.find("\n" + line + "\n"), std::string::npos) << line << "\n" << conv.out;
    // With the output sent to stdout as "-", the JSON report is read from stderr.
    process_result json = ostrel({"--convert-to", c.to, "--report-format", "json", dir.file("in.txt"), "-"});
    ASSERT_EQ(json.status, 0);
    for (const std::string& secret : c.never_in_report) {
        // Secrets are searched for in both the text report and the JSON report, so neither may
        // show an old or a new password.
        EXPECT_EQ(conv.out.find(secret), std::string::npos) << secret;
        EXPECT_EQ(json.err.find(secret), std::string::npos) << secret;
    }
    const report r = json_reader(json.err).read();
    for (const auto& [key, old_value, new_value] : c.json) {
        auto e = std::find_if(r.settings.begin(), r.settings.end(),
                              [&key = key](const report_entry& s) { return s.key == key; });
        ASSERT_NE(e, r.settings.end()) << key << "\n" << json.err;
        EXPECT_EQ(e->kind, "fitted") << key;
        EXPECT_EQ(e->old_value, old_value) << key;
        EXPECT_EQ(e->new_value, new_value) << key;
    }
    // out.txt comes from the plain run, since the JSON run wrote to stdout and left the file as it
    // was.
    section_map result = sections_of(read_file(dir.file("out.txt")));
    for (const auto& [key, value] : c.result)
        EXPECT_EQ(result[key], std::vector<std::string>{value}) << key;
}

// The cut phone provider keeps its first 16 characters. The password loses only the euro sign, and
// both its old and new value are kept out of the reports. The analog inputs of 2.1 are dropped,
// with the root password reported without its value. The numbers become 255 and 0 for an unsigned
// byte and 32767 and -32768 for a signed 16-bit value.
INSTANTIATE_TEST_SUITE_P(
    Table, Losses,
    ::testing::Values(loss_case{"phone provider longer than the width",
                                "2.1",
                                "2.2",
                                {{"phone_provider", {"internet.provider.example"}}},
                                {"Kept, changed to fit 2.2 (1):",
                                 "  phone_provider = \"internet.provider.example\" -> \"internet.provide\""},
                                {},
                                {{"phone_provider", "internet.provide"}},
                                {{"phone_provider", "internet.provider.example", "internet.provide"}}},
                      // The euro sign is a GSM character that CP437 lacks; the password keeps the rest.
                      loss_case{"password with a letter the charset lacks",
                                "2.1",
                                "2.2",
                                {{"heslo",
                                  {"ab\xE2\x82\xAC"
                                   "cd"}}},
                                {"  heslo: changed (secret, value not shown)"},
                                {"ab\xE2\x82\xAC"
                                 "cd",
                                 "abcd"},
                                {{"heslo", "abcd"}}},
                      loss_case{"analog input of 2.1 in 2.2",
                                "2.1",
                                "2.2",
                                {{"ai_uof_0", {"0"}},
                                 {"ai_kor_0", {"1"}},
                                 {"ai_format_0", {"2"}},
                                 {"alarm_0_lo", {"-inf"}},
                                 {"alarm_0_hi", {"+inf"}},
                                 {"gain0", {"2"}},
                                 {"root_password", {"geheim"}}},
                                {"  ai_uof_0 = \"0.0000\"", "  ai_kor_0 = \"1.000\"", "  ai_format_0 = \"2\"",
                                 "  gain0 = \"2\"", "  ai_uof_1 = \"undefined\"",
                                 "  root_password: dropped (secret, value not shown)"},
                                {"geheim"},
                                {}},
                      // A number is fitted to the nearer end of the target's range.
                      loss_case{"unsigned number above its range",
                                "1.4",
                                "1.7",
                                {{"max_sms_plc", {"300"}}},
                                {"  max_sms_plc = \"300\" -> \"255\""},
                                {},
                                {{"max_sms_plc", "255"}},
                                {{"max_sms_plc", "300", "255"}}},
                      loss_case{"unsigned number below its range",
                                "1.4",
                                "1.7",
                                {{"max_sms_plc", {"-5"}}},
                                {"  max_sms_plc = \"-5\" -> \"0\""},
                                {},
                                {{"max_sms_plc", "0"}},
                                {{"max_sms_plc", "-5", "0"}}},
                      loss_case{"signed number above its range",
                                "1.0.0.0/vzor",
                                "1.0.0.0/vzor",
                                {{"ciselny_udaj", {"40000"}}},
                                {"  ciselny_udaj = \"40000\" -> \"32767\""},
                                {},
                                {{"ciselny_udaj", "32767"}},
                                {{"ciselny_udaj", "40000", "32767"}}},
                      loss_case{"signed number below its range",
                                "1.0.0.0/vzor",
                                "1.0.0.0/vzor",
                                {{"ciselny_udaj", {"-40000"}}},
                                {"  ciselny_udaj = \"-40000\" -> \"-32768\""},
                                {},
                                {{"ciselny_udaj", "-32768"}},
                                {{"ciselny_udaj", "-40000", "-32768"}}}),
    by_name());

// --help must mention each conversion option; -V must still print its version line on stderr.
TEST(ConvertCli, HelpDocumentsTheOptionsAndVersionIsUnchanged) {
    process_result help = ostrel({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--convert-to", "--strict", "--report", "--report-format", "--output-format"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    process_result v = ostrel({"-V"});
    EXPECT_EQ(v.status, 0);
    // Only the first 28 characters, the version line with its newline, are compared, so anything
    // after it may differ.
    EXPECT_EQ(v.err.substr(0, 28), "ostrel, 0.4.3 (Sep 23 2008)\n");
}

// A command line that must fail, and the exact stderr it must give.
struct cli_error {
    const char* name;
    std::vector<std::string> args;
    std::string err;
};

void PrintTo(const cli_error& c, std::ostream* os) {
    *os << c.name;
}

class ConvertCliErrors : public ::testing::TestWithParam<cli_error> {};

TEST_P(ConvertCliErrors, SaySpecificallyWhatIsWrong) {
    temp_dir dir;
    write_file(dir.file("in.txt"), minimal_config(*efmt_find("2.2")).text());
    std::vector<std::string> args;
    for (const std::string& a : GetParam().args)
        args.push_back(a == "@in" ? dir.file("in.txt") : a == "@out" ? dir.file("out.txt") : a);
    process_result r = ostrel(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, GetParam().err);
    // Each error must exit with 1 and never create the output file.
    EXPECT_FALSE(file_exists(dir.file("out.txt")));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConvertCliErrors,
    ::testing::Values(
        cli_error{"unknown target",
                  {"--convert-to", "2.3", "@in", "@out"},
                  "G: Unsupported EEPROM format version \"2.3\".\n"},
        cli_error{"no files",
                  {"--convert-to", "2.1", "@in"},
                  "G: --convert-to needs an input and an output file; see ostrel --help.\n"},
        cli_error{
            "no version", {"--convert-to"}, "G: Option --convert-to needs a value; see ostrel --help.\n"},
        cli_error{"with -e",
                  {"-e", "--convert-to", "2.1", "@in", "@out"},
                  "G: --convert-to cannot be combined with -e or -d; see ostrel --help.\n"},
        cli_error{"bad report format",
                  {"--convert-to", "2.1", "--report-format", "xml", "@in", "@out"},
                  "G: Unknown report format \"xml\"; use text or json.\n"},
        cli_error{
            "strict with -e",
            {"--strict", "-e", "@in", "@out"},
            "G: --strict, --report, --report-format and --output-format apply to --convert-to only; see "
            "ostrel --help.\n"}),
    by_name());

// The output kind follows --output-format first, then the output file's extension, and for other
// names the input's kind.
TEST(ConvertCli, OutputKindFollowsTheOptionTheNameOrTheInput) {
    temp_dir dir;
    write_file(dir.file("in.txt"), minimal_config(*efmt_find("1.4")).text());
    // Converts the 1.4 minimal configuration to 1.7 with the report in its own file, then returns
    // the output file's contents.
    auto run = [&](std::vector<std::string> extra, const std::string& out) {
        std::vector<std::string> args = {"-q", "--convert-to", "1.7", "--report", dir.file("r.txt")};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(dir.file("in.txt"));
        args.push_back(dir.file(out));
        EXPECT_EQ(ostrel(args).status, 0);
        return read_file(dir.file(out));
    };
    EXPECT_EQ(run({}, "a.txt").substr(0, 15), "[version]\n\"1.7\"");
    // A .qim name alone gives an image, told apart from text by its first bytes.
    EXPECT_EQ(run({}, "b.qim").substr(0, 2), std::string("\x17\x00", 2));
    EXPECT_EQ(run({"--output-format", "image"}, "c.txt").substr(0, 2), std::string("\x17\x00", 2));
    // An image in gives an image out; a text out on request.
    std::string image = dir.file("b.qim");
    // The input is the 1.7 image from b.qim; an output named .bin gives no kind by its name, so
    // the image input decides it.
    EXPECT_EQ(ostrel({"--convert-to", "2.2", "--report", dir.file("r.txt"), image, dir.file("d.bin")}).status,
              0);
    EXPECT_EQ(read_file(dir.file("d.bin")).substr(0, 4), std::string("2.2\0", 4));
    EXPECT_EQ(
        ostrel({"--convert-to", "2.2", "--output-format", "text", "--report", dir.file("r.txt"), image, "-"})
            .out.substr(0, 15),
        "[version]\n\"2.2\"");
}

} // namespace
