// The settings of a layout in groups: the values one element codec, one text of the text area
// or the sender list takes together, with the rules every tool of the converter shares to probe
// them (what a group stores for given values, its values when nothing else is known, and the
// nearest values it takes).
#pragma once

#include "gener/layout.h"
#include "layout_engine.h"
#include "util.h"

#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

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

// The layout's groups: the fixed steps, the texts, the second block, the sender list.
std::vector<group> layout_groups(const layout& l);

// The values as the group stores them: encoded and decoded again. False when it refuses them.
bool canonical(const group& g, std::string_view version, const group_values& in, group_values& canon);

// The values a group takes when nothing else is known.
group_values blanks(const group& g);

// Changes the values the group refuses into the nearest it takes, by the codec's rules.
void fit(const group& g, group_values& in);

} // namespace ostrel
