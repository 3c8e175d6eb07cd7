#!/usr/bin/env bash
# Cross-builds the Windows host with mingw-w64 into build/windows and runs its
# tests under Wine, on a private Xvfb display, in a Wine prefix made once for
# the run (build/windows/wineprefix). Exits non-zero on any failure.
# WINDOWS_JOBS sets the build's parallel jobs (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build/windows
wine=/usr/lib/wine/wine64
export WINEPREFIX="$PWD/$dir/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

if [ "${1:-}" = "--on-display" ]; then
  # Inside xvfb-run: make the prefix, keep one Windows program running so that
  # Wine's own services stay up between the tests (a start costs seconds
  # otherwise), run the tests, then end everything in this prefix.
  bash tests/windows/wine_run.sh "$WINEPREFIX" wineboot -u >/dev/null 2>&1 || true
  bash tests/windows/wine_run.sh "$WINEPREFIX" notepad.exe >/dev/null 2>&1 &
  # One window first, with no output captured: the first program to open one
  # starts Wine's desktop and services, and they would keep that program's
  # output pipes, and so CTest, waiting until they end.
  bash tests/windows/wine_run.sh "$WINEPREFIX" "$dir/tests/window/window_tests.exe" \
    opens_hidden_and_reveal_shows_it >/dev/null 2>&1 || true
  status=0
  (cd "$dir" && ctest --output-on-failure --timeout 120) || status=$?
  /usr/lib/wine/wineserver -k || true
  wait || true
  exit "$status"
fi

[ -x "$wine" ] || { echo "windows: Wine is missing (scripts/deps.sh installs it)"; exit 1; }
cmake -S src/windows -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/MingwToolchain.cmake" \
  -DCMAKE_BUILD_TYPE=Debug -DTAVELO_WERROR=ON >/dev/null
cmake --build "$dir" -j "${WINDOWS_JOBS:-4}"

rm -rf "$WINEPREFIX" "$WINEPREFIX.lock"
exec xvfb-run -a -s "-screen 0 3840x2160x24" bash "$0" --on-display
