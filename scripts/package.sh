#!/usr/bin/env bash
# Builds the Debian package of the Runo tools (telvor, ostrel, runoctl, runo-bench with their
# desktop entry, metadata, icon and manual pages): an optimised build with Debian's hardening
# flags, `cpack -G DEB`, then lintian. Prints where the package is.
#
# usage: scripts/package.sh [OUTPUT-DIR]   (default: build/package/deb)
# Install it with: sudo apt-get install ./build/package/deb/telvor_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
build=build/package
out=${1:-$build/deb}

# The release preset in a tree of its own, with the flags Debian builds its packages with
# (fortified functions, stack protector, read-only relocations, immediate binding).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
export CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
export LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --preset release -B "$build" -DRUNO_BUILD_TESTS=OFF -DRUNO_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

rm -f "$out"/telvor_*.deb
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out"
deb=$(ls "$out"/telvor_*.deb)

echo "=== lintian"
lintian --fail-on error "$deb" || { echo "package: lintian reports errors in $deb" >&2; exit 1; }
echo "package: $deb ($(stat -c %s "$deb") bytes)"
