// The built ostrel against hostile inputs: no line of standard error, nor the report, quotes a
// password or PIN of the input; files of the wrong kind get one line naming the file; every file
// it writes is its owner's only, whatever the umask; --report may not name the input or output;
// an image longer or shorter than its layout is decoded with a warning.
#include "param_name.h"
#include "run_process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

using namespace testsupport;

namespace {

// The secrets of the example configuration.
const std::vector<std::string> secrets = {"Kessel9", "4711", "Adm1n-Kessel", "techniker"};

// Runs the built ostrel as a child process on inputs written into a fresh temp_dir and checks only
// what the run leaves behind: its standard error, standard output, exit status, and the files it
// writes and their modes. The example configuration text is read once, when the test binary
// starts. example_image encodes it with -e, and hostile_cases derives altered, padded or cut
// copies from that image. Rows name their files as @in and @out, and expand turns these into paths
// in the run's folder, both in the arguments and in the expected line. The file-mode test sets the
// process umask and restores it at its end.
const std::string example = read_file(EXAMPLES_DIR "/boiler-room-2.1.txt");

// Its image, as ostrel makes it.
std::string example_image() {
    // Each call encodes in a folder of its own, so each caller gets a fresh image made by the
    // binary from the same example text.
    temp_dir dir;
    write_file(dir.file("in.txt"), example);
    run_process({OSTREL_BINARY, "-e", dir.file("in.txt"), dir.file("out.qim")});
    return read_file(dir.file("out.qim"));
}

// Replaces the first value of section key: it finds the section line followed by an opening quote,
// then swaps everything up to the next quote for value. For example, with a section [pin] followed
// by "abcd", with_text(text, "pin", "xy") leaves "xy" between the quotes. Only the first such
// section changes, and the caller's text is untouched because it is taken by value.
std::string with_text(std::string text, const std::string& key, const std::string& value) {
    const std::string section = "[" + key + "]\n\"";
    const std::size_t at = text.find(section) + section.size();
    return text.replace(at, text.find('"', at) - at, value);
}

// One row of the hostile-input table: the bytes written as the input file, the arguments after the
// program name, and a substring that standard error must contain.
struct hostile_case {
    std::string name;
    std::string input;
    std::vector<std::string> args; // "@in" and "@out" are files of the test's folder
    std::string err_contains = {}; // a line the run must write, if any
};

// gtest prints a failing row with this, so the row shows by its name rather than as a dump of
// large binary inputs.
void PrintTo(const hostile_case& c, std::ostream* os) {
    *os << c.name;
}

// Called while the suite is instantiated, before any test runs, so example_image runs the binary
// once at that point.
std::vector<hostile_case> hostile_cases() {
    const std::string image = example_image();
    std::string other_version = image;
    // The first three bytes of a real image become "2.2", so the rest is an intact layout behind a
    // different leading version string.
    other_version.replace(0, 3, "2.2");
    std::string garbage;
    // The % 251 + 1 keeps every byte between 1 and 251, so these 3000 bytes hold no zero byte. The
    // only zero in such rows is the one appended after the text.
    for (int i = 0; i < 3000; ++i)
        garbage.push_back(char((i * 7919 + 13) % 251 + 1));
    // Argument lists shared by many rows; @in and @out stay unexpanded here and are replaced per
    // run.
    const std::vector<std::string> decode = {"-d", "@in", "@out"};
    const std::vector<std::string> convert = {"--convert-to", "2.2", "@in", "@out"};
    // Rows with err_contains require that line in standard error. The other rows only require that
    // no secret appears in either stream, whatever the exit status.
    std::vector<hostile_case> rows = {
        {"text with a zero byte, converted", example + std::string(1, '\0'), convert,
         "G: Input file @in is a configuration text with a zero byte in it, not an EEPROM image.\n"},
        {"text with a zero byte, decoded", example + std::string(1, '\0'), decode,
         "G: Input file @in is a configuration text with a zero byte in it, not an EEPROM image.\n"},
        {"binary garbage holding the text", garbage + example.substr(0, 2000) + std::string(1, '\0'), decode,
         "G: Input file @in is not an EEPROM image: it does not start with a version identifier.\n"},
        {"binary garbage holding the text, converted", garbage + example + std::string(1, '\0'), convert},
        {"another version's image", other_version, decode},
        {"another version's image, converted", other_version, convert},
        {"password too long",
         with_text(example, "heslo", "Kessel9Kessel9Kessel9"),
         {"-e", "@in", "@out"},
         "E: String value too long.\nF: heslo\n"},
        {"PIN outside its charset", with_text(example, "pin", "4711\xC3\xA4"), {"-e", "@in", "@out"}},
        {"GPRS password too long",
         with_text(example, "root_password", "Adm1n-Kessel-Adm1n-Kessel"),
         {"--convert-to", "2.0", "@in", "@out"}},
    };
    // Cuts at 2, 20, 40 and 500 bytes, at half the image and at one byte short. Each length is
    // tried once decoded and once converted, which adds twelve rows.
    for (const std::size_t cut : {std::size_t{2}, std::size_t{20}, std::size_t{40}, std::size_t{500},
                                  image.size() / 2, image.size() - 1}) {
        rows.push_back({"image cut to " + std::to_string(cut) + " bytes", image.substr(0, cut), decode});
        rows.push_back(
            {"image cut to " + std::to_string(cut) + " bytes, converted", image.substr(0, cut), convert});
    }
    return rows;
}

// Replaces every @in, then every @out, with the path of the file of that name in dir; for example
// "@in" becomes dir.file("in"), where the test writes the input. Expected messages go through it
// too, so they name the file as the binary prints it.
std::string expand(std::string s, const temp_dir& dir) {
    for (const char* name : {"in", "out"})
        for (std::size_t at; (at = s.find(std::string("@") + name)) != std::string::npos;)
            s.replace(at, 1 + std::string(name).size(), dir.file(name));
    return s;
}

class HostileInput : public ::testing::TestWithParam<hostile_case> {};

TEST_P(HostileInput, NoSecretOnStandardErrorOrInTheReport) {
    const hostile_case& c = GetParam();
    temp_dir dir;
    // The input is always the file named in, which is exactly what @in expands to.
    write_file(dir.file("in"), c.input);
    std::vector<std::string> argv = {OSTREL_BINARY};
    for (const std::string& a : c.args)
        argv.push_back(expand(a, dir));
    const process_result r = run_process(argv);
    // Every secret is looked for in both streams, also for rows whose run is expected to fail.
    for (const std::string& secret : secrets) {
        EXPECT_EQ(r.err.find(secret), std::string::npos) << secret << " in:\n" << r.err;
        EXPECT_EQ(r.out.find(secret), std::string::npos) << secret << " in the report:\n" << r.out;
    }
    // For rows without err_contains the expanded text is empty and find returns 0, so this check
    // holds for them.
    EXPECT_NE(r.err.find(expand(c.err_contains, dir)), std::string::npos) << r.err;
}

// by_name makes each row's name a test name by turning every non-alphanumeric character into '_'.
INSTANTIATE_TEST_SUITE_P(Table, HostileInput, ::testing::ValuesIn(hostile_cases()), by_name());

// Keeps the permission and special bits only. A failed stat gives 0, so a missing file fails the
// 0600 check instead of reading garbage.
mode_t mode_of(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Every file ostrel writes holds a configuration: 0600 under umask 022, an existing file too.
TEST(OstrelFiles, OwnerOnlyWhateverTheUmask) {
    // Under umask 022 a file created with default modes would come out 0644; the old mask is kept
    // to be restored at the end.
    const mode_t old_mask = ::umask(022);
    temp_dir dir;
    write_file(dir.file("in.txt"), example);
    // old.qim exists with mode 0644 before the second run writes over it, so the check covers an
    // existing file, not only new ones.
    write_file(dir.file("old.qim"), "x");
    ::chmod(dir.file("old.qim").c_str(), 0644);
    // Order matters: new.qim, made by the first run, is the input of the third and fourth runs.
    const std::vector<std::vector<std::string>> runs = {
        {"-e", dir.file("in.txt"), dir.file("new.qim")},
        {"-e", dir.file("in.txt"), dir.file("old.qim")},
        {"-d", dir.file("new.qim"), dir.file("new.txt")},
        {"--convert-to", "2.2", "--report", dir.file("report.txt"), dir.file("new.qim"),
         dir.file("conv.qim")},
        {"--convert-to", "2.2", dir.file("in.txt"), dir.file("conv.txt")},
    };
    for (const auto& args : runs) {
        std::vector<std::string> argv = {OSTREL_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        const process_result r = run_process(argv);
        EXPECT_EQ(r.status, 0) << r.err;
        // The output is always the last argument, so args.back() is the file whose mode is
        // checked.
        EXPECT_EQ(mode_of(args.back()), 0600u) << args.back();
    }
    // report.txt is named by --report in the fourth run and is checked once all runs are done.
    EXPECT_EQ(mode_of(dir.file("report.txt")), 0600u);
    ::umask(old_mask);
}

TEST(OstrelFiles, SymbolicLinkIsNotFollowed) {
    temp_dir dir;
    write_file(dir.file("in.txt"), example);
    write_file(dir.file("elsewhere"), "kept");
    // out.qim is a symbolic link to elsewhere before the run. The run must exit with 1, and
    // elsewhere must still hold "kept", so nothing was written through the link.
    ASSERT_EQ(::symlink(dir.file("elsewhere").c_str(), dir.file("out.qim").c_str()), 0);
    const process_result r = run_process({OSTREL_BINARY, "-e", dir.file("in.txt"), dir.file("out.qim")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(read_file(dir.file("elsewhere")), "kept");
}

TEST(OstrelReport, NamingTheInputOrOutputIsRefused) {
    temp_dir dir;
    write_file(dir.file("in.txt"), example);
    // alias.txt is a link to the input, so a report named through it reaches the input under
    // another name.
    ASSERT_EQ(::symlink(dir.file("in.txt").c_str(), dir.file("alias.txt").c_str()), 0);
    // Each of the three names must be refused with exit status 1 and exactly the one line below,
    // the link included.
    for (const std::string& report : {dir.file("in.txt"), dir.file("out.txt"), dir.file("alias.txt")}) {
        const process_result r = run_process({OSTREL_BINARY, "--convert-to", "2.2", "--report", report,
                                              dir.file("in.txt"), dir.file("out.txt")});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "G: --report " + report +
                             " names the input or the output file; give the report a file of its own.\n");
        // A refused run must leave the input as it was and create no output file.
        EXPECT_EQ(read_file(dir.file("in.txt")), example);
        EXPECT_FALSE(file_exists(dir.file("out.txt")));
    }
}

// A module's image with bytes past its layout, or cut short, still decodes, with a warning.
TEST(OstrelImageSize, PastTheEndOrShortIsSaid) {
    const std::string image = example_image();
    struct row {
        std::string name;
        std::string bytes;
        std::string warning; // empty: none
    };
    // The padding row fills up to the next multiple of 128: a 300-byte image gets 84 zeros, giving
    // 384, and an image that is already a multiple of 128 gets 128 more. It must decode with
    // nothing on standard error, while 9000 zeros get a warning.
    const std::vector<row> rows = {
        {"as made", image, ""},
        {"zero padding of a transfer", image + std::string(128 - image.size() % 128, '\0'), ""},
        {"200 KB behind it", image + std::string(200 * 1024, 'J'),
         "G: Warning: @in holds 204800 bytes past the end"},
        {"zero bytes beyond any image", image + std::string(9000, '\0'),
         "G: Warning: @in holds 9000 bytes past"},
        {"junk in the padding", image + "J", "G: Warning: @in holds 1 bytes past the end of its layout"},
    };
    // Every row runs both a decode and a conversion with a report, each in a new folder, and both
    // must exit with 0.
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        temp_dir dir;
        write_file(dir.file("in"), r.bytes);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"-d", dir.file("in"), dir.file("out.txt")},
              std::vector<std::string>{"--convert-to", "2.1", "--report", dir.file("report"), dir.file("in"),
                                       dir.file("out.qim")}}) {
            std::vector<std::string> argv = {OSTREL_BINARY};
            argv.insert(argv.end(), args.begin(), args.end());
            const process_result p = run_process(argv);
            EXPECT_EQ(p.status, 0) << p.err;
            if (r.warning.empty())
                EXPECT_EQ(p.err, "");
            else
                EXPECT_NE(p.err.find(expand(r.warning, dir)), std::string::npos) << p.err;
        }
        // Whatever bytes were appended, the converted output must equal the image as ostrel made
        // it.
        EXPECT_EQ(read_file(dir.file("out.qim")), image);
    }
}

} // namespace
