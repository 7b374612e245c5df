#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh, from the optimized build in
# build/), checks it with lintian and the desktop's validators, installs it,
# runs the installed programs from their installed paths only, purges it and
# checks that nothing of it is left; then installs with DESTDIR into a
# staging folder to prove the install relocatable. Installs what it needs as
# root; elsewhere it says why it is skipped and ends with 0.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

skip() {
  echo "package-test: SKIPPED: $*"
  exit 0
}
fail() {
  echo "package-test: FAIL: $*" >&2
  exit 1
}
step() { echo "package-test: $*"; }

[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
command -v apt-get >/dev/null 2>&1 || skip "no apt-get on this machine"
tools=(lintian dpkg-dev file desktop-file-utils appstream scdoc man-db udev bash-completion dbus)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  { apt-get update && apt-get install -y --no-install-recommends "${missing[@]}"; } >/dev/null 2>&1 ||
    skip "cannot install ${missing[*]}"
fi
# A package left from an earlier run would hide what this one installs.
if dpkg-query -W quorvane >/dev/null 2>&1; then
  apt-get purge -y quorvane >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# --- the package ---
bash scripts/package.sh
debs=(build-package/quorvane_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one package in build-package/"
deb=$repo/${debs[0]}

step "lintian"
lintian --display-level '>=warning' "$deb" >"$work/lintian.txt" 2>&1 || true
cat "$work/lintian.txt"
if grep -q '^E: ' "$work/lintian.txt"; then
  fail "lintian reports errors"
fi

step "what the package holds"
dpkg-deb -x "$deb" "$work/unpacked"
dpkg-deb -I "$deb" control
for program in quorvane quorvane-monitor quorvanectl; do
  [ -x "$work/unpacked/usr/bin/$program" ] || fail "usr/bin/$program is missing"
  [ -f "$work/unpacked/usr/share/man/man1/$program.1.gz" ] || fail "the man page of $program is missing"
done
# Nothing of the build machine: neither the source nor the build folder.
if grep -rlF -e "$repo" "$work/unpacked"; then
  fail "files above hold the build machine's path $repo"
fi
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in *libqt6widgets6*) ;; *) fail "Depends was not computed from the libraries: $depends" ;; esac
desktop-file-validate "$work"/unpacked/usr/share/applications/*.desktop \
  "$work"/unpacked/etc/xdg/autostart/*.desktop
appstreamcli validate --no-net "$work/unpacked/usr/share/metainfo/org.quorvane.Quorvane.metainfo.xml"

step "apt-get install ./$(basename "$deb")"
# apt takes a local file given with a path; it runs the postinst, which must
# do no harm where udev does not run.
DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "apt-get install"; }
dpkg-query -L quorvane >"$work/files.txt"

# The installed programs run in an environment of their own: the installed
# PATH only, a home of their own, no display and no session bus of the
# caller's, and a working directory outside the repository.
home=$work/home
mouse=$work/mouse
mkdir -p "$home" "$mouse" "$work/run"
chmod 700 "$work/run"
installed_env=(env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$home" XDG_CONFIG_HOME="$home/.config"
  XDG_RUNTIME_DIR="$work/run" LANG=C.UTF-8)
run_installed() { (cd "$work" && "${installed_env[@]}" "$@"); }
case "$(run_installed sh -c 'echo "$PATH"; env')" in *build*) fail "a build folder reaches the programs" ;; esac

step "quorvanectl status"
run_installed quorvanectl --device "emulator:$mouse" status >"$work/status.txt"
cat "$work/status.txt"
libdir=$(dirname "$(grep '/libuiHook.so$' "$work/files.txt")")
for line in "program_folder: /usr/share/quorvane" "config_ini: present" "ui_local: present" \
  "library_folder: $libdir" "hook_library: present" "mouse: present"; do
  grep -qx "$line" "$work/status.txt" || fail "status lacks \"$line\""
done
[ "$libdir" != /usr/bin ] && [ "${libdir#/usr/lib/}" != "$libdir" ] ||
  fail "the hook library is not in a private library folder: $libdir"

step "quorvanectl apply"
run_installed quorvanectl --device "emulator:$mouse" apply
grep -q '^SET ' "$mouse/transfers.log" || fail "apply wrote nothing to the virtual mouse"

step "quorvane on the offscreen platform"
# The window starts the installed monitor; both run on a private bus in a PID
# namespace of their own, so that whatever the window starts ends with it.
registry=$home/.config/quorvane/registry
cat >"$work/window.sh" <<'WINDOW'
set -u
QT_QPA_PLATFORM=offscreen quorvane --device "emulator:$1" 2>"$2/window.err" &
window=$!
owned() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null | grep -q true
}
for _ in $(seq 600); do
  owned org.quorvane.Configuration && owned org.quorvane.Monitor && break
  sleep 0.1
done
owned org.quorvane.Configuration || { echo "the window did not come up"; cat "$2/window.err"; exit 1; }
owned org.quorvane.Monitor || { echo "the window did not start the installed monitor"; exit 1; }
gdbus call --session --dest org.quorvane.Configuration --object-path /org/quorvane/Configuration \
  --method org.quorvane.Configuration.Close >/dev/null
wait "$window"
WINDOW
run_installed unshare --pid --fork --kill-child dbus-run-session -- bash "$work/window.sh" "$mouse" "$work" ||
  fail "the installed window"
# The profile set and the state record, saved at the first start (one file
# a value, named "@" and the value's name in lower case).
for value in LK3ProfileSettingGroup.pfd LK3PROFILE.pfd; do
  [ -n "$(find "$registry" -type f -iname "@$value")" ] ||
    fail "the window did not make its first-run save of $value"
done

step "man quorvanectl"
run_installed env MANWIDTH=80 man quorvanectl >"$work/man.txt" 2>&1 || { cat "$work/man.txt"; fail "man quorvanectl"; }
for heading in NAME SYNOPSIS COMMANDS "EXIT STATUS"; do
  grep -q "^$heading" "$work/man.txt" || fail "man quorvanectl has no $heading"
done

step "the udev rule"
rule=$(grep '/rules\.d/70-quorvane\.rules$' "$work/files.txt")
[ -f "$rule" ] || fail "the udev rule is not installed"
if udevadm verify --help >/dev/null 2>&1; then
  udevadm verify "$rule"
else
  # udevadm before 253 has no verify; udevadm test reads every rules file and
  # names the line of any it cannot parse, without udevd running.
  node=$(ls -d /sys/class/hidraw/hidraw* 2>/dev/null | head -n 1 || true)
  udevadm test --action=add "${node:-/sys/class/mem/null}" >"$work/udev.txt" 2>&1 || true
  grep -q "70-quorvane.rules" "$work/udev.txt" || { cat "$work/udev.txt"; fail "udevadm did not read the rule"; }
  if grep -E "70-quorvane\.rules:[0-9]+" "$work/udev.txt"; then
    fail "udevadm cannot parse the rule"
  fi
fi

step "bash completion of the installed quorvanectl"
completion=$(run_installed bash -c 'source /usr/share/bash-completion/bash_completion
  _completion_loader quorvanectl
  COMP_WORDS=(quorvanectl profile "")
  COMP_CWORD=2
  COMP_LINE="quorvanectl profile "
  COMP_POINT=${#COMP_LINE}
  $(complete -p quorvanectl | sed "s/.*-F \([^ ]*\) .*/\1/") quorvanectl "" profile
  echo "${COMPREPLY[*]}"')
[ "$completion" = "show list switch export import reset" ] || fail "completion gave \"$completion\""

step "apt-get purge"
DEBIAN_FRONTEND=noninteractive apt-get purge -y quorvane >"$work/purge.log" 2>&1 ||
  { cat "$work/purge.log"; fail "apt-get purge"; }
left=()
while IFS= read -r path; do
  [ -d "$path" ] && [ ! -L "$path" ] && continue # folders shared with other packages
  [ -e "$path" ] || [ -L "$path" ] && left+=("$path")
done <"$work/files.txt"
for folder in /usr/share/quorvane /usr/share/doc/quorvane "$libdir"; do
  [ -e "$folder" ] && left+=("$folder")
done
[ ${#left[@]} -eq 0 ] || fail "left behind: ${left[*]}"

step "cmake --install with DESTDIR"
DESTDIR=$work/stage cmake --install build >/dev/null
stage_bin=$work/stage/usr/bin
run_installed "$stage_bin/quorvanectl" --help >/dev/null
run_installed "$stage_bin/quorvanectl" --device emulator status >"$work/stage-status.txt"
grep -qx "program_folder: $work/stage/usr/share/quorvane" "$work/stage-status.txt" &&
  grep -qx "hook_library: present" "$work/stage-status.txt" ||
  { cat "$work/stage-status.txt"; fail "the staged quorvanectl does not find its files"; }

echo "package-test: PASS"
