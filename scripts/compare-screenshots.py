#!/usr/bin/env python3
"""Compares two folders of PNG screenshots pixel by pixel.

    compare-screenshots.py BEFORE AFTER

Prints one line per file that differs (or is missing on one side) with the
number of differing pixels and their bounding box, then a summary. Exits 1
when anything differs. Needs nothing beyond the Python standard library.
"""
import struct
import sys
import zlib
from pathlib import Path

CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def decode(path):
    """Returns (width, height, bytes per pixel, rows of raw pixel bytes)."""
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = 8, [], None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or interlace or colour not in CHANNELS:
        raise ValueError(f"{path}: only 8-bit non-interlaced PNG files are read")
    bpp = CHANNELS[colour]
    raw = zlib.decompress(b"".join(idat))
    stride = width * bpp
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 0xFF
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 0xFF
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = previous[i]
                c = previous[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, bpp, rows


def compare(before, after):
    """Returns None when equal, else a description of the difference."""
    if before.read_bytes() == after.read_bytes():
        return None
    w1, h1, bpp1, rows1 = decode(before)
    w2, h2, bpp2, rows2 = decode(after)
    if (w1, h1) != (w2, h2):
        return f"size {w1}x{h1} -> {w2}x{h2}"
    if bpp1 != bpp2:
        return f"pixel format changed ({bpp1} -> {bpp2} bytes a pixel)"
    count, box = 0, None
    for y, (r1, r2) in enumerate(zip(rows1, rows2)):
        if r1 == r2:
            continue
        for x in range(w1):
            if r1[x * bpp1:(x + 1) * bpp1] != r2[x * bpp1:(x + 1) * bpp1]:
                count += 1
                box = (x, y, x, y) if box is None else (
                    min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y))
    if count == 0:
        return None
    return f"{count} pixels differ within x {box[0]}..{box[2]}, y {box[1]}..{box[3]}"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    before, after = Path(sys.argv[1]), Path(sys.argv[2])
    names = sorted({p.name for p in before.glob("*.png")} | {p.name for p in after.glob("*.png")})
    differing = 0
    for name in names:
        if not (before / name).exists() or not (after / name).exists():
            print(f"{name}: only in {'AFTER' if (after / name).exists() else 'BEFORE'}")
            differing += 1
            continue
        result = compare(before / name, after / name)
        if result:
            print(f"{name}: {result}")
            differing += 1
    print(f"{len(names) - differing} of {len(names)} screenshots identical pixel for pixel")
    sys.exit(1 if differing else 0)


if __name__ == "__main__":
    main()
