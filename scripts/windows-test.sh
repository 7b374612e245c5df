#!/usr/bin/env bash
# The Windows build, cross-compiled with mingw-w64 into build-windows/ and
# run under Wine in a fresh prefix of its own, on an Xvfb display of its own
# (no DISPLAY or session bus of the caller is used):
# - the test programs of the core and of the Windows platform layer, among
#   them uiHook.dll against keys injected with SendInput, and the
#   filter-driver component against Wine's devices and service manager;
# - quorvanectl.exe against the virtual mouse, next to the Linux build's
#   quorvanectl (build-test/, as scripts/test.sh leaves it): the same
#   commands must leave byte-identical mouse memory and .pfd files, and the
#   values must appear in the Wine registry.
# As root it installs what it needs; otherwise, or when that fails, it says
# "windows-test: SKIPPED" with the reason and ends successfully.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
linux_build=${QUORVANE_LINUX_BUILD:-build-test}
started=$(date +%s)

skip() {
  echo "windows-test: SKIPPED: $*"
  exit 0
}
fail() {
  echo "windows-test: FAILED: $*" >&2
  exit 1
}

# --- what the cross build and Wine need ---
missing=()
for p in g++-mingw-w64-x86-64-posix wine64 wine googletest xvfb cmake ninja-build; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  [ "$(id -u)" -eq 0 ] || skip "${missing[*]} missing, and only root may install them"
  export DEBIAN_FRONTEND=noninteractive
  { apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"; } ||
    skip "cannot install ${missing[*]}"
fi
[ -x "$linux_build/bin/quorvanectl" ] ||
  fail "no Linux quorvanectl in $linux_build/bin to compare with (run scripts/test.sh)"

# --- a display and a Wine prefix of this run's own ---
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-wine.XXXXXX")
xvfb_pid=
cleanup() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
for display in $(seq 90 120); do
  [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] || break
done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEARCH=win64
# The install by hand on one of the prefix's own HID devices is not run
# here: in a fresh prefix, Wine does not come back from that device's
# restart. It runs where QUORVANE_DISPOSABLE_SYSTEM is set by hand. Nor is
# the installer tool's start: in a fresh prefix the program Wine starts for
# it does not end.
export GTEST_FILTER=-WinFilterDriver.StartsTheInstallerToolInItsFolderAndWaitsForIt
# No Mono or Gecko installer dialogs in the prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="
wine wineboot --init >/dev/null 2>&1 || fail "wineboot could not create the prefix"
wineserver -w
prefix_ready=$(date +%s)

# --- the cross build (ui.local is compiled by the Windows tool under Wine) ---
# ccache only where it is installed, as in scripts/build.sh; an empty value
# clears one an earlier configure cached.
launcher=$(command -v ccache || true)
cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" -DCMAKE_C_COMPILER_LAUNCHER="$launcher" >/dev/null
cmake --build build-windows
built=$(date +%s)

# --- the test programs, each run by ctest through Wine ---
ctest --test-dir build-windows --output-on-failure || fail "test programs failed under Wine"

# --- quorvanectl.exe next to the Linux build ---
bash tests/windows/quorvanectl-compare.sh "$linux_build/bin/quorvanectl" \
  build-windows/bin/quorvanectl.exe "$work/compare"

finished=$(date +%s)
echo "windows-test: passed in $((finished - started)) s" \
  "(prefix $((prefix_ready - started)) s, build $((built - prefix_ready)) s," \
  "tests $((finished - built)) s)"
