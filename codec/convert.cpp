#include "convert.h"

#include "charsets.h"
#include "dec_writer.h"
#include "element_kinds.h"
#include "layout_engine.h"
#include "tctx.h"
#include "util.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

namespace ostrel {

namespace {

// Probes run with messages off: a refused value is an answer here, not an error.
struct quiet_probe {
    quiet_probe() { ++quiet_flag; }
    ~quiet_probe() { --quiet_flag; }
    quiet_probe(const quiet_probe&) = delete;
    quiet_probe& operator=(const quiet_probe&) = delete;
};

// How a group of settings is stored: by one element codec, as texts of the text area (alone or
// chained), or as the sender list.
enum class form { element, text, chain, list };

// Settings that one rule of a layout takes together. Never copied: the tda names view `names`.
struct group {
    form how = form::element;
    const step* s = nullptr;
    section_list sl;
};

using values = std::vector<std::string>;
using group_values = std::vector<values>; // one list per section of a group

std::vector<group> layout_groups(const layout& l) {
    std::vector<group> groups;
    auto add = [&](form how, const step* s, std::string_view sections) {
        groups.push_back({how, s, expand_sections(sections)});
    };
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
        groups.back().sl.entries.back().count = -1; // any number of values
    }
    return groups;
}

// What `write` writes to a stream, as a text; false when `write` fails. One memory stream serves
// every probe: opening one per value costs more than the probe.
template <class Write> bool written_text(Write write, std::string& text) {
    static char* buf = nullptr;
    static std::size_t len = 0;
    static std::FILE* mem = open_memstream(&buf, &len);
    if (!mem)
        out_of_memory(0);
    std::rewind(mem);
    bool ok = write(mem);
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
        if (line.size() >= 2 && line.front() == '"')
            flat.emplace_back(line.substr(1, line.size() - 2));
    }
    out.clear();
    std::size_t k = 0;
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
    std::vector<const char*> txt;
    for (const values& vs : in)
        for (const std::string& v : vs)
            txt.push_back(v.c_str());
    std::vector<usym_t> usym;
    prepare_usym(g.sl.entries, usym);
    const element_kind& kind = element_kind_of(g.s->kind);
    unsigned char element[256] = {};
    quiet_probe quiet;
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
    return ok && parse_decoded(text, g.sl, canon);
}

// The text area takes the value on its own; `canon` gets it as its bytes decode.
bool text_canonical(form how, const std::string& value, std::string& canon) {
    std::vector<unsigned char> scratch(2 * value.size() + 2);
    auto size = static_cast<unsigned>(scratch.size());
    tctx ctx;
    tctx_init(ctx, 0, size);
    if (how == form::list) {
        if (value.empty())
            return false;
        ctx = sender_list_ctx(0, size);
    }
    quiet_probe quiet;
    if (!tctx_encode_string(scratch.data(), ctx, value.c_str(), {},
                            how == form::chain ? MODE_CHAIN_MEMBER : MODE_TERMINATED))
        return false;
    return written_text(
        [&](std::FILE* mem) {
            return chs_decode(ctx.charset, {scratch.data(), ctx.pos - 1}, mem);
        },
        canon);
}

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

// The values a group takes when nothing else is known.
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

// Changes the values the group refuses into the nearest it takes, by the codec's rules.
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
            v = fit_text(v, [&](const std::string& candidate) {
                std::string ignored;
                return text_canonical(g.how, candidate, ignored);
            });
        }
        if (g.how == form::list)
            std::erase(vs, std::string());
    }
}

// One value per code point of `text`, at most `chars` of them.
std::string cut_chars(const std::string& text, std::size_t chars) {
    std::size_t i = 0;
    for (std::size_t n = 0; i < text.size() && n < chars; ++n) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return text.substr(0, i);
}

std::size_t char_count(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

struct target_setting {
    std::string key;
    values vals;
    bool text_area = false;
};

std::vector<stext_entry> entries_of(std::string_view version, const std::vector<target_setting>& settings) {
    std::vector<stext_entry> e;
    e.reserve(settings.size() + 1);
    e.push_back({"version", {std::string(version)}});
    for (const target_setting& t : settings)
        e.push_back({t.key, t.vals});
    return e;
}

bool texts_fit(const efmt& target, const std::vector<target_setting>& settings) {
    std::vector<stext_entry> texts;
    for (const target_setting& t : settings)
        if (t.text_area)
            texts.push_back({t.key, t.vals});
    auto st = stext_build(texts);
    return layout_text_fits(*target.format, *st);
}

// Cuts the longest texts of the text area to one length, the longest that fits the area.
bool fit_text_area(const efmt& target, std::vector<target_setting>& settings) {
    quiet_probe quiet;
    if (texts_fit(target, settings))
        return true;
    std::size_t longest = 0;
    for (const target_setting& t : settings)
        if (t.text_area)
            for (const std::string& v : t.vals)
                longest = std::max(longest, char_count(v));
    auto cut_to = [&](std::size_t chars) {
        std::vector<target_setting> cut = settings;
        for (target_setting& t : cut)
            if (t.text_area)
                for (std::string& v : t.vals)
                    v = cut_chars(v, chars);
        return cut;
    };
    // The longest length that fits: fits(lo) holds, fits(hi) does not.
    std::size_t lo = 0, hi = longest;
    if (!texts_fit(target, cut_to(0)))
        return false;
    while (hi - lo > 1) {
        std::size_t mid = lo + (hi - lo) / 2;
        (texts_fit(target, cut_to(mid)) ? lo : hi) = mid;
    }
    settings = cut_to(lo);
    return true;
}

} // namespace

std::string_view change_kind_name(change_kind kind) {
    switch (kind) {
    case change_kind::kept:
        return "kept";
    case change_kind::fitted:
        return "fitted";
    case change_kind::added:
        return "new";
    case change_kind::dropped:
        return "dropped";
    }
    return "kept";
}

bool conversion::lossless() const {
    return std::none_of(changes.begin(), changes.end(), [](const setting_change& c) {
        return c.kind == change_kind::fitted || c.kind == change_kind::dropped;
    });
}

bool convert_config(stext& st, const efmt& target, conversion& out) {
    const efmt* source = efmt_of_text(st);
    if (!source)
        return false;
    unsigned ntxt = 0;
    const char* const* txt = nullptr;
    out = conversion{};
    out.source = source->version;
    out.target = target.version;

    // The source's settings, as its own codecs give them back where they take them.
    std::vector<group> from = layout_groups(*source->format);
    std::map<std::string, values, std::less<>> old;
    std::set<std::string, std::less<>> secret;
    int errors = 0;
    for (const group& g : from) {
        group_values in;
        for (const tda& t : g.sl.entries) {
            values vs;
            if (t.count < 0) {
                if (!stext_lookup(st, t.name, ntxt, txt)) {
                    std::string n(t.name);
                    eprintf("EEPROM error: %s:* missing.", n.c_str());
                    ++errors;
                    break;
                }
                vs.assign(txt, txt + ntxt);
            } else {
                std::vector<const char*> one;
                if (!prepare_text(st, std::span(&t, 1), one)) {
                    ++errors;
                    break;
                }
                vs.assign(one.begin(), one.end());
            }
            in.push_back(std::move(vs));
        }
        if (in.size() != g.sl.entries.size())
            continue;
        group_values canon;
        if (!canonical(g, source->version, in, canon))
            canon = in;
        for (std::size_t i = 0; i < canon.size(); ++i) {
            old[g.sl.names[i]] = std::move(canon[i]);
            if (g.s && g.s->secret)
                secret.insert(g.sl.names[i]);
        }
    }
    if (errors > 0) {
        eprintf("Found %d errors, exiting.", errors);
        return false;
    }
    efmt_warn_unused(st);

    // The target's settings: the old value where the target takes it, fitted where it does not.
    std::vector<group> to = layout_groups(*target.format);
    std::vector<target_setting> settings;
    for (const group& g : to) {
        group_values in = blanks(g);
        for (std::size_t i = 0; i < in.size(); ++i) {
            auto it = old.find(g.sl.names[i]);
            if (it == old.end())
                continue;
            values vs = it->second;
            if (g.sl.entries[i].count >= 0)
                vs.resize(static_cast<std::size_t>(g.sl.entries[i].count), in[i].empty() ? "" : in[i][0]);
            in[i] = std::move(vs);
        }
        group_values canon;
        if (!canonical(g, target.version, in, canon)) {
            fit(g, in);
            if (!canonical(g, target.version, in, canon) && !canonical(g, target.version, blanks(g), canon)) {
                std::string first(g.sl.names.front());
                eprintf("Conversion to %.*s: no value of %s fits its layout.", plen(target.version),
                        target.version.data(), first.c_str());
                return false;
            }
        }
        for (std::size_t i = 0; i < canon.size(); ++i) {
            settings.push_back(
                {g.sl.names[i], std::move(canon[i]), g.how == form::text || g.how == form::chain});
            if (g.s && g.s->secret)
                secret.insert(g.sl.names[i]);
        }
    }
    if (!fit_text_area(target, settings)) {
        eprintf("Conversion to %.*s: the texts do not fit its text area even when empty.",
                plen(target.version), target.version.data());
        return false;
    }

    std::set<std::string, std::less<>> in_target;
    for (const target_setting& t : settings) {
        in_target.insert(t.key);
        setting_change c;
        c.key = t.key;
        c.new_values = t.vals;
        c.secret = secret.count(t.key) > 0;
        auto it = old.find(t.key);
        if (it == old.end()) {
            c.kind = change_kind::added;
        } else {
            c.old_values = it->second;
            c.kind = c.old_values == c.new_values ? change_kind::kept : change_kind::fitted;
        }
        out.changes.push_back(std::move(c));
    }
    for (const group& g : from) {
        for (const std::string& name : g.sl.names) {
            if (in_target.count(name))
                continue;
            setting_change c;
            c.key = name;
            c.kind = change_kind::dropped;
            c.old_values = old[name];
            c.secret = secret.count(name) > 0;
            out.changes.push_back(std::move(c));
        }
    }
    out.sections = entries_of(target.version, settings);
    return true;
}

} // namespace ostrel
