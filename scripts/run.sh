#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts tijorix.
# Extra arguments go to tijorix (for example --data-dir /tmp/shop).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: run it headless with 'xvfb-run -a build/tijorix' or take a picture with 'build/tijorix --screenshot shot.png'." >&2
  exit 1
fi
exec build/tijorix "$@"
