// The ostrel binary as Telvor and a technician run it: arguments, exit status, the exact lines on
// standard error and the files written or not.
#include "param_name.h"
#include "run_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

// Expected on standard error, verbatim, for every case whose arguments do not parse, always
// together with exit status 1.
const std::string usage_text = "usage: ostrel [-q] [-g] -e TEXT-INPUT-FILE BINARY-OUTPUT-FILE\n"
                               "       ostrel [-q] [-g] -d BINARY-INPUT-FILE TEXT-OUTPUT-FILE\n"
                               "       ostrel -V\n";

// The -V text is compared byte for byte, tabs included, against standard error rather than
// standard output, and comes with exit status 0 even when other letters or arguments follow -V.
const std::string version_text = "ostrel, 0.4.3 (Sep 23 2008)\n"
                                 "EEPROM versions supported:\n"
                                 "\t1.1\tverze EEPROM 1.1, zastarala\n"
                                 "\t1.2\tverze EEPROM 1.2, zastarala\n"
                                 "\t1.3\tverze EEPROM 1.3\n"
                                 "\t1.4\tverze EEPROM 1.4\n"
                                 "\t1.5\tverze EEPROM 1.5\n"
                                 "\t1.6\tverze EEPROM 1.6\n"
                                 "\t1.7\tverze EEPROM 1.7\n"
                                 "\t1.8\tverze EEPROM 1.8\n"
                                 "\t1.9\tverze EEPROM 1.9\n"
                                 "\t2.0\tverze EEPROM 2.0\n"
                                 "\t2.1\tverze EEPROM 2.1\n"
                                 "\t2.2\tverze EEPROM 2.2\n"
                                 "\t1.0.0.0/vzor\tVzorova EEPROM\n";

// One run of the binary: the files and standard input it gets, and the status and both output
// streams expected back. Cases are brace-initialised by position, so the fields after `err` can be
// left out and take their defaults.
struct cli_case {
    const char* name;
    std::vector<std::string> args; // "@in" and "@out" name files in the test's folder
    std::string input;             // contents of @in (absent when empty and `no_input_file`)
    // Bytes fed to the child's standard input; the cases that use it name "-" as the input file.
    std::string stdin_data;
    // Expected exit status of the process.
    int status;
    // Expected standard error; any "@name" in it is expanded to a path in the test's folder before
    // the comparison, as `args` is.
    std::string err;
    std::string out = {}; // expected standard output
    // Only matters when `input` is empty: then @in is not created at all, which the case that must
    // stop at -V without touching files relies on.
    bool no_input_file = false;
    std::size_t pad_to = 0; // grow @in with zero bytes (a sparse file) to this size
};

// Gtest calls this to print a failing parameter; printing just the name keeps inputs of thousands
// of bytes out of the failure report.
void PrintTo(const cli_case& c, std::ostream* os) {
    *os << c.name;
}

// Builds a string from byte values, each narrowed to char, so a zero byte can sit in the middle,
// where a string literal passed to std::string would end the string.
std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b)
        s.push_back(static_cast<char>(c));
    return s;
}

// Loads as text with two sections and fails only when its version is looked up, so several cases
// reuse it to test quiet, debug and standard input without a syntax error getting in the way.
const std::string unsupported_23 = "[version]\n\"2.3\"\n[x]\n\"1\"\n";

// The smallest real configuration: the sample layout, and its 73-byte image.
const std::string sample_text = "[version]\n\"1.0.0.0/vzor\"\n[textovy_udaj]\n\"x\"\n[ciselny_udaj]\n\"-2\"\n"
                                "[a]\n\"\"\n\"\"\n[b]\n\"\"\n\"\"\n\"\"\n[c]\n\"\"\n\"\"\n\"\"\n\"\"\n";
// The explicit length 17 keeps the embedded zeros: 12 characters of the identifier, 4 zero bytes
// and "x". The whole image is 17 + 15 + 2 + 30 + 9 = 73 bytes, the count the /dev/full case
// expects in its message. In the decode case, substr(25) skips the 10-byte "[version]" line and
// the 15-byte quoted identifier line, so the expected text is exactly sample_text again.
const std::string sample_image = std::string("1.0.0.0/vzor\0\0\0\0x", 17) + std::string(15, '\0') +
                                 "\xFE\xFF" + std::string(30, '\0') + std::string(9, '\r');

// The table's fields go in struct order: name, arguments, @in contents, standard input, status,
// standard error, then optionally standard output, no_input_file and pad_to.
std::vector<cli_case> cli_cases() {
    // 8000 bytes with no zero among them, so the identifier search reaches its limit without
    // finding a terminator.
    std::string nonzero(8000, 'A');
    std::string long_ident(9000, 'B');
    // Apart from this one zero byte, the 9000 bytes are all 'B', so the case must report the same
    // missing-terminator error as the all-'A' case.
    long_ident[8500] = '\0'; // the terminator lies beyond the 8000 bytes that are read
    return {
        {"no arguments", {}, "", "", 1, usage_text},
        {"encode with one file", {"-e", "@in"}, "", "", 1, usage_text},
        {"two files without a mode", {"@in", "@out"}, "", "", 1, usage_text},
        {"unknown letter", {"-x", "@in", "@out"}, "", "", 1, usage_text},
        {"unknown letter among known", {"-qz", "-e", "@in", "@out"}, "", "", 1, usage_text},
        {"version stops at once", {"-V", "-e", "@in", "@out"}, "", "", 0, version_text, "", true},
        {"version after other letters", {"-qgV", "-x"}, "", "", 0, version_text},
        {"a lone dash is a file", {"-e", "-", "-"}, "", "", 1, "G: Input file empty.\n"},
        {"dash digit ends the options", {"-1", "-e", "x"}, "", "", 1, usage_text},
        {"last mode wins", {"-e", "-d", "@in", "@out"}, "", "", 1, "G: Error: Empty input file.\n"},
        {"missing input file",
         {"-e", "@missing", "@out"},
         "",
         "",
         1,
         "G: Error opening input file @missing.\nG: OS ERROR: No such file or directory\n"},
        {"version section missing",
         {"-e", "@in", "@out"},
         "[x]\n\"1\"\n",
         "",
         1,
         "G: EEPROM format version not specified.\n"},
        {"version with two values",
         {"-e", "@in", "@out"},
         "[version]\n\"2.2\"\n\"2.2\"\n",
         "",
         1,
         "G: EEPROM format version not specified.\n"},
        {"version without value",
         {"-e", "@in", "@out"},
         "[version]\n",
         "",
         1,
         "G: EEPROM format version not specified.\n"},
        {"unsupported version",
         {"-e", "@in", "@out"},
         unsupported_23,
         "",
         1,
         "G: Unsupported EEPROM format version \"2.3\".\n"},
        {"version is case and space sensitive",
         {"-e", "@in", "@out"},
         "[version]\n\"2.2 \"\n",
         "",
         1,
         "G: Unsupported EEPROM format version \"2.2 \".\n"},
        {"quiet silences messages", {"-q", "-e", "@in", "@out"}, unsupported_23, "", 1, ""},
        {"quiet and debug in one argument",
         {"-qg", "-e", "@in", "@out"},
         unsupported_23,
         "",
         1,
         "STEXT: nsa = 2, nva = 2, used/allocated = 128/1024 \n  0 version, lines 1-2, ntxt = 1\n     "
         "\"2.3\"\n"
         "  1 x, lines 3-4, ntxt = 1\n     \"1\"\n"},
        {"text from standard input",
         {"-e", "-", "@out"},
         "",
         unsupported_23,
         1,
         "G: Unsupported EEPROM format version \"2.3\".\n"},
        {"image of one byte",
         {"-d", "@in", "@out"},
         "\x16",
         "",
         1,
         "G: Unable to determine EEPROM format version. Binary file too short.\n"},
        {"empty image", {"-d", "@in", "@out"}, "", "", 1, "G: Error: Empty input file.\n"},
        {"numeric version outside the table",
         {"-d", "@in", "-"},
         bytes({0x1F, 0x00, 0x05}),
         "",
         1,
         "G: Unsupported EEPROM format version \"1.f\".\n",
         "[version]\n\"1.f\"\n"},
        {"version 1.0 is recognised but unsupported",
         {"-d", "@in", "-"},
         bytes({0x10, 0x00}),
         "",
         1,
         "G: Unsupported EEPROM format version \"1.0\".\n",
         "[version]\n\"1.0\"\n"},
        {"text identifier",
         {"-d", "@in", "-"},
         std::string("2.9\0\0\0", 6),
         "",
         1,
         "G: Unsupported EEPROM format version \"2.9\".\n",
         "[version]\n\"2.9\"\n"},
        {"no terminator in 8000 bytes",
         {"-d", "@in", "@out"},
         nonzero,
         "",
         1,
         "G: Corrupted EEPROM format version identifier. Terminator byte not found.\n"},
        {"bytes beyond 8000 are not read",
         {"-d", "@in", "@out"},
         long_ident,
         "",
         1,
         "G: Corrupted EEPROM format version identifier. Terminator byte not found.\n"},
        {"image from standard input",
         {"-d", "-", "-"},
         "",
         bytes({0x10, 0x00}),
         1,
         "G: Warning: Reading binary data from standard input.\nG: Unsupported EEPROM format version "
         "\"1.0\".\n",
         "[version]\n\"1.0\"\n"},
        {"decode output cannot be opened",
         {"-d", "@in", "@nodir/out.txt"},
         bytes({0x10, 0x00}),
         "",
         1,
         "G: Error opening output file @nodir/out.txt.\nG: OS ERROR: No such file or directory\n"},
        {"encode to standard output",
         {"-e", "@in", "-"},
         sample_text,
         "",
         0,
         "G: Warning: Writing binary data to standard output.\n",
         sample_image},
        {"decode to standard output",
         {"-d", "-", "-"},
         "",
         sample_image,
         0,
         "G: Warning: Reading binary data from standard input.\n",
         "[version]\n\"1.0.0.0/vzor\"\n" + sample_text.substr(25)},
        {"unused sections warn",
         {"-e", "@in", "-"},
         sample_text + "[zz]\n[b2]\n",
         "",
         0,
         "G: Warning: Unused sections:\n b2 zz\nG: Warning: Writing binary data to standard output.\n",
         sample_image},
        {"quiet hides the unused sections",
         {"-q", "-e", "@in", "-"},
         sample_text + "[zz]\n",
         "",
         0,
         "",
         sample_image},
        {"encode output cannot be opened",
         {"-e", "@in", "@nodir/x.qim"},
         sample_text,
         "",
         1,
         "G: Error opening output file @nodir/x.qim.\nG: OS ERROR: No such file or directory\n"},
        {"image write fails",
         {"-e", "@in", "/dev/full"},
         sample_text,
         "",
         1,
         "G: Error writing EEPROM binary file /dev/full (73 bytes).\nG: OS ERROR: No space left on device\n"},
        {"text write fails",
         {"-d", "@in", "/dev/full"},
         sample_image,
         "",
         1,
         "G: Error writing output file /dev/full.\nG: OS ERROR: No space left on device\n"},
        {"content errors write no image",
         {"-e", "@in", "@out"},
         "[version]\n\"1.0.0.0/vzor\"\n[textovy_udaj]\n\"x\"\n",
         "",
         1,
         "G: EEPROM content error: ciselny_udaj:1 missing.\nG: EEPROM content error: a:2 missing.\n"
         "G: Found 2 errors, exiting.\n"},
        {"quiet keeps system errors",
         {"-q", "-d", "@missing", "@out"},
         "",
         "",
         1,
         "G: Error opening input file @missing.\nG: OS ERROR: No such file or directory\n"},
    };
}

// The text loader, seen through the binary: every text names version 2.3, which no layout has,
// so a text that loads ends with the unsupported-version line.
const std::string unsupported_msg = "G: Unsupported EEPROM format version \"2.3\".\n";

// Every loader case encodes @in into @out, gives nothing on standard input and ends with status 1,
// so only the name, the text and the standard error vary.
cli_case text_case(const char* name, std::string text, std::string err) {
    return {name, {"-e", "@in", "@out"}, std::move(text), "", 1, std::move(err)};
}

std::vector<cli_case> loader_cases() {
    const std::string v = "[version]\n\"2.3\"\n";
    return {
        text_case("loads", v, unsupported_msg),
        text_case("first line without a marker", "version\n", "G: Syntax error on input line 1.\n"),
        text_case("text after the closing bracket", v + "[x] y\n", "G: Syntax error on input line 3.\n"),
        text_case("value without its closing quote", v + "[x]\n\"abc\n",
                  "G: Syntax error on input line 4.\n"),
        text_case("value of a lone quote", v + "[x]\n\"\n", "G: Syntax error on input line 4.\n"),
        text_case("section of a lone bracket", v + "[\n", "G: Syntax error on input line 3.\n"),
        text_case("empty value, empty name, inner quotes", v + "[]\n\"\"\n[x]\n\"a\"b\"\n", unsupported_msg),
        text_case("indented lines are skipped whatever they hold", "  [x]\n\t\"v\"\n \x01junk\n" + v,
                  unsupported_msg),
        text_case("trailing blanks and carriage returns", "[version]  \t\r\n\"2.3\"\t \r\n", unsupported_msg),
        text_case("comments and empty lines", "# a comment\n\n" + v + "#\n\n", unsupported_msg),
        text_case("only comments", "# nothing\n\n#\n", "G: Input file empty.\n"),
        text_case("empty text", "", "G: Input file empty.\n"),
        text_case("value before the first section", "# c\n\n\"v\"\n" + v,
                  "G: Syntax error on input line 3.\n"),
        text_case("byte-order mark", "\xEF\xBB\xBF" + v, "G: Syntax error on input line 1.\n"),
        text_case("repeated section", v + "[a]\n\"1\"\n[b]\n[a]\n", "G: Nonunique section name a.\n"),
        text_case("over-long UTF-8", v + "[x]\n\"\xC0\x80\"\n",
                  "G: Invalid UTF-8 character(s) on input line 4.\n"),
        text_case("cut UTF-8 in a name", v + "[\xE2\x82]\n",
                  "G: Invalid UTF-8 character(s) on input line 3.\n"),
        text_case("UTF-8 beyond U+10FFFF", v + "[x]\n\"\xF4\x90\x80\x80\"\n", unsupported_msg),
        text_case("first error wins", v + "[x]\n\"\xC0\x80\"\n!\n",
                  "G: Invalid UTF-8 character(s) on input line 4.\n"),
        text_case("line longer than the first buffer", v + "[x]\n\"" + std::string(5000, 'z') + "\"\n",
                  unsupported_msg),
        text_case("a zero byte ends the line's text", v + "[x]\n\"ab" + std::string(1, '\0') + "cd\"\n",
                  "G: Syntax error on input line 4.\n"),
        {"summary with -g",
         {"-g", "-e", "@in", "@out"},
         v + "[b]\n\"x\"\n\"y\"\n[a]b]\n",
         "",
         1,
         "STEXT: nsa = 3, nva = 3, used/allocated = 192/1024 \n"
         "  0 a]b, lines 6-6, ntxt = 0\n"
         "  1 b, lines 3-5, ntxt = 2\n"
         "     \"x\"\n"
         "     \"y\"\n"
         "  2 version, lines 1-2, ntxt = 1\n"
         "     \"2.3\"\n" +
             unsupported_msg},
        {"input over the size limit",
         {"-e", "@in", "@out"},
         v + "[x]\n\"",
         "",
         1,
         "G: The size of input exceeded 536870911-byte limit.\n",
         "",
         false,
         std::size_t{300} << 20},
    };
}

// Replaces each "@name" with dir.file(name), for example "@nodir/out.txt" becomes
// dir.file("nodir") + "/out.txt" and "file @missing.\n" keeps its ".\n".
std::string expand(const std::string& s, const temp_dir& dir) {
    std::string r = s;
    // Each pass searches from the start of the string again, so the loop ends only once no '@' is
    // left in it.
    for (std::string::size_type p; (p = r.find('@')) != std::string::npos;) {
        // A name ends at the first space, dot, slash or newline after the '@'.
        auto end = r.find_first_of(" ./\n", p);
        // With no delimiter the name runs to the end of the string; otherwise it is the end - p -
        // 1 bytes between '@' and the delimiter.
        std::string name = r.substr(p + 1, end == std::string::npos ? std::string::npos : end - p - 1);
        // Replaces the '@' together with the name, 1 + name.size() bytes.
        r.replace(p, 1 + name.size(), dir.file(name));
    }
    return r;
}

// An empty fixture; TestWithParam supplies GetParam, which hands each run one cli_case from the
// tables below.
class OstrelCli : public ::testing::TestWithParam<cli_case> {};

// Runs the binary once for the case and checks its status, both output streams and, for a failed
// encode, that no image was left behind.
TEST_P(OstrelCli, StatusAndMessages) {
    const cli_case& c = GetParam();
    // Each case gets its own folder, so a file written by one case cannot be seen by another.
    temp_dir dir;
    // @in is written, even empty, unless the case has no input and asks for no file; "empty image"
    // and "empty text" therefore read an existing zero-byte file.
    if (!c.input.empty() || !c.no_input_file)
        write_file(dir.file("in"), c.input);
    // resize_file grows @in with zero bytes up to pad_to; for the size-limit case that is 300 <<
    // 20 = 314572800 bytes.
    if (c.pad_to)
        std::filesystem::resize_file(dir.file("in"), c.pad_to);
    // The child's argv[0] is OSTREL_BINARY, followed by the case's arguments with their @ names
    // turned into paths.
    std::vector<std::string> argv = {OSTREL_BINARY};
    for (const std::string& a : c.args)
        argv.push_back(expand(a, dir));
    // The child gets the case's standard-input bytes; its status and both streams come back in the
    // result compared below.
    process_result r = run_process(argv, c.stdin_data);
    EXPECT_EQ(r.status, c.status);
    // The expected standard error goes through the same expansion as the arguments, so messages
    // that quote a path match the real path.
    EXPECT_EQ(r.err, expand(c.err, dir));
    // Standard output is compared without expansion, so an expected `out` must not hold an @ name.
    EXPECT_EQ(r.out, c.out);
    // Counts as an encode only when "-e" is a separate argument; "last mode wins" also holds "-e"
    // and is checked here, since it fails.
    bool encoding = std::find(c.args.begin(), c.args.end(), "-e") != c.args.end();
    // For cases that write to "-" or /dev/full the check still looks at @out, which was never a
    // target, so it passes there as long as nothing else created it.
    if (encoding && c.status != 0) {
        EXPECT_FALSE(file_exists(dir.file("out"))) << "a failed encode writes no image";
    }
}

// Both tables share one test body and differ only in their prefix; by_name() is the name generator
// for the test names, which gtest requires to be unique within each instantiation.
INSTANTIATE_TEST_SUITE_P(Table, OstrelCli, ::testing::ValuesIn(cli_cases()), by_name());
INSTANTIATE_TEST_SUITE_P(Loader, OstrelCli, ::testing::ValuesIn(loader_cases()), by_name());

} // namespace
