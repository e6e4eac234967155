#!/usr/bin/env bash
# Runs a test program against a real Secret Service: a private session bus
# (dbus-run-session) with GNOME Keyring started in it and its login keyring
# unlocked with a throw-away password, in a throw-away home, so no one's own
# keyring is touched. Exits 77 (CTest's "skipped") when the tools are not
# installed (scripts/install-deps.sh --tests installs them).
set -euo pipefail
for tool in dbus-run-session gnome-keyring-daemon; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (scripts/install-deps.sh --tests)"
    exit 77
  fi
done
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config"
export XDG_RUNTIME_DIR="$home/run" TIJORIX_TEST_SECRET_SERVICE=1
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# The bus complains that it may not raise its file limit; that is harmless.
dbus-run-session -- bash -c '
  printf tijorix-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  exec "$@"' _ "$@" 2> >(grep -v "Failed to set fd limit" >&2)
