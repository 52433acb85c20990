/*
 * Command-line front end: ostrel_main parses the options and dispatches to one of four actions.
 * These are encode (text to image), decode (image to text), convert (either kind of input to
 * another EEPROM version, with a report) and describe. All image work goes through the one buffer,
 * eeprom: efmt_encode fills it before write_image or write_text reads it, and do_decode or
 * load_configuration fill it before efmt_decode reads it. File arguments are opened through
 * open_argument, which maps a leading "-" to a standard stream and creates outputs with
 * private_fopen. Each action prints its own message before returning false, and ostrel_main turns
 * that into exit status 1.
 */
#include "ostrel.h"

#include "convert.h"
#include "describe.h"
#include "efmt.h"
#include "private_file.h"
#include "stext.h"
#include "util.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>

namespace ostrel {

namespace {

// The process-wide image buffer.
std::array<unsigned char, EEPROM_SIZE> eeprom;

// Only the first character is checked, so any name beginning with '-' is taken as a standard
// stream.
bool is_std_stream(const char* name) {
    return name[0] == '-';
}

// Opens a file argument, or hands out the standard stream for "-" (saying so when `warning`
// is given). Null when the file cannot be opened. Every output can hold a configuration's
// passwords: it is made owner-only.
std::FILE* open_argument(const char* name, const char* mode, std::FILE* std_stream, const char* warning) {
    // Both "w" and "wb" select private_fopen, which takes no mode; reads go through plain fopen.
    if (!is_std_stream(name))
        return mode[0] == 'w' ? private_fopen(name) : std::fopen(name, mode);
    if (warning)
        eprintf("%s", warning);
    return std_stream;
}

// Only streams opened by open_argument are closed; stdin stays open.
void close_input(std::FILE* in) {
    if (in != stdin)
        std::fclose(in);
}

// The short form, printed to standard error on a usage error; help gives the full list.
void usage() {
    std::fputs("usage: ostrel [-q] [-g] -e TEXT-INPUT-FILE BINARY-OUTPUT-FILE\n"
               "       ostrel [-q] [-g] -d BINARY-INPUT-FILE TEXT-OUTPUT-FILE\n"
               "       ostrel -V\n",
               stderr);
}

// --help prints to standard output and ends with status 0, while usage goes to standard error with
// status 1.
void help() {
    std::fputs(
        "usage: ostrel [-q] [-g] -e TEXT-INPUT-FILE BINARY-OUTPUT-FILE\n"
        "       ostrel [-q] [-g] -d BINARY-INPUT-FILE TEXT-OUTPUT-FILE\n"
        "       ostrel [-q] [-g] --convert-to VERSION [--strict] [--report FILE]\n"
        "              [--report-format text|json] [--output-format text|image] INPUT OUTPUT\n"
        "       ostrel --describe VERSION [--format text|json]\n"
        "       ostrel -V\n"
        "       ostrel --help\n"
        "\n"
        "  -e            encode a configuration text into an EEPROM image\n"
        "  -d            decode an EEPROM image into a configuration text\n"
        "  -q            no messages\n"
        "  -g            debug output (repeat for more)\n"
        "  -V            the program version and the EEPROM versions it supports\n"
        "  --convert-to VERSION\n"
        "                move a configuration to another EEPROM version. INPUT is an image when it\n"
        "                holds a zero byte, otherwise a configuration text. OUTPUT is an image when\n"
        "                --output-format image is given or its name ends in \".qim\", a text with\n"
        "                --output-format text, otherwise of the same kind as INPUT.\n"
        "                The report names every setting of both versions once: kept; kept,\n"
        "                changed to fit (a text cut to the target's width or charset, a number\n"
        "                clamped to its range); new in the target, set to its default; not in the\n"
        "                target, dropped. Passwords and the PIN are reported without their values.\n"
        "  --strict      write nothing and exit with status 1 when a setting would be dropped or\n"
        "                changed to fit\n"
        "  --report FILE write the report to FILE (\"-\": standard output); by default it goes to\n"
        "                standard output, or to standard error when OUTPUT is standard output\n"
        "  --report-format text|json\n"
        "                the report as text (default) or as JSON: {\"source\", \"target\",\n"
        "                \"settings\": [{\"key\", \"kind\", \"old\", \"new\"}]}, kind one of \"kept\",\n"
        "                \"fitted\", \"new\", \"dropped\"; old and new are null where there is no\n"
        "                value or the setting is a secret (then \"secret\": true)\n"
        "  --describe VERSION\n"
        "                print what each setting of VERSION takes, in the order of its layout: its\n"
        "                kind (flag, integer, real, duration, unit, text, list), the least and\n"
        "                greatest number (a duration in seconds, with the key of its unit), the most\n"
        "                bytes of a text and its charset, how a number is rounded when stored, its\n"
        "                default, whether it is a secret (then without its default) and whether it\n"
        "                names a person or a network (identity: a phone number, the SMS centre,\n"
        "                the operator, the APN, the allowed senders)\n"
        "  --format text|json\n"
        "                the description as text (default) or as JSON: {\"version\", \"settings\":\n"
        "                [{\"key\", \"kind\", \"min\", \"max\", \"max_length\", \"area_bytes\",\n"
        "                \"charset\", \"unit\", \"unit_key\", \"units\", \"steps_per_second\",\n"
        "                \"rounding\", \"note\", \"default\", \"secret\", \"identity\"}],\n"
        "                \"charsets\": [{\"name\", \"characters\", \"wide\" or \"any\"}]}: the\n"
        "                characters each charset stores in one byte and in two; members that do\n"
        "                not apply are left out\n"
        "\n"
        "A file name \"-\" stands for the standard input or output. The exit status is 0 on\n"
        "success and 1 on any failure.\n",
        stdout);
}

// Closes a file we opened, or flushes a standard stream; false when buffered data was lost.
bool finish_output(std::FILE* f) {
    // The error flag is read before the stream is closed, since it cannot be queried after fclose.
    // An earlier write error therefore fails even when the final flush succeeds.
    bool ok = std::ferror(f) == 0;
    // stdout is flushed rather than closed, so later output, such as a report after the data, can
    // still use it.
    if (f == stdout)
        return std::fflush(f) == 0 && ok;
    return std::fclose(f) == 0 && ok;
}

// Writes the first size bytes of eeprom. A short fwrite and a failed close lead to the same
// message, which names the size.
bool write_image(const char* output, unsigned size) {
    std::FILE* out = open_argument(output, "wb", stdout, "Warning: Writing binary data to standard output.");
    if (!out) {
        perrorf("Error opening output file %s.", output);
        return false;
    }
    bool written = std::fwrite(eeprom.data(), 1, size, out) == size;
    if (!finish_output(out) || !written) {
        perrorf("Error writing EEPROM binary file %s (%u bytes).", output, size);
        return false;
    }
    return true;
}

// How messages name a file argument.
std::string file_label(const char* name) {
    // Every "-" is labelled standard input, because these labels are used only for input files.
    return is_std_stream(name) ? std::string("standard input") : std::string(name);
}

// A file that holds a zero byte but does not start with a version identifier is no image of any
// version: one line naming the file and what it seems to be, never its content (a configuration
// text holds the module's passwords).
bool check_image_kind(const char* name, unsigned size, const unsigned char* image) {
    // A first byte in 0x10..0x1F followed by a zero byte is accepted without the identifier check.
    const bool number_1x = size >= 2 && image[1] == 0 && image[0] >= 0x10 && image[0] <= 0x1F;
    const auto* nul = static_cast<const unsigned char*>(std::memchr(image, 0, size));
    // Input too short for the check, the numbered form, input with no zero byte, or a plausible
    // identifier before the first zero byte all go on to the decoder.
    if (size < 2 || number_1x || !nul ||
        efmt_plausible_version({reinterpret_cast<const char*>(image), static_cast<std::size_t>(nul - image)}))
        return true; // the decoder says what is wrong, if anything
    const std::string label = file_label(name);
    // A leading '[', '#' or '"' is taken as the start of a configuration text; any other first
    // byte is reported as lacking a version identifier.
    if (image[0] == '[' || image[0] == '#' || image[0] == '"')
        eprintf("Input file %s is a configuration text with a zero byte in it, not an EEPROM image.",
                label.c_str());
    else
        eprintf("Input file %s is not an EEPROM image: it does not start with a version identifier.",
                label.c_str());
    return false;
}

// An image longer or shorter than its layout decodes as before, with a word about it. Zero bytes
// after the layout's end are the padding of a module's transfer; a file longer than any image is
// said to be so whatever it holds.
void warn_image_size(const char* name, std::size_t total, unsigned read, unsigned end) {
    const std::string label = file_label(name);
    // total counts every byte of the file, while read counts only those in eeprom. For example, a
    // 100-byte file with a 120-byte layout warns of 20 missing bytes and stops there.
    if (total < end) {
        eprintf("Warning: %s is %zu bytes shorter than its layout (%u bytes); the missing bytes were read as "
                "zero.",
                label.c_str(), end - total, end);
        return;
    }
    // Only the read bytes from the layout's end onward are scanned. With end 120 and read 128,
    // bytes 120 to 127 are checked, and zeros there give no warning.
    const bool filled = std::any_of(eeprom.begin() + std::min(end, read), eeprom.begin() + read,
                                    [](unsigned char b) { return b != 0; });
    // A file larger than EEPROM_SIZE warns even when its read tail is all zero, since the bytes
    // past the buffer were never looked at.
    if (filled || total > EEPROM_SIZE)
        eprintf("Warning: %s holds %zu bytes past the end of its layout (%u bytes); they were ignored.",
                label.c_str(), total - end, end);
}

// Writes the text of the image in `eeprom`; `end` as for efmt_decode.
bool write_text(const char* output, unsigned size, unsigned* end = nullptr) {
    std::FILE* out = open_argument(output, "w", stdout, nullptr);
    if (!out) {
        perrorf("Error opening output file %s.", output);
        return false;
    }
    // A decode failure is returned only after the output is finished, so any partial text is still
    // flushed or closed.
    bool ok = efmt_decode(size, eeprom.data(), out, end);
    if (!finish_output(out)) {
        perrorf("Error writing output file %s.", output);
        return false;
    }
    return ok;
}

// The whole input; false after a message.
bool read_input(const char* input, std::string& bytes) {
    std::FILE* in = open_argument(input, "rb", stdin, nullptr);
    if (!in) {
        perrorf("Error opening input file %s.", input);
        return false;
    }
    // Input is read in 64 KiB chunks. The check before each append keeps the total within
    // STEXT_SIZE_LIMIT, and a larger input goes to fatal_printf.
    char buf[65536];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) {
        if (bytes.size() + n > STEXT_SIZE_LIMIT)
            fatal_printf("The size of input exceeded %u-byte limit.", STEXT_SIZE_LIMIT);
        bytes.append(buf, n);
    }
    // ferror is taken before close_input, while the stream still exists.
    bool failed = std::ferror(in) != 0;
    close_input(in);
    if (failed) {
        perrorf("Error reading input file.");
        return false;
    }
    // An empty input is rejected here, so load_configuration always sees at least one byte.
    if (bytes.empty()) {
        eprintf("Error: Empty input file.");
        return false;
    }
    return true;
}

// The configuration of an input: an image (it holds a zero byte, which no text does) is decoded
// first. Null after a message.
std::unique_ptr<stext> load_configuration(const char* input, const std::string& bytes, bool& is_image) {
    is_image = bytes.find('\0') != std::string::npos;
    std::string text;
    if (is_image) {
        // Input beyond EEPROM_SIZE is not copied. warn_image_size later reports the extra bytes
        // using the full length.
        auto size = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), eeprom.size()));
        std::memcpy(eeprom.data(), bytes.data(), size);
        if (!check_image_kind(input, size, eeprom.data()))
            return nullptr;
        char* decoded = nullptr;
        std::size_t len = 0;
        // efmt_decode writes to a FILE*, so an in-memory stream collects the decoded text that
        // stext_load then parses.
        std::FILE* mem = open_memstream(&decoded, &len);
        if (!mem)
            out_of_memory(0);
        unsigned end = 0;
        bool ok = efmt_decode(size, eeprom.data(), mem, &end);
        std::fclose(mem);
        // The memstream's buffer and length are final only after fclose, so they are copied into
        // text and then freed.
        text.assign(decoded, len);
        std::free(decoded);
        // A failed decode returns before the size warning, which needs the end that a successful
        // decode provides.
        if (!ok)
            return nullptr;
        warn_image_size(input, bytes.size(), size, end);
    }
    const std::string& source = is_image ? text : bytes;
    // fmemopen takes a non-const buffer, but the stream is opened only for reading.
    std::FILE* in = fmemopen(const_cast<char*>(source.data()), source.size(), "r");
    if (!in)
        out_of_memory(source.size());
    auto st = stext_load(in);
    std::fclose(in);
    return st;
}

struct convert_options {
    const char* version = nullptr;
    bool strict = false;
    const char* report = nullptr;
    bool json = false;
    // same lets the output's ".qim" name or the input's kind decide; text and image force the kind
    // of OUTPUT.
    enum { same, text, image } output = same;
};

// Whether two file arguments name one file: the same name, or the same file reached by two
// names. The standard streams ("-") are no file.
bool same_file(const char* a, const char* b) {
    if (is_std_stream(a) || is_std_stream(b))
        return false;
    if (std::strcmp(a, b) == 0)
        return true;
    // Two names reach one file when both device and inode match. If either stat fails, for
    // instance because the output does not exist yet, the names count as different.
    struct stat sa {
    }, sb{};
    return ::stat(a, &sa) == 0 && ::stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool ends_with(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

bool do_convert(const convert_options& opt, const char* input, const char* output) {
    // The target version is checked before any input is read, so an unknown version fails without
    // touching a file.
    const efmt* target = efmt_find(opt.version);
    if (!target) {
        eprintf("Unsupported EEPROM format version \"%s\".", opt.version);
        return false;
    }
    std::string bytes;
    bool is_image = false;
    if (!read_input(input, bytes))
        return false;
    auto st = load_configuration(input, bytes, is_image);
    if (!st)
        return false;
    conversion c;
    if (!convert_config(*st, *target, c))
        return false;

    // --report FILE takes precedence. Otherwise the report goes to standard output, unless OUTPUT
    // is standard output; then null selects standard error, so the report does not mix with the
    // converted data.
    const char* report = opt.report ? opt.report : is_std_stream(output) ? nullptr : "-";
    // A "-" report goes to stdout; any other name is created through private_fopen.
    std::FILE* rep = !report ? stderr : is_std_stream(report) ? stdout : private_fopen(report);
    if (!rep) {
        perrorf("Error opening report file %s.", report);
        return false;
    }
    (opt.json ? write_report_json : write_report_text)(c, rep);
    // stderr is neither flushed nor closed here, and stdout is only flushed.
    if (rep != stderr && !finish_output(rep)) {
        perrorf("Error writing report file %s.", report);
        return false;
    }
    // The report is written before the strict check, so it still shows what would be lost when
    // nothing is written.
    if (opt.strict && !c.lossless()) {
        eprintf("Conversion to %s would drop or change settings (see the report); nothing written.",
                opt.version);
        return false;
    }

    // The converted sections are encoded into eeprom whatever the output kind, so even a text
    // output passes through the target's encoder.
    auto converted = stext_build(c.sections);
    unsigned size = 0;
    if (!efmt_encode(*converted, size, eeprom.data()))
        return false;
    // The output is an image when asked for, or by default when OUTPUT ends in ".qim" or the input
    // was an image.
    bool image_out = opt.output == convert_options::image ||
                     (opt.output == convert_options::same && (ends_with(output, ".qim") || is_image));
    if (opt.output == convert_options::text)
        image_out = false;
    // A text output decodes the freshly encoded eeprom, so it shows the values as the target
    // stores them.
    return image_out ? write_image(output, size) : write_text(output, size);
}

bool do_describe(const char* version, bool json) {
    const efmt* e = efmt_find(version);
    if (!e) {
        eprintf("Unsupported EEPROM format version \"%s\".", version);
        return false;
    }
    (json ? write_description_json : write_description_text)(e->version, describe_version(*e), stdout);
    if (!finish_output(stdout)) {
        perrorf("Error writing the description to standard output.");
        return false;
    }
    return true;
}

// The value of a long option, or null after a message.
const char* option_value(int argc, char** argv, int& i) {
    // The value is the next argument. Advancing i makes the option loop skip over it.
    if (i + 1 >= argc) {
        eprintf("Option %s needs a value; see ostrel --help.", argv[i]);
        return nullptr;
    }
    return argv[++i];
}

} // namespace

// Reads the configuration text, encodes it into eeprom and writes size bytes. The assert holds
// efmt_encode to a non-empty image that fits the buffer.
bool do_encode(const char* input, const char* output) {
    std::FILE* in = open_argument(input, "r", stdin, nullptr);
    if (!in) {
        perrorf("Error opening input file %s.", input);
        return false;
    }
    auto st = stext_load(in);
    close_input(in);
    if (!st)
        return false;

    unsigned size = 0;
    if (!efmt_encode(*st, size, eeprom.data()))
        return false;
    assert(size >= 1 && size <= EEPROM_SIZE);

    return write_image(output, size);
}

bool do_decode(const char* input, const char* output) {
    std::FILE* in = open_argument(input, "rb", stdin, "Warning: Reading binary data from standard input.");
    if (!in) {
        perrorf("Error opening input file %s.", input);
        return false;
    }
    std::size_t size = std::fread(eeprom.data(), 1, eeprom.size(), in);
    // A zero count is either an empty file, when end of file was reached, or a read error.
    if (size == 0) {
        if (std::feof(in))
            eprintf("Error: Empty input file.");
        else
            perrorf("Error reading input file.");
        close_input(in);
        return false;
    }
    // Bytes past the largest image are not decoded, only counted for the warning.
    std::size_t total = size;
    char rest[65536];
    for (std::size_t n = 0; (n = std::fread(rest, 1, sizeof rest, in)) > 0;)
        total += n;
    close_input(in);
    const auto read = static_cast<unsigned>(size);
    // The kind check runs before any output is opened, so a wrong input leaves OUTPUT uncreated.
    if (!check_image_kind(input, read, eeprom.data()))
        return false;
    unsigned end = 0;
    // write_text passes back the layout's end, which the size warning compares with the full file
    // length.
    if (!write_text(output, read, &end))
        return false;
    warn_image_size(input, total, read, end);
    return true;
}

// Options are parsed up to the first argument that does not start with '-', or whose second
// character is not a letter, and then the combinations are checked. --describe must stand alone
// apart from --format, --convert-to excludes -e and -d, the conversion options need --convert-to,
// and otherwise -e or -d needs two files.
int ostrel_main(int argc, char** argv) {
    enum { none, encode, decode } mode = none;
    convert_options conv;
    bool conv_option = false; // an option that only --convert-to uses
    const char* describe = nullptr;
    std::optional<bool> describe_json; // --format, which only --describe uses
    int i = 1;
    // All options must come before the file names.
    for (; i < argc && argv[i][0] == '-'; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help") {
            help();
            return 0;
        }
        if (arg == "--convert-to" || arg == "--report" || arg == "--report-format" ||
            arg == "--output-format") {
            const char* value = option_value(argc, argv, i);
            if (!value)
                return 1;
            std::string_view v = value;
            if (arg == "--convert-to") {
                conv.version = value;
            } else if (arg == "--report") {
                conv.report = value;
                conv_option = true;
            } else if (arg == "--report-format") {
                if (v != "text" && v != "json") {
                    eprintf("Unknown report format \"%s\"; use text or json.", value);
                    return 1;
                }
                conv.json = v == "json";
                conv_option = true;
            } else {
                if (v != "text" && v != "image") {
                    eprintf("Unknown output format \"%s\"; use text or image.", value);
                    return 1;
                }
                conv.output = v == "text" ? convert_options::text : convert_options::image;
                conv_option = true;
            }
            continue;
        }
        if (arg == "--describe" || arg == "--format") {
            const char* value = option_value(argc, argv, i);
            if (!value)
                return 1;
            std::string_view v = value;
            if (arg == "--describe") {
                describe = value;
            } else if (v == "text" || v == "json") {
                describe_json = v == "json";
            } else {
                eprintf("Unknown description format \"%s\"; use text or json.", value);
                return 1;
            }
            continue;
        }
        if (arg == "--strict") {
            conv.strict = true;
            conv_option = true;
            continue;
        }
        // A word such as "-" or "-1" ends the options and is taken as the first file.
        if (!std::isalpha(static_cast<unsigned char>(argv[i][1])))
            break;
        // Short flags may be grouped, as in "-qe". A later -e or -d overrides an earlier one, and
        // -q and -g count their repeats.
        for (const char* p = argv[i] + 1; *p; ++p) {
            switch (*p) {
            case 'e':
                mode = encode;
                break;
            case 'd':
                mode = decode;
                break;
            case 'q':
                ++quiet_flag;
                break;
            case 'g':
                ++debug_flag;
                break;
            // -V prints to standard error and exits at once, even in the middle of a group.
            case 'V':
                efmt_version(stderr);
                return 0;
            default:
                usage();
                return 1;
            }
        }
    }
    if (describe) {
        // --describe rejects -e and -d, --convert-to, every conversion option and any file
        // argument.
        if (mode != none || conv.version || conv_option || i < argc) {
            eprintf("--describe takes no other option than --format and no files; see ostrel --help.");
            return 1;
        }
        return do_describe(describe, describe_json.value_or(false)) ? 0 : 1;
    }
    // --format without --describe is an error, which is why describe_json is optional: it tells
    // "not given" apart from "text".
    if (describe_json) {
        eprintf("--format applies to --describe only; see ostrel --help.");
        return 1;
    }
    if (conv.version) {
        if (mode != none) {
            eprintf("--convert-to cannot be combined with -e or -d; see ostrel --help.");
            return 1;
        }
        if (argc - i < 2) {
            eprintf("--convert-to needs an input and an output file; see ostrel --help.");
            return 1;
        }
        // The report must not overwrite the input or the output; same_file also catches a second
        // name for the same file.
        if (conv.report && (same_file(conv.report, argv[i]) || same_file(conv.report, argv[i + 1]))) {
            eprintf("--report %s names the input or the output file; give the report a file of its own.",
                    conv.report);
            return 1;
        }
        return do_convert(conv, argv[i], argv[i + 1]) ? 0 : 1;
    }
    // Conversion options together with -e or -d are rejected; with neither mode they fall through
    // to usage below.
    if (conv_option && mode != none) {
        eprintf("--strict, --report, --report-format and --output-format apply to --convert-to only; see "
                "ostrel --help.");
        return 1;
    }
    // Arguments beyond the two file names are ignored.
    if (mode == none || argc - i < 2) {
        usage();
        return 1;
    }
    bool ok = mode == encode ? do_encode(argv[i], argv[i + 1]) : do_decode(argv[i], argv[i + 1]);
    return ok ? 0 : 1;
}

} // namespace ostrel
