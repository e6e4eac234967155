#!/usr/bin/env bash
# Configures and builds everything in build/ (Release). Options given here
# (for example -DTIJORIX_WERROR=ON) go to CMake, and the tree is configured
# again whenever they differ from the ones it was last configured with;
# without options an existing tree keeps its configuration.
set -euo pipefail
cd "$(dirname "$0")/.."
options="-G Ninja -DCMAKE_BUILD_TYPE=Release $*"
stamp=build/.tijorix-configure-options
if [ ! -f build/build.ninja ] || { [ $# -gt 0 ] && [ "$(cat "$stamp" 2>/dev/null)" != "$options" ]; }; then
  # shellcheck disable=SC2086
  cmake -S . -B build $options >/dev/null
  printf '%s' "$options" > "$stamp"
fi
cmake --build build --parallel "$(nproc)"
