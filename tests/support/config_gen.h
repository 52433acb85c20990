// Generates valid configuration texts for any layout, by walking its table: random values of
// each section in the form the decoder writes them (analog values in engineering units).
#pragma once

#include "efmt.h"
#include "element_codecs.h"
#include "gener/layout.h"
#include "layout_engine.h"

#include <map>
#include <random>
#include <string>
#include <vector>

struct generated_config {
    std::string text;                                                       // the configuration text
    std::vector<std::pair<std::string, std::vector<std::string>>> sections; // in decode order
    std::map<std::string, bool> analog;                                     // sections holding analog values
};

// The plainest valid configuration: empty strings and texts, zeros, unset analog values, no
// senders. Tests change single sections of it.
struct config_sections {
    std::string version;
    std::vector<std::pair<std::string, std::vector<std::string>>> sections;
    config_sections& set(const std::string& name, std::vector<std::string> values);
    config_sections& remove(const std::string& name);
    std::string text() const;
};
config_sections minimal_config(const ostrel::efmt& version);

class config_gen {
public:
    explicit config_gen(unsigned seed) : rng_(seed) {}
    generated_config make(const ostrel::efmt& version);

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(int percent) { return pick(1, 100) <= percent; }
    std::string text_value(std::string_view charset, int max_chars);
    std::vector<std::string> step_values(const ostrel::step& s);
    std::vector<std::string> analog_values(const ostrel::step& s);
    std::mt19937 rng_;
};
