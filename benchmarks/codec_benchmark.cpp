// Encoding and decoding the largest configuration of each EEPROM version, in process.
#include "codec_harness.h"
#include "config_gen.h"
#include "gener/versions.h"
#include "largest.h"

#include <benchmark/benchmark.h>

using namespace ostrel;

namespace {

void encode(benchmark::State& state, const layout* l) {
    std::string text = largest_text(*l);
    encode_result r = encode_text(text);
    if (!r.ok)
        state.SkipWithError(("configuration does not encode: " + r.diag).c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(encode_text(text));
    state.counters["image_bytes"] = static_cast<double>(r.image.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void decode(benchmark::State& state, const layout* l) {
    std::string image = encode_text(largest_text(*l)).image;
    for (auto _ : state)
        benchmark::DoNotOptimize(decode_image(image));
    state.counters["image_bytes"] = static_cast<double>(image.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
}

const bool registered = [] {
    for (const layout* l : all_layouts()) {
        benchmark::RegisterBenchmark(("encode/" + std::string(l->version)).c_str(), encode, l);
        benchmark::RegisterBenchmark(("decode/" + std::string(l->version)).c_str(), decode, l);
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
