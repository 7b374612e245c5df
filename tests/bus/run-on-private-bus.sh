#!/usr/bin/env bash
# Runs a test program on a session bus of its own, which ends with it:
# the bus tests never see (or disturb) the user's session bus.
set -euo pipefail
if ! command -v dbus-run-session >/dev/null; then
  echo "run-on-private-bus: dbus-run-session is missing (Debian package dbus)" >&2
  exit 1
fi
exec dbus-run-session -- "$@"
