#!/usr/bin/env python3
"""Draws the picture of the main window's information area (Image2) and writes it as a 24-bit BMP.

A tall panel, 125 x 241: a deep blue gradient with three key caps falling down it, a lightning
bolt striking the lowest one, and a small window that opens beside it -- what a hotkey does.
Plain Python, no imaging library. Run: python3 res/gen/make_info_picture.py  (writes res/bitmaps/info.bmp)
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_icons import inside_polygon, inside_round_rect  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "bitmaps", "info.bmp")
W, H = 125, 241


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


# Key caps: (x0, y0, size, tilt colour)
KEYS = [(18, 22, 34, (255, 210, 120)), (62, 70, 38, (140, 230, 160)), (28, 128, 46, (255, 255, 255))]
BOLT = [(92, 100), (70, 140), (84, 140), (66, 176), (104, 128), (88, 128), (100, 100)]
WINDOW = (40, 186, 112, 228)


def pixel(x, y):
    fx, fy = x + 0.5, y + 0.5
    t = fy / H
    c = mix((18, 40, 110), (90, 150, 230), t)
    # faint diagonal rays
    if int((fx + fy * 0.6) / 9) % 5 == 0:
        c = mix(c, (255, 255, 255), 0.08)
    # stars
    if ((x * 73856093) ^ (y * 19349663)) % 173 == 0 and y < 120:
        c = (230, 235, 255)
    for kx, ky, ks, top in KEYS:
        if inside_round_rect(fx, fy, kx, ky, kx + ks, ky + ks, ks * 0.18):
            if inside_round_rect(fx, fy, kx + 4, ky + 3, kx + ks - 4, ky + ks - 7, ks * 0.14):
                c = mix(top, (255, 255, 255), 0.35 * (1 - (fy - ky) / ks))
            else:
                c = mix(top, (30, 30, 60), 0.45)
    if inside_polygon(fx, fy, BOLT):
        c = (255, 236, 80)
    x0, y0, x1, y1 = WINDOW
    if x0 <= fx <= x1 and y0 <= fy <= y1:
        if fy <= y0 + 8:
            c = mix((10, 36, 106), (166, 202, 240), (fx - x0) / (x1 - x0))
        elif fx <= x0 + 1 or fx >= x1 - 1 or fy >= y1 - 1:
            c = (64, 64, 64)
        else:
            c = (236, 233, 216)
            if y0 + 13 <= fy <= y1 - 5 and (int(fy) - y0) % 6 < 2 and fx < x1 - 8 - (int(fy) * 13 % 23):
                c = (120, 120, 140)
    # a thin border
    if x == 0 or y == 0 or x == W - 1 or y == H - 1:
        c = (10, 20, 60)
    return c


def write_bmp(path):
    row_bytes = (W * 3 + 3) & ~3
    data = bytearray()
    for y in range(H - 1, -1, -1):
        row = bytearray()
        for x in range(W):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        data += row
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(header + info + data)


if __name__ == "__main__":
    write_bmp(OUT)
