#!/usr/bin/env bash
# `quorvanectl apply` as a whole process, for a fresh user each time (an
# empty home, so every store and the virtual mouse's file are written anew),
# against `sleep 0.3`, the pauses the mouse itself needs. The two run
# alternately; prints the medians and the ratio.
#
#   bench/apply-process.sh [RUNS]      (15 runs unless told)
#
# BIN (default build/bin) is where quorvanectl is.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
bin=$(realpath "${BIN:-build/bin}")
[[ -x $bin/quorvanectl ]] || { echo "apply-process: $bin/quorvanectl is missing; build it first" >&2; exit 1; }
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT

now_ns() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for ((run = 0; run < runs; ++run)); do
  home="$sandbox/user$run"
  mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
  start=$(now_ns)
  sleep 0.3
  echo $(($(now_ns) - start)) >>"$sandbox/sleep"
  start=$(now_ns)
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_STATE_HOME="$home/.local/state" XDG_RUNTIME_DIR="$home/runtime" \
    env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY -u WAYLAND_DISPLAY \
    "$bin/quorvanectl" --device "emulator:$home/mouse" apply >/dev/null
  echo $(($(now_ns) - start)) >>"$sandbox/apply"
done
sleep_ms=$(median <"$sandbox/sleep" | awk '{ printf "%.1f", $1 / 1e6 }')
apply_ms=$(median <"$sandbox/apply" | awk '{ printf "%.1f", $1 / 1e6 }')
printf 'sleep 0.3          %7s ms\n' "$sleep_ms"
printf 'quorvanectl apply  %7s ms\n' "$apply_ms"
awk -v a="$apply_ms" -v s="$sleep_ms" -v r="$runs" \
  'BEGIN { printf "ratio              %7.3f x   (medians of %d runs; goal: 1.08 x or less)\n", a / s, r }'
