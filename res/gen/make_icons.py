#!/usr/bin/env python3
"""Draws the program's icons and writes them as .ico files: 32-bit images with alpha, each size drawn
from the shapes at that size (the sizes the system asks for at 100 to 200 percent).

main.ico       the program icon: a blue key cap with a white lightning bolt
suspended.ico  the tray icon while hotkeys are suspended: the same cap in grey with a red bar

Plain Python, no imaging library: every pixel is computed here.
Run: python3 res/gen/make_icons.py   (writes into res/icons/)
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "icons")
SIZES = (16, 20, 24, 32, 40, 48, 64)


def inside_round_rect(x, y, x0, y0, x1, y1, r):
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def inside_polygon(x, y, pts):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def draw(size, suspended):
    s = size / 32.0
    bolt = [(18, 4), (9, 18), (15, 18), (12, 28), (23, 13), (17, 13), (20, 4)]
    bolt = [(px * s, py * s) for px, py in bolt]
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            fx, fy = x + 0.5, y + 0.5
            a = 0
            r = g = b = 0
            if inside_round_rect(fx, fy, 1 * s, 1 * s, 31 * s, 31 * s, 6 * s):
                a = 255
                t = fy / size
                if suspended:
                    v = int(170 - 60 * t)
                    r, g, b = v, v, v + 8
                else:
                    r, g, b = int(40 + 30 * (1 - t)), int(90 + 60 * (1 - t)), int(200 + 40 * (1 - t))
                if not inside_round_rect(fx, fy, 2.5 * s, 2.5 * s, 29.5 * s, 29.5 * s, 5 * s):
                    r, g, b = (70, 70, 80) if suspended else (16, 40, 110)
                if inside_polygon(fx, fy, bolt):
                    r, g, b = (235, 235, 235) if suspended else (255, 255, 210)
                if suspended and abs((fx - fy)) < 2.2 * s and 4 * s < fx < 28 * s:
                    r, g, b = 210, 30, 30
            row.append((b, g, r, a))
        rows.append(row)
    return rows


def ico_image(size, suspended):
    pixels = draw(size, suspended)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = b"".join(bytes(p) for row in reversed(pixels) for p in row)
    mask_row_bytes = ((size + 31) // 32) * 4
    mask = b""
    for row in reversed(pixels):
        out = bytearray(mask_row_bytes)
        for x, p in enumerate(row):
            if p[3] == 0:
                out[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(out)
    return header + xor + mask


def write_ico(path, suspended):
    images = [ico_image(sz, suspended) for sz in SIZES]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for sz, img in zip(SIZES, images):
        data += struct.pack("<BBBBHHII", sz, sz, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    data += b"".join(images)
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write_ico(os.path.join(OUT, "main.ico"), False)
    write_ico(os.path.join(OUT, "suspended.ico"), True)
