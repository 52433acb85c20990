#!/usr/bin/env bash
# Converts every example configuration to an EEPROM image and back with the given ostrel.
set -euo pipefail
ostrel=${1:?usage: demo-ostrel.sh PATH-TO-OSTREL}
cd "$(dirname "$0")/.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

"$ostrel" -V
shopt -s nullglob
for text in examples/*.txt; do
  name=$(basename "$text" .txt)
  echo "--- $text"
  "$ostrel" -e "$text" "$out/$name.qim"
  echo "encoded: $(stat -c %s "$out/$name.qim") bytes"
  "$ostrel" -d "$out/$name.qim" "$out/$name.txt"
  echo "decoded back: $(grep -c '^\[' "$out/$name.txt") sections, first lines:"
  head -n 6 "$out/$name.txt"
done
