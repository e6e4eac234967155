#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every
# test through CTest (the fuzz targets' short runs, the crash harness, the
# concurrent writers and the Windows unit under Wine included) under
# AddressSanitizer with its leak checker and UndefinedBehaviorSanitizer, in
# build-asan/: any report fails its test. Then the programs are built once
# more without sanitizers (build-package/, no tests) and the .deb made from
# them is installed, started and removed (scripts/package-test.sh). This is
# what CI runs.
#
# TIJORIX_SANITIZE=0 runs the same tests on the plain Release build in build/
# (the one scripts/run.sh builds) and makes the package from it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
if [ "${TIJORIX_SANITIZE:-1}" = 0 ]; then
  dir=build
  scripts/build.sh -DTIJORIX_WERROR=ON
  package_dir=build
else
  dir=build-asan
  TIJORIX_BUILD_DIR="$dir" scripts/build.sh -DTIJORIX_WERROR=ON -DTIJORIX_SANITIZE=ON
  package_dir=build-package
fi
(
  export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
  ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" --timeout 300
)
if [ "$package_dir" = build-package ]; then
  TIJORIX_BUILD_DIR=build-package scripts/build.sh -DTIJORIX_WERROR=ON -DTIJORIX_BUILD_TESTS=OFF -DTIJORIX_BUILD_BENCH=OFF
fi
scripts/package-test.sh "$package_dir"
