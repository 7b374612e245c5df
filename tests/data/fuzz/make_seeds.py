#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets (tests/fuzz). Run from this
folder; findings that a fuzzing run adds beside the seeds are kept as they are.

Patch inputs follow ApplyPatches: a 24-bit little-endian offset into the
record, a length byte and the bytes."""
import os
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.dirname(HERE)
ROOT = os.path.dirname(os.path.dirname(DATA))

# Offsets in the records (pubunit_larkspur.h).
CONFIG = 872                      # TMouseProfileInfo.ConfigInfo
BUTTON = 3772                     # sizeof TBUTTONFUNCINFO
FUNCTION_INDEX = 3754             # TBUTTONFUNCINFO.FunctionIndex
FUNCTION_CODE = 3760
LIBRARY = 86592                   # TMouseProfileInfo.MacroKeyInfoList
MACRO = 892                       # sizeof TMACROKEYINFO
SETTING = 12                      # TProfileSettingGroup.ProfileSettingList
SETTING_SIZE = 6190


def patch(offset, data):
    return struct.pack('<HBB', offset & 0xFFFF, offset >> 16, len(data)) + data


def part(data):
    return b'\xff\xff' if data is None else struct.pack('<H', len(data)) + data


def write(target, name, data):
    folder = os.path.join(HERE, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


def copy(target, source, name=None):
    folder = os.path.join(HERE, target)
    os.makedirs(folder, exist_ok=True)
    shutil.copy(source, os.path.join(folder, name or os.path.basename(source)))


def u16(text):
    return text.encode('utf-16-le')


# .pfd import: mode 0 the file as it is, mode 1 patches over the factory profile.
write('fuzz_profile_file', 'empty-file', b'\x00')
write('fuzz_profile_file', 'header-only', b'\x00' + struct.pack('<i', 259) + bytes(68))
write('fuzz_profile_file', 'factory', b'\x01')
write('fuzz_profile_file', 'old-version', b'\x01' + patch(0, struct.pack('<i', 258)))
write('fuzz_profile_file', 'function-index-out-of-table',
      b'\x01' + patch(CONFIG + FUNCTION_INDEX, b'\xff\x7f'))
write('fuzz_profile_file', 'macro-button-bad-code',
      b'\x01' + patch(CONFIG + 6 * BUTTON + FUNCTION_CODE, struct.pack('<i', -1)))
write('fuzz_profile_file', 'library-count-past-capacity',
      b'\x01' + patch(LIBRARY + 18732, b'\xff\xff'))
write('fuzz_profile_file', 'macro-action-count-huge',
      b'\x01' + patch(LIBRARY + 768, struct.pack('<i', 0x7FFFFFFF)))
write('fuzz_profile_file', 'macro-action-count-negative',
      b'\x01' + patch(CONFIG + 6 * BUTTON + 24 + 768, struct.pack('<i', -5)))
write('fuzz_profile_file', 'cpi-levels-out-of-range',
      b'\x01' + patch(CONFIG + 71790, b'\xff\xff') + patch(CONFIG + 71688, b'\xff\xff\xff\x7f'))
write('fuzz_profile_file', 'report-rate-and-light',
      b'\x01' + patch(CONFIG + 71684, b'\x07\x00') + patch(CONFIG + 82054, b'\xff' * 6))

# Stored records: selector (0 set, 1 state, 2 profile 1, 3 recorded macro;
# bit 7 patches the program's own record).
write('fuzz_stored_records', 'set-empty', b'\x00')
write('fuzz_stored_records', 'set-factory', b'\x80')
write('fuzz_stored_records', 'set-slots-out-of-range',
      b'\x80' + patch(0, struct.pack('<i', 7)) + patch(4, struct.pack('<ii', 9, -1)))
write('fuzz_stored_records', 'set-file-storage-climbing-name',
      b'\x80' + patch(SETTING + 6188, b'\x01') + patch(SETTING + 4098, u16('../x.pfd\0')))
write('fuzz_stored_records', 'set-name-without-terminator',
      b'\x80' + patch(SETTING + SETTING_SIZE + 4098, u16('A' * 21)))
write('fuzz_stored_records', 'state-short', b'\x01' + bytes(10))
write('fuzz_stored_records', 'state-language-out-of-range',
      b'\x81' + patch(30950, b'\x63\x00\xc8'))
write('fuzz_stored_records', 'profile-short', b'\x02' + struct.pack('<i', 259))
write('fuzz_stored_records', 'profile-factory', b'\x82')
write('fuzz_stored_records', 'profile-bad-function',
      b'\x82' + patch(CONFIG + 2 * BUTTON + FUNCTION_INDEX, b'\x25\x00'))
write('fuzz_stored_records', 'macro-empty', b'\x03')
write('fuzz_stored_records', 'macro-action-count-huge',
      b'\x83' + patch(768, struct.pack('<i', 100000)))

# .macro files.
copy('fuzz_macro_file', os.path.join(DATA, 'macros', 'golden.macro'))
write('fuzz_macro_file', 'empty', b'')
write('fuzz_macro_file', 'short', bytes([4, 0, 1, 0, 4, 0]))
macro = bytearray(892)
struct.pack_into('<i', macro, 768, 1000)
macro[780:880] = u16('N' * 50)
struct.pack_into('<I', macro, 880, 259)
write('fuzz_macro_file', 'count-past-capacity-name-unterminated', bytes(macro))
macro = bytearray(892)
for i, (kind, state, value) in enumerate([(4, 1, 0x04), (6, 0, 2000), (4, 0, 0x04), (1, 1, 1),
                                           (1, 0, 1), (5, 1, 0xE9), (3, 0, 0xFF), (2, 0, 0x0101),
                                           (9, 1, 0xFFFF), (4, 1, 0x1FF)]):
    struct.pack_into('<HHH', macro, 6 * i, kind, state, value)
struct.pack_into('<iHH', macro, 768, 10, 0, 3)
macro[780:788] = u16('Mix\0')
struct.pack_into('<I', macro, 880, 259)
write('fuzz_macro_file', 'every-kind-and-loop', bytes(macro))

# ui.local.
for folder in ('localisation', os.path.join('localisation', 'broken')):
    for name in sorted(os.listdir(os.path.join(DATA, folder))):
        if name.endswith('.ui.local'):
            copy('fuzz_ui_local', os.path.join(DATA, folder, name))

# config.ini.
for name in sorted(os.listdir(os.path.join(DATA, 'app'))):
    if os.path.isfile(os.path.join(DATA, 'app', name)):
        copy('fuzz_config_ini', os.path.join(DATA, 'app', name))
copy('fuzz_config_ini', os.path.join(ROOT, 'data', 'config.ini'), 'shipped.ini')
write('fuzz_config_ini', 'device-list',
      b'[IncludeHIDDeviceList]\nid1=HID\\VID_3F0E&PID_0A51\nid2=\nid3=x\n[OtherConfig]\nNoLogo=99999999999\n')

# Report descriptors: a length byte, an input report, the descriptor.
for name in sorted(os.listdir(os.path.join(DATA, 'hid'))):
    with open(os.path.join(DATA, 'hid', name), 'rb') as f:
        descriptor = f.read()
    write('fuzz_report_descriptor', name, b'\x00' + descriptor)
    write('fuzz_report_descriptor', 'with-report-' + name, b'\x04\x01\xff\x00\x00' + descriptor)

# Device answers: the bytes of every answer in order.
write('fuzz_device_answers', 'all-zero', b'')
write('fuzz_device_answers', 'all-ones', b'\xff' * 600)
# The first answer's header asks for a read of 4096 bytes next.
write('fuzz_device_answers', 'answer-header-asks-more', bytes([3, 0, 0, 0, 0x10, 0xFA, 0xFA]) + bytes(8))
write('fuzz_device_answers', 'answer-header-other-command', bytes([0x80, 0xFF, 0, 0, 0, 0, 0]) + bytes(8))

# hidraw sysfs: uevent, report_descriptor, bInterfaceNumber, bNumInterfaces, bcdDevice.
with open(os.path.join(DATA, 'hid', 'virtual-mouse.bin'), 'rb') as f:
    mouse = f.read()
with open(os.path.join(DATA, 'hid', 'composite-keyboard.bin'), 'rb') as f:
    keyboard = f.read()
uevent = b'DRIVER=hid-generic\nHID_ID=0003:00003F0E:00000A51\nHID_NAME=Mouse\n'
write('fuzz_hidraw_sysfs', 'usb-mouse', part(uevent) + part(mouse) + part(b'00\n') + part(b'02\n') + part(b'0102\n'))
write('fuzz_hidraw_sysfs', 'usb-composite', part(uevent) + part(keyboard) + part(b'01\n') + part(b'03\n') + part(None))
write('fuzz_hidraw_sysfs', 'bluetooth-no-parents',
      part(b'HID_ID=0005:0000046D:0000B023\n') + part(mouse) + part(None) + part(None) + part(None))
write('fuzz_hidraw_sysfs', 'no-uevent', part(None) + part(mouse) + part(None) + part(None) + part(None))
write('fuzz_hidraw_sysfs', 'bad-numbers',
      part(b'HID_ID=0003:FFFFFFFFFF:zz\n') + part(b'') + part(b'1FF\n') + part(b'-1\n') + part(b'10000\n'))

# Per-application rules: the test files, a file that reaches the rule limit
# and one with a rule to change.
for name in sorted(os.listdir(os.path.join(DATA, 'app', 'app-profiles'))):
    copy('fuzz_app_profile_rules', os.path.join(DATA, 'app', 'app-profiles', name))
write('fuzz_app_profile_rules', 'at-rule-limit',
      b'{"rules": [' + b','.join(b'{"program": "p%d", "profile": 1}' % i for i in range(1000)) + b']}')
write('fuzz_app_profile_rules', 'rule-to-change',
      b'{"version": 1, "rules": [{"program": "FUZZED-program", "profile": 1, "x": [null, true, 1.5e3, "\\u00e9"]}]}')
write('fuzz_app_profile_rules', 'empty', b'')
# Sizes and depths at the reader's bounds (AppProfileRules.h): 256 KiB, and
# values nested past the 64 levels it reads, as deep as that size allows.
RULES_LIMIT = 256 * 1024
head = b'{"version": 1, "rules": [{"program": "gimp", "profile": 2}], "other": '
at_size = head + b'"' + b'x' * (RULES_LIMIT - len(head) - 3) + b'"}'
assert len(at_size) == RULES_LIMIT
write('fuzz_app_profile_rules', 'at-size-limit', at_size)
write('fuzz_app_profile_rules', 'past-size-limit', at_size + b' ')
levels = (RULES_LIMIT - len(head) - 1) // 2
write('fuzz_app_profile_rules', 'deep-arrays', head + b'[' * levels + b']' * levels + b'}')
levels = (RULES_LIMIT - len(head) - 2) // 6
write('fuzz_app_profile_rules', 'deep-objects', head + b'{"a":' * levels + b'1' + b'}' * levels + b'}')
write('fuzz_app_profile_rules', 'at-depth-limit', head + b'[' * 63 + b']' * 63 + b'}')
write('fuzz_app_profile_rules', 'past-depth-limit', head + b'{"a":' * 64 + b'1' + b'}' * 64 + b'}')
