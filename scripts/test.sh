#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every
# test through CTest (the fuzz targets' short runs, the crash harness and the
# concurrent writers included) under AddressSanitizer with its leak checker
# and UndefinedBehaviorSanitizer, in build-asan/: any report fails its test.
# This is what CI runs.
#
# TIJORIX_SANITIZE=0 runs the same tests on the plain Release build in build/
# (the one scripts/run.sh builds) instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
if [ "${TIJORIX_SANITIZE:-1}" = 0 ]; then
  dir=build
  scripts/build.sh -DTIJORIX_WERROR=ON
else
  dir=build-asan
  TIJORIX_BUILD_DIR="$dir" scripts/build.sh -DTIJORIX_WERROR=ON -DTIJORIX_SANITIZE=ON
fi
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" --timeout 300
