#!/bin/sh
# The init of the kernel test's VM (see scripts/kernel-test.sh): it loads the
# HID modules, makes the virtual mouse a real HID device through uhid, runs
# quorvanectl against its hidraw node, prints one "ok"/"not ok" line per check
# and a result line, and powers the VM off. The kernel's command line may say
# quorvane.fault=FAULT to break the mouse on purpose.
export PATH=/bin:/sbin:/usr/bin:/usr/sbin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
mount -t tmpfs tmpfs /tmp
echo # the firmware's last line ends without one

Q=/opt/quorvane/quorvanectl
FRONT=/opt/quorvane/quorvane-uhid-mouse
RULE=/etc/udev/rules.d/70-quorvane.rules
MOUSE=/tmp/mouse
export HOME=/tmp/root
DOCS="$HOME/Documents/Gaming Mouse Quorvane"
mkdir -p "$HOME" "$MOUSE"

fault=none
for word in $(cat /proc/cmdline); do
    case "$word" in quorvane.fault=*) fault=${word#quorvane.fault=} ;; esac
done

failures=0
check() {
    name=$1
    shift
    if "$@"; then
        echo "ok - $name"
    else
        echo "not ok - $name"
        failures=$((failures + 1))
    fi
}

finish() {
    sed 's/^/# front: /' /tmp/front.log 2>/dev/null
    echo "# up $(cut -d' ' -f1 /proc/uptime) s"
    if [ "$failures" -eq 0 ]; then
        echo "KERNEL-TEST RESULT: PASS"
    else
        echo "KERNEL-TEST RESULT: FAIL ($failures)"
    fi
    sync
    poweroff -f
}

# Waits up to five seconds for a shell condition.
wait_for() {
    tries=0
    until eval "$1"; do
        tries=$((tries + 1))
        [ "$tries" -ge 100 ] && return 1
        usleep 50000
    done
}

has_line() { grep -q "$1" "$2"; }

for module in hid uhid hid-generic; do
    insmod "/modules/$module.ko" || { echo "not ok - loading $module"; failures=1; finish; }
done

# A blank mouse, so that Apply has to write every byte of both slots. Apply
# keeps each slot's current CPI level as the mouse has it, so those two bytes
# (0x49 and 0x949) are set to the stored profiles' own level.
dd if=/dev/zero of="$MOUSE/memory.bin" bs=1024 count=64 2>/dev/null
for address in 73 2377; do
    printf '\001' | dd of="$MOUSE/memory.bin" bs=1 seek="$address" conv=notrunc 2>/dev/null
done

"$FRONT" --state "$MOUSE" --fault "$fault" >/tmp/front.log 2>&1 &
front=$!
# The device appears after UHID_CREATE2 has returned, once a driver binds.
check "the uhid device gets a hidraw node" \
    wait_for 'has_line started /tmp/front.log && [ -e /dev/hidraw0 ]'

# A second device with the mouse collection alone: it is no Quorvane mouse.
"$FRONT" --fault no-vendor-collection >/tmp/other.log 2>&1 &
other=$!
check "a second device without the vendor collection gets its node" \
    wait_for 'has_line started /tmp/other.log && [ -e /dev/hidraw1 ]'

status_of() { "$Q" status >/tmp/status.out 2>&1; }
check "status runs" status_of
check "status finds the mouse" has_line '^mouse: present$' /tmp/status.out
check "status picks the vendor collection of the first node, and only it" \
    [ "$(grep '^mouse_path:' /tmp/status.out)" = "mouse_path: /dev/hidraw0#col02" ]
check "status lists the vendor collection's hardware IDs" \
    has_line '^mouse_hardware_ids: HID\\VID_3F0E&PID_0A51&Col02 .*HID_DEVICE_UP:FFA0_U:0001 HID_DEVICE$' \
    /tmp/status.out
sed 's/^/# status: /' /tmp/status.out

# The udev rule's PROGRAM, run as udev would for each node (%p is the devpath).
rule_matches() {
    devpath=$(readlink -f "/sys/class/hidraw/$1")
    program=$(sed -n 's/^PROGRAM="\(.*\)", TAG+="uaccess"$/\1/p' "$RULE" | sed "s|%p|${devpath#/sys}|g")
    [ -n "$program" ] && eval "$program"
}
check "the udev rule matches the mouse's node" rule_matches hidraw0
check "the udev rule leaves the other node alone" eval '! rule_matches hidraw1'

apply() { "$Q" apply >/tmp/apply.out 2>&1; }
check "apply writes the mouse" apply
sed 's/^/# apply: /' /tmp/apply.out
check "apply opens and closes the exchange" \
    eval 'has_line "^apply state 0$" /tmp/front.log && has_line "^apply state 1$" /tmp/front.log'

# Every memory write that encode predicts for a slot is in the mouse, each
# read back through hidraw on its own, as the reads of the program go.
slot_as_encoded() {
    "$Q" encode "$DOCS/LK3Profile$(($1 + 1)).pfd" --slot "$1" >"/tmp/encode$1" || return 1
    [ -s "/tmp/encode$1" ] || return 1
    while read -r _ address length bytes; do
        read_back=$("$Q" device read "$address" "$length" | cut -d: -f2 | tr -d ' \n')
        if [ "$read_back" != "$bytes" ]; then
            echo "# slot $1 at $address: encode $bytes"
            echo "# slot $1 at $address: read   $read_back"
            return 1
        fi
    done <"/tmp/encode$1"
}
check "slot 1 holds what encode predicts" slot_as_encoded 0
check "slot 2 holds what encode predicts" slot_as_encoded 1

# device show through hidraw decodes what the mouse's memory file holds.
show_matches_memory() {
    "$Q" device show --json >/tmp/show-hidraw.json &&
        "$Q" --device "emulator:$MOUSE" device show --json >/tmp/show-memory.json &&
        grep -q '"slot": 2' /tmp/show-hidraw.json &&
        cmp /tmp/show-hidraw.json /tmp/show-memory.json
}
check "device show --json reads both slots back" show_matches_memory

# The front notes what the mouse took before it answers the transfer.
light_preview() {
    "$Q" light preview 00ff80 --brightness 3 --breathing 1 &&
        has_line '^light preview ff007f0301$' /tmp/front.log
}
lift() { "$Q" lift 7 && has_line '^lift 7$' /tmp/front.log; }
check "light preview reaches the mouse" light_preview
check "lift reaches the mouse" lift

# Without the udev rule the node is root's alone: a user is told what to do.
printf 'root:x:0:0:root:/tmp/root:/bin/sh\nnobody:x:65534:65534:nobody:/tmp:/bin/sh\n' >/etc/passwd
printf 'root:x:0:\nnogroup:x:65534:\n' >/etc/group
chmod 0600 /dev/hidraw0 /dev/hidraw1
mkdir -p /tmp/user && chmod 0777 /tmp/user
su -s /bin/sh nobody -c "HOME=/tmp/user $Q status" >/tmp/user.out 2>&1
check "a user without access is pointed to the udev rule" \
    has_line "^mouse_problem: permission denied on /dev/hidraw0: install the udev rule $RULE$" \
    /tmp/user.out
sed 's/^/# user status: /' /tmp/user.out

# Removal and arrival, as the kernel announces them (no udevd runs here).
"$Q" device watch >/tmp/watch.out 2>&1 &
watch=$!
check "device watch starts with the mouse present" \
    wait_for 'has_line "^arrival: mouse present$" /tmp/watch.out'
kill -USR1 "$front"
check "device watch sees the mouse go" wait_for 'has_line "^removal: mouse absent$" /tmp/watch.out'
kill -USR2 "$front"
check "device watch sees the mouse come back" \
    wait_for '[ "$(grep -c "^arrival: mouse present$" /tmp/watch.out)" -ge 2 ]'
kill "$watch"
sed 's/^/# watch: /' /tmp/watch.out
back() {
    wait_for '[ "$(grep -c "^started$" /tmp/front.log)" -ge 2 ] && [ -e /dev/hidraw0 ]' &&
        "$Q" device read 0x40 8 >/dev/null
}
check "the mouse answers again after coming back" back

kill "$front" "$other"
wait "$front" "$other"
finish
