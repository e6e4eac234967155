#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every
# test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh -DTIJORIX_WERROR=ON
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 300
