#!/usr/bin/env bash
# Runs scripts/screenshots.sh on the build tree (Xvfb, runo-bench, a pseudo-terminal pair) into a
# temporary folder and checks every picture: one per window, each a window's size and not one
# flat colour (an empty screen or a window that never drew).
set -euo pipefail
source_dir=${1:?usage: check-screenshots.sh SOURCE-DIR BUILD-DIR}
build=${2:?usage: check-screenshots.sh SOURCE-DIR BUILD-DIR}
. "$(dirname "$0")/common.sh"

"$source_dir/scripts/screenshots.sh" "$build" "$work/shots" || fail "scripts/screenshots.sh failed"

for shot in main-window project emulation simulation; do
    png=$work/shots/$shot.png
    [ -f "$png" ] || fail "no $shot.png"
    read -r width height colours <<<"$(identify -format '%w %h %k' "$png")"
    # A window, not the whole screen, and big enough for its buttons.
    [ "$width" -ge 100 ] && [ "$height" -ge 40 ] || fail "$shot.png is ${width}x${height}: no window"
    [ "$width" -lt 1280 ] || [ "$height" -lt 1024 ] || fail "$shot.png is the whole screen"
    # Drawn: text and frames give many colours and contrast; an unpainted window has one colour.
    spread=$(convert "$png" -colorspace Gray -format '%[fx:int(1000*standard_deviation)]' info:)
    [ "$colours" -ge 16 ] && [ "$spread" -ge 20 ] ||
        fail "$shot.png looks empty ($colours colours, spread $spread)"
    echo "$shot.png: ${width}x${height}, $colours colours"
done
echo "screenshots: ok"
