#!/usr/bin/env bash
# Installs what is missing, builds every program and runs every test: first the dev build
# (warnings are errors), then the same suite under the address and undefined-behaviour
# sanitizers, then the converter's fuzz targets for a few seconds each (clang, libFuzzer), and
# last the fleet's worker pool under ThreadSanitizer: only the programs
# those tests need are built (the preset names them). Each pass's build and test time is printed
# at the end, also when a pass fails.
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

for preset in dev asan fuzz tsan; do
  echo "=== $preset: configure and build"
  start=$SECONDS
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  built=$SECONDS
  times+=("$preset: build $((built - start))")
  echo "=== $preset: tests"
  ctest --preset "$preset" -j "$jobs"
  times[-1]+=", tests $((SECONDS - built))"
done
