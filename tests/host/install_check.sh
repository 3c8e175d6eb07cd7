#!/usr/bin/env bash
# Installs the build in $1 into a temporary prefix and checks that the program,
# its library and modules, the desktop entry and the icon land in the standard
# places, and that the entry is valid (when desktop-file-validate is installed).
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null

fail=0
expect_file() {
  if [ -f "$prefix/$1" ]; then echo "ok: $1"; else echo "missing: $1"; fail=1; fi
}
expect_file bin/tavelo_chat
expect_file share/applications/tavelo_chat.desktop
expect_file share/icons/hicolor/512x512/apps/tavelo_chat.png

entry="$prefix/share/applications/tavelo_chat.desktop"
if [ -f "$entry" ]; then
  for line in "Name=Tavelo Chat" "Exec=tavelo_chat" "Icon=tavelo_chat" "Categories=Network;Chat;InstantMessaging;"; do
    if grep -qxF "$line" "$entry"; then echo "ok: $line"; else echo "entry lacks: $line"; fail=1; fi
  done
  if command -v desktop-file-validate > /dev/null; then
    if desktop-file-validate "$entry"; then echo "ok: desktop-file-validate"; else fail=1; fi
  else
    echo "desktop-file-validate not installed: the entry's syntax is not checked"
  fi
fi
# The run-time modules lie beside the application library, where it loads them from.
library="$(find "$prefix" -name libapp.so -print -quit)"
if [ -z "$library" ]; then echo "missing: libapp.so"; fail=1; else
  for module in libtavelo_camera.so libtavelo_keychain.so; do
    if [ -f "$(dirname "$library")/$module" ]; then echo "ok: $module"; else echo "missing beside libapp.so: $module"; fail=1; fi
  done
fi
# The installed program finds its application library.
if [ -x "$prefix/bin/tavelo_chat" ] && ldd "$prefix/bin/tavelo_chat" | grep -q "not found"; then
  echo "the installed program misses a library:"; ldd "$prefix/bin/tavelo_chat" | grep "not found"; fail=1
fi
exit "$fail"
