#!/usr/bin/env bash
# Builds the program and opens its window. Extra arguments go to the window
# (for example --device emulator). Without a real mouse (and without --device
# or QUORVANE_DEVICE naming one) it talks to the virtual mouse, whose state
# stays between runs. Without a display it says so and shows
# `quorvanectl status` instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The optimized build the tests ran on; only what the window needs.
bash scripts/build.sh quorvane quorvane-monitor quorvanectl uihook ui_local cursors
ctl=build/bin/quorvanectl

named=no
for argument in "$@"; do
  case "$argument" in --device|--device=*) named=yes ;; esac
done
if [ "$named" = no ] && [ -z "${QUORVANE_DEVICE:-}" ] &&
   ! "$ctl" --device hidraw status 2>/dev/null | grep -q '^mouse: present'; then
  state="${XDG_STATE_HOME:-$HOME/.local/state}/quorvane/virtual-mouse"
  mkdir -p "$state"
  export QUORVANE_DEVICE="emulator:$state"
  echo "No mouse found: using the virtual mouse kept in $state" >&2
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display to open the window on: showing quorvanectl status instead." >&2
  exec "$ctl" status
fi
exec build/bin/quorvane "$@"
