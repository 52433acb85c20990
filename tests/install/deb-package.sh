#!/usr/bin/env bash
# The Debian package CPack builds from the build tree: its fields, its run-time dependencies on
# Debian's Qt 6 and QtKeychain packages, a file list equal to what `cmake --install` installs,
# stripped programs, no lintian error, and (where apt knows the archive) dependencies that apt
# can satisfy.
set -euo pipefail
build=${1:?usage: deb-package.sh BUILD-DIR}
. "$(dirname "$0")/common.sh"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
debs=("$work"/package/telvor_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single telvor_*.deb"
deb=${debs[0]}
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

field() { dpkg-deb -f "$deb" "$1"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ "$(field Package)" = telvor ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "package version $(field Version), project $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture $(field Architecture)"
depends=$(field Depends)
echo "Depends: $depends"
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6serialport6 libqt6keychain1 \
    qt6-qpa-plugins libc6 libstdc++6; do
    [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
        fail "the package does not depend on $package"
done

# The same files as an installation into a prefix (the package installs below /usr).
install_tree "$build" "$work/prefix"
(cd "$work/prefix" && find . -type f | sed 's|^\./|./usr/|' | sort) >"$work/installed.txt"
dpkg-deb -c "$deb" | awk '$1 ~ /^-/ { print $NF }' | sort >"$work/packaged.txt"
diff -u "$work/installed.txt" "$work/packaged.txt" >&2 || fail "the package's files differ from the installation"
grep -qx './usr/share/doc/telvor/copyright' "$work/packaged.txt" || fail "no copyright file"

dpkg-deb -x "$deb" "$work/root"
for program in "$work"/root/usr/bin/*; do
    ! readelf -S "$program" | grep -q '\.symtab' || fail "$(basename "$program") is not stripped"
done
"$work/root/usr/bin/ostrel" -V 2>/dev/null || fail "the packaged ostrel -V fails"

lintian --fail-on error "$deb" >"$work/lintian.txt" 2>&1 || { cat "$work/lintian.txt" >&2; fail "lintian reports errors"; }
echo "lintian: $(grep -c '^E:' "$work/lintian.txt" || true) errors, $(grep -c '^W:' "$work/lintian.txt" || true) warnings"

# Where apt has the archive's package lists, it must find every dependency.
if compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then
    apt-get install --simulate --no-install-recommends "$deb" >"$work/apt.txt" 2>&1 ||
        { cat "$work/apt.txt" >&2; fail "apt cannot install the package's dependencies"; }
    grep -q '^Inst telvor ' "$work/apt.txt" || { cat "$work/apt.txt" >&2; fail "apt would not install telvor"; }
else
    echo "apt has no package lists: the dependencies were not resolved against the archive"
fi
echo "Debian package: ok"
