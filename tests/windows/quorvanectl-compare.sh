#!/usr/bin/env bash
# quorvanectl on Linux and quorvanectl.exe under Wine (WINEPREFIX set by the
# caller) run the same commands, each on a virtual mouse and stored state of
# its own; the mouse memory and the exported profile must come out
# byte-identical, and the Windows values must be in the registry.
#   quorvanectl-compare.sh LINUX_QUORVANECTL WINDOWS_QUORVANECTL_EXE WORK_FOLDER
set -euo pipefail
linux=$1
windows=$2
work=$3
mkdir -p "$work/linux-home" "$work/linux-mouse" "$work/windows-mouse"

fail() {
  echo "windows-test: FAILED: $*" >&2
  exit 1
}

on_linux() {
  # Nothing of the caller's desktop is reached or changed.
  env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u XDG_CURRENT_DESKTOP \
    -u XDG_SESSION_TYPE -u XDG_DOCUMENTS_DIR GSETTINGS_BACKEND=memory HOME="$work/linux-home" \
    XDG_CONFIG_HOME="$work/linux-home/.config" XDG_RUNTIME_DIR="$work/linux-home" \
    "$linux" --device "emulator:$work/linux-mouse" "$@"
}
on_windows() {
  # Wine names the Linux root Z:, so the folders are the same ones.
  wine "$windows" --device "emulator:Z:$work/windows-mouse" "$@" | tr -d '\r'
}

for side in on_linux on_windows; do
  "$side" profile switch 2 >/dev/null || fail "$side: profile switch"
  "$side" apply >/dev/null || fail "$side: apply"
done
on_linux profile export "$work/linux.pfd" >/dev/null || fail "Linux export"
on_windows profile export "Z:$work/windows.pfd" >/dev/null || fail "Windows export"

# Apply stamps the mouse, and the profile its record, with the local date and
# time (a day count with the time of day as its fraction, 8 bytes): the runs
# differ there by the seconds between them, and must agree on the day.
day_at() { od -A n -t f8 -j "$2" -N 8 "$1" | awk '{ printf "%d", $1 }'; }
same_but_stamp() { # FILE FILE STAMP_OFFSET
  cmp -n "$3" "$1" "$2" >/dev/null && cmp -i "$(($3 + 8))" "$1" "$2" >/dev/null &&
    [ "$(day_at "$1" "$3")" = "$(day_at "$2" "$3")" ] && [ "$(day_at "$1" "$3")" -gt 40000 ]
}
same_but_stamp "$work/linux-mouse/memory.bin" "$work/windows-mouse/memory.bin" 16 ||
  fail "the mouse memory after apply differs between Linux and Windows"
same_but_stamp "$work/linux.pfd" "$work/windows.pfd" 64 || fail "the exported .pfd files differ"

registry=$(wine reg query 'HKCU\software\Quorvanegmmouse' | tr -d '\r')
echo "$registry" | grep -Eiq '^ +ProfileID +REG_DWORD +0x1$' ||
  fail "ProfileID 1 is not in the Wine registry: $registry"
[ "$(echo "$registry" | grep -c 'REG_BINARY')" -ge 6 ] ||
  fail "the profile records are not in the Wine registry: $registry"
echo "windows-test: quorvanectl.exe matches the Linux build (memory.bin, .pfd, registry)"
