// What each setting of a version takes, for the editor's help and for technicians: its kind,
// range or length and charset, unit, how it is rounded when stored, and its default. Everything
// comes from the version's layout table and its element codecs.
#pragma once

#include "efmt.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

struct setting_description {
    std::string key;
    // "flag" (0 or 1), "integer", "real", "duration" (an amount in the unit its unit_key holds),
    // "unit" (one of units), "text" (one string), "list" (any number of strings).
    std::string_view kind;
    std::vector<std::string> defaults; // one per value; empty for a list
    bool secret = false;
    bool identity = false; // a phone number, operator or APN: masked on sheets and in diffs
    // Numbers: the least and greatest value encoded; for a duration in seconds.
    std::optional<double> min, max;
    // Texts: the most bytes in the charset (most characters take one); none when the texts share
    // the text area, which holds `area_bytes` bytes of them in all.
    std::optional<unsigned> max_length;
    std::optional<unsigned> area_bytes;
    std::string_view charset;
    // Durations and their units.
    std::string unit_key;
    bool units = false;            // the kind takes the units of timer_units
    unsigned steps_per_second = 0; // a duration is stored in whole steps, rounded to the nearest
    std::string_view rounding;     // "nearest, ties to even"
    std::string_view note;         // what else limits the value (the analog scaling)
};

// Every setting of the version, in the order the layout stores them.
std::vector<setting_description> describe_version(const efmt& version);

// One line per setting, or a JSON object {"version", "settings": [{"key", "kind", ...}],
// "charsets": [{"name", "characters", "wide"}]}: the characters each charset the settings use
// holds in one byte, and those it stores in two ("any" for UTF-8, which holds every character),
// so that a program can check a text's charset and width as it is typed.
void write_description_text(std::string_view version, const std::vector<setting_description>& d,
                            std::FILE* out);
void write_description_json(std::string_view version, const std::vector<setting_description>& d,
                            std::FILE* out);

} // namespace ostrel
