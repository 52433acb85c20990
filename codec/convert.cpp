/*
 * Converts a configuration from its own EEPROM version to a target version, matching settings by
 * name only. convert_config first reads every group of the source layout, turning each section's
 * text into values and normalising them with the source version's codecs. Each target group then
 * starts from its defaults and takes the old value of each setting both versions share. If the
 * target's codecs reject that, the values are fitted, then replaced by defaults. fit_text_area
 * cuts all text-area values to one common length until they fit together. Finally each setting is
 * classed as kept, fitted, new or dropped, and the target's sections are built.
 */
#include "convert.h"

#include "charsets.h"
#include "dec_writer.h"
#include "element_kinds.h"
#include "layout_engine.h"
#include "setting_groups.h"
#include "tctx.h"
#include "util.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

namespace ostrel {

namespace {

// One value per code point of `text`, at most `chars` of them.
std::string cut_chars(const std::string& text, std::size_t chars) {
    // i walks bytes; after each counted code point it skips continuation bytes (10xxxxxx), so a
    // cut never splits a multibyte character: "aéb" with chars 2 ends after both bytes of "é",
    // giving "aé".
    std::size_t i = 0;
    for (std::size_t n = 0; i < text.size() && n < chars; ++n) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return text.substr(0, i);
}

std::size_t char_count(const std::string& text) {
    // Counts only bytes that are not UTF-8 continuation bytes, one per code point: "é" is two
    // bytes and counts once.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// One target setting after normalisation; text_area marks settings of text or chain form, whose
// values share the layout's text area and may be cut together by fit_text_area.
struct target_setting {
    std::string key;
    values vals;
    bool text_area = false;
};

// The version entry comes first, then the settings in the order given, which is the target's group
// order.
std::vector<stext_entry> entries_of(std::string_view version, const std::vector<target_setting>& settings) {
    std::vector<stext_entry> e;
    e.reserve(settings.size() + 1);
    e.push_back({"version", {std::string(version)}});
    for (const target_setting& t : settings)
        e.push_back({t.key, t.vals});
    return e;
}

// Only text-area settings are built into a stext and measured; the other settings take no part in
// the fit.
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
    // No value is longer than longest, so cut_to(longest) equals the uncut settings, which are
    // already known not to fit; that makes hi a length that fails.
    std::size_t longest = 0;
    for (const target_setting& t : settings)
        if (t.text_area)
            for (const std::string& v : t.vals)
                longest = std::max(longest, char_count(v));
    // Trials work on copies, so a failed trial leaves settings untouched; every text-area value is
    // cut to the same code point count, and values already shorter stay as they are.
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
    // If even empty texts do not fit, no length can, and the caller reports it.
    if (!texts_fit(target, cut_to(0)))
        return false;
    // Relies on shorter texts never fitting worse. Example: longest 10, texts fit up to 6: mid 5
    // fits (lo 5), mid 7 fails (hi 7), mid 6 fits (lo 6), and the loop stops with values cut to 6
    // characters.
    while (hi - lo > 1) {
        std::size_t mid = lo + (hi - lo) / 2;
        (texts_fit(target, cut_to(mid)) ? lo : hi) = mid;
    }
    settings = cut_to(lo);
    return true;
}

} // namespace

// The final return covers a value outside the four enumerators.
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
    // New settings do not count as a loss; only fitted or dropped ones do.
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
    // out is reset first, so nothing from an earlier use mixes into this result.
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
            // A list section (count below 0) is taken whole, with every value it has; any other
            // section is read through prepare_text for its fixed count of values.
            if (t.count < 0) {
                if (!stext_lookup(st, t.name, ntxt, txt)) {
                    std::string n(t.name);
                    eprintf("EEPROM error: %s:* missing.", n.c_str());
                    ++errors;
                    // The break leaves in shorter than the group's entries, so the group is
                    // skipped below; because errors is counted, every group is still read, each
                    // missing section is reported, and then the function returns false.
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
        // When the source's own codecs reject the values, they are kept as read.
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
        // Starting from the target's defaults means a setting the source lacks keeps its default
        // and is later classed as new.
        group_values in = blanks(g);
        for (std::size_t i = 0; i < in.size(); ++i) {
            auto it = old.find(g.sl.names[i]);
            if (it == old.end())
                continue;
            values vs = it->second;
            // A fixed-count entry is cut or padded to the target's count, padding with the first
            // default value or "": 3 old values into count 2 lose the third, into count 4 gain
            // in[i][0] as the fourth.
            if (g.sl.entries[i].count >= 0)
                vs.resize(static_cast<std::size_t>(g.sl.entries[i].count), in[i].empty() ? "" : in[i][0]);
            in[i] = std::move(vs);
        }
        group_values canon;
        // Three tries in order: the carried values, the same values after fit(), then the plain
        // defaults; only when all three are rejected does the conversion stop.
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
            // Text and chain settings share the text area, so they are flagged for the joint fit
            // below.
            settings.push_back(
                {g.sl.names[i], std::move(canon[i]), g.how == form::text || g.how == form::chain});
            if (g.s && g.s->secret)
                secret.insert(g.sl.names[i]);
        }
    }
    // Each group has fitted alone; the text area can still overflow when its texts are taken
    // together.
    if (!fit_text_area(target, settings)) {
        eprintf("Conversion to %.*s: the texts do not fit its text area even when empty.",
                plen(target.version), target.version.data());
        return false;
    }

    // A setting's kind comes from comparing its normalised old values with its final values, so a
    // value cut by fit_text_area or replaced by defaults counts as fitted, not kept.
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
    // Source settings with no name in the target are dropped, listed in the source's group order
    // after all target settings.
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
    // The sections come from the final, cut settings, so they match new_values in the report.
    out.sections = entries_of(target.version, settings);
    return true;
}

} // namespace ostrel
