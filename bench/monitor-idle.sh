#!/usr/bin/env bash
# The tray monitor's idle resident memory against a bare Qt program with a
# QSystemTrayIcon (bench_bare_tray), measured the same way and alternately:
# each starts on an Xvfb server and a session bus of their own (no tray
# host), settles for 3 s, and is then watched for SECONDS: its resident
# memory, its threads, and its wake-ups (the context switches of all its
# threads meanwhile). Prints the medians and the ratio.
#
#   bench/monitor-idle.sh [RUNS [SECONDS]]     (3 runs of 10 s unless told)
#
# BIN (default build/bin) is where quorvane-monitor and bench_bare_tray are.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
watch=${2:-10}
bin=$(realpath "${BIN:-build/bin}")
for program in quorvane-monitor bench_bare_tray; do
  [[ -x $bin/$program ]] || { echo "monitor-idle: $bin/$program is missing; build it first" >&2; exit 1; }
done

if [[ -z ${QV_BENCH_INSIDE:-} ]]; then
  sandbox=$(mktemp -d)
  trap 'kill "$xvfb" 2>/dev/null; rm -rf "$sandbox"' EXIT
  mkdir -p "$sandbox/home" "$sandbox/config" "$sandbox/runtime" "$sandbox/mouse"
  chmod 700 "$sandbox/runtime"
  exec 3>"$sandbox/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null &
  xvfb=$!
  for _ in $(seq 100); do [[ -s $sandbox/display ]] && break; sleep 0.1; done
  exec 3>&-
  HOME="$sandbox/home" XDG_CONFIG_HOME="$sandbox/config" XDG_RUNTIME_DIR="$sandbox/runtime" \
    DISPLAY=":$(cat "$sandbox/display")" QT_QPA_PLATFORM=xcb QV_BENCH_INSIDE=1 \
    QV_BENCH_MOUSE="$sandbox/mouse" env -u WAYLAND_DISPLAY \
    dbus-run-session -- "$0" "$@"
  exit
fi

# Sum of the context switches of all threads of process $1.
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/ctxt_switches/ { n += $2 } END { print n + 0 }'
}

measure() { # prints "KiB threads wake-ups"
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 3
  local before rss threads after
  before=$(switches "$pid")
  sleep "$watch"
  after=$(switches "$pid")
  rss=$(awk '/^VmRSS:/ { print $2 }' /proc/"$pid"/status)
  threads=$(awk '/^Threads:/ { print $2 }' /proc/"$pid"/status)
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$rss $threads $((after - before))"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: >"$QV_BENCH_MOUSE.bare"
: >"$QV_BENCH_MOUSE.monitor"
for ((run = 0; run < runs; ++run)); do
  measure "$bin/bench_bare_tray" >>"$QV_BENCH_MOUSE.bare"
  measure "$bin/quorvane-monitor" --device "emulator:$QV_BENCH_MOUSE" >>"$QV_BENCH_MOUSE.monitor"
done
column() { awk -v c="$2" '{ print $c }' "$1" | median; }
bare_kib=$(column "$QV_BENCH_MOUSE.bare" 1)
monitor_kib=$(column "$QV_BENCH_MOUSE.monitor" 1)
printf 'program            resident  threads  wake-ups in %s s\n' "$watch"
printf 'bare tray program  %6s KiB  %5s  %6s\n' "$bare_kib" \
  "$(column "$QV_BENCH_MOUSE.bare" 2)" "$(column "$QV_BENCH_MOUSE.bare" 3)"
printf 'quorvane-monitor   %6s KiB  %5s  %6s\n' "$monitor_kib" \
  "$(column "$QV_BENCH_MOUSE.monitor" 2)" "$(column "$QV_BENCH_MOUSE.monitor" 3)"
awk -v m="$monitor_kib" -v b="$bare_kib" -v r="$runs" \
  'BEGIN { printf "ratio              %6.2f x   (medians of %d runs; goal: 1.2 x or less, 0 wake-ups)\n", m / b, r }'
