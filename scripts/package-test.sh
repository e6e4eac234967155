#!/usr/bin/env bash
# Builds the .deb with CPack from a Release build, installs it into this
# machine with apt, runs the installed programs against a scratch folder
# (--version, `tijorix-cli seed-demo`, `tijorix --screenshot` on a real X11
# display under Xvfb) and removes the package again, also when a step fails.
#
#   scripts/package-test.sh [BUILD_DIR]     (default build/; built when needed)
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

if dpkg-query -W -f='${Status}' tijorix 2>/dev/null | grep -q "install ok installed"; then
  echo "package-test: tijorix is already installed on this machine; remove it first (apt-get remove tijorix)" >&2
  exit 1
fi

if [ ! -f "$dir/build.ninja" ]; then TIJORIX_BUILD_DIR="$dir" scripts/build.sh; fi
cmake --build "$dir" --parallel "$(nproc)" --target tijorix tijorix-cli tijorix-cli-full
rm -f "$dir"/tijorix_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls "$dir"/tijorix_*.deb)
version=$(grep -o '"[^"]*"' "$dir/generated/tijorix_version.h" | tail -1 | tr -d '"')
echo "package-test: built $deb (version $version)"

scratch=$(mktemp -d)
cleanup() {
  $SUDO apt-get remove -y -qq tijorix >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() { echo "package-test: $*" >&2; exit 1; }

# What the package declares and carries.
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "the package does not depend on Qt Widgets"
dpkg-deb -x "$deb" "$scratch/contents"
for f in usr/bin/tijorix usr/bin/tijorix-cli usr/bin/tijorix-cli-full \
         usr/share/applications/com.tijorix.Tijorix.desktop usr/share/metainfo/com.tijorix.Tijorix.metainfo.xml \
         usr/share/icons/hicolor/48x48/apps/tijorix.png usr/share/icons/hicolor/scalable/apps/tijorix.svg; do
  [ -s "$scratch/contents/$f" ] || fail "the package lacks /$f"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$scratch/contents/usr/share/applications/com.tijorix.Tijorix.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$scratch/contents/usr/share/metainfo/com.tijorix.Tijorix.metainfo.xml" >/dev/null \
    || fail "the AppStream metainfo does not validate"
fi

# Installed, the programs run from the system's folders.
$SUDO apt-get install -y -qq "./$deb" >/dev/null
[ "$(/usr/bin/tijorix --version)" = "tijorix $version" ] || fail "tijorix --version"
[ "$(/usr/bin/tijorix-cli --version)" = "tijorix-cli $version" ] || fail "tijorix-cli --version"
/usr/bin/tijorix-cli --data-dir "$scratch/shop" seed-demo >/dev/null
/usr/bin/tijorix-cli --data-dir "$scratch/shop" stats | grep -q '"total_sales"' || fail "stats on the demo shop"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x900x24" \
  /usr/bin/tijorix --data-dir "$scratch/shop" --screenshot "$scratch/shot.png"
size=$(identify -format '%wx%h' "$scratch/shot.png")
[ "$size" = 1280x720 ] || fail "the screenshot is $size, not 1280x720"

$SUDO apt-get remove -y -qq tijorix >/dev/null
[ ! -e /usr/bin/tijorix ] || fail "/usr/bin/tijorix is still there after removal"
echo "package-test: installed, started (--version, seed-demo, --screenshot under Xvfb) and removed: ok"
