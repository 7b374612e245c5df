#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test; then runs the unit tests again in the optimized build
# (build/, the one scripts/run.sh starts), and the kernel test on its
# programs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
started=$SECONDS
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_SANITIZE=ON
cmake --build build-test
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-test --output-on-failure -j "$(nproc)"
# Every program must at least start and explain itself.
# Shared libraries beside them (libuiHook.so) are loaded by the programs, not run.
for program in build-test/bin/*; do
  case "$program" in *.so | *.so.*) continue ;; esac
  [ -f "$program" ] && [ -x "$program" ] &&
    DBUS_SESSION_BUS_ADDRESS=disabled: "$program" --help >/dev/null
done
echo "smoke: every program answered --help"
echo "test: the sanitizer build and its tests took $((SECONDS - started)) s"

# The optimizer may break what the sanitizer build passed (it did once: a
# compiler fault), so the unit tests run again on the code users run. The
# tests that need Xvfb or a private bus stay with the sanitizer build.
started=$SECONDS
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)" -L unit
echo "test: the optimized build and its unit tests took $((SECONDS - started)) s"

# The same programs against a real kernel's HID stack, in a VM (skipped, and
# says so, where qemu cannot be installed).
bash scripts/kernel-test.sh
# The Debian package, installed and run from its installed paths (skipped,
# and says so, where its tools cannot be installed).
bash scripts/package-test.sh
# The Windows build under Wine (skipped, and says so, where it cannot be had).
bash scripts/windows-test.sh
