#!/bin/sh
# Runs a test program against a Secret Service of its own: a private session bus
# with gnome-keyring on it, and HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR in a
# temporary folder, so the user's own keyring and files are never touched.
# Works with or without a session bus already running.
set -eu
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
dbus-run-session -- sh -c \
  'printf pw | gnome-keyring-daemon --unlock --components=secrets >/dev/null && "$@"' sh "$@"
