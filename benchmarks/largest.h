// The largest configuration of a version, for measurements.
#pragma once

#include "config_gen.h"
#include "gener/layout.h"
#include "layout_engine.h"

#include <string>

namespace ostrel {

// Every string field full, every text as long as the text area allows, a long sender list.
inline std::string largest_text(const efmt& version) {
    const layout& l = *version.format;
    config_sections c = minimal_config(version);
    for (const step& s : l.fixed)
        if (s.kind == codec::string)
            c.set(std::string(s.sections), {std::string(s.width, 'x')});
    std::size_t texts = 0;
    for (const text_op& op : l.text)
        if (op.kind == text_kind::simple || op.kind == text_kind::chain)
            for (const tda& t : expand_sections(op.sections).entries)
                texts += static_cast<std::size_t>(t.count);
    if (texts) {
        // Leave room for terminators, the analog output byte and alignment.
        std::size_t each = (l.text_end - l.fixed_size - 8) / texts - 1;
        for (const text_op& op : l.text)
            if (op.kind == text_kind::simple || op.kind == text_kind::chain)
                for (const tda& t : expand_sections(op.sections).entries)
                    c.set(
                        std::string(t.name),
                        std::vector<std::string>(static_cast<std::size_t>(t.count),
                                                 std::string(each, op.kind == text_kind::chain ? 'y' : 'z')));
    }
    if (!l.sender_list.empty()) {
        std::vector<std::string> senders(400, "+420123456789");
        c.set(std::string(l.sender_list), senders);
    }
    return c.text();
}

} // namespace ostrel
