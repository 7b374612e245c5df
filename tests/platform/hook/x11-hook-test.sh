#!/usr/bin/env bash
# Runs the X11 hook test program on an Xvfb of its own (a free display that
# Xvfb picks itself), and ends the server afterwards. Exit status 77 (skipped)
# only when Xvfb or xdotool is not installed.
set -u
program="$1"
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "x11-hook-test: SKIPPED: $tool is not installed (Debian packages xvfb, xdotool)"
    exit 77
  fi
done
work="$(mktemp -d)"
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 640x480x24 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
cleanup() { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$server" 2>/dev/null || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb gave no display number"; exit 1; }
mkdir -m 700 "$work/runtime"
DISPLAY=":$(head -n1 "$work/display")" XDG_RUNTIME_DIR="$work/runtime" "$program"
