#!/bin/sh
# Runs a test program against a Secret Service of its own: a private session bus
# with gnome-keyring on it, and HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR in a
# temporary folder, so the user's own keyring and files are never touched.
# Works with or without a session bus already running.
# With KEYRING_DEFAULT=session the keyring's default collection is its
# in-memory "session" collection and there is no "login" collection at all, as
# on a desktop whose keyring was set up under another name.
set -eu
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export KEYRING_DEFAULT="${KEYRING_DEFAULT:-}"
dbus-run-session -- sh -c '
  printf pw | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 1
  if [ "$KEYRING_DEFAULT" = session ]; then
    secrets() { gdbus call --session --dest org.freedesktop.secrets "$@" >/dev/null; }
    secrets --object-path /org/freedesktop/secrets --method org.freedesktop.Secret.Service.SetAlias \
      default /org/freedesktop/secrets/collection/session || exit 1
    secrets --object-path /org/freedesktop/secrets/collection/login \
      --method org.freedesktop.Secret.Collection.Delete || exit 1
  fi
  exec "$@"' sh "$@"
