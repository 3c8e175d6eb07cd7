#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test itself.
# Safe to run again: packages already present are skipped, and apt is only
# asked (and its lists refreshed) when something is missing.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev ccache lld-16
  # Qt 6 and friends
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-httpserver-dev qt6-websockets-dev
  libgl-dev libglx-dev libopengl-dev libvulkan-dev
  qcoro-qt6-dev qtkeychain-qt6-dev libssl-dev openssl
  qt6-multimedia-dev libzxing-dev  # the QR scanner's camera and decoder
  libsecret-1-0  # QtKeychain loads it at run time to reach the Secret Service
  qt6-xdgdesktopportal-platformtheme  # the desktop's own file chooser, through the desktop portal
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev valgrind
  libqrencode-dev  # QR codes for the scanner's test frames
  xvfb xauth x11-utils dbus dbus-bin gnome-keyring libsecret-tools
  xdotool  # drives the real client in the memory measurement (bench/client_memory)
  desktop-file-utils  # checks the installed desktop entry
  python3-dbus python3-gi  # the start-up measurement's stand-in NetworkManager
  # fonts the themes and the emoji picker use
  fonts-lato fonts-roboto fonts-noto-color-emoji fonts-material-design-icons-iconfont
  python3-fonttools  # cuts the icon font down to the icons the sources name, at build time
  unicode-data
  # running the client and the fake backend together
  procps curl
  # the Windows host: cross-compiler, Wine to run its tests, Python for its icon
  g++-mingw-w64-x86-64-posix wine64 python3
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "deps: everything is installed"
  exit 0
fi

echo "deps: installing ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
# A fresh machine often has its package manager busy with its first updates:
# wait for the lock rather than fail.
lock_wait=(-o DPkg::Lock::Timeout=600)
$SUDO apt-get "${lock_wait[@]}" update -qq
$SUDO apt-get "${lock_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
