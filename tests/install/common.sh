# Sourced by the install tests: a temporary folder removed at exit, a failure helper, and an
# installation of the build tree into a prefix of its own.

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# install_tree BUILD-DIR PREFIX: what `cmake --install` puts there, as a user would run it.
install_tree() {
    cmake --install "$1" --prefix "$2" >"$work/install.log" 2>&1 || {
        cat "$work/install.log" >&2
        fail "cmake --install $1 failed"
    }
}

# The programs the build made, as installed: every one needs its manual page.
installed_programs() {
    (cd "$1/bin" && ls)
}

# check_pictures FOLDER SCREEN-WIDTH SCREEN-HEIGHT: one picture per window that screenshots.sh
# takes, each a window's size (not the whole screen) and not one flat colour (an empty screen or a
# window that never drew).
check_pictures() {
    local shot png width height colours spread
    for shot in main-window project emulation simulation; do
        png=$1/$shot.png
        [ -f "$png" ] || fail "no $shot.png"
        read -r width height colours <<<"$(identify -format '%w %h %k' "$png")"
        # A window, not the whole screen, and big enough for its buttons.
        [ "$width" -ge 100 ] && [ "$height" -ge 40 ] || fail "$shot.png is ${width}x${height}: no window"
        [ "$width" -lt "$2" ] || [ "$height" -lt "$3" ] || fail "$shot.png is the whole screen"
        # Drawn: text and frames give many colours and contrast; an unpainted window has one colour.
        spread=$(convert "$png" -colorspace Gray -format '%[fx:int(1000*standard_deviation)]' info:)
        [ "$colours" -ge 16 ] && [ "$spread" -ge 20 ] ||
            fail "$shot.png looks empty ($colours colours, spread $spread)"
        echo "$shot.png: ${width}x${height}, $colours colours"
    done
}
