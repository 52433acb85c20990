#!/usr/bin/env bash
# Screenshots of Telvor's windows as a user sees them: a real X server (Xvfb), the real programs
# of a build tree, and runo-bench as the module on a pseudo-terminal. Saves one PNG per window:
#   main-window.png  the main window with two GPRS nodes listed
#   project.png      the configuration editor on the bench module ("Project")
#   emulation.png    the live I/O window on the bench module ("Emulation")
#   simulation.png   the modem simulator on one end of a pseudo-terminal pair ("Simulation")
#   project-700x500.png  the editor at the smallest size it accepts
#   compare.png      the compare window, opened from the editor by File > Compare… (Alt letters)
#   preferences.png  the preferences, opened from the main window by Settings > Preferences
# Buttons are found by their caption over the accessibility bus (AT-SPI) and clicked with xdotool.
#
# usage: scripts/screenshots.sh [BUILD-DIR [OUTPUT-DIR]]   (defaults: build/dev, docs/screenshots)
# SCREEN_SIZE=WIDTHxHEIGHT takes them on a screen of that size (default 1280x1024), to see how the
# windows fit a small or a large screen. SCREENSHOT_LANG=cs takes them in Czech.
# A11Y_REPORT=FILE also walks every window over AT-SPI (scripts/atspi-walk.py: each focusable
# control named, the editor's header present, each tab of the editor) and writes what it finds
# into FILE.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/dev}" && pwd)
out=${2:-$root/docs/screenshots}
bin=$build/bin
for program in telvor ostrel runo-bench; do
    [ -x "$bin/$program" ] || { echo "screenshots: $bin/$program is missing; build first" >&2; exit 1; }
done
for tool in Xvfb xdotool import socat dbus-run-session /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing; run scripts/setup.sh" >&2; exit 1; }
done
mkdir -p "$out"
out=$(cd "$out" && pwd)
if [ -n "${A11Y_REPORT:-}" ]; then
    : >"$A11Y_REPORT"
    A11Y_REPORT=$(cd "$(dirname "$A11Y_REPORT")" && pwd)/$(basename "$A11Y_REPORT")
    export A11Y_REPORT
fi

# Nothing of the user's own: settings, data and runtime folders are the script's. They are set
# before the session bus starts, as the services it starts inherit them.
if [ -z "${RUNO_SCREENSHOTS_WORK:-}" ]; then
    work=$(mktemp -d)
    export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime
    mkdir -p "$HOME" "$XDG_CONFIG_HOME/Runo" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$work/services"
    chmod 700 "$XDG_RUNTIME_DIR"
    # A private session bus that starts the accessibility bus and nothing else: no credential
    # store answers (the serial line has no login), and none of the user's is touched.
    cp /usr/share/dbus-1/services/org.a11y.Bus.service "$work/services/" ||
        { echo "screenshots: the accessibility bus is missing; run scripts/setup.sh" >&2; rm -rf "$work"; exit 1; }
    cat >"$work/session.conf" <<EOT
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work/runtime</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$work/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOT
    exec env RUNO_SCREENSHOTS_WORK="$work" dbus-run-session --config-file="$work/session.conf" -- \
        "$0" "$build" "$out" 2> >(grep -v -e '^dbus-daemon\[' -e '^SpiRegistry daemon' >&2)
fi

work=$RUNO_SCREENSHOTS_WORK
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
export LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=
# The captions and titles the script looks for, in the language of the pictures.
if [ "${SCREENSHOT_LANG:-en}" = cs ]; then
    export LANG=cs_CZ.UTF-8 LC_ALL=cs_CZ.UTF-8
    project=Projekt emulation=Emulace simulation=Simulace
    compare_title='^Porovnat konfigurace' settings_title='^Nastaven.*$' settings_keys="alt+t p" compare_keys="alt+s o"
else
    project=Project emulation=Emulation simulation=Simulation
    compare_title='^Compare configurations' settings_title='^Settings$' settings_keys="alt+s p" compare_keys="alt+f c"
fi
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0

# --- the X server -------------------------------------------------------------------------
# -noreset: Telvor is started twice, and between the two runs no X client is left; a server that
# resets then refuses a client that connects during the reset ("could not connect to display").
Xvfb -displayfd 3 -screen 0 "${SCREEN_SIZE:-1280x1024}x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "screenshots: Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")

# --- the module and the modem line -------------------------------------------------------------
image=$work/bench-eeprom.qim
"$bin/ostrel" -q -e "$root/examples/pump-station-2.2.txt" "$image"
"$bin/runo-bench" --serial --image "$image" --demo --analog 12000,30000,45000,60000 --outputs 0x05 \
    >"$work/bench.out" 2>"$work/bench.err" &
pids+=($!)
for _ in $(seq 50); do grep -q '^serial on ' "$work/bench.out" 2>/dev/null && break; sleep 0.1; done
bench_device=$(sed -n 's/^serial on //p' "$work/bench.out" | head -n1)
[ -n "$bench_device" ] || { echo "screenshots: runo-bench did not start:" >&2; cat "$work/bench.err" >&2; exit 1; }

socat pty,raw,echo=0,link="$work/modem-telvor" pty,raw,echo=0,link="$work/modem-module" 2>"$work/socat.log" &
pids+=($!)
for _ in $(seq 50); do [ -e "$work/modem-telvor" ] && [ -e "$work/modem-module" ] && break; sleep 0.1; done

# --- Telvor ---------------------------------------------------------------------------------
mkdir -p "$work/telvor"
printf '#telvor.conf - automatically generated by telvor, do not change...\n\nPump station;10.0.7.21\nWell 4;10.0.7.34\n' \
    >"$work/telvor/telvor.conf"

# Telvor's settings for one run: the serial device its tools open.
settings() {
    printf '[telvor]\nserialPort\\device=%s\nserialPort\\baudrate=19200\nserialPort\\isSelected=true\nGPRS\\TCPport=6045\n' \
        "$1" >"$XDG_CONFIG_HOME/Runo/Telvor.conf"
}

telvor_pid=
start_telvor() {
    (cd "$work/telvor" && exec "$bin/telvor") >>"$work/telvor.log" 2>&1 &
    telvor_pid=$!
    pids+=("$telvor_pid")
}
stop_telvor() {
    kill -TERM "$telvor_pid" 2>/dev/null || true
    wait "$telvor_pid" 2>/dev/null || true
}

fail() {
    echo "screenshots: $*" >&2
    echo "--- telvor's output:" >&2
    cat "$work/telvor.log" >&2 || true
    import -window root "$work/screen.png" 2>/dev/null && cp "$work/screen.png" "$out/failed-screen.png" &&
        echo "the screen at that moment: $out/failed-screen.png" >&2
    exit 1
}

# The X window whose title matches (an extended regular expression), once it is mapped.
window_of() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Clicks the push button with this caption in Telvor, found over AT-SPI (its place on the screen),
# clicked with the pointer as a user would: a modal window it opens must not block the caller.
click_button() {
    local where
    where=$(/usr/bin/python3 - "$1" <<'PY'
import sys, time
import pyatspi

caption = sys.argv[1]

def find(node, depth=0):
    if node is None or depth > 30:
        return None
    try:
        if node.getRoleName() == "push button" and node.name == caption and \
                node.getState().contains(pyatspi.STATE_SHOWING):
            return node
        for i in range(node.childCount):
            hit = find(node.getChildAtIndex(i), depth + 1)
            if hit is not None:
                return hit
    except Exception:
        pass
    return None

deadline = time.time() + 15
while time.time() < deadline:
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name.lower() != "telvor":
            continue
        button = find(app)
        if button is not None:
            box = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            if box.width > 0 and box.height > 0:
                print(box.x + box.width // 2, box.y + box.height // 2)
                sys.exit(0)
    time.sleep(0.3)
sys.exit(1)
PY
) || fail "no button \"$1\" in Telvor's windows"
    # shellcheck disable=SC2086 # two numbers
    xdotool mousemove --sync $where click 1
}

# Saves the window's picture once it has been drawn.
shoot() {
    local id=$1 file=$2
    sleep "${3:-1}"
    import -window "$id" "$out/$file" || fail "no picture of window $id"
    echo "screenshots: $out/$file"
}

# With A11Y_REPORT: walks the window whose title matches $1 (label $2, options of atspi-walk.py).
a11y_walk() {
    [ -n "${A11Y_REPORT:-}" ] || return 0
    /usr/bin/python3 "$root/scripts/atspi-walk.py" "$@" >>"$A11Y_REPORT" 2>"$work/walk.err" ||
        { echo "$2: the walk failed: $(tail -n1 "$work/walk.err")" >>"$A11Y_REPORT"; cat "$work/walk.err" >&2; }
}

# Closes the window with Escape and waits until it is gone.
close_with_escape() {
    local id=$1 title=$2
    xdotool windowfocus --sync "$id" key Escape 2>/dev/null || xdotool key Escape
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name "$title" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "the \"$title\" window did not close on Escape"
}

# Keys pressed in a window, one chord after another (Alt letters open menus and their items).
keys_in() {
    local id=$1 chord
    shift
    for chord in "$@"; do
        xdotool windowfocus --sync "$id" key "$chord" 2>/dev/null || xdotool key "$chord"
        sleep 0.5
    done
}

# Opens a tool window with its button, takes its picture, walks it (the walk's options follow),
# runs $after_shot with the window's id, and closes it with Escape.
shoot_tool() {
    local caption=$1 title=$2 file=$3 settle=$4 id
    shift 4
    click_button "$caption"
    id=$(window_of "$title") || fail "the \"$caption\" window did not open"
    shoot "$id" "$file" "$settle"
    a11y_walk "$title" "${file%.png}" "$@"
    [ -z "${after_shot:-}" ] || "$after_shot" "$id"
    close_with_escape "$id" "$title"
}

# The editor at the smallest size it accepts, and the compare window opened from its File menu.
project_extras() {
    local id=$1 compare
    xdotool windowsize --sync "$id" 700 500 2>/dev/null || xdotool windowsize "$id" 700 500
    shoot "$id" project-700x500.png 1
    a11y_walk "^$project" project-700x500 --menus "$(menu_names)"
    # shellcheck disable=SC2086 # two chords
    keys_in "$id" $compare_keys
    compare=$(window_of "$compare_title") || fail "File > Compare… did not open the compare window"
    shoot "$compare" compare.png 1
    a11y_walk "$compare_title" compare
    close_with_escape "$compare" "$compare_title"
}
menu_names() {
    if [ "${SCREENSHOT_LANG:-en}" = cs ]; then echo "Soubor,Úpravy"; else echo "File,Edit"; fi
}

# The accessibility bus and its registry run before Telvor starts, so that Telvor joins them.
/usr/bin/python3 -c 'import pyatspi; pyatspi.Registry.getDesktop(0).childCount' 2>>"$work/atspi.log" ||
    fail "the accessibility bus did not start (at-spi2-core, python3-pyatspi)"

settings "$bench_device"
start_telvor
main=$(window_of '^Telvor$') || fail "Telvor's main window did not appear"
shoot "$main" main-window.png 2
a11y_walk '^Telvor$' main-window
# Settings > Preferences by its Alt letters.
# shellcheck disable=SC2086 # two chords
keys_in "$main" $settings_keys
preferences=$(window_of "$settings_title") || fail "Settings > Preferences did not open the preferences"
shoot "$preferences" preferences.png 1
a11y_walk "$settings_title" preferences
close_with_escape "$preferences" "$settings_title"
after_shot=project_extras shoot_tool "$project" "^$project" project.png 3 --tabs --header
shoot_tool "$emulation" "^$emulation" emulation.png 4
stop_telvor

# The simulator opens the serial device of the settings: one end of the pair.
settings "$work/modem-telvor"
start_telvor
main=$(window_of '^Telvor$') || fail "Telvor's main window did not appear"
shoot_tool "$simulation" "^$simulation" simulation.png 2
stop_telvor
