#!/usr/bin/env python3
"""Draws the picture of the main window's information area (Image2) at 100, 150 and 200 percent and
writes it as BMP files: info.bmp (24 bits), info_150.bmp and info_200.bmp (8 bits with a palette).

A tall panel, 125 x 241 at 1x: a deep blue gradient with three key caps falling down it, a
lightning bolt striking the lowest one, and a small window that opens beside it -- what a hotkey
does. At the larger scales the shapes are drawn anew (artscale.py); the picture is px(125) x px(241).
Plain Python, no imaging library.
Run: python3 res/gen/make_info_picture.py [--scale 1|1.5|2]   (writes into res/bitmaps/)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artscale import scales_from_command_line, write_bmp8, write_bmp24  # noqa: E402
from make_icons import inside_polygon, inside_round_rect  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "bitmaps")
W, H = 125, 241  # 1x


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


# Key caps: (x0, y0, size, tilt colour)
KEYS = [(18, 22, 34, (255, 210, 120)), (62, 70, 38, (140, 230, 160)), (28, 128, 46, (255, 255, 255))]
BOLT = [(92, 100), (70, 140), (84, 140), (66, 176), (104, 128), (88, 128), (100, 100)]
WINDOW = (40, 186, 112, 228)


def pixel(x, y, k):
    """Colour of pixel (x, y) of the picture at scale k."""
    fx, fy = k.centre(x, y)
    t = fy / H
    c = mix((18, 40, 110), (90, 150, 230), t)
    # faint diagonal rays
    if int((fx + fy * 0.6) / 9) % 5 == 0:
        c = mix(c, (255, 255, 255), 0.08)
    # stars, one 1x pixel each
    sx, sy = k.unit(x), k.unit(y)
    if ((sx * 73856093) ^ (sy * 19349663)) % 173 == 0 and sy < 120:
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
            row = k.unit(y)
            if y0 + 13 <= fy <= y1 - 5 and (row - y0) % 6 < 2 and fx < x1 - 8 - (row * 13 % 23):
                c = (120, 120, 140)
    # a thin border
    line = k.px(1)
    if x < line or y < line or x >= k.px(W) - line or y >= k.px(H) - line:
        c = (10, 20, 60)
    return c


def draw(k):
    return [[pixel(x, y, k) for x in range(k.px(W))] for y in range(k.px(H))]


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for k in scales_from_command_line("Draws the information picture."):
        write = write_bmp24 if k.percent == 100 else write_bmp8
        write(os.path.join(OUT, k.file_name("info")), draw(k))
