// Encoding and decoding the largest configuration of each EEPROM version, in process.
#include "codec_harness.h"
#include "config_gen.h"
#include "efmt.h"
#include "largest.h"

#include <benchmark/benchmark.h>

using namespace ostrel;

namespace {

// The text is encoded once before timing, to check it and to record the image size for the
// counter. A failure marks the benchmark as skipped with ostrel's diagnostic.
void encode(benchmark::State& state, const efmt* version) {
    std::string text = largest_text(*version);
    encode_result r = encode_text(text);
    if (!r.ok)
        state.SkipWithError(("configuration does not encode: " + r.diag).c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(encode_text(text));
    state.counters["image_bytes"] = static_cast<double>(r.image.size());
    // Encode throughput counts the text length per iteration, while decode counts the image
    // length.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void decode(benchmark::State& state, const efmt* version) {
    std::string image = encode_text(largest_text(*version)).image;
    for (auto _ : state)
        benchmark::DoNotOptimize(decode_image(image));
    state.counters["image_bytes"] = static_cast<double>(image.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
}

// Registration runs during static initialization, before BENCHMARK_MAIN's main. It adds one encode
// and one decode benchmark for each entry of efmts(), and each benchmark holds that entry's
// address.
const bool registered = [] {
    for (const efmt& e : efmts()) {
        benchmark::RegisterBenchmark(("encode/" + std::string(e.version)).c_str(), encode, &e);
        benchmark::RegisterBenchmark(("decode/" + std::string(e.version)).c_str(), decode, &e);
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
