/*
 * Builds random but encodable configurations for any layout by walking its fixed steps, its text
 * operations, its second steps and its sender list in that order, and renders them as text. `make`
 * is the entry point: it gets each step's values from `step_values`, which hands analog steps to
 * `analog_values`, and then splits the values over the step's sections. Analog candidates are
 * checked by running the real encoders until one accepts them. `config_sections` and
 * `minimal_config` build the plainest configuration in the same text format, so tests can change
 * single sections by name.
 */
#include "config_gen.h"

#include "util.h"

#include <algorithm>
#include <cstdio>

using namespace ostrel;

namespace {

// Characters a technician types that both CP437 and the GSM alphabet carry.
const std::vector<std::string> module_chars = {
    "a",        "b",        "k",        "z",        "A",        "Q",        "Z",        "0",
    "7",        " ",        "-",        ".",        ":",        "!",        "?",        "/",
    "(",        ")",        "+",        "%",        "#",        "\"",       "[",        "]",
    "\xC3\xA4", "\xC3\xB6", "\xC3\xBC", "\xC3\x84", "\xC3\x96", "\xC3\x9C", "\xC3\x9F", "\xC3\xA9",
    "\xC3\xA8", "\xC3\xB1", "\xC3\x85", "\xC3\xA6", "\xCE\xA3", "\xCE\xA9", "\xC2\xA3", "\xC2\xBF"};

// `%g` keeps grid values short, so 0.25 stays "0.25" and 2.0 becomes "2".
std::string shortest(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Always three digits after the point, so -1234/100.0 becomes "-12.340".
std::string three_decimals(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

} // namespace

std::string config_gen::text_value(std::string_view charset, int max_chars) {
    // The length runs from 0 to `max_chars` inclusive, so an empty text is possible, and it counts
    // characters, not bytes.
    int n = pick(0, max_chars);
    std::string s;
    for (int i = 0; i < n; ++i) {
        // Only the exact charset "ASCII" uses printable bytes 0x20 to 0x7E; any other name draws
        // whole entries from `module_chars`, some of which are several bytes long.
        if (charset == "ASCII")
            s.push_back(static_cast<char>(pick(0x20, 0x7E)));
        else
            s += module_chars[static_cast<std::size_t>(pick(0, static_cast<int>(module_chars.size()) - 1))];
    }
    return s;
}

std::vector<std::string> config_gen::analog_values(const step& s) {
    // Engineering values on a coarse grid, tried until the element takes them.
    auto kind = s.kind;
    // `n` is the value count the encoder path expects; a candidate of any other length is rejected
    // at the check below.
    int n = ostrel::step_values(s);
    std::vector<std::string> best;
    // Up to 200 random candidates; the first one that encodes and has exactly `n` values wins.
    for (int attempt = 0; attempt < 200; ++attempt) {
        std::vector<std::string> v;
        auto input = [&](bool limits) {
            // In 15% of cases the whole input is unset: five "undefined" values with limits, three
            // without.
            if (chance(15)) {
                for (int i = 0; i < (limits ? 5 : 3); ++i)
                    v.push_back("undefined");
                return;
            }
            static const double kors[] = {1, 2, 0.5, -1, 10, 0.25, 4, -2.5, 100, 0.02};
            // The offset lies on a 0.25 grid from -2 to 2, e.g. pick -3 gives "-0.75".
            v.push_back(shortest(pick(-8, 8) * 0.25));
            v.push_back(shortest(kors[pick(0, 9)]));
            v.push_back(std::to_string(pick(0, 4)));
            if (limits) {
                // Each limit is -inf or +inf 30% of the time; otherwise the low limit lies in
                // -20.000..5.000 and the high limit in 5.000..30.000, in steps of 0.01.
                v.push_back(chance(30) ? "-inf" : three_decimals(pick(-2000, 500) / 100.0));
                v.push_back(chance(30) ? "+inf" : three_decimals(pick(500, 3000) / 100.0));
            }
        };
        // One input with limits followed by its gain 0..7; the gain is "undefined" when the input
        // was unset, because its last value is then "undefined".
        if (kind == codec::aigain) {
            input(true);
            v.push_back(v.back() == "undefined" ? "undefined" : std::to_string(pick(0, 7)));
        } else if (kind == codec::ao) {
            input(false);
        } else {
            // A property step has `alarm` inputs with limits followed by `noalarm` inputs without,
            // then one shared gain.
            for (int i = 0; i < s.alarm; ++i)
                input(true);
            for (int i = 0; i < s.noalarm; ++i)
                input(false);
            // Without the shared gain no input is configured; with no input configured the gain
            // is not kept.
            bool none_set =
                std::all_of(v.begin(), v.end(), [](const std::string& x) { return x == "undefined"; });
            // This replaces every input value too: the result is `v.size() + 1` values, all
            // "undefined".
            if (none_set || chance(10))
                v.assign(v.size() + 1, "undefined");
            else
                v.push_back(std::to_string(pick(0, 7)));
        }
        // The pointers point into `v`'s strings, which stay unchanged until the encode below
        // returns.
        std::vector<const char*> txt;
        for (const std::string& x : v)
            txt.push_back(x.c_str());
        std::vector<usym_t> syms(txt.size(), "x");
        unsigned char scratch[64] = {};
        // The counter stays raised only around the trial encodes and is lowered right after.
        ++quiet_flag;
        // The encoder's verdict decides the candidate: aigain and ao use fixed widths 11 and 6,
        // aiprop uses the step's own width and alarm counts.
        bool ok = kind == codec::aigain ? aigain_encode(11, scratch, txt, syms)
                  : kind == codec::ao   ? ao_encode(6, scratch, txt, syms)
                                        : aiprop_encode(s.width, scratch, txt, syms, s.alarm, s.noalarm);
        --quiet_flag;
        if (ok && static_cast<int>(v.size()) == n)
            return v;
    }
    // After 200 failures every value is unset, which keeps the count at `n`.
    return std::vector<std::string>(static_cast<std::size_t>(n), "undefined");
}

std::vector<std::string> config_gen::step_values(const step& s) {
    // Returns the values of one step in text form; kinds that return nothing take no value in the
    // configuration.
    switch (s.kind) {
    case codec::ident:
    case codec::version_number:
    case codec::const_uint:
        return {};
    case codec::bitfield: {
        std::vector<std::string> v;
        // `bitfield_values(s.arg)` gives the number of bits, each one "0" or "1" with equal odds.
        for (int i = 0; i < bitfield_values(s.arg); ++i)
            v.push_back(chance(50) ? "1" : "0");
        return v;
    }
    case codec::int_: {
        // This is the full signed range of `width` bytes; width 1 gives lim 128 and the range
        // -128..127.
        long lim = 1L << (8 * s.width - 1);
        return {std::to_string(std::uniform_int_distribution<long>(-lim, lim - 1)(rng_))};
    }
    case codec::uint:
    case codec::uint_bigendian: {
        // Width 4 gets its own literal so the shift stays below 32, which a 32-bit unsigned long
        // needs; width 2 gives 65535.
        unsigned long max = s.width == 4 ? 0xFFFFFFFFul : (1ul << (8 * s.width)) - 1;
        return {std::to_string(std::uniform_int_distribution<unsigned long>(0, max)(rng_))};
    }
    case codec::string: {
        int max = s.width;
        // Texts in any charset but ASCII are capped at 12 characters, whatever the width.
        if (s.arg != "ASCII")
            max = std::min(max, 12);
        return {text_value(s.arg, max)};
    }
    case codec::timer_const:
        // A timer yields a value and a unit: seconds 0..59.5 in halves, minutes 1..59.75 in
        // quarters (4*0.25 to 239*0.25), or hours 1..9999.5 in halves.
        switch (pick(0, 2)) {
        case 0:
            return {shortest(pick(0, 119) * 0.5), "s"};
        case 1:
            return {shortest(pick(4, 239) * 0.25), "min"};
        default:
            return {shortest(pick(2, 19999) * 0.5), "h"};
        }
    case codec::aigain:
    case codec::aiprop:
    case codec::ao:
        return analog_values(s);
    }
    return {};
}

// Produces the values and sections first and renders the text from them last, so `g.sections` and
// `g.text` always agree.
generated_config config_gen::make(const efmt& version) {
    const layout& l = *version.format;
    generated_config g;
    // Hands out `values` in order, `t.count` per section, so each step's values must cover all of
    // its expanded sections; every section of the step gets the same analog flag.
    auto add = [&](const section_list& sl, const std::vector<std::string>& values, bool analog) {
        std::size_t k = 0;
        for (const tda& t : sl.entries) {
            std::vector<std::string> vs;
            for (int i = 0; i < t.count; ++i)
                vs.push_back(values[k++]);
            g.sections.emplace_back(std::string(t.name), vs);
            g.analog[std::string(t.name)] = analog;
        }
    };
    auto add_steps = [&](std::span<const step> steps) {
        for (const step& s : steps) {
            bool analog = s.kind == codec::aigain || s.kind == codec::aiprop || s.kind == codec::ao;
            add(expand_sections(s.sections), step_values(s), analog);
        }
    };
    add_steps(l.fixed);
    // Short texts, so that every text fits the smallest text area (65 bytes of the sample).
    int text_chars = l.text_end - l.fixed_size < 100 ? 5 : l.text_end - l.fixed_size < 400 ? 7 : 20;
    for (const text_op& op : l.text) {
        // Slots and constant bytes have no section in the configuration text.
        if (op.kind == text_kind::slot || op.kind == text_kind::const_byte)
            continue;
        section_list sl = expand_sections(op.sections);
        std::vector<std::string> values;
        for (const tda& t : sl.entries)
            for (int i = 0; i < t.count; ++i) {
                std::string v = text_value("CP437, GSM", text_chars);
                // Chain texts have every '&' removed.
                if (op.kind == text_kind::chain)
                    std::erase(v, '&');
                values.push_back(v);
            }
        add(sl, values, false);
    }
    add_steps(l.second);
    if (!l.sender_list.empty()) {
        std::vector<std::string> senders;
        // Between zero and four senders, each "+420" followed by nine digits.
        for (int i = pick(0, 4); i > 0; --i)
            senders.push_back("+420" + std::to_string(pick(100000000, 999999999)));
        g.sections.emplace_back(std::string(l.sender_list), senders);
    }

    // Format: a "[version]" header with the quoted version, then each section as "[name]" followed
    // by one quoted value per line, e.g. "[a]\n\"1\"\n".
    g.text = "[version]\n\"" + std::string(version.version) + "\"\n";
    for (const auto& [name, values] : g.sections) {
        g.text += "[" + name + "]\n";
        for (const std::string& v : values)
            g.text += "\"" + v + "\"\n";
    }
    return g;
}

// Replaces the values of the first section with this name in place, keeping its position, or
// appends the section at the end; returns `*this` so calls chain.
config_sections& config_sections::set(const std::string& name, std::vector<std::string> values) {
    for (auto& [n, v] : sections)
        if (n == name) {
            v = std::move(values);
            return *this;
        }
    sections.emplace_back(name, std::move(values));
    return *this;
}

// Drops every section with this name; a name that is not present changes nothing.
config_sections& config_sections::remove(const std::string& name) {
    std::erase_if(sections, [&](const auto& s) { return s.first == name; });
    return *this;
}

// Uses the same format as `config_gen::make`.
std::string config_sections::text() const {
    std::string t = "[version]\n\"" + version + "\"\n";
    for (const auto& [name, values] : sections) {
        t += "[" + name + "]\n";
        for (const std::string& v : values)
            t += "\"" + v + "\"\n";
    }
    return t;
}

// Walks the layout in the same order as `make`, so sections come out in the same order.
config_sections minimal_config(const efmt& version) {
    const layout& l = *version.format;
    config_sections c;
    c.version = std::string(version.version);
    auto add_steps = [&](std::span<const step> steps) {
        for (const step& s : steps) {
            section_list sl = expand_sections(s.sections);
            // `i` is the position inside the step's section list, so for a timer the second
            // section, the unit, gets "s" and the first gets "0".
            for (std::size_t i = 0; i < sl.entries.size(); ++i) {
                std::string value = "0";
                if (s.kind == codec::string)
                    value = "";
                else if (s.kind == codec::aigain || s.kind == codec::aiprop || s.kind == codec::ao)
                    value = "undefined";
                else if (s.kind == codec::timer_const && i == 1)
                    value = "s";
                c.sections.emplace_back(
                    sl.names[i],
                    std::vector<std::string>(static_cast<std::size_t>(sl.entries[i].count), value));
            }
        }
    };
    add_steps(l.fixed);
    for (const text_op& op : l.text) {
        // Only simple and chain texts have sections; each value is an empty text.
        if (op.kind != text_kind::simple && op.kind != text_kind::chain)
            continue;
        section_list sl = expand_sections(op.sections);
        for (std::size_t i = 0; i < sl.entries.size(); ++i)
            c.sections.emplace_back(
                sl.names[i], std::vector<std::string>(static_cast<std::size_t>(sl.entries[i].count), ""));
    }
    add_steps(l.second);
    // The sender section is present but has no values.
    if (!l.sender_list.empty())
        c.sections.emplace_back(std::string(l.sender_list), std::vector<std::string>{});
    return c;
}
