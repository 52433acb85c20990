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
    std::FILE* in = is_std_stream(input) ? stdin : std::fopen(input, "r");
    if (!in) {
        perrorf("Error opening input file %s.", input);
        return false;
    }
    auto st = stext_load(in);
    if (in != stdin)
        std::fclose(in);
    if (!st)
        return false;

    unsigned size = 0;
    if (!efmt_encode(*st, size, eeprom.data()))
        return false;
    assert(size >= 1 && size <= EEPROM_SIZE);

    std::FILE* out = nullptr;
    if (is_std_stream(output)) {
        eprintf("Warning: Writing binary data to standard output.");
        out = stdout;
    } else {
        out = std::fopen(output, "wb");
    }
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
    std::FILE* in = nullptr;
    if (is_std_stream(input)) {
        eprintf("Warning: Reading binary data from standard input.");
        in = stdin;
    } else {
        in = std::fopen(input, "rb");
    }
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
        if (in != stdin)
            std::fclose(in);
        return false;
    }
    if (in != stdin)
        std::fclose(in);

    std::FILE* out = is_std_stream(output) ? stdout : std::fopen(output, "w");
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
