#!/usr/bin/env bash
# Installs the build tree into a temporary prefix and runs the installed programs from there:
# Telvor, started offscreen from an empty folder, finds ostrel, its definition files and its
# translations under the prefix and writes nothing into it; --workdir with and without a folder
# makes a private working folder; a wrong command line is refused; ostrel -V runs.
set -euo pipefail
build=${1:?usage: installed-telvor.sh BUILD-DIR}
. "$(dirname "$0")/common.sh"

prefix=$work/prefix
install_tree "$build" "$prefix"

# ostrel from the prefix: the version and the EEPROM versions, status 0.
"$prefix/bin/ostrel" -V 2>"$work/ostrel-V.txt" || fail "ostrel -V: status $?"
grep -q '^ostrel, 0\.4\.3 ' "$work/ostrel-V.txt" || fail "ostrel -V printed: $(cat "$work/ostrel-V.txt")"
grep -q '2\.2' "$work/ostrel-V.txt" || fail "ostrel -V lists no EEPROM version 2.2"

# What the prefix holds, to see that running Telvor changes nothing in it.
snapshot() { (cd "$prefix" && find . -printf '%p %s %m %T@\n' | sort); }
snapshot >"$work/prefix-before.txt"

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
unset XDG_DATA_HOME
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='telvor.files.info=true'
export QT_MESSAGE_PATTERN='%{if-category}%{category}: %{endif}%{message}'
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/telvor-test-bus

# run_telvor FOLDER LOG [ARGUMENT...]: starts the installed Telvor in FOLDER, lets it come up,
# then ends it as the desktop does at log-out (SIGTERM closes the window; status 0).
run_telvor() {
    local folder=$1 log=$2 pid status=0
    shift 2
    (cd "$folder" && exec "$prefix/bin/telvor" "$@") 2>"$log" &
    pid=$!
    for _ in $(seq 50); do
        grep -q '^telvor.files: working folder:' "$log" 2>/dev/null && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    sleep 1
    kill -0 "$pid" 2>/dev/null || { cat "$log" >&2; fail "telvor $* ended by itself"; }
    kill -TERM "$pid"
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || { cat "$log" >&2; fail "telvor $* ended with status $status"; }
}

# From an empty folder: everything shipped is found under the prefix.
mkdir "$work/empty"
run_telvor "$work/empty" "$work/telvor.log"
expect_line() {
    grep -qxF "$1" "$2" || { cat "$2" >&2; fail "telvor did not report \"$1\""; }
}
expect_line "telvor.files: ostrel: $prefix/bin/ostrel" "$work/telvor.log"
expect_line "telvor.files: translations: $prefix/share/telvor/translations" "$work/telvor.log"
expect_line "telvor.files: working folder: $work/empty" "$work/telvor.log"
expect_line "telvor.files: definitions: $prefix/share/telvor/edf" "$work/telvor.log"
# Every definition pair of the source tree is installed.
for definition in "$(dirname "$0")"/../../edf/e-*.[et]df; do
    [ -f "$prefix/share/telvor/edf/$(basename "$definition")" ] || fail "$(basename "$definition") is not installed"
done
! grep -q 'is missing\|are missing' "$work/telvor.log" || { cat "$work/telvor.log" >&2; fail "telvor misses a file"; }

snapshot >"$work/prefix-after.txt"
diff -u "$work/prefix-before.txt" "$work/prefix-after.txt" >&2 || fail "running telvor changed the prefix"

# --workdir alone: the user's data folder, created private to the owner.
data=$HOME/.local/share/Runo/Telvor
run_telvor "$work/empty" "$work/workdir.log" --workdir
expect_line "telvor.files: working folder: $data" "$work/workdir.log"
[ "$(stat -c %a "$data")" = 700 ] || fail "$data has mode $(stat -c %a "$data"), not 700"

# --workdir DIR: any folder, made when missing.
run_telvor "$work/empty" "$work/workdir-dir.log" --workdir "$work/bench work/site"
expect_line "telvor.files: working folder: $work/bench work/site" "$work/workdir-dir.log"
[ "$(stat -c %a "$work/bench work/site")" = 700 ] || fail "--workdir DIR was not made private"

# A file is no working folder: the reason on the terminal (and a box on the screen).
touch "$work/a-file"
(cd "$work/empty" && exec "$prefix/bin/telvor" --workdir "$work/a-file") 2>"$work/file.log" &
pid=$!
for _ in $(seq 50); do grep -q 'cannot work in the folder' "$work/file.log" && break; sleep 0.1; done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
grep -q "^telvor: Telvor cannot work in the folder $work/a-file\..*It is a file, not a folder\.$" "$work/file.log" ||
    { cat "$work/file.log" >&2; fail "no reason given for a file as working folder"; }

# A wrong command line: status 2 and the usage; --help: status 0 and the usage.
status=0
"$prefix/bin/telvor" --frobnicate >/dev/null 2>"$work/usage.log" || status=$?
[ "$status" -eq 2 ] || fail "an unknown argument gave status $status, not 2"
grep -q 'Unknown argument "--frobnicate"' "$work/usage.log" || fail "no message for an unknown argument"
"$prefix/bin/telvor" --help >"$work/help.log" || fail "telvor --help: status $?"
grep -q -- '--workdir DIR' "$work/help.log" || fail "telvor --help does not describe --workdir"

snapshot >"$work/prefix-end.txt"
diff -u "$work/prefix-before.txt" "$work/prefix-end.txt" >&2 || fail "running telvor changed the prefix"
echo "installed telvor and ostrel: ok"
