#!/usr/bin/env bash
# Builds the program and starts it. Extra arguments go to the program.
# Without a real mouse (and without --device or QUORVANE_DEVICE naming one)
# it talks to the virtual mouse, whose state stays between runs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_TESTS=OFF
cmake --build build
program=build/bin/quorvanectl
if [ $# -eq 0 ]; then set -- status; fi

named=no
for argument in "$@"; do
  case "$argument" in --device|--device=*) named=yes ;; esac
done
if [ "$named" = no ] && [ -z "${QUORVANE_DEVICE:-}" ] &&
   ! "$program" --device hidraw status 2>/dev/null | grep -q '^mouse: present'; then
  state="${XDG_STATE_HOME:-$HOME/.local/state}/quorvane/virtual-mouse"
  mkdir -p "$state"
  export QUORVANE_DEVICE="emulator:$state"
  echo "No mouse found: using the virtual mouse kept in $state" >&2
fi
exec "$program" "$@"
