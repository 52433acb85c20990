#!/usr/bin/env bash
# Every installed program has its manual page, and man renders each without a warning.
set -euo pipefail
build=${1:?usage: man-pages.sh BUILD-DIR}
. "$(dirname "$0")/common.sh"

prefix=$work/prefix
install_tree "$build" "$prefix"

export LC_ALL=C.UTF-8 MANWIDTH=80
count=0
for program in $(cd "$prefix/bin" && ls); do
    page=$prefix/share/man/man1/$program.1.gz
    [ -f "$page" ] || fail "$program is installed without its manual page $page"
    man --warnings -E UTF-8 -l "$page" >"$work/$program.txt" 2>"$work/$program.warnings" ||
        fail "man cannot render $page"
    if [ -s "$work/$program.warnings" ]; then
        cat "$work/$program.warnings" >&2
        fail "man warns about $page"
    fi
    grep -q "^NAME" "$work/$program.txt" || fail "$page has no NAME section"
    grep -Eq "^ *$program +- " "$work/$program.txt" || fail "$page does not name $program"
    count=$((count + 1))
done
[ "$count" -ge 4 ] || fail "only $count programs installed"
echo "manual pages of $count programs: ok"
