#!/usr/bin/env bash
# Runs a Windows program under Wine, headless, in one prefix shared by all the
# tests of a run (CTest's emulator for the Windows build).
# Usage: wine_run.sh PREFIX PROGRAM.exe [ARGS...]
# TAVELO_WINE_DLLOVERRIDES adds overrides (for the tests' stand-in system DLLs).
set -euo pipefail
prefix="$1"; shift
wine=${TAVELO_WINE:-/usr/lib/wine/wine64}
export WINEPREFIX="$prefix" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=${TAVELO_WINE_DLLOVERRIDES:+;$TAVELO_WINE_DLLOVERRIDES}"

# Wine's null graphics driver has a fixed 1024 x 768 screen, too small for the
# window at 96 DPI and above, so the tests need an X display (scripts/windows.sh
# runs them on a large Xvfb screen).
if [ -z "${DISPLAY:-}" ]; then
  echo "wine_run.sh: no DISPLAY; run the Windows tests through scripts/windows.sh" >&2
  exit 2
fi
# The first start of a prefix takes 10 to 15 s; make it once, under a lock.
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
if [ ! -f "$prefix/.tavelo-ready" ]; then
  "$wine" wineboot -i >/dev/null 2>&1 || true
  touch "$prefix/.tavelo-ready"
fi
flock -u 9
exec 9>&-
exec "$wine" "$@"
