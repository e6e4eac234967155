#!/usr/bin/env bash
# Configures and builds everything in build/ (Release), or in the folder named
# by TIJORIX_BUILD_DIR. Options given here (for example -DTIJORIX_WERROR=ON)
# go to CMake, and the tree is configured again whenever they differ from the
# ones it was last configured with; without options an existing tree keeps its
# configuration.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${TIJORIX_BUILD_DIR:-build}"
options="-G Ninja -DCMAKE_BUILD_TYPE=Release $*"
stamp="$dir/.tijorix-configure-options"
if [ ! -f "$dir/build.ninja" ] || { [ $# -gt 0 ] && [ "$(cat "$stamp" 2>/dev/null)" != "$options" ]; }; then
  # shellcheck disable=SC2086
  cmake -S . -B "$dir" $options >/dev/null
  printf '%s' "$options" > "$stamp"
fi
cmake --build "$dir" --parallel "$(nproc)"
