#!/usr/bin/env bash
# Whole-process times of ostrel on the largest configuration of every version, beside cat of
# the same file (the floor of starting a process). Usage: process_times.sh BUILD-DIR [RUNS]
set -euo pipefail
build=${1:?usage: process_times.sh BUILD-DIR [RUNS]}
runs=${2:-200}
ostrel=$build/bin/ostrel
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Average wall time of one run of the command, in microseconds.
per_run() {
  local start end
  start=$(date +%s%N)
  for ((i = 0; i < runs; i++)); do "$@" >/dev/null 2>&1; done
  end=$(date +%s%N)
  echo $(((end - start) / runs / 1000))
}

printf '%-14s %8s %8s %10s %10s %10s\n' version text image "encode_us" "decode_us" "cat_us"
for v in 1.0.0.0/vzor 1.1 1.2 1.3 1.4 1.5 1.6 1.7 1.8 1.9 2.0 2.1 2.2; do
  name=${v//\//_}
  "$build/bin/largest_config" "$v" >"$work/$name.txt"
  "$ostrel" -e "$work/$name.txt" "$work/$name.qim"
  enc=$(per_run "$ostrel" -e "$work/$name.txt" "$work/out.qim")
  dec=$(per_run "$ostrel" -d "$work/$name.qim" "$work/out.txt")
  floor=$(per_run cat "$work/$name.txt")
  printf '%-14s %8s %8s %10s %10s %10s\n' "$v" "$(stat -c %s "$work/$name.txt")" \
    "$(stat -c %s "$work/$name.qim")" "$enc" "$dec" "$floor"
done
