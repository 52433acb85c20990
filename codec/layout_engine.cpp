/*
 * Drives encoding and decoding of a layout. A layout has a fixed block of steps, an optional text
 * area walked by one shared cursor context, and an optional second block followed by a sender
 * list. Each step or text op names its sections in a table text, which expand_sections turns into
 * tda entries (a name and a value count). prepare_usym and prepare_text then turn those entries
 * into the symbols and text values an element kind's codec takes. Errors are counted rather than
 * thrown: each failing step adds one and the rest still run, while a failing text op ends the text
 * area. Encode and decode mirror each other, so the pointer slots written on encode are compared
 * with the same aligned cursor on decode.
 */
#include "layout_engine.h"

#include "dec_writer.h"
#include "element_kinds.h"
#include "tctx.h"
#include "util.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstring>

namespace ostrel {

namespace {

// Expands the first brace range of `name` into `out`, recursing for further ranges.
void expand_name(const std::string& name, int count, section_list& out) {
    auto open = name.find('{');
    if (open == std::string::npos) {
        out.names.push_back(name);
        // A name with no braces becomes one entry. Its name view stays empty here and is filled in
        // by expand_sections once names stops growing.
        out.entries.push_back({{}, count});
        return;
    }
    auto dots = name.find("..", open);
    auto close = name.find('}', open);
    // The range must have the form {from..to}, with the dots inside the braces.
    assert(dots != std::string::npos && close != std::string::npos && dots < close);
    int from = std::stoi(name.substr(open + 1, dots - open - 1));
    int to = std::stoi(name.substr(dots + 2, close - dots - 2));
    // Ranges may run downward: {3..1} yields 3, 2, 1 and {1..3} yields 1, 2, 3. The end value is
    // included because the loop stops only after emitting it.
    int dir = from <= to ? 1 : -1;
    for (int i = from;; i += dir) {
        // Recursing on the substituted name expands any later range, so "a{1..2}b{1..2}" gives
        // a1b1, a1b2, a2b1, a2b2, each with the same count.
        expand_name(name.substr(0, open) + std::to_string(i) + name.substr(close + 1), count, out);
        if (i == to)
            break;
    }
}

// Names a pointer slot in messages by its byte offset and the two bytes it takes: offset 40 gives
// "40:2".
std::string slot_label(unsigned offset) {
    return std::to_string(offset) + ":2";
}

// A 16-bit little-endian number of the image; bytes beyond those read count as zero.
unsigned image_u16(const unsigned char* image, unsigned size, unsigned offset) {
    // Byte order is low byte first, so bytes 0x34 0x12 give 0x1234. Against a short file the slot
    // is therefore compared as zero instead of being read past size.
    unsigned lo = offset < size ? image[offset] : 0;
    unsigned hi = offset + 1 < size ? image[offset + 1] : 0;
    return lo | hi << 8;
}

// Pointer slots are written and checked only at even cursor positions. An odd cursor skips one
// byte first, and encode and decode skip the same byte.
void align_even(tctx& ctx) {
    if (ctx.pos & 1)
        ++ctx.pos;
}

// Gathers the step's values, runs its codec and places the element. False counts one error.
bool encode_step(const step& s, std::string_view version, stext& st, unsigned char* image) {
    // sl must stay alive while its entries are used, since each entry's name is a view into a
    // string in sl.names.
    section_list sl = expand_sections(s.sections);
    std::vector<usym_t> usym;
    std::vector<const char*> txt;
    prepare_usym(sl.entries, usym);
    // When a text value cannot be prepared, the step fails before its codec runs and this step
    // writes nothing to the image.
    if (!prepare_text(st, sl.entries, txt))
        return false;
    const element_kind& kind = element_kind_of(s.kind);
    // An element with no pieces is contiguous and is encoded straight into the image at s.offset.
    if (s.npieces == 0)
        return kind.encode(s, version, image + s.offset, txt, usym);
    // A split element is first built whole in a zeroed scratch buffer, and each piece is then
    // copied to its own image offset. The width must not exceed the 256-byte buffer.
    unsigned char element[256] = {};
    assert(s.width <= sizeof element);
    bool ok = kind.encode(s, version, element, txt, usym);
    // Pieces are copied whether or not the codec succeeded; ok only decides whether this step
    // counts as an error.
    for (unsigned i = 0; i < s.npieces; ++i) {
        const piece& p = s.pieces[i];
        std::memcpy(image + p.image_offset, element + p.element_offset, p.length);
    }
    return ok;
}

bool decode_step(const step& s, std::string_view version, const unsigned char* image, dec_writer& w) {
    section_list sl = expand_sections(s.sections);
    std::vector<usym_t> usym;
    prepare_usym(sl.entries, usym);
    // The writer is set up with this step's entries before the codec prints any value.
    dec_printf_init(w, static_cast<int>(sl.entries.size()), sl.entries);
    const element_kind& kind = element_kind_of(s.kind);
    if (s.npieces == 0)
        return kind.decode(s, version, image + s.offset, usym, w);
    unsigned char element[256] = {};
    assert(s.width <= sizeof element);
    // This reverses encode: the pieces are gathered from the image into a zeroed buffer so the
    // codec sees one contiguous element. Bytes that no piece covers stay zero.
    for (unsigned i = 0; i < s.npieces; ++i) {
        const piece& p = s.pieces[i];
        std::memcpy(element + p.element_offset, image + p.image_offset, p.length);
    }
    return kind.decode(s, version, element, usym, w);
}

// Every step runs even after a failure, so one call reports every bad step. The result is the
// number of steps that failed.
int encode_steps(std::span<const step> steps, std::string_view version, stext& st, unsigned char* image) {
    int errors = 0;
    for (const step& s : steps)
        errors += !encode_step(s, version, st, image);
    return errors;
}

int decode_steps(std::span<const step> steps, std::string_view version, const unsigned char* image,
                 dec_writer& w) {
    int errors = 0;
    for (const step& s : steps)
        errors += !decode_step(s, version, image, w);
    return errors;
}

// Each text step; false ends the text area.
bool encode_text_op(const text_op& op, stext& st, unsigned char* image, tctx& ctx, int& errors) {
    switch (op.kind) {
    case text_kind::slot:
        align_even(ctx);
        // The slot's two bytes hold only a 16-bit position, so a cursor beyond 0xFFFF cannot be
        // stored.
        if (ctx.pos > 0xFFFF) {
            std::string label = slot_label(op.slot);
            eprintf("EEPROM error: Failed to write pointer (%s).", label.c_str());
            ++errors; // counted; the text goes on
        } else {
            // The slot receives the aligned cursor, which is where the next text will be placed,
            // written as two bytes at image offset op.slot.
            ulong_encode(2, image + op.slot, ctx.pos, {});
        }
        return true;
    case text_kind::const_byte:
        // A constant byte is the context's terminator, placed at the cursor. If tctx_putbyte
        // fails, the text area ends.
        return tctx_putbyte(image, ctx, ctx.terminator);
    case text_kind::simple:
    case text_kind::chain:
        break;
    }
    section_list sl = expand_sections(op.sections);
    // A chain op hands all its entries to one encode_text_chain call; a simple op encodes each
    // entry on its own.
    if (op.kind == text_kind::chain) {
        std::vector<usym_t> usym;
        std::vector<const char*> txt;
        prepare_usym(sl.entries, usym);
        return prepare_text(st, sl.entries, txt) && encode_text_chain(txt, usym, image, ctx);
    }
    for (std::size_t i = 0; i < sl.entries.size(); ++i) {
        // Each entry is wrapped in a one-element span so prepare_text and encode_text_simple see a
        // single section. The first failure ends the op.
        std::span<const tda> one(&sl.entries[i], 1);
        std::vector<usym_t> usym;
        std::vector<const char*> txt;
        prepare_usym(one, usym);
        if (!prepare_text(st, one, txt) || !encode_text_simple(txt, usym, image, ctx))
            return false;
    }
    return true;
}

bool decode_text_op(const text_op& op, unsigned size, const unsigned char* image, tctx& ctx, dec_writer& w,
                    int& errors) {
    switch (op.kind) {
    case text_kind::slot:
        align_even(ctx);
        // The stored pointer must equal the aligned cursor, which is what encode would have
        // written there. A mismatch is counted, but decoding continues.
        if (image_u16(image, size, op.slot) != ctx.pos) {
            std::string label = slot_label(op.slot);
            eprintf("EEPROM decode error: bad pointer %s.", label.c_str());
            ++errors;
        }
        return true;
    case text_kind::const_byte:
        // This mirrors putbyte: the byte at the cursor must be the terminator, or the text area
        // ends.
        return tctx_checkbyte(image, ctx, ctx.terminator);
    case text_kind::simple:
    case text_kind::chain:
        break;
    }
    section_list sl = expand_sections(op.sections);
    if (op.kind == text_kind::chain) {
        std::vector<usym_t> usym;
        prepare_usym(sl.entries, usym);
        // A chain is decoded in one call, with the writer set up for all its entries together.
        dec_printf_init(w, static_cast<int>(sl.entries.size()), sl.entries);
        return decode_text_chain(usym, image, ctx, w);
    }
    for (std::size_t i = 0; i < sl.entries.size(); ++i) {
        std::span<const tda> one(&sl.entries[i], 1);
        std::vector<usym_t> usym;
        prepare_usym(one, usym);
        // For a simple op, each entry sets up the writer with only its own section before
        // decode_text_simple prints it.
        dec_printf_init(w, 1, one);
        if (!decode_text_simple(usym, image, ctx, w))
            return false;
    }
    return true;
}

} // namespace

// Splits the table text into words on spaces. A word may end in :N to give its value count
// (default 1), and brace ranges turn one word into several names. Example: "ch{1..2}:3 x" gives
// ch1 and ch2 with count 3 each, and x with count 1. A count that from_chars cannot parse leaves
// the default 1.
section_list expand_sections(std::string_view text) {
    section_list out;
    std::size_t i = 0;
    while (i < text.size()) {
        // Runs of spaces are skipped; only the space character separates words.
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        std::size_t end = text.find(' ', i);
        std::string_view word =
            text.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
        // i moves to the space after the word, or to the end of the text when the word is the last
        // one.
        i = end == std::string_view::npos ? text.size() : end;
        int count = 1;
        if (auto colon = word.rfind(':'); colon != std::string_view::npos) {
            std::from_chars(word.data() + colon + 1, word.data() + word.size(), count);
            word = word.substr(0, colon);
        }
        expand_name(std::string(word), count, out);
    }
    // Names are views into their own strings, set once the vector no longer moves.
    for (std::size_t k = 0; k < out.entries.size(); ++k)
        out.entries[k].name = out.names[k];
    return out;
}

tctx sender_list_ctx(unsigned pos, unsigned end) {
    tctx list;
    tctx_init(list, pos, end);
    // These are assigned after tctx_init, so they replace whatever tctx_init put in those members.
    list.terminator = 0x00;
    list.charset = "ASCII";
    return list;
}

int step_values(const step& s) {
    int n = 0;
    // Sums the counts of the expanded sections, so "a{1..3}:2" takes 6 values.
    for (const tda& t : expand_sections(s.sections).entries)
        n += t.count;
    return n;
}

int layout_encode(const layout& l, std::string_view version, stext& st, unsigned& size,
                  unsigned char* image) {
    // size starts at the fixed block's size and only grows: to the text cursor, then to the end of
    // the second block and of the sender list.
    size = l.fixed_size;
    int errors = encode_steps(l.fixed, version, st, image);

    // The text area runs from the end of the fixed block up to text_end. Its ops must run in
    // order, since each one advances the shared cursor ctx.
    if (!l.text.empty()) {
        tctx ctx;
        tctx_init(ctx, l.fixed_size, l.text_end);
        bool complete = true;
        for (const text_op& op : l.text) {
            // A failing op adds one more error and stops the area. An incomplete area does not
            // enlarge size.
            if (!encode_text_op(op, st, image, ctx, errors)) {
                ++errors;
                complete = false;
                break;
            }
        }
        if (complete && ctx.pos > size)
            size = ctx.pos;
    }

    // The second block is present when it has steps or a sender list. The image then reaches at
    // least SECOND_BLOCK_END, however little of the text area was used.
    if (!l.second.empty() || !l.sender_list.empty()) {
        size = std::max(size, SECOND_BLOCK_END);
        errors += encode_steps(l.second, version, st, image);
        // The sender list follows the second block, from SECOND_BLOCK_END up to SENDER_LIST_END.
        // Its final cursor may extend size further.
        tctx list = sender_list_ctx(SECOND_BLOCK_END, SENDER_LIST_END);
        if (!encode_text_any(st, l.sender_list, image, list))
            ++errors;
        size = std::max(size, list.pos);
    }
    return errors;
}

bool layout_text_fits(const layout& l, stext& st) {
    // This is a dry run of the text area into a scratch image of the largest size, shared across
    // calls, so no caller image is touched. Any counted error, such as a pointer above 0xFFFF, or
    // any failing op means the texts do not fit.
    static unsigned char image[SENDER_LIST_END];
    tctx ctx;
    tctx_init(ctx, l.fixed_size, l.text_end);
    int errors = 0;
    for (const text_op& op : l.text)
        if (!encode_text_op(op, st, image, ctx, errors))
            return false;
    return errors == 0;
}

int layout_decode(const layout& l, std::string_view version, unsigned size, const unsigned char* image,
                  std::FILE* out, unsigned* end) {
    int errors = 0;
    // extent follows where an encode of this configuration would end, mirroring size in
    // layout_encode.
    unsigned extent = l.fixed_size;
    dec_writer w;
    w.out = out;
    // A file shorter than the fixed block skips the fixed steps, but the text area is still tried.
    if (size < l.fixed_size) {
        eprintf("EEPROM decode error: Binary file too short.");
        ++errors;
    } else {
        errors += decode_steps(l.fixed, version, image, w);
    }

    bool complete = true;
    if (!l.text.empty()) {
        tctx ctx;
        // When the file is shorter than text_end, the context's end is cut to the number of bytes
        // read.
        tctx_init(ctx, l.fixed_size, std::min<unsigned>(size, l.text_end));
        for (const text_op& op : l.text) {
            if (!decode_text_op(op, size, image, ctx, w, errors)) {
                ++errors;
                complete = false;
                break;
            }
        }
        extent = std::max(extent, ctx.pos);
    }

    // An incomplete text area skips the second block and the sender list entirely.
    if (complete && (!l.second.empty() || !l.sender_list.empty())) {
        if (size < SECOND_BLOCK_END) {
            eprintf("EEPROM decode error: Binary file too short.");
            ++errors;
        } else {
            errors += decode_steps(l.second, version, image, w);
        }
        // The sender list is decoded even when the second block was too short to decode, with its
        // end cut to the bytes read.
        tctx list = sender_list_ctx(SECOND_BLOCK_END, std::min(size, SENDER_LIST_END));
        // A single entry, named by the sender list's text with count -1, sets up the writer for
        // the list.
        const tda entry[] = {{l.sender_list, -1}};
        dec_printf_init(w, 1, entry);
        if (!decode_text_list(image, l.sender_list, list, w))
            ++errors;
        // A present second block puts the extent at SECOND_BLOCK_END at least, even for a file
        // shorter than that.
        extent = std::max({extent, SECOND_BLOCK_END, list.pos});
    }
    if (end)
        *end = extent;
    return errors;
}

} // namespace ostrel
