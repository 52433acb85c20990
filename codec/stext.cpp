/*
 * Loads the sectioned configuration text into an stext in two passes. load_records reads the
 * stream into owned strings in stext::block, with one record per section or value line. stext_load
 * then places each value under the section before it, points each section at its run in va, sorts
 * the sections by name and refuses duplicate names. stext_build makes the same structure from
 * sections held in memory. stext_lookup finds a section by binary search over the sorted sa and
 * flags it, and stext_left then reports the sections never looked up. block_account holds no
 * memory; it only tallies sizes for the limit and the diagnostics.
 */
#include "stext.h"

#include "utf8.h"
#include "util.h"

#include <algorithm>
#include <cstring>

namespace ostrel {

namespace {

// Sizes used only in the accounting: a header per record, and a margin added when checking room
// but not when adding.
constexpr std::size_t RECORD_HEADER = 16;
constexpr std::size_t READ_MARGIN = 32;

bool is_space(int c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\n';
}

// Example: a 5-byte text counts as 16 + 5 + 1 = 22, which rounds up to 32.
std::size_t round16(std::size_t n) {
    return (n + 15) & ~std::size_t{15};
}

struct record {
    char kind; // '[' or '"'
    int line;
    // An index and not a pointer, because growing block can move the strings it holds.
    std::size_t text; // index into stext::block
};

// Reads the stream in large pieces and hands out one character at a time.
class reader {
public:
    // The 64 KiB buffer is held inside the object, so a reader on the stack takes that much stack.
    explicit reader(std::FILE* f) : f_(f) {}
    // Next byte, or EOF at the end of the input or on a read error (see failed()).
    int get() {
        // Refills only when the buffer is used up. fread returning nothing means end of input or
        // an error.
        if (pos_ == len_ && !fill())
            return EOF;
        return static_cast<unsigned char>(buf_[pos_++]);
    }
    // Appends the rest of the line (without its line feed) to `out`, calling grow() with the
    // running length after every piece so that an endless line is caught early.
    template <class Grow> void rest_of_line(std::string& out, Grow grow) {
        for (;;) {
            if (pos_ == len_ && !fill())
                return;
            const char* start = buf_ + pos_;
            // Searches only the unread part of the buffer. A line that spans pieces is gathered by
            // refilling.
            auto* nl = static_cast<const char*>(std::memchr(start, '\n', len_ - pos_));
            std::size_t take = nl ? static_cast<std::size_t>(nl - start) : len_ - pos_;
            out.append(start, take);
            pos_ += take;
            grow(out.size());
            // The line feed is consumed but not added to `out`.
            if (nl) {
                ++pos_;
                return;
            }
        }
    }
    void skip_line() {
        std::string ignored;
        for (;;) {
            if (pos_ == len_ && !fill())
                return;
            const char* start = buf_ + pos_;
            auto* nl = static_cast<const char*>(std::memchr(start, '\n', len_ - pos_));
            if (nl) {
                pos_ += static_cast<std::size_t>(nl - start) + 1;
                return;
            }
            // No line feed in this piece: drop it all and refill.
            pos_ = len_;
        }
    }
    // Tells a read error apart from the end of input, since get() returns EOF for both.
    bool failed() const { return std::ferror(f_) != 0; }

private:
    bool fill() {
        len_ = std::fread(buf_, 1, sizeof buf_, f_);
        pos_ = 0;
        return len_ > 0;
    }
    std::FILE* f_;
    char buf_[65536];
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
};

// Keeps the account of the record buffer: it starts at 1024 bytes and doubles whenever a line
// needs more room, up to STEXT_SIZE_LIMIT.
class block_account {
public:
    // Doubles until the need fits. Example: used 1000 and extra 48 give 1048 > 1024, so allocated
    // becomes 2048. Starting at 1024, allocated can grow to 0x10000000 at most; the next doubling
    // would pass STEXT_SIZE_LIMIT, so that is fatal.
    void need(std::size_t extra) {
        while (used_ + extra > allocated_) {
            std::size_t next = allocated_ * 2;
            if (next > STEXT_SIZE_LIMIT)
                fatal_printf("The size of input exceeded %u-byte limit.", STEXT_SIZE_LIMIT);
            allocated_ = next;
        }
    }
    std::size_t used() const { return used_; }
    std::size_t allocated() const { return allocated_; }
    void add(std::size_t n) { used_ += n; }

private:
    std::size_t used_ = 0;
    std::size_t allocated_ = 1024;
};

bool load_records(std::FILE* stream, stext& st, std::vector<record>& recs, block_account& acct) {
    reader in(stream);
    int line = 0;
    for (;;) {
        int c = in.get();
        if (c == EOF)
            break;
        // Counts lines by their first character; an empty line counts as well.
        ++line;
        if (c == '\n')
            continue;
        // A comment, or a line that starts with whitespace, is ignored whole, so an indented
        // record is skipped without a message.
        if (c == '#' || (is_space(c))) {
            in.skip_line();
            continue;
        }
        if (c != '[' && c != '"') {
            eprintf("Syntax error on input line %d.", line);
            return false;
        }
        std::string text;
        // Room for the record header is checked before any text is read, then again as each piece
        // arrives.
        acct.need(RECORD_HEADER + READ_MARGIN);
        in.rest_of_line(text, [&](std::size_t len) { acct.need(RECORD_HEADER + len + READ_MARGIN); });
        // A read error ends the loop and is reported after it.
        if (in.failed())
            break;
        if (debug_flag >= 3)
            std::fprintf(diag_stream, "readln: \"%s\", l = %zu\n", text.c_str(), text.size());
        // The text ends at a zero byte, as any C string does.
        text.resize(std::strlen(text.c_str()));
        // Trailing whitespace, including a carriage return, is cut before the closing character is
        // looked for.
        while (!text.empty() && is_space(static_cast<unsigned char>(text.back())))
            text.pop_back();
        // Only the first and last characters are cut off, and inner quotes are not special: the
        // line "a"b" gives the value a"b, and [name] gives name.
        char closer = c == '[' ? ']' : '"';
        if (text.empty() || text.back() != closer) {
            eprintf("Syntax error on input line %d.", line);
            return false;
        }
        text.pop_back();
        if (!utf8_check_string(text)) {
            eprintf("Invalid UTF-8 character(s) on input line %d.", line);
            return false;
        }
        std::size_t sz = round16(RECORD_HEADER + text.size() + 1);
        if (debug_flag >= 3)
            std::fprintf(
                diag_stream,
                "buf_load: sz = %zu, len = %zu, line = %d, kind = '%c', offset = %zu, text = \"%s\"\n", sz,
                text.size(), line, c, acct.used(), text.c_str());
        acct.add(sz);
        // Stores the position of this text in block, which the push below fills.
        recs.push_back({static_cast<char>(c), line, st.block.size()});
        st.block.push_back(std::move(text));
    }
    if (in.failed()) {
        perrorf("Error while loading file");
        return false;
    }
    return true;
}

} // namespace

int scompar(std::string_view a, std::string_view b) {
    return a.compare(b);
}

std::unique_ptr<stext> stext_load(std::FILE* stream) {
    auto st = std::make_unique<stext>();
    std::vector<record> recs;
    block_account acct;
    if (!load_records(stream, *st, recs, acct))
        return nullptr;

    std::size_t nsections = 0;
    for (const record& r : recs)
        nsections += r.kind == '[';
    // Values with no section at all are also reported as an empty file.
    if (nsections == 0) {
        eprintf("Input file empty.");
        return nullptr;
    }
    // A value before the first section is a syntax error at that value's line.
    if (recs.front().kind != '[') {
        eprintf("Syntax error on input line %d.", recs.front().line);
        return nullptr;
    }

    // Values stay in file order in va; each section points at its first one.
    std::vector<std::size_t> first_value;
    st->sa.reserve(nsections);
    first_value.reserve(nsections);
    st->va.reserve(recs.size() - nsections);
    // Records are in file order, so each value belongs to the section added last.
    for (const record& r : recs) {
        const std::string& text = st->block[r.text];
        if (r.kind == '[') {
            stext_section s;
            s.name = text;
            s.line_first = s.line_last = r.line;
            st->sa.push_back(s);
            first_value.push_back(st->va.size());
        } else {
            // Points into block, which is not changed after loading, so the pointer stays valid.
            st->va.push_back(text.c_str());
            st->sa.back().ntxt++;
            st->sa.back().line_last = r.line;
        }
    }
    // txt is set only once va is complete, so growing va cannot leave it dangling.
    for (std::size_t i = 0; i < st->sa.size(); ++i)
        st->sa[i].txt = st->va.data() + first_value[i];

    // Sorting puts equal names next to each other, so one adjacent pass finds any duplicate.
    std::stable_sort(st->sa.begin(), st->sa.end(), [](const stext_section& a, const stext_section& b) {
        return scompar(a.name, b.name) < 0;
    });
    auto dup =
        std::adjacent_find(st->sa.begin(), st->sa.end(), [](const stext_section& a, const stext_section& b) {
            return scompar(a.name, b.name) == 0;
        });
    if (dup != st->sa.end()) {
        // Copied so that %s gets a terminated string.
        std::string name(dup->name);
        eprintf("Nonunique section name %s.", name.c_str());
        return nullptr;
    }

    if (debug_flag >= 1) {
        std::fprintf(diag_stream, "STEXT: nsa = %zu, nva = %zu, used/allocated = %zu/%zu \n", st->nsa(),
                     st->nva(), acct.used(), acct.allocated());
        for (std::size_t i = 0; i < st->sa.size(); ++i) {
            const stext_section& s = st->sa[i];
            std::fprintf(diag_stream, " %2zu %.*s, lines %d-%d, ntxt = %u\n", i,
                         static_cast<int>(s.name.size()), s.name.data(), s.line_first, s.line_last, s.ntxt);
            for (unsigned j = 0; j < s.ntxt; ++j)
                std::fprintf(diag_stream, "     \"%s\"\n", s.txt[j]);
        }
    }
    return st;
}

std::unique_ptr<stext> stext_build(std::span<const stext_entry> sections) {
    auto st = std::make_unique<stext>();
    // One text per name plus one per value: two sections with 3 and 1 values give 6. Reserving all
    // of them means no push_back reallocates.
    std::size_t texts = sections.size();
    for (const stext_entry& e : sections)
        texts += e.values.size();
    st->block.reserve(texts); // the views below stay valid
    st->va.reserve(texts - sections.size());
    std::vector<std::size_t> first_value;
    for (const stext_entry& e : sections) {
        st->block.push_back(e.name);
        stext_section sec;
        // Views the string just pushed into block.
        sec.name = st->block.back();
        sec.ntxt = static_cast<unsigned>(e.values.size());
        first_value.push_back(st->va.size());
        for (const std::string& v : e.values) {
            st->block.push_back(v);
            st->va.push_back(st->block.back().c_str());
        }
        st->sa.push_back(sec);
    }
    for (std::size_t i = 0; i < st->sa.size(); ++i)
        st->sa[i].txt = st->va.data() + first_value[i];
    std::sort(st->sa.begin(), st->sa.end(),
              [](const stext_section& a, const stext_section& b) { return scompar(a.name, b.name) < 0; });
    return st;
}

bool stext_lookup(stext& st, std::string_view name, unsigned& ntxt, const char* const*& txt) {
    // Binary search with a mixed comparator over the name-sorted sa; a hit still needs an exact
    // name match.
    auto it =
        std::lower_bound(st.sa.begin(), st.sa.end(), name,
                         [](const stext_section& s, std::string_view n) { return scompar(s.name, n) < 0; });
    if (it == st.sa.end() || it->name != name)
        return false;
    // Set on every hit, repeated hits included, so stext_left later skips this section.
    it->used = true;
    ntxt = it->ntxt;
    txt = it->txt;
    return true;
}

// Without a stream, only counts. Sections are walked in sa order, which is name order.
unsigned stext_left(const stext& st, std::FILE* stream) {
    unsigned n = 0;
    for (const stext_section& s : st.sa) {
        if (s.used)
            continue;
        ++n;
        if (stream)
            std::fprintf(stream, " %.*s", static_cast<int>(s.name.size()), s.name.data());
    }
    return n;
}

} // namespace ostrel
