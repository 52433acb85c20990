#!/usr/bin/env bash
# Runs scripts/screenshots.sh on the build tree (Xvfb, runo-bench, a pseudo-terminal pair) into a
# temporary folder and checks every picture (check_pictures in common.sh). The test suite runs the
# same pictures' checks inside check-accessibility.sh, which takes them anyway; this script is for
# a run by hand.
set -euo pipefail
source_dir=${1:?usage: check-screenshots.sh SOURCE-DIR BUILD-DIR}
build=${2:?usage: check-screenshots.sh SOURCE-DIR BUILD-DIR}
. "$(dirname "$0")/common.sh"

"$source_dir/scripts/screenshots.sh" "$build" "$work/shots" || fail "scripts/screenshots.sh failed"
check_pictures "$work/shots" 1280 1024
echo "screenshots: ok"
