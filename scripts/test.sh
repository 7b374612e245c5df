#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_SANITIZE=ON
cmake --build build-test
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-test --output-on-failure -j "$(nproc)"
# Every program must at least start and explain itself.
# Shared libraries beside them (libuiHook.so) are loaded by the programs, not run.
for program in build-test/bin/*; do
  case "$program" in *.so | *.so.*) continue ;; esac
  [ -f "$program" ] && [ -x "$program" ] && "$program" --help >/dev/null
done
echo "smoke: every program answered --help"
# The same programs against a real kernel's HID stack, in a VM (skipped, and
# says so, where qemu cannot be installed).
bash scripts/kernel-test.sh
# The Debian package, installed and run from its installed paths (skipped,
# and says so, where its tools cannot be installed).
bash scripts/package-test.sh
# The Windows build under Wine (skipped, and says so, where it cannot be had).
bash scripts/windows-test.sh
