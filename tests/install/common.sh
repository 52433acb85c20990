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
