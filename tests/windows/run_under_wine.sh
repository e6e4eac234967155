#!/usr/bin/env bash
# Cross-compiles the Windows unit of the platform layer and its test program
# with MinGW-w64 (with the program's own resource script) and runs it under
# Wine in a prefix of its own. Exits 77 (CTest: skipped) when the cross
# compiler or Wine is not installed.
#
#   tests/windows/run_under_wine.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src="$1"
build="$2"
cxx=x86_64-w64-mingw32-g++-posix
command -v "$cxx" >/dev/null || cxx=x86_64-w64-mingw32-g++
windres=x86_64-w64-mingw32-windres
wine=$(command -v wine64 || command -v wine || true)
if ! command -v "$cxx" >/dev/null || ! command -v "$windres" >/dev/null || [ -z "$wine" ]; then
  echo "skipped: needs g++-mingw-w64-x86-64 and wine (apt-get install g++-mingw-w64-x86-64 wine)"
  exit 77
fi

out="$build/windows-test"
mkdir -p "$out"
"$windres" -I "$src/runner/windows" "$build/generated/tijorix.rc" -O coff -o "$out/tijorix_res.o"
"$cxx" -std=c++20 -O1 -Wall -Wextra -Werror -static -I "$src/app/core" \
  "$src/tests/windows/win32_desktop_test.cpp" "$src/app/core/platform/windows/win32_desktop.cpp" \
  "$out/tijorix_res.o" -ldwmapi -lversion -lshell32 -luser32 -ladvapi32 \
  -o "$out/win32_desktop_test.exe"

export WINEPREFIX="$out/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
run=("$wine" "$out/win32_desktop_test.exe")
# Windows are created in the test: give Wine a display when there is none.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then run=(xvfb-run -a "${run[@]}"); fi
"${run[@]}" 2>"$out/wine-stderr.log" | tr -d '\r'
