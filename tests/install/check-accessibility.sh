#!/usr/bin/env bash
# Walks Telvor's windows over the accessibility bus under Xvfb, as a screen reader sees them:
# scripts/screenshots.sh opens each window (the main window, the preferences, the editor with
# each of its tabs and at 700x500, the compare window, the live window, the simulator) and
# scripts/atspi-walk.py checks that every focusable control has a name, that the editor's header
# (change count, "Show changed only", "Search settings") is there and that its menus stay shown.
# In English and in Czech, at 1024x768; the pictures taken on the way are checked too (each
# window drawn, none filling the screen), which spares the suite a third run of the script.
set -euo pipefail
source_dir=${1:?usage: check-accessibility.sh SOURCE-DIR BUILD-DIR}
build=${2:?usage: check-accessibility.sh SOURCE-DIR BUILD-DIR}
. "$(dirname "$0")/common.sh"

for lang in en cs; do
    report=$work/a11y-$lang.txt
    SCREENSHOT_LANG=$lang A11Y_REPORT=$report SCREEN_SIZE=1024x768 \
        "$source_dir/scripts/screenshots.sh" "$build" "$work/shots-$lang" >"$work/shots-$lang.log" 2>&1 ||
        { cat "$work/shots-$lang.log" >&2; fail "scripts/screenshots.sh failed ($lang)"; }
    cat "$report"
    check_pictures "$work/shots-$lang" 1024 768
    for window in main-window preferences project project-700x500 compare emulation simulation; do
        grep -Eq "^$window: [1-9][0-9]* focusable controls checked$" "$report" ||
            fail "$window was not walked ($lang)"
    done
    if grep -v ' focusable controls checked$' "$report" >"$work/problems"; then
        fail "$(wc -l <"$work/problems") accessibility problem(s) ($lang), listed above"
    fi
done
echo "accessibility and screenshots: ok"
