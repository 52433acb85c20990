#!/usr/bin/env bash
# Wall time and peak memory of `runoctl fleet backup` for 1 module and for many runo-bench modules
# side by side (one bench process serving them on loopback ports), each holding the 2.1 example's
# image, so that every backup reads the image and decodes it with ostrel.
# Usage: fleet_backup.sh BUILD-DIR [MODULES] [JOBS]   (defaults 200 and 50)
#
# Targets: MODULES modules within 6x the time of one, peak resident memory of runoctl within
# 200 MB. Each backup goes to a fresh folder, so every module's files are written.
set -euo pipefail
build=${1:?usage: fleet_backup.sh BUILD-DIR [MODULES] [JOBS]}
modules=${2:-200}
jobs=${3:-50}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
bench_pid=
trap '[ -n "$bench_pid" ] && kill "$bench_pid"; rm -rf "$work"' EXIT

"$build/bin/ostrel" -e "$source_dir/examples/boiler-room-2.1.txt" "$work/example.qim"
mkdir -p "$work/images"
for ((i = 0; i < modules; i++)); do cp "$work/example.qim" "$work/images/module-$i.qim"; done
"$build/bin/runo-bench" --tcp-modules "$modules" --image-dir "$work/images" --eeprom-version 2.1 \
  >"$work/ports" 2>/dev/null &
bench_pid=$!
while [ "$(wc -l <"$work/ports")" -lt "$modules" ]; do sleep 0.05; done

# An inventory of the first COUNT modules.
inventory() {
  local count=$1 file=$work/fleet-$1.toml
  printf '[defaults]\npassword_env = "RUNO_FLEET_PASSWORD"\n' >"$file"
  head -n "$count" "$work/ports" | while read -r _ index _ _ address; do
    printf '\n[[module]]\nname = "m%s"\naddress = "tcp:%s"\n' "$index" "$address" >>"$file"
  done
  echo "$file"
}

# Prints "COUNT modules: S s wall, M MB peak" for one backup.
measure() {
  local count=$1 file
  file=$(inventory "$count")
  RUNO_FLEET_PASSWORD=admin /usr/bin/time -f '%e %M %U %S' -o "$work/time" \
    "$build/bin/runoctl" fleet backup "$file" "$work/backup-$count" --jobs "$jobs" >/dev/null
  read -r seconds kilobytes user system <"$work/time"
  echo "$count modules (--jobs $jobs): $seconds s wall, $((kilobytes / 1024)) MB peak resident (runoctl), CPU $user s user + $system s system"
  echo "$seconds" >"$work/seconds-$count"
}

measure 1
measure "$modules"
one=$(cat "$work/seconds-1")
many=$(cat "$work/seconds-$modules")
awk -v one="$one" -v many="$many" -v n="$modules" \
  'BEGIN { printf "%d modules took %.1fx the time of one (target: within 6x)\n", n, (one > 0 ? many / one : 0) }'
