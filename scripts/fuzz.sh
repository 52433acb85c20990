#!/usr/bin/env bash
# Long fuzzing run of the converter: builds the fuzz preset and runs the image decoder and the
# text encoder targets for the given number of seconds each (default 600). Findings land in
# build/fuzz/findings/, the grown corpus in build/fuzz/corpus-<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_decode fuzz_encode
mkdir -p build/fuzz/findings
for target in decode encode; do
  corpus=build/fuzz/corpus-$target
  mkdir -p "$corpus"
  echo "=== fuzz_$target for ${seconds}s"
  build/fuzz/bin/fuzz_$target -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix=build/fuzz/findings/$target- "$corpus" tests/codec/fuzz/corpus/$target
done
