#!/usr/bin/env python3
"""Draws the two skin bitmaps and writes them as .bmp files.

caption.bmp  641 x 48, 24 bits per pixel
  x   0..89   left piece: logo badge in the system-menu area, the grey sweep coming up from the
              bottom-left, blue title ground above, pale menu ground below
  x  90..139  middle: title ground in rows 0..24, a sweep band in 25..27, menu ground in 28..47 (x 91..142 is the tile
              the painter repeats, so the first columns of the right piece look the same)
  x 140..240  right piece: the sweep rising back to the top edge, the button panel behind it, a dark
              edge in the last column
  x 240..315  button strip, rows 0..39: close (x 241), restore (259), maximise (278), minimise (297),
              each 19 x 20; normal images in rows 0..19, pressed ones (yellow symbols) in rows 20..39
  x 316..399  unused (magenta), as is everything below the button strip
  x 400..640  the inactive copy of x 0..240 in greys, its dark edge in the last column

border.bmp   70 x 10, 8 bits per pixel with a palette: seven 10 x 10 tiles
  left edge, unused, bottom-left corner, bottom edge, right edge, unused, bottom-right corner

Plain Python, no imaging library: every pixel is computed here.
Run: python3 res/gen/make_skin.py   (writes into res/bitmaps/)
"""
import math
import os
import struct

from make_icons import inside_polygon, inside_round_rect

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "bitmaps")

CAPTION_W, CAPTION_H = 641, 48
HALF = CAPTION_H // 2
# The title ground reaches a few rows past the middle: the title is drawn from row 11 down to row 29,
# and CJK faces with tall cells fill that box, while the menu bar's texts start at row 28.
TITLE_END = HALF + 3
LEFT_END = 90          # width of the left piece
RIGHT_START, RIGHT_END = 140, 240
INACTIVE_OFFSET = 400
BW, BH = 19, 20        # one button image
MAGENTA = (255, 0, 255)


def lerp(a, b, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def smoothstep(t):
    t = min(max(t, 0.0), 1.0)
    return t * t * (3 - 2 * t)


# The two colour schemes: the active caption in blues, the inactive copy in greys.
ACTIVE = {
    "title_top": (18, 52, 140), "title_bottom": (58, 112, 206),
    "menu_top": (222, 234, 250), "menu_bottom": (186, 207, 238),
    "panel_left": (44, 92, 186), "panel_right": (22, 56, 148),
    "sweep": (214, 216, 222), "sweep_light": (246, 247, 250), "sweep_dark": (150, 158, 176),
    "edge": (12, 34, 96),
    "badge": (236, 242, 252), "badge_rim": (16, 40, 110), "bolt": (44, 104, 214),
}
INACTIVE = {
    "title_top": (84, 84, 88), "title_bottom": (118, 118, 122),
    "menu_top": (232, 232, 232), "menu_bottom": (208, 208, 210),
    "panel_left": (124, 124, 128), "panel_right": (98, 98, 102),
    "sweep": (210, 210, 210), "sweep_light": (240, 240, 240), "sweep_dark": (150, 150, 150),
    "edge": (70, 70, 74),
    "badge": (228, 228, 228), "badge_rim": (90, 90, 94), "bolt": (140, 140, 146),
}


def ground_boundary(x):
    """Row where the menu ground begins in column x of the caption (0..239)."""
    if x < 30:
        return CAPTION_H - 2           # the badge sits on title ground that reaches nearly down
    if x < 86:                         # the sweep climbs from the bottom-left to mid height
        return int(round(CAPTION_H - 2 - (CAPTION_H - 2 - TITLE_END) * smoothstep((x - 30) / 56.0)))
    return TITLE_END


def panel_left(y):
    """First column of the button panel in row y (the sweep rises to the top edge)."""
    return 158 + 18 * (1 - smoothstep(y / float(HALF)))


def caption_pixel(x, y, s):
    """Colour of column x (0..240) and row y of the caption drawing in scheme s."""
    fx, fy = x + 0.5, y + 0.5
    if x == RIGHT_END or x == 0:
        return s["edge"]
    # Logo badge inside the system-menu area (12, 11)-(42, 43): a key cap with a bolt.
    if inside_round_rect(fx, fy, 14, 13, 40, 41, 6):
        if not inside_round_rect(fx, fy, 15.5, 14.5, 38.5, 39.5, 5):
            return s["badge_rim"]
        bolt = [(28, 16), (19, 29), (25, 29), (22, 39), (33, 25), (27, 25), (31, 16)]
        if inside_polygon(fx, fy, bolt):
            return s["bolt"]
        return lerp(s["badge"], s["menu_bottom"], (fy - 14) / 27.0)
    # Button panel on the right, behind a sweep that rises to the top edge.
    pl = panel_left(y) if y < HALF else 158
    if x >= 150 and fx >= pl + 3:
        return lerp(s["panel_left"], s["panel_right"], (x - 150) / 90.0)
    if x >= 150 and fx >= pl - 1:       # the sweep band along the panel
        d = fx - (pl - 1)
        return s["sweep_light"] if d < 1.5 else (s["sweep"] if d < 3 else s["sweep_dark"])
    # Title ground above, menu ground below, with the sweep band on the boundary.
    b = ground_boundary(x)
    if y < b - 2:
        return lerp(s["title_top"], s["title_bottom"], min(1.0, y / float(TITLE_END - 3)))
    if y < b + 1:
        return (s["sweep_dark"], s["sweep"], s["sweep_light"])[y - (b - 2)]
    t = (y - HALF) / float(HALF - 1) if y >= HALF else 0.0
    return lerp(s["menu_top"], s["menu_bottom"], t)


def button_pixel(kind, x, y, pressed, s):
    """Pixel (x, y) of one 19 x 20 button image; kind 0 close, 1 restore, 2 maximise, 3 minimise.
    Each ball sits on a dark bevelled tile, so the buttons read the same on the blue panel of the
    active caption and on the grey one of the inactive caption."""
    if x == 0 or y == 0:
        tile = (24, 30, 46) if pressed else (96, 108, 134)
    elif x == BW - 1 or y == BH - 1:
        tile = (96, 108, 134) if pressed else (24, 30, 46)
    else:
        tile = lerp((62, 72, 96), (40, 48, 68), y / float(BH))
    fx, fy = x + 0.5, y + 0.5
    cx, cy, r = 9.5, 10.0, 7.6
    d = math.hypot(fx - cx, fy - cy)
    if d > r + 0.6:
        return tile
    if kind == 0:
        top, bottom = (250, 150, 120), (176, 36, 24)
    else:
        top, bottom = (150, 196, 250), (28, 74, 170)
    if pressed:
        top, bottom = lerp(top, (0, 0, 0), 0.25), lerp(bottom, (0, 0, 0), 0.3)
    if d > r - 0.6:
        return lerp(bottom, (10, 20, 50), 0.5)
    ball = lerp(top, bottom, (fy - (cy - r)) / (2 * r))
    if math.hypot(fx - (cx - 2.5), fy - (cy - 3.5)) < 2.5 and not pressed:
        ball = lerp(ball, (255, 255, 255), 0.55)   # highlight
    ink = (255, 236, 140) if pressed else (255, 255, 255)
    px, py = fx - cx, fy - cy
    if kind == 0:     # cross
        if abs(px - py) < 1.2 and abs(px) < 4 or abs(px + py) < 1.2 and abs(px) < 4:
            return ink
    elif kind == 1:   # restore: two overlapping windows
        def frame(x0, y0, x1, y1):
            return x0 <= px <= x1 and y0 <= py <= y1 and (px < x0 + 1 or px > x1 - 1 or py < y0 + 2 or py > y1 - 1)
        if frame(-1.5, -4.5, 4.5, 1.5) and not (-4.5 < px < 2.5 and -2.5 < py < 4.5) or frame(-4.5, -1.5, 1.5, 4.5):
            return ink
    elif kind == 2:   # maximise: one window
        if -4.5 <= px <= 4.5 and -4.5 <= py <= 4.5 and (px < -3.5 or px > 3.5 or py < -2.5 or py > 3.5):
            return ink
    else:             # minimise: a bar
        if -4.5 <= px <= 4.5 and 2.0 <= py <= 4.5:
            return ink
    return ball


def draw_caption():
    img = [[MAGENTA] * CAPTION_W for _ in range(CAPTION_H)]
    for y in range(CAPTION_H):
        for x in range(RIGHT_END + 1):
            img[y][x] = caption_pixel(x, y, ACTIVE)
            img[y][INACTIVE_OFFSET + x] = caption_pixel(x, y, INACTIVE)
    # Button strip. The close image starts one column right of the strip; the last column of one
    # cell is the first of the next, so every cell keeps its symbol clear of both edges.
    cells = [(0, 241), (1, 240 + BW), (2, 240 + 2 * BW), (3, 240 + 3 * BW)]
    for kind, x0 in cells:
        for pressed in (0, 1):
            for y in range(BH):
                for x in range(BW):
                    img[pressed * BH + y][x0 + x] = button_pixel(kind, x, y, pressed, ACTIVE)
    return img


BORDER_STRIPES = [  # from the outside of the window inwards
    (12, 34, 96), (40, 80, 160), (96, 132, 196), (168, 186, 214), (226, 232, 242),
    (255, 255, 255), (232, 236, 244), (206, 214, 228), (178, 190, 212), (120, 140, 180),
]


def draw_border():
    t = 10
    img = [[MAGENTA] * (7 * t) for _ in range(t)]
    for y in range(t):
        for x in range(t):
            img[y][0 * t + x] = BORDER_STRIPES[x]                      # left edge
            img[y][2 * t + x] = BORDER_STRIPES[min(x, t - 1 - y)]      # bottom-left corner
            img[y][3 * t + x] = BORDER_STRIPES[t - 1 - y]              # bottom edge
            img[y][4 * t + x] = BORDER_STRIPES[t - 1 - x]              # right edge
            img[y][6 * t + x] = BORDER_STRIPES[min(t - 1 - x, t - 1 - y)]  # bottom-right corner
    return img


def bmp_header(width, height, bits, palette_entries, pixel_bytes):
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, pixel_bytes, 2835, 2835,
                       palette_entries, 0)
    offset = 14 + len(info) + 4 * palette_entries
    return struct.pack("<2sIHHI", b"BM", offset + pixel_bytes, 0, 0, offset) + info


def write_bmp24(path, img):
    h, w = len(img), len(img[0])
    stride = (w * 3 + 3) & ~3
    rows = b""
    for row in reversed(img):  # bottom-up
        line = b"".join(bytes((b, g, r)) for r, g, b in row)
        rows += line + b"\0" * (stride - len(line))
    with open(path, "wb") as f:
        f.write(bmp_header(w, h, 24, 0, len(rows)) + rows)


def write_bmp8(path, img):
    h, w = len(img), len(img[0])
    palette = sorted({c for row in img for c in row})
    assert len(palette) <= 256
    index = {c: i for i, c in enumerate(palette)}
    stride = (w + 3) & ~3
    rows = b""
    for row in reversed(img):
        line = bytes(index[c] for c in row)
        rows += line + b"\0" * (stride - len(line))
    pal = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    with open(path, "wb") as f:
        f.write(bmp_header(w, h, 8, len(palette), len(rows)) + pal + rows)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write_bmp24(os.path.join(OUT, "caption.bmp"), draw_caption())
    write_bmp8(os.path.join(OUT, "border.bmp"), draw_border())
