#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every
# test through CTest (the fuzz targets' short runs, the crash harness and the
# Windows unit under Wine included), then builds the .deb from the same build,
# installs it, starts the installed programs and removes it again
# (scripts/package-test.sh).
#
# TIJORIX_SANITIZE=1 runs the tests in build-asan/ under AddressSanitizer, its
# leak checker and UndefinedBehaviorSanitizer instead (any report fails its
# test); the package is not made from that build.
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
(
  export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
  ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" --timeout 300
)
if [ "$dir" = build ]; then scripts/package-test.sh "$dir"; fi
