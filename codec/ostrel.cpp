#include "ostrel.h"

#include "efmt.h"
#include "stext.h"
#include "util.h"

#include <array>
#include <cassert>
#include <cctype>
#include <cstdio>

namespace ostrel {

namespace {

// The process-wide image buffer.
std::array<unsigned char, EEPROM_SIZE> eeprom;

bool is_std_stream(const char* name) {
    return name[0] == '-';
}

// Opens a file argument, or hands out the standard stream for "-" (saying so when `warning`
// is given). Null when the file cannot be opened.
std::FILE* open_argument(const char* name, const char* mode, std::FILE* std_stream, const char* warning) {
    if (!is_std_stream(name))
        return std::fopen(name, mode);
    if (warning)
        eprintf("%s", warning);
    return std_stream;
}

void close_input(std::FILE* in) {
    if (in != stdin)
        std::fclose(in);
}

void usage() {
    std::fputs("usage: ostrel [-q] [-g] -e TEXT-INPUT-FILE BINARY-OUTPUT-FILE\n"
               "       ostrel [-q] [-g] -d BINARY-INPUT-FILE TEXT-OUTPUT-FILE\n"
               "       ostrel -V\n",
               stderr);
}

// Closes a file we opened, or flushes a standard stream; false when buffered data was lost.
bool finish_output(std::FILE* f) {
    bool ok = std::ferror(f) == 0;
    if (f == stdout)
        return std::fflush(f) == 0 && ok;
    return std::fclose(f) == 0 && ok;
}

} // namespace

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

bool do_decode(const char* input, const char* output) {
    std::FILE* in = open_argument(input, "rb", stdin, "Warning: Reading binary data from standard input.");
    if (!in) {
        perrorf("Error opening input file %s.", input);
        return false;
    }
    std::size_t size = std::fread(eeprom.data(), 1, eeprom.size(), in);
    if (size == 0) {
        if (std::feof(in))
            eprintf("Error: Empty input file.");
        else
            perrorf("Error reading input file.");
        close_input(in);
        return false;
    }
    close_input(in);

    std::FILE* out = open_argument(output, "w", stdout, nullptr);
    if (!out) {
        perrorf("Error opening output file %s.", output);
        return false;
    }
    bool ok = efmt_decode(static_cast<unsigned>(size), eeprom.data(), out);
    if (!finish_output(out)) {
        perrorf("Error writing output file %s.", output);
        return false;
    }
    return ok;
}

int ostrel_main(int argc, char** argv) {
    enum { none, encode, decode } mode = none;
    int i = 1;
    for (; i < argc && argv[i][0] == '-' && std::isalpha(static_cast<unsigned char>(argv[i][1])); ++i) {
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
            case 'V':
                efmt_version(stderr);
                return 0;
            default:
                usage();
                return 1;
            }
        }
    }
    if (mode == none || argc - i < 2) {
        usage();
        return 1;
    }
    bool ok = mode == encode ? do_encode(argv[i], argv[i + 1]) : do_decode(argv[i], argv[i + 1]);
    return ok ? 0 : 1;
}

} // namespace ostrel
