// The conversion report, for the technician (text) and for the editor (JSON, one setting a line).
#include "convert.h"

#include <array>

namespace ostrel {

namespace {

// Several values of one setting (a list) are joined into one text.
std::string joined(const std::vector<std::string>& values) {
    // Example: {"a", "b"} gives "a, b"; an empty list gives "".
    std::string s;
    for (std::size_t i = 0; i < values.size(); ++i)
        s += (i ? ", " : "") + values[i];
    return s;
}

void put_quoted(const std::vector<std::string>& values, std::FILE* out) {
    std::string s = joined(values);
    // The text report writes values between quotes as they are, with no escaping.
    std::fprintf(out, "\"%s\"", s.c_str());
}

// A value of the JSON report: null when the setting has none on that side or is a secret.
void put_json_values(const setting_change& c, const std::vector<std::string>& values, bool present,
                     std::FILE* out) {
    // present is false for the old side of a new setting and the new side of a dropped one.
    if (!present || c.secret)
        std::fputs("null", out);
    else
        put_json_string(joined(values), out);
}

} // namespace

void put_json_string(std::string_view s, std::FILE* out) {
    std::fputc('"', out);
    for (char c : s) {
        auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            std::fprintf(out, "\\%c", c);
        else if (u < 0x20)
            std::fprintf(out, "\\u%04x", u);
        else
            std::fputc(c, out);
    }
    std::fputc('"', out);
}

void write_report_text(const conversion& c, std::FILE* out) {
    std::fprintf(out, "Conversion of EEPROM version %s to %s\n", c.source.c_str(), c.target.c_str());
    // One pass over all changes per kind, in this fixed order; each kind gets its header with its
    // count, even when the count is zero.
    const std::array<change_kind, 4> order = {change_kind::kept, change_kind::fitted, change_kind::added,
                                              change_kind::dropped};
    for (change_kind kind : order) {
        std::size_t n = 0;
        for (const setting_change& s : c.changes)
            n += s.kind == kind;
        switch (kind) {
        case change_kind::kept:
            std::fprintf(out, "Kept (%zu):\n", n);
            break;
        case change_kind::fitted:
            std::fprintf(out, "Kept, changed to fit %s (%zu):\n", c.target.c_str(), n);
            break;
        case change_kind::added:
            std::fprintf(out, "New in %s, set to its default (%zu):\n", c.target.c_str(), n);
            break;
        case change_kind::dropped:
            std::fprintf(out, "Not in %s, dropped (%zu):\n", c.target.c_str(), n);
            break;
        }
        for (const setting_change& s : c.changes) {
            if (s.kind != kind)
                continue;
            std::fprintf(out, "  %s", s.key.c_str());
            if (s.secret) {
                // A secret shows only a word for what happened to it, never a value.
                const char* what = kind == change_kind::fitted    ? "changed"
                                   : kind == change_kind::dropped ? "dropped"
                                   : kind == change_kind::added   ? "set"
                                                                  : "kept";
                std::fprintf(out, ": %s (secret, value not shown)\n", what);
                continue;
            }
            std::fputs(" = ", out);
            // A fitted setting shows old -> new; a dropped one shows its old value, every other
            // kind its new value.
            if (kind == change_kind::fitted) {
                put_quoted(s.old_values, out);
                std::fputs(" -> ", out);
            }
            put_quoted(kind == change_kind::dropped ? s.old_values : s.new_values, out);
            std::fputc('\n', out);
        }
    }
}

void write_report_json(const conversion& c, std::FILE* out) {
    std::fputs("{\"source\": ", out);
    put_json_string(c.source, out);
    std::fputs(", \"target\": ", out);
    put_json_string(c.target, out);
    std::fputs(", \"settings\": [", out);
    for (std::size_t i = 0; i < c.changes.size(); ++i) {
        const setting_change& s = c.changes[i];
        // Each setting object starts its own line, with a comma before every one but the first.
        std::fputs(i ? ",\n  " : "\n  ", out);
        std::fputs("{\"key\": ", out);
        put_json_string(s.key, out);
        std::fputs(", \"kind\": ", out);
        put_json_string(change_kind_name(s.kind), out);
        std::fputs(", \"old\": ", out);
        // old is null for a new setting, new is null for a dropped one, and both are null for
        // secrets; the "secret" key is written only when it is true.
        put_json_values(s, s.old_values, s.kind != change_kind::added, out);
        std::fputs(", \"new\": ", out);
        put_json_values(s, s.new_values, s.kind != change_kind::dropped, out);
        if (s.secret)
            std::fputs(", \"secret\": true", out);
        std::fputc('}', out);
    }
    std::fputs("\n]}\n", out);
}

} // namespace ostrel
