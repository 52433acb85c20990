#!/usr/bin/env bash
# Wall time and peak memory of `runoctl fleet backup` for 1 module and for many runo-bench modules
# side by side (one bench process serving them on loopback ports), so that every backup reads the
# image over the link and decodes it with ostrel. Two kinds of module:
#   loopback  the 2.1 example's image, no delay: the fleet's own cost, printed per module too;
#   GPRS-like the largest 1.4 image, the bench waiting 1 ms before every byte it sends (about 9 s
#             a module): how well the modules' waits overlap.
# Usage: fleet_backup.sh BUILD-DIR [MODULES]   (default 200; BUILD-DIR of the dev or release
# preset, with largest_config built)
#
# Targets: GPRS-like, MODULES with --jobs MODULES within 1.5x the time of one, with --jobs 50 within
# 4.5x; peak resident memory of runoctl under 100 MB. Each backup goes to a fresh folder, so every
# module's files are written.
set -euo pipefail
build=${1:?usage: fleet_backup.sh BUILD-DIR [MODULES]}
modules=${2:-200}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
bench_pid=
trap '[ -n "$bench_pid" ] && kill "$bench_pid"; rm -rf "$work"' EXIT

# Starts one bench process with MODULES modules each holding IMAGE; more bench options after it.
start_bench() {
  local image=$1
  shift
  [ -n "$bench_pid" ] && kill "$bench_pid" && wait "$bench_pid" 2>/dev/null || true
  rm -rf "$work/images" "$work/ports"
  mkdir -p "$work/images"
  for ((i = 0; i < modules; i++)); do cp "$image" "$work/images/module-$i.qim"; done
  "$build/bin/runo-bench" --tcp-modules "$modules" --image-dir "$work/images" "$@" >"$work/ports" 2>/dev/null &
  bench_pid=$!
  touch "$work/ports"
  while [ "$(wc -l <"$work/ports")" -lt "$modules" ]; do sleep 0.05; done
}

# An inventory of the first COUNT modules.
inventory() {
  local count=$1 file=$work/fleet-$1.toml
  printf '[defaults]\npassword_env = "RUNO_FLEET_PASSWORD"\n' >"$file"
  head -n "$count" "$work/ports" | while read -r _ index _ _ address; do
    printf '\n[[module]]\nname = "m%s"\naddress = "tcp:%s"\n' "$index" "$address" >>"$file"
  done
  echo "$file"
}

# Prints "KIND: COUNT modules (--jobs N): S s wall, M MB peak" for one backup; the wall time goes
# to $work/seconds-KIND-COUNT-JOBS.
measure() {
  local kind=$1 count=$2 jobs=$3 file status=0
  file=$(inventory "$count")
  RUNO_FLEET_PASSWORD=admin /usr/bin/time -f '%e %M %U %S' -o "$work/time" \
    "$build/bin/runoctl" fleet backup "$file" "$work/backup-$kind-$count-$jobs" --jobs "$jobs" \
    >/dev/null 2>"$work/errors" || status=$?
  read -r seconds kilobytes user system <"$work/time"
  printf '%-9s %3d modules (--jobs %3d): %6.2f s wall, %6.1f ms a module, %3d MB peak resident, CPU %s s user + %s s system, exit %d\n' \
    "$kind" "$count" "$jobs" "$seconds" "$(awk -v s="$seconds" -v n="$count" 'BEGIN { print s * 1000 / n }')" \
    $((kilobytes / 1024)) "$user" "$system" "$status"
  [ "$status" -eq 0 ] || head -n 3 "$work/errors"
  echo "$seconds" >"$work/seconds-$kind-$count-$jobs"
}

ratio() {
  local kind=$1 jobs=$2 target=$3
  awk -v one="$(cat "$work/seconds-$kind-1-1")" -v many="$(cat "$work/seconds-$kind-$modules-$jobs")" \
    -v n="$modules" -v j="$jobs" -v t="$target" -v k="$kind" \
    'BEGIN { printf "%s: %d modules with --jobs %d took %.2fx the time of one (target: at most %sx)\n", k, n, j, (one > 0 ? many / one : 0), t }'
}

"$build/bin/ostrel" -q -e "$source_dir/examples/boiler-room-2.1.txt" "$work/example.qim"
start_bench "$work/example.qim" --eeprom-version 2.1
measure loopback 1 1
measure loopback "$modules" "$modules"
measure loopback "$modules" 8

"$build/bin/largest_config" 1.4 >"$work/largest.txt"
"$build/bin/ostrel" -q -e "$work/largest.txt" "$work/largest.qim"
start_bench "$work/largest.qim" --eeprom-version 1.4 --byte-delay 1
measure GPRS-like 1 1
measure GPRS-like "$modules" "$modules"
measure GPRS-like "$modules" 50
ratio GPRS-like "$modules" 1.5
ratio GPRS-like 50 4.5
