#!/usr/bin/env bash
# Installs what is missing, then three passes, the short ones first so that their faults show
# early: the fleet's stress test under ThreadSanitizer, the parsers' fuzz targets for a few seconds
# each (clang, libFuzzer), and last every program and every test under the address and
# undefined-behaviour sanitizers (warnings are errors, as in the dev build). The first two build
# only the programs their tests need (the presets name them). A plain dev build of the same suite
# finds nothing that the sanitizer build misses, so the test command leaves it to
# `cmake --preset dev` by hand (and builds the benchmarks there only). Each pass's build and test
# time is printed at the end, also when a pass fails.
# Built for speed: the sanitizer build keeps line tables only (-g1, all its reports need), the
# ThreadSanitizer build leaves the single-threaded converter plain, and the sanitizer pass runs
# twice as many tests at once as there are cores, since most of them wait on a module, a time-out
# or a window rather than compute.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

jobs=$(nproc)
times=()
report_times() {
  echo "=== times (seconds)"
  printf '%s\n' "${times[@]}"
}
trap report_times EXIT

for preset in tsan fuzz asan; do
  echo "=== $preset: configure and build"
  start=$SECONDS
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  built=$SECONDS
  times+=("$preset: build $((built - start))")
  echo "=== $preset: tests"
  test_jobs=$jobs
  [ "$preset" != asan ] || test_jobs=$((2 * jobs))
  ctest --preset "$preset" -j "$test_jobs"
  times[-1]+=", tests $((SECONDS - built))"
done
