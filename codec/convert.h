// Moving a configuration to another EEPROM version. Which settings each version has, and which
// values each setting takes, come from the two layout tables and their element codecs: nothing
// here names a setting.
#pragma once

#include "efmt.h"
#include "stext.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

enum class change_kind {
    kept,    // the same value in the target
    fitted,  // kept, changed to fit the target's width, charset or range
    added,   // new in the target, set to its default
    dropped, // not in the target
};

// The report's word for a kind: "kept", "fitted", "new", "dropped".
std::string_view change_kind_name(change_kind kind);

struct setting_change {
    std::string key;
    change_kind kind = change_kind::kept;
    std::vector<std::string> old_values; // empty for a new setting
    std::vector<std::string> new_values; // empty for a dropped one
    bool secret = false;                 // a password or PIN: reports show no value
};

struct conversion {
    std::string source; // versions
    std::string target;
    // Every setting of both versions once: the target's in its order, then the dropped ones in
    // the source's order.
    std::vector<setting_change> changes;
    std::vector<stext_entry> sections; // the target's configuration, version first
    // True when nothing is dropped or changed to fit.
    bool lossless() const;
};

// Converts the configuration `st` (any supported version, every section of its version present)
// to `target`. False after a message when the configuration is incomplete or the target's layout
// cannot take it.
bool convert_config(stext& st, const efmt& target, conversion& out);

// The report: one line per setting, or a JSON object {"source", "target", "settings": [{"key",
// "kind", "old", "new"}]}; values of secrets are never written.
void write_report_text(const conversion& c, std::FILE* out);
void write_report_json(const conversion& c, std::FILE* out);

// A JSON string: quotes, backslashes and control characters escaped.
void put_json_string(std::string_view s, std::FILE* out);

} // namespace ostrel
