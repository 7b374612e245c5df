#!/usr/bin/env bash
# Runs a test program against an X server of its own: Xvfb picks a free
# display number and writes it to the pipe given with -displayfd, so that
# helpers running their own servers at the same time never collide. The
# display is handed over in QUORVANE_TEST_XDISPLAY (the test programs clear
# DISPLAY). Exit status 77 (skipped) when Xvfb is not installed.
set -euo pipefail

program="$1"
shift
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is not installed (Debian package xvfb): skipped"
  exit 77
fi

log="$(mktemp)"
exec {numbers}< <(exec Xvfb -displayfd 1 -nolisten tcp -noreset -screen 0 320x240x24 2>"$log")
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$log"' EXIT

if ! read -r -t 20 -u "$numbers" number; then
  echo "Xvfb did not start:"
  cat "$log"
  exit 1
fi
QUORVANE_TEST_XDISPLAY=":$number" "$program" "$@"
