#!/usr/bin/env bash
# Installs what is missing to build, run and test Tijorix on Debian 12.
# Idempotent; prints nothing when everything is already there.
#
# --tests adds what only the tests need: the MinGW-w64 cross compiler and
# Wine for the Windows unit's test, and the Debian packaging tools with the
# desktop-file and AppStream validators for the package test, and GNOME
# Keyring for the test that keeps a key in a real Secret Service.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-charts-dev libqt6opengl6-dev
  qt6-speech-dev qt6-declarative-dev qt6-multimedia-dev qt6-svg-dev qt6-pdf-dev
  qt6-speech-speechd-plugin qt6-speech-flite-plugin
  libqrcodegencpp-dev libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev libgl-dev
  fonts-noto-core fonts-noto-color-emoji
  xvfb xauth imagemagick poppler-utils zbar-tools
  libpocketsphinx-dev pocketsphinx-en-us espeak-ng sox
  qtkeychain-qt6-dev libssl-dev
  libtesseract-dev tesseract-ocr-eng tesseract-ocr-hin
)
if [ "${1:-}" = --tests ]; then
  PACKAGES+=(g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine wine64
    dpkg-dev desktop-file-utils appstream dbus gnome-keyring)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
log=$(mktemp)
if ! { $SUDO apt-get update -qq && $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2; rm -f "$log"; exit 1
fi
rm -f "$log"
