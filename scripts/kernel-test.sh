#!/usr/bin/env bash
# The programs against a real kernel HID stack. Debian's own kernel boots in
# qemu (TCG) from a small initramfs; inside, quorvane-uhid-mouse makes the
# virtual mouse a real HID device through the kernel's uhid driver, and
# tests/kernel/vm-init.sh runs quorvanectl against its /dev/hidraw node:
# listing through sysfs and libudev, Apply and read-back, the immediate
# commands, removal and arrival, the permission message and the udev rule.
#
#   bash scripts/kernel-test.sh               a sound mouse, which must pass, then
#                                             one that flips a byte in every
#                                             answer, which must fail
#   bash scripts/kernel-test.sh --fault F     one boot with the mouse broken by F
#                                             (flip-answer-byte, no-vendor-collection);
#                                             passes when the checks fail
#
# As root it installs qemu-system-x86, busybox-static and cpio when they are
# missing; when qemu cannot be had, the test is skipped and says so. The kernel
# package is only unpacked (apt-get download, dpkg-deb -x) into build-kernel/vm,
# where it stays for later runs.
set -euo pipefail
cd "$(dirname "$0")/.."

faults=(none flip-answer-byte)
case "${1:-}" in
"") ;;
--fault)
  [ $# -eq 2 ] || { echo "usage: $0 [--fault FAULT]" >&2; exit 2; }
  faults=("$2")
  ;;
*)
  echo "usage: $0 [--fault FAULT]" >&2
  exit 2
  ;;
esac

work=build-kernel/vm
boot_timeout=90

skip() {
  echo "kernel-test: SKIPPED: $*"
  exit 0
}
fail() {
  echo "kernel-test: FAILED: $*" >&2
  exit 1
}
is_root() { [ "$(id -u)" -eq 0 ]; }

# --- what the VM needs on the host ---
missing=()
for p in qemu-system-x86 busybox-static cpio; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  is_root || skip "${missing[*]} missing, and only root may install them"
  export DEBIAN_FRONTEND=noninteractive
  { apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"; } ||
    skip "cannot install ${missing[*]}"
fi
command -v qemu-system-x86_64 >/dev/null || skip "qemu-system-x86_64 is not available"

# --- the kernel: the package linux-image-amd64 depends on, unpacked ---
kernel_package() {
  apt-cache depends linux-image-amd64 2>/dev/null |
    awk '/Depends: linux-image-[0-9]/ { print $2; exit }'
}
package=$(kernel_package)
if [ -z "$package" ] && is_root; then
  apt-get update -qq
  package=$(kernel_package)
fi
[ -n "$package" ] || fail "apt knows no linux-image-amd64 package"
kernel="$work/$package"
if [ ! -e "$kernel/.unpacked" ]; then
  rm -rf "$work"/linux-image-*
  mkdir -p "$kernel"
  (cd "$work" && apt-get download -q "$package") || fail "cannot download $package"
  dpkg-deb -x "$work/${package}"_*.deb "$kernel"
  rm -f "$work"/linux-image-*.deb
  touch "$kernel/.unpacked"
fi
vmlinuz=$(ls "$kernel"/boot/vmlinuz-* | head -n 1)
modules="$kernel/lib/modules/${vmlinuz##*/vmlinuz-}"

# --- the programs, from the optimized build the unit tests ran on ---
bash scripts/build.sh quorvanectl quorvane-uhid-mouse ui_local

# --- the initramfs ---
root="$work/root"
rm -rf "$root"
mkdir -p "$root"/{bin,proc,sys,dev,tmp,modules,opt/quorvane,etc/udev/rules.d}
cp /bin/busybox "$root/bin/busybox"
for applet in $(/bin/busybox --list-full); do
  mkdir -p "$root/$(dirname "$applet")"
  [ -e "$root/$applet" ] || ln -s /bin/busybox "$root/$applet"
done
# Loaded in this order; busybox's insmod cannot read zstd, so unpack here.
for module in hid uhid hid-generic; do
  file=$(find "$modules" -name "$module.ko*" | head -n 1)
  case "$file" in
  *.ko) cp "$file" "$root/modules/$module.ko" ;;
  *.ko.xz) xz -dc "$file" >"$root/modules/$module.ko" ;;
  *.ko.zst) zstd -qdc "$file" >"$root/modules/$module.ko" ;;
  *) fail "the kernel has no module $module" ;;
  esac
done
for program in quorvanectl quorvane-uhid-mouse; do
  cp "build/bin/$program" "$root/opt/quorvane/"
  # The shared libraries, the dynamic loader among them, at their own paths.
  for library in $(ldd "build/bin/$program" | awk '$2 == "=>" && $3 ~ /^\// { print $3 } $1 ~ /^\// { print $1 }'); do
    mkdir -p "$root$(dirname "$library")"
    cp -L "$library" "$root$library"
  done
done
cp build/bin/config.ini build/bin/ui.local "$root/opt/quorvane/"
cp data/70-quorvane.rules "$root/etc/udev/rules.d/"
/bin/busybox sh -n tests/kernel/vm-init.sh || fail "tests/kernel/vm-init.sh is not a valid script"
cp tests/kernel/vm-init.sh "$root/init"
chmod 0755 "$root/init"
(cd "$root" && find . | cpio -o -H newc -R 0:0 --quiet) >"$work/initramfs.cpio"

# --- the boots, side by side (each takes one core); qemu's exit status says
# nothing, the result line in the serial log does ---
boot() {
  timeout "$boot_timeout" qemu-system-x86_64 -accel tcg -m 1024 -smp 1 \
    -kernel "$vmlinuz" -initrd "$work/initramfs.cpio" \
    -append "console=ttyS0 quiet panic=-1 quorvane.fault=$1" \
    -nic none -nographic -no-reboot </dev/null >"$work/serial-$1.log" 2>&1 || true
}
echo "kernel-test: booting $(basename "$vmlinuz"), the mouse's faults: ${faults[*]}"
started=$SECONDS
pids=()
for fault in "${faults[@]}"; do
  boot "$fault" &
  pids+=($!)
done
wait "${pids[@]}"
echo "kernel-test: the VMs took $((SECONDS - started)) s"

status=0
for fault in "${faults[@]}"; do
  log="$work/serial-$fault.log"
  echo "kernel-test: the mouse's fault: $fault"
  tr -d '\r' <"$log" | grep -aE '^(ok|not ok|#) ' || true
  result=$(tr -d '\r' <"$log" | grep -aoE 'KERNEL-TEST RESULT: [A-Z]+' | tail -n 1 || true)
  echo "kernel-test: ${result:-no result} (serial log: $log)"
  case "$fault:$result" in
  *:)
    echo "kernel-test: the VM ended without a result line; its last lines:" >&2
    tr -d '\r' <"$log" | tail -n 30 >&2
    status=1
    ;;
  "none:KERNEL-TEST RESULT: PASS") ;;
  none:*) status=1 ;;
  *":KERNEL-TEST RESULT: FAIL")
    echo "kernel-test: the broken mouse ($fault) was noticed, as it must be"
    ;;
  *)
    echo "kernel-test: the broken mouse ($fault) went unnoticed" >&2
    status=1
    ;;
  esac
done
[ "$status" -eq 0 ] && echo "kernel-test: passed" || fail "see above"
