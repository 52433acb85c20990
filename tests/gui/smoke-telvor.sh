#!/bin/sh
# Smoke start of the real telvor binary on the offscreen platform: it must come up in a working
# directory with a node file, stay up, and on SIGTERM close its window as a user would: store the
# selection (the first node, as no last node was stored) and exit with status 0.
set -eu
telvor=${1:?usage: smoke-telvor.sh PATH-TO-TELVOR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '#telvor.conf\n\nBench module;127.0.0.1\nField;10.0.0.7\n' > telvor.conf

XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen "$telvor" 2> stderr.txt &
pid=$!
sleep 3
if ! kill -0 "$pid" 2>/dev/null; then
    echo "telvor ended by itself:"; cat stderr.txt; exit 1
fi
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
cat stderr.txt
[ "$status" -eq 0 ] || { echo "telvor exit status $status"; exit 1; }
grep -q "close event" stderr.txt || { echo "no close event"; exit 1; }
grep -qx 'GPRS\\lastNode=127.0.0.1' "$work/config/Runo/Telvor.conf" || {
    echo "selection not stored:"; cat "$work/config/Runo/Telvor.conf"; exit 1; }
echo "telvor smoke start: ok"
