#!/usr/bin/env bash
# Long fuzzing run: builds the fuzz preset and runs the converter's image decoder and text
# encoder targets (raw and structure-aware), the modem's responder and SMS text targets, the link's
# replies and the configuration text reader for the given number of seconds each (default 600).
# Findings land in build/fuzz/findings/, the grown corpus in build/fuzz/corpus-<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_decode fuzz_encode fuzz_encode_structured fuzz_modem_responder fuzz_modem_text \
  fuzz_link_replies fuzz_config_text
mkdir -p build/fuzz/findings
run() { # target, seed corpus
  corpus=build/fuzz/corpus-$1
  mkdir -p "$corpus"
  echo "=== $1 for ${seconds}s"
  build/fuzz/bin/$1 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix=build/fuzz/findings/$1- "$corpus" "$2"
}
for target in decode encode; do
  run fuzz_$target tests/codec/fuzz/corpus/$target
done
run fuzz_encode_structured tests/codec/fuzz/corpus/encode
for target in responder text; do
  run fuzz_modem_$target tests/modem/fuzz/corpus/$target
done
run fuzz_link_replies tests/link/fuzz/corpus
run fuzz_config_text tests/configuration/fuzz/corpus
