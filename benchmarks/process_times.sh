#!/usr/bin/env bash
# Whole-process times of ostrel on the largest configuration of every version, beside cat of
# the same file (the floor of starting a process), and their ratio to cat; then ostrel --describe
# of every version as JSON (what the editor runs once per version for its tool tips).
# Usage: process_times.sh BUILD-DIR [RUNS]
#
# Each run is timed on its own with the shell's clock ($EPOCHREALTIME, no extra process) and the
# median of RUNS runs is printed, in microseconds, so one slow run does not move the figure. On a
# shared machine wall time also holds waiting for a core, so the CPU time (user + system) that
# the processes used, the mean over the runs, is printed beside it.
set -euo pipefail
build=${1:?usage: process_times.sh BUILD-DIR [RUNS]}
runs=${2:-200}
ostrel=$build/bin/ostrel
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now_us() {
  local t=${EPOCHREALTIME/[.,]/}
  echo $((10#$t))
}

# Median wall time of one run of the command, in microseconds.
median_us() {
  local i start end times=()
  for ((i = 0; i < runs; i++)); do
    start=$(now_us)
    "$@" >/dev/null 2>&1
    end=$(now_us)
    times+=($((end - start)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

# Mean CPU time (user + system) of one run of the command, in microseconds.
cpu_us() {
  local i
  (
    for ((i = 0; i < runs; i++)); do "$@" >/dev/null 2>&1; done
    times # in this shell, not in a pipe: its second line is the CPU of the runs
  ) | sed -n 2p | awk -v runs="$runs" '{
      total = 0
      for (f = 1; f <= 2; f++) { split($f, p, /[ms]/); total += p[1] * 60 + p[2] }
      printf "%d", total * 1e6 / runs }'
}

ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
}

echo "ostrel: $(file -b "$ostrel" | grep -o 'dynamically linked\|statically linked\|static-pie linked'), $(ldd "$ostrel" 2>/dev/null | grep -c '=>') shared libraries"
printf '%-14s %6s %6s | %9s %9s %9s %7s %7s | %9s %9s %9s %7s %7s\n' version text image \
  enc_wall dec_wall cat_wall enc/cat dec/cat enc_cpu dec_cpu cat_cpu enc/cat dec/cat
for v in 1.0.0.0/vzor 1.1 1.2 1.3 1.4 1.5 1.6 1.7 1.8 1.9 2.0 2.1 2.2; do
  name=${v//\//_}
  "$build/bin/largest_config" "$v" >"$work/$name.txt"
  "$ostrel" -e "$work/$name.txt" "$work/$name.qim"
  enc=$(median_us "$ostrel" -e "$work/$name.txt" "$work/out.qim")
  dec=$(median_us "$ostrel" -d "$work/$name.qim" "$work/out.txt")
  floor=$(median_us cat "$work/$name.txt")
  enc_cpu=$(cpu_us "$ostrel" -e "$work/$name.txt" "$work/out.qim")
  dec_cpu=$(cpu_us "$ostrel" -d "$work/$name.qim" "$work/out.txt")
  cat_cpu=$(cpu_us cat "$work/$name.txt")
  printf '%-14s %6s %6s | %9s %9s %9s %7s %7s | %9s %9s %9s %7s %7s\n' "$v" "$(stat -c %s "$work/$name.txt")" \
    "$(stat -c %s "$work/$name.qim")" "$enc" "$dec" "$floor" "$(ratio "$enc" "$floor")" "$(ratio "$dec" "$floor")" \
    "$enc_cpu" "$dec_cpu" "$cat_cpu" "$(ratio "$enc_cpu" "$cat_cpu")" "$(ratio "$dec_cpu" "$cat_cpu")"
done

echo
printf '%-14s %8s %7s | %9s %9s %7s | %9s %9s %7s\n' version settings json \
  desc_wall cat_wall desc/cat desc_cpu cat_cpu desc/cat
for v in 1.0.0.0/vzor 1.1 1.2 1.3 1.4 1.5 1.6 1.7 1.8 1.9 2.0 2.1 2.2; do
  name=${v//\//_}
  "$ostrel" --describe "$v" --format json >"$work/$name.json"
  desc=$(median_us "$ostrel" --describe "$v" --format json)
  floor=$(median_us cat "$work/$name.json")
  desc_cpu=$(cpu_us "$ostrel" --describe "$v" --format json)
  cat_cpu=$(cpu_us cat "$work/$name.json")
  printf '%-14s %8s %7s | %9s %9s %7s | %9s %9s %7s\n' "$v" "$(grep -c '"key"' "$work/$name.json")" \
    "$(stat -c %s "$work/$name.json")" "$desc" "$floor" "$(ratio "$desc" "$floor")" \
    "$desc_cpu" "$cat_cpu" "$(ratio "$desc_cpu" "$cat_cpu")"
done
