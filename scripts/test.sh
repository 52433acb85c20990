#!/usr/bin/env bash
# Installs what is missing, builds every program and runs every test: first the dev build
# (warnings are errors), then the same suite under the address and undefined-behaviour
# sanitizers, then the converter's fuzz targets for a few seconds each (clang, libFuzzer), and
# last the threaded code (the fleet, the link, the modem) under ThreadSanitizer: only the programs
# those tests need are built (the preset names them).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

jobs=$(nproc)
for preset in dev asan fuzz; do
  echo "=== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "=== $preset: tests"
  ctest --preset "$preset" -j "$jobs"
done

echo "=== tsan: configure and build the threaded code"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
echo "=== tsan: tests"
ctest --preset tsan -j "$jobs"
