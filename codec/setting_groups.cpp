/*
 * Builds a layout's setting groups and probes them by a round trip. Element groups are encoded by
 * their element kind into a zeroed 256-byte scratch and decoded back through a dec_writer whose
 * output is caught in a memory stream. Text groups send each value alone through a scratch text
 * context. layout_groups fixes the group order; canonical, blanks and fit each branch on the
 * group's form. fit uses text_canonical as its test of whether a text value is taken. Both
 * canonical probes run under quiet_probe, so a refused value prints nothing.
 */
#include "setting_groups.h"

#include "charsets.h"
#include "dec_writer.h"
#include "element_kinds.h"
#include "tctx.h"

#include <cstdio>
#include <cstdlib>

namespace ostrel {

namespace {

// What `write` writes to a stream, as a text; false when `write` fails. One memory stream serves
// every probe: opening one per value costs more than the probe.
template <class Write> bool written_text(Write write, std::string& text) {
    // Function-local statics: the stream and its buffer are made on the first call and then shared
    // by every later call, for the whole run.
    static char* buf = nullptr;
    static std::size_t len = 0;
    static std::FILE* mem = open_memstream(&buf, &len);
    if (!mem)
        out_of_memory(0);
    // Rewinding makes each probe overwrite the text of the last one.
    std::rewind(mem);
    bool ok = write(mem);
    // buf and len are brought up to date only on a flush, so the flush must come before they are
    // read; len then covers only what this write produced.
    std::fflush(mem);
    text.assign(buf, len);
    return ok;
}

// Splits the lines the decoder wrote into the values of the group's sections.
bool parse_decoded(std::string_view rest, const section_list& sl, group_values& out) {
    values flat;
    while (!rest.empty()) {
        std::size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
        // Only quoted lines are values. Section lines are skipped, and the first and last
        // characters are cut off, so the line "12" gives 12.
        if (line.size() >= 2 && line.front() == '"')
            flat.emplace_back(line.substr(1, line.size() - 2));
    }
    out.clear();
    std::size_t k = 0;
    // Hands out the flat values by each section's count. With counts 2 and 1, the values v0 v1 v2
    // become {v0, v1}, {v2}; a fourth value is left over, and the check below then gives false.
    for (const tda& t : sl.entries) {
        if (k + static_cast<std::size_t>(t.count) > flat.size())
            return false;
        out.emplace_back(flat.begin() + static_cast<long>(k), flat.begin() + static_cast<long>(k + t.count));
        k += static_cast<std::size_t>(t.count);
    }
    return k == flat.size();
}

// The element encodes the values; `canon` gets them as decoding its bytes gives them back.
bool element_canonical(const group& g, std::string_view version, const group_values& in,
                       group_values& canon) {
    // These pointers point into the strings of `in` and are used only while `in` is alive.
    std::vector<const char*> txt;
    for (const values& vs : in)
        for (const std::string& v : vs)
            txt.push_back(v.c_str());
    std::vector<usym_t> usym;
    prepare_usym(g.sl.entries, usym);
    const element_kind& kind = element_kind_of(g.s->kind);
    unsigned char element[256] = {};
    quiet_probe quiet;
    // A failed encode is the answer "refused", not an error.
    if (!kind.encode(*g.s, version, element, txt, usym))
        return false;
    std::string text;
    bool ok = written_text(
        [&](std::FILE* mem) {
            dec_writer w;
            w.out = mem;
            dec_printf_init(w, static_cast<int>(g.sl.entries.size()), g.sl.entries);
            return kind.decode(*g.s, version, element, usym, w) && w.ok;
        },
        text);
    // True only when both the decode and the split back into sections succeed.
    return ok && parse_decoded(text, g.sl, canon);
}

// The text area takes the value on its own; `canon` gets it as its bytes decode.
bool text_canonical(form how, const std::string& value, std::string& canon) {
    // Example: a 5-byte value gets a 12-byte scratch, and the context's end is 12.
    std::vector<unsigned char> scratch(2 * value.size() + 2);
    auto size = static_cast<unsigned>(scratch.size());
    tctx ctx;
    tctx_init(ctx, 0, size);
    // List form: an empty value is refused, as encode_text_list refuses one. The context comes
    // from sender_list_ctx in place of the default one.
    if (how == form::list) {
        if (value.empty())
            return false;
        ctx = sender_list_ctx(0, size);
    }
    quiet_probe quiet;
    // Chain values are encoded as members, so a separator byte in them is refused and a separator
    // is appended; the other forms end with the terminator.
    if (!tctx_encode_string(scratch.data(), ctx, value.c_str(), {},
                            how == form::chain ? MODE_CHAIN_MEMBER : MODE_TERMINATED))
        return false;
    return written_text(
        [&](std::FILE* mem) {
            // The context started at offset 0, so pos - 1 is the string's length without the stop
            // byte that was just written.
            return chs_decode(ctx.charset, {scratch.data(), ctx.pos - 1}, mem);
        },
        canon);
}

} // namespace

// Each group points at a step inside `l`, so the groups are valid only while the layout lives.
// Order: fixed steps, then simple and chained texts, then the second block, then the sender list.
std::vector<group> layout_groups(const layout& l) {
    std::vector<group> groups;
    auto add = [&](form how, const step* s, std::string_view sections) {
        groups.push_back({how, s, expand_sections(sections)});
    };
    // Steps that take no values form no group.
    auto steps = [&](std::span<const step> ss) {
        for (const step& s : ss)
            if (step_values(s) > 0)
                add(form::element, &s, s.sections);
    };
    steps(l.fixed);
    for (const text_op& op : l.text)
        if (op.kind == text_kind::simple || op.kind == text_kind::chain)
            add(op.kind == text_kind::chain ? form::chain : form::text, nullptr, op.sections);
    steps(l.second);
    if (!l.sender_list.empty()) {
        add(form::list, nullptr, l.sender_list);
        // With count -1, blanks makes no values for this section, because its loop `i < -1` never
        // runs.
        groups.back().sl.entries.back().count = -1; // any number of values
    }
    return groups;
}

// Text forms copy the values and replace each with its decoded form. Passing v as both input and
// output works because the value is encoded into scratch before canon is written. A refusal
// returns at once and leaves canon partly rewritten.
bool canonical(const group& g, std::string_view version, const group_values& in, group_values& canon) {
    if (g.how == form::element)
        return element_canonical(g, version, in, canon);
    canon = in;
    for (values& vs : canon)
        for (std::string& v : vs)
            if (!text_canonical(g.how, v, v))
                return false;
    return true;
}

// Element kinds give a blank by a running index across sections: with counts 2 and 3, the indices
// run 0 to 4. Text forms get empty strings.
group_values blanks(const group& g) {
    group_values out;
    std::size_t index = 0;
    for (const tda& t : g.sl.entries) {
        values vs;
        for (int i = 0; i < t.count; ++i, ++index)
            vs.emplace_back(g.how == form::element ? element_kind_of(g.s->kind).blank(*g.s, index) : "");
        out.push_back(std::move(vs));
    }
    return out;
}

// Element values are flattened across sections, fitted by the kind, and then written back in the
// same order.
void fit(const group& g, group_values& in) {
    if (g.how == form::element) {
        values flat;
        for (const values& vs : in)
            flat.insert(flat.end(), vs.begin(), vs.end());
        element_kind_of(g.s->kind).fit(*g.s, flat);
        std::size_t k = 0;
        for (values& vs : in)
            for (std::string& v : vs)
                v = flat[k++];
        return;
    }
    for (values& vs : in) {
        for (std::string& v : vs) {
            // fit_text is given a test that accepts a candidate when it survives the same round
            // trip canonical uses.
            v = fit_text(v, [&](const std::string& candidate) {
                std::string ignored;
                return text_canonical(g.how, candidate, ignored);
            });
        }
        // List form drops empty values after fitting, since a list refuses empty strings.
        if (g.how == form::list)
            std::erase(vs, std::string());
    }
}

} // namespace ostrel
