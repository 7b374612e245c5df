#!/usr/bin/env bash
# Fuzzes every reader of outside data with libFuzzer: builds the targets of
# tests/fuzz with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz, then runs each for SECONDS (default 60) starting from its seed
# corpus in tests/data/fuzz. New inputs collect in build-fuzz/corpus; a
# finding is saved in build-fuzz/findings and makes the script fail.
#
#   bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/install-deps.sh clang-14 libclang-rt-14-dev

CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVANE_SANITIZE=ON -DQUORVANE_FUZZ=ON -DQUORVANE_TESTS=OFF >/dev/null
cmake --build build-fuzz --target fuzz_targets -j 2

# Targets that read files write each input to a scratch folder: in memory
# where possible, as a disk file system makes that the slowest step.
[ -w /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
rm -rf build-fuzz/findings
mkdir -p build-fuzz/findings build-fuzz/logs
total_runs=0
failed=()
# Inputs up to one byte past the reader's size cap, where libFuzzer's own
# default (the largest seed, at least 4 KiB) would stop short of it.
max_len() {
  case "$1" in
  fuzz_app_profile_rules) echo $((256 * 1024 + 1)) ;; # kAppProfileRulesFileLimit
  *) echo 0 ;;                                          # libFuzzer's default
  esac
}
printf '%-24s %12s %10s %s\n' target executions exec/s findings
for program in build-fuzz/fuzz/fuzz_*; do
  name=$(basename "$program")
  mkdir -p "build-fuzz/corpus/$name"
  log="build-fuzz/logs/$name.log"
  status=0
  "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    -max_len="$(max_len "$name")" \
    -artifact_prefix="build-fuzz/findings/$name-" \
    "build-fuzz/corpus/$name" "tests/data/fuzz/$name" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  findings=$(find build-fuzz/findings -name "$name-*" | wc -l)
  printf '%-24s %12s %10s %s\n' "$name" "${runs:-?}" "${speed:-?}" "$findings"
  total_runs=$((total_runs + ${runs:-0}))
  if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
    failed+=("$name")
  fi
done
echo "total executions: $total_runs"
if [ ${#failed[@]} -ne 0 ]; then
  echo "findings in: ${failed[*]} (see build-fuzz/findings and build-fuzz/logs)" >&2
  exit 1
fi
