/*
 * Describes every setting of an EEPROM version: its kind, range, length, charset, unit, rounding,
 * defaults and secret and identity flags. describe_version walks the layout's groups, takes each
 * group's defaults through the version's codecs, and fills each description by the group's form.
 * Element settings are described by codec kind in describe_element, and the values of analog
 * elements by their position through role_of and describe_analog. write_description_text and
 * write_description_json print the resulting list. The JSON also lists each charset the settings
 * use, with its characters split by stored byte count.
 */
#include "describe.h"

#include "charsets.h"
#include "convert.h"
#include "element_codecs.h"
#include "setting_groups.h"
#include "tctx.h"
#include "utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ostrel {

namespace {

// The rounding reported for real values and durations that are stored in whole steps.
constexpr std::string_view nearest_even = "nearest, ties to even";

// The values of an analog element, by their place in it.
enum class analog_role { uof, kor, format, lo, hi, gain };

// Maps a value's position in an analog element to its role. ao cycles uof, kor, format. aigain has
// five limited values, then gain at index 5. aiprop ends with gain; its first 5 * alarm values
// cycle all five roles, and the rest cycle the first three.
analog_role role_of(const step& s, std::size_t index, std::size_t count) {
    constexpr analog_role limited[] = {analog_role::uof, analog_role::kor, analog_role::format,
                                       analog_role::lo, analog_role::hi};
    if (s.kind == codec::ao)
        return limited[index % 3];
    if (s.kind == codec::aigain)
        return index == 5 ? analog_role::gain : limited[index];
    if (index + 1 == count)
        return analog_role::gain;
    // Example: alarm 1 and count 9: indices 0 to 4 are uof to hi, 5 to 7 are uof, kor and format,
    // and 8 is gain.
    std::size_t with_alarm = 5u * s.alarm;
    return index < with_alarm ? limited[index % 5] : limited[(index - with_alarm) % 3];
}

// Only format (0 to 4) and gain (0 to 7) get an integer range; the real roles get a note and a
// rounding but no min or max.
void describe_analog(analog_role role, setting_description& d) {
    switch (role) {
    case analog_role::format:
        d.kind = "integer";
        d.min = 0;
        d.max = 4;
        break;
    case analog_role::gain:
        d.kind = "integer";
        d.min = 0;
        d.max = 7;
        break;
    case analog_role::uof:
        d.kind = "real";
        d.note = "stored in steps set by the gain; \"undefined\" when the input is not used";
        d.rounding = nearest_even;
        break;
    case analog_role::kor:
        d.kind = "real";
        d.note = "not zero; stored in steps set by the format and the gain; \"undefined\" when not used";
        d.rounding = nearest_even;
        break;
    case analog_role::lo:
    case analog_role::hi:
        d.kind = "real";
        d.note = "an alarm limit within the input's range; \"-inf\" or \"+inf\" for none";
        d.rounding = nearest_even;
        break;
    }
}

// index is the value's position within its element and count the element's total values; names are
// the group's setting names, in the same order.
void describe_element(const step& s, std::size_t index, std::size_t count,
                      const std::vector<std::string>& names, setting_description& d) {
    switch (s.kind) {
    case codec::bitfield:
        d.kind = "flag";
        d.min = 0;
        d.max = 1;
        break;
    case codec::int_: {
        // A signed width-byte range: width 2 gives half 32768, so -32768 to 32767.
        double half = std::ldexp(1.0, 8 * s.width - 1);
        d.kind = "integer";
        d.min = -half;
        d.max = half - 1;
        break;
    }
    case codec::uint:
    case codec::uint_bigendian:
        d.kind = "integer";
        d.min = 0;
        // Width 2 gives 0 to 65535.
        d.max = std::ldexp(1.0, 8 * s.width) - 1;
        break;
    case codec::string:
        d.kind = "text";
        d.max_length = s.width;
        d.charset = s.arg;
        break;
    case codec::timer_const:
        d.units = true;
        // The first value of a timer is its duration; names[1], the next setting of the same
        // element, holds its unit.
        if (index == 0) {
            d.kind = "duration";
            d.unit_key = names[1];
            d.min = 0;
            // The largest count a timer can store, in seconds.
            d.max = static_cast<double>(TIMER_COUNT_MAX) / TIMER_STEPS_PER_SECOND;
            d.steps_per_second = TIMER_STEPS_PER_SECOND;
            d.rounding = nearest_even;
        } else {
            d.kind = "unit";
        }
        break;
    case codec::aigain:
    case codec::aiprop:
    case codec::ao:
        describe_analog(role_of(s, index, count), d);
        break;
    case codec::ident:
    case codec::version_number:
    case codec::const_uint:
        // These elements carry no settable values, so d keeps only its key, defaults and flags.
        break; // no values
    }
}

// A number as short as it reads back exactly.
void put_number(double v, std::FILE* out) {
    char buf[32];
    // %.15g is tried first for short output, and %.17g, which reads back as the same double, is
    // the fallback: 0.1 stays "0.1", while 1.0/3 needs "0.33333333333333331".
    std::snprintf(buf, sizeof buf, "%.15g", v);
    if (std::strtod(buf, nullptr) != v)
        std::snprintf(buf, sizeof buf, "%.17g", v);
    std::fputs(buf, out);
}

void put_string_array(const std::vector<std::string>& values, std::FILE* out) {
    std::fputc('[', out);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i)
            std::fputs(", ", out);
        put_json_string(values[i], out);
    }
    std::fputc(']', out);
}

// The names of the charsets a charset list holds ("CP437, GSM": CP437 and GSM).
std::vector<std::string_view> charset_names(std::string_view list) {
    // Empty pieces are skipped: "CP437, GSM" yields "CP437", then ", GSM" becomes " GSM" (end 0,
    // skipped), then "GSM" at npos.
    constexpr std::string_view delims = " ,;";
    std::vector<std::string_view> names;
    while (!list.empty()) {
        std::size_t end = list.find_first_of(delims);
        if (end != 0)
            names.push_back(list.substr(0, end));
        if (end == std::string_view::npos)
            break;
        list.remove_prefix(end + 1);
    }
    return names;
}

// Each charset the settings use once: the characters it holds, as UTF-8, in one byte and in two.
void write_charsets_json(const std::vector<setting_description>& d, std::FILE* out) {
    // Each charset name once, in the order the settings first use it.
    std::vector<std::string_view> used;
    for (const setting_description& s : d)
        for (std::string_view name : charset_names(s.charset))
            if (std::find(used.begin(), used.end(), name) == used.end())
                used.push_back(name);
    for (std::size_t i = 0; i < used.size(); ++i) {
        std::fputs(i ? ",\n  {\"name\": " : "\n  {\"name\": ", out);
        put_json_string(used[i], out);
        const chsmod* m = findmod(used[i]);
        // A charset with no known module, or UTF-8, is written as taking any character.
        if (!m || m == &utf8_chsmod) {
            std::fputs(", \"any\": true}", out);
            continue;
        }
        std::string narrow, wide;
        // The module's charsets hold nothing above U+266B (CP437's last note sign).
        for (uint32_t cp = 1; cp < 0x2700; ++cp) {
            char buf[8];
            const std::string_view c(buf, static_cast<std::size_t>(utf8_make(cp, buf)));
            if (m->representable(c))
                (m->byte_count(c) > 1 ? wide : narrow).append(c);
        }
        std::fputs(", \"characters\": ", out);
        put_json_string(narrow, out);
        std::fputs(", \"wide\": ", out);
        put_json_string(wide, out);
        std::fputc('}', out);
    }
}

} // namespace

// Builds one description per setting name, group by group in the layout's order.
std::vector<setting_description> describe_version(const efmt& version) {
    const layout& l = *version.format;
    std::vector<setting_description> out;
    for (const group& g : layout_groups(l)) {
        // Defaults are the group's blanks after the version's codecs normalise them; when the
        // codecs reject them, the raw blanks are kept.
        group_values defaults = blanks(g);
        group_values canon;
        if (canonical(g, version.version, defaults, canon))
            defaults = std::move(canon);
        // index counts the values of earlier settings in the same group, so it restarts at 0 for
        // each group.
        std::size_t index = 0; // value index within an element
        for (std::size_t i = 0; i < g.sl.names.size(); ++i) {
            setting_description d;
            d.key = g.sl.names[i];
            d.defaults = defaults[i];
            d.secret = g.s && g.s->secret;
            // The sender list holds the phone numbers allowed to command the module.
            d.identity = g.s ? g.s->identity : g.how == form::list;
            switch (g.how) {
            case form::element: {
                // The element's total value count, summed over the group's entries, which role_of
                // needs to find the last value of an element.
                std::size_t count = 0;
                for (const tda& t : g.sl.entries)
                    count += static_cast<std::size_t>(t.count);
                describe_element(*g.s, index, count, g.sl.names, d);
                break;
            }
            case form::text:
            case form::chain:
                d.kind = "text";
                // Text and chain settings share the area between the end of the layout's fixed
                // part and text_end.
                d.charset = tctx{}.charset;
                d.area_bytes = l.text_end - l.fixed_size;
                break;
            case form::list:
                d.kind = "list";
                d.charset = sender_list_ctx(0, 0).charset;
                // The sender list occupies the area between SECOND_BLOCK_END and SENDER_LIST_END.
                d.area_bytes = SENDER_LIST_END - SECOND_BLOCK_END;
                break;
            }
            // List entries have count -1 and are clamped to 0, so they do not move index.
            index += static_cast<std::size_t>(std::max(g.sl.entries[i].count, 0));
            out.push_back(std::move(d));
        }
    }
    return out;
}

void write_description_text(std::string_view version, const std::vector<setting_description>& d,
                            std::FILE* out) {
    std::fprintf(out, "EEPROM version %.*s: %zu settings\n", plen(version), version.data(), d.size());
    for (const setting_description& s : d) {
        std::fprintf(out, "%s: %.*s", s.key.c_str(), plen(s.kind), s.kind.data());
        // A range is printed only when both ends are known; durations get " s".
        if (s.min && s.max)
            std::fprintf(out, ", %.15g to %.15g%s", *s.min, *s.max, s.kind == "duration" ? " s" : "");
        if (s.max_length)
            std::fprintf(out, ", at most %u bytes", *s.max_length);
        if (s.area_bytes)
            std::fprintf(out, ", in a text area of %u bytes", *s.area_bytes);
        if (!s.charset.empty())
            std::fprintf(out, ", charset %.*s", plen(s.charset), s.charset.data());
        if (!s.unit_key.empty())
            std::fprintf(out, ", unit in %s", s.unit_key.c_str());
        // A unit setting lists every timer unit name it accepts.
        if (s.kind == "unit")
            for (std::size_t u = 0; u < std::size(timer_units); ++u)
                std::fprintf(out, "%s%s", u ? " " : ", one of ", timer_units[u].name);
        if (s.steps_per_second)
            std::fprintf(out, ", stored in steps of 1/%u s", s.steps_per_second);
        if (!s.note.empty())
            std::fprintf(out, ", %.*s", plen(s.note), s.note.data());
        if (s.identity)
            std::fputs(", identity", out);
        // A secret's defaults are never printed; otherwise each default value follows in quotes.
        if (s.secret)
            std::fputs(", secret", out);
        else if (!s.defaults.empty()) {
            std::fputs(", default", out);
            for (const std::string& v : s.defaults)
                std::fprintf(out, " \"%s\"", v.c_str());
        }
        std::fputc('\n', out);
    }
}

void write_description_json(std::string_view version, const std::vector<setting_description>& d,
                            std::FILE* out) {
    // One object per setting on its own line, then the charsets array, all in one JSON object.
    std::fputs("{\"version\": ", out);
    put_json_string(version, out);
    std::fputs(", \"settings\": [", out);
    for (std::size_t i = 0; i < d.size(); ++i) {
        const setting_description& s = d[i];
        std::fputs(i ? ",\n  {\"key\": " : "\n  {\"key\": ", out);
        put_json_string(s.key, out);
        std::fputs(", \"kind\": ", out);
        put_json_string(s.kind, out);
        if (s.min && s.max) {
            std::fputs(", \"min\": ", out);
            put_number(*s.min, out);
            std::fputs(", \"max\": ", out);
            put_number(*s.max, out);
        }
        if (s.max_length)
            std::fprintf(out, ", \"max_length\": %u", *s.max_length);
        if (s.area_bytes)
            std::fprintf(out, ", \"area_bytes\": %u", *s.area_bytes);
        if (!s.charset.empty()) {
            std::fputs(", \"charset\": ", out);
            put_json_string(s.charset, out);
        }
        // Durations are given in seconds, so they carry "unit": "s".
        if (s.kind == "duration")
            std::fputs(", \"unit\": \"s\"", out);
        if (!s.unit_key.empty()) {
            std::fputs(", \"unit_key\": ", out);
            put_json_string(s.unit_key, out);
        }
        // A timer's settings map each unit name to its length in seconds.
        if (s.units) {
            std::fputs(", \"units\": {", out);
            for (std::size_t u = 0; u < std::size(timer_units); ++u)
                std::fprintf(out, "%s\"%s\": %u", u ? ", " : "", timer_units[u].name, timer_units[u].seconds);
            std::fputc('}', out);
        }
        if (s.steps_per_second)
            std::fprintf(out, ", \"steps_per_second\": %u", s.steps_per_second);
        if (!s.rounding.empty()) {
            std::fputs(", \"rounding\": ", out);
            put_json_string(s.rounding, out);
        }
        if (!s.note.empty()) {
            std::fputs(", \"note\": ", out);
            put_json_string(s.note, out);
        }
        std::fputs(", \"default\": ", out);
        // A secret's default is written as null, never as its values.
        if (s.secret)
            std::fputs("null", out);
        else
            put_string_array(s.defaults, out);
        std::fprintf(out, ", \"secret\": %s, \"identity\": %s}", s.secret ? "true" : "false",
                     s.identity ? "true" : "false");
    }
    std::fputs("\n], \"charsets\": [", out);
    write_charsets_json(d, out);
    std::fputs("]}\n", out);
}

} // namespace ostrel
