#!/usr/bin/env bash
# The desktop integration as installed: the desktop entry passes desktop-file-validate and starts
# Telvor in the user's data folder, the AppStream metadata passes appstreamcli, and the icon the
# entry names is in the hicolor theme.
set -euo pipefail
build=${1:?usage: desktop-files.sh BUILD-DIR}
. "$(dirname "$0")/common.sh"

prefix=$work/prefix
install_tree "$build" "$prefix"

entry=$prefix/share/applications/telvor.desktop
[ -f "$entry" ] || fail "no desktop entry $entry"
desktop-file-validate "$entry" >"$work/validate.txt" 2>&1 || true
if [ -s "$work/validate.txt" ]; then
    cat "$work/validate.txt" >&2
    fail "desktop-file-validate reports on telvor.desktop"
fi
grep -qx 'Exec=telvor --workdir' "$entry" || fail "the entry does not start telvor --workdir"
grep -qx 'Icon=telvor' "$entry" || fail "the entry names no icon telvor"
grep -qx 'Name=Telvor' "$entry" || fail "the entry is not named Telvor"

metainfo=$(ls "$prefix"/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net --no-color "$metainfo" >"$work/appstream.txt" 2>&1 ||
    { cat "$work/appstream.txt" >&2; fail "appstreamcli rejects $metainfo"; }
grep -q '<launchable type="desktop-id">telvor.desktop</launchable>' "$metainfo" ||
    fail "the metadata does not launch telvor.desktop"
grep -q '<release version="[0-9]' "$metainfo" || fail "the metadata's release has no version"

for size in 48 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/telvor.png
    [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x${size}" ] ||
        fail "no ${size}x${size} icon at $icon"
done
echo "desktop entry, metadata and icon: ok"
