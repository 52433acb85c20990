#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and the demo need. Safe to run again:
# it only calls apt-get when something is missing.
set -euo pipefail

packages=(
  # toolchain and test frameworks
  build-essential cmake ninja-build git pkg-config
  libgtest-dev googletest libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev clang-format lld
  # Telvor, the module link and the bench module
  qt6-base-dev qt6-serialport-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  qtkeychain-qt6-dev libgl-dev
  # runoctl fleet: the inventory (TOML)
  libtomlplusplus-dev
  # Qt's own texts (file dialogs, "Cancel") in the user's language
  qt6-translations-l10n
  # a real credential store, pseudo-terminal pairs and independent references for the tests
  dbus gnome-keyring socat libcrypto++-utils perl libencode-perl
  # real windows and screenshots
  xvfb xauth
  # installing and packaging: the screenshots (X platform plugin, buttons found over the
  # accessibility bus, clicked with xdotool, saved by ImageMagick) and Debian's checkers of the
  # desktop entry, the metadata, the manual pages and the package
  qt6-qpa-plugins at-spi2-core python3-pyatspi gir1.2-atspi-2.0 xdotool imagemagick
  desktop-file-utils appstream man-db lintian dpkg-dev
  # real SMS tools that test the modem responder (python3-gammu drives one long session)
  gammu smstools python3-gammu
  # the printed configuration sheet is checked as text
  poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#packages[@]} packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
