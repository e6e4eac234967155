#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every
# test through CTest (the fuzz targets' short runs included).
#
# TIJORIX_SANITIZE=1 does the same in build-asan/ with AddressSanitizer, its
# leak checker and UndefinedBehaviorSanitizer: any report fails its test. This
# is what CI runs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
if [ "${TIJORIX_SANITIZE:-0}" = 1 ]; then
  dir=build-asan
  TIJORIX_BUILD_DIR="$dir" scripts/build.sh -DTIJORIX_WERROR=ON -DTIJORIX_SANITIZE=ON
else
  dir=build
  scripts/build.sh -DTIJORIX_WERROR=ON
fi
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" --timeout 300
