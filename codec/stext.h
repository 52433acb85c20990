// The sectioned configuration text: named sections in file order, each an ordered list of
// quoted string values. This is the reading side; dec_writer writes the same form.
#pragma once

#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

struct stext_section {
    std::string_view name;
    unsigned ntxt = 0;
    const char* const* txt = nullptr; // first of its values within stext::va
    int line_first = 0;               // the section line
    int line_last = 0;                // its last value line (the section line when it has none)
    bool used = false;                // set by a look-up
};

struct stext {
    std::vector<std::string> block; // every name and value, in file order; owns all texts
    std::vector<stext_section> sa;  // sorted by name
    std::vector<const char*> va;    // every value, in file order
    std::size_t nsa() const { return sa.size(); }
    std::size_t nva() const { return va.size(); }
};

// The largest input that is accepted, counted as the loader's record buffer would hold it.
constexpr unsigned STEXT_SIZE_LIMIT = 0x1FFFFFFF;

// Reads the stream to its end. Returns the record, or null after reporting the first problem.
std::unique_ptr<stext> stext_load(std::FILE* stream);

// One section with its values, for a record built in memory.
struct stext_entry {
    std::string name;
    std::vector<std::string> values;
};
// A record of the given sections (names unique), as if loaded from their text.
std::unique_ptr<stext> stext_build(std::span<const stext_entry> sections);

// Finds a section by its exact name and marks it used.
bool stext_lookup(stext& st, std::string_view name, unsigned& ntxt, const char* const*& txt);

// Number of sections never looked up; with a stream, writes " name" for each, in name order.
unsigned stext_left(const stext& st, std::FILE* stream);

// Byte-wise order of section names.
int scompar(std::string_view a, std::string_view b);

} // namespace ostrel
