#!/usr/bin/env python3
"""Draws the two skin bitmaps at 100, 150 and 200 percent and writes them as .bmp files, and writes
their geometry into src/skin/SkinArt.h.

The 1x drawing, in 1x pixels:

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
  x 400..640  the inactive copy of x 0..240 in greys

border.bmp   70 x 10, 8 bits per pixel with a palette: seven 10 x 10 tiles
  left edge, unused, bottom-left corner, bottom edge, right edge, unused, bottom-right corner

At 150 and 200 percent the same shapes are drawn anew (artscale.py: every pixel sampled at its
centre in 1x units), and every measurement the painter relies on is px(c) = floor(c * scale + 0.5)
of its 1x value c: an inclusive last column c is px(c + 1) - 1, the width between two columns the
difference of theirs. Only the button cells are placed from the scaled strip and width (the painter
finds image k at strip + k * width), and a line one 1x pixel wide is px(1) pixels wide, measured
from the side it belongs to. The scaled bitmaps are 8 bits per pixel with a palette (artscale.py:
gradient steps move by a step or two where a picture has more than 256 colours).

                                       100 %      150 %      200 %
  caption bitmap, width x height       641 x 48   962 x 72   1282 x 96
  left piece: columns 0 .. leftEnd-1   90         135        180
  middle tile: first column, width     91, 52     137, 78    182, 104
  right piece: first, last column      140, 240   210, 361   280, 481
  (the last px(1) columns are the dark edge)
  button strip x, close image x        240, 241   360, 362   480, 482
  button image width x height          19 x 20    29 x 30    38 x 40
  (restore, maximise, minimise at strip + 1, 2, 3 widths; pressed images one height lower)
  inactive copy offset                 400        600        800
  title ground rows 0 .. end-1         25         38         50
  menu ground rows top .. height-1     28         42         56
  system-menu rectangle (l, t, r, b)   12 11 42 43  18 17 63 65  24 22 84 86
  buttons: top, slot pitch, inset of
  the close slot from the right edge   5, 20, 6   8, 30, 9   10, 40, 12
  border tile (border bitmap 7 x tile) 10         15         20
  information picture (make_info_picture.py)  125 x 241  188 x 362  250 x 482

Plain Python, no imaging library: every pixel is computed here.
Run: python3 res/gen/make_skin.py [--scale 1|1.5|2]   (writes into res/bitmaps/ and src/skin/SkinArt.h)
"""
import math
import os

from artscale import SCALES, Scale, scales_from_command_line, write_bmp8, write_bmp24
from make_icons import inside_polygon, inside_round_rect
import make_info_picture

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "bitmaps")
HEADER = os.path.join(HERE, "..", "..", "src", "skin", "SkinArt.h")

# The 1x measurements.
CAPTION_W, CAPTION_H = 641, 48
HALF = CAPTION_H // 2
# The title ground reaches a few rows past the middle: the title is drawn from row 11 down to row 29,
# and CJK faces with tall cells fill that box, while the menu bar's texts start at row 28.
TITLE_END = HALF + 3
LEFT_END = 90          # width of the left piece
MIDDLE_TILE = (91, 143)  # the columns the painter repeats
RIGHT_START, RIGHT_END = 140, 240
BUTTON_STRIP = 240
CLOSE_IMAGE = 241
INACTIVE_OFFSET = 400
BW, BH = 19, 20        # one button image
SYSTEM_MENU = (12, 11, 42, 43)
BUTTON_TOP, BUTTON_SLOT, BUTTON_RIGHT_INSET = 5, 20, 6
TILE = 10
MAGENTA = (255, 0, 255)


def geometry(k):
    """The measurements of the skin art at scale k, as the painter reads them (see the table above)."""
    px = k.px
    return {
        "percent": k.percent,
        "captionWidth": px(CAPTION_W), "captionHeight": px(CAPTION_H),
        "leftEnd": px(LEFT_END),
        "middleTileX": px(MIDDLE_TILE[0]), "middleTileWidth": px(MIDDLE_TILE[1]) - px(MIDDLE_TILE[0]),
        "rightStart": px(RIGHT_START), "rightEnd": px(RIGHT_END + 1) - 1,
        "buttonStripX": px(BUTTON_STRIP), "closeImageX": px(CLOSE_IMAGE),
        "buttonWidth": px(BW), "buttonHeight": px(BH),
        "inactiveOffset": px(INACTIVE_OFFSET),
        "titleGroundEnd": px(TITLE_END - 2), "menuGroundTop": px(TITLE_END + 1),
        "systemMenu": tuple(px(c) for c in SYSTEM_MENU),
        "buttonTop": px(BUTTON_TOP), "buttonSlot": px(BUTTON_SLOT), "buttonRightInset": px(BUTTON_RIGHT_INSET),
        "borderTile": px(TILE),
        "infoWidth": px(make_info_picture.W), "infoHeight": px(make_info_picture.H),
    }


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


def ground_rows(x, k):
    """The rows at scale k where the sweep band's three stripes (one 1x row each) and the menu ground
    begin in column x (1x units, 0..240)."""
    if x < 30:
        b = CAPTION_H - 2              # the badge sits on title ground that reaches nearly down
    elif x < 86:                       # the sweep climbs from the bottom-left to mid height
        b = CAPTION_H - 2 - (CAPTION_H - 2 - TITLE_END) * smoothstep((x - 30) / 56.0)
        # The curve's rows round halves towards the top, at 1x as at every scale.
        return [k.px_halves_down(b + d) for d in (-2, -1, 0, 1)]
    else:
        b = TITLE_END
    return [k.px(b + d) for d in (-2, -1, 0, 1)]


def panel_left(y):
    """First column of the button panel in row y (the sweep rises to the top edge)."""
    return 158 + 18 * (1 - smoothstep(y / float(HALF)))


def caption_pixel(x, y, s, k):
    """Colour of column x (0..px(241)-1) and row y of the caption drawing at scale k in scheme s."""
    fx, fy = k.centre(x, y)
    # xi, yi: the 1x column and row whose centre is at (fx, fy), fractional between them.
    xi, yi = fx - 0.5, fy - 0.5
    if x < k.px(1) or k.px(RIGHT_END) <= x < k.px(RIGHT_END + 1):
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
    pl = panel_left(yi) if y < k.px(HALF) else 158
    if x >= k.px(150) and fx >= pl + 3:
        return lerp(s["panel_left"], s["panel_right"], (xi - 150) / 90.0)
    if x >= k.px(150) and fx >= pl - 1:       # the sweep band along the panel
        d = fx - (pl - 1)
        return s["sweep_light"] if d < 1.5 else (s["sweep"] if d < 3 else s["sweep_dark"])
    # Title ground above, menu ground below, with the sweep band (three 1x rows) on the boundary.
    band = ground_rows(xi, k)
    if y < band[0]:
        return lerp(s["title_top"], s["title_bottom"], min(1.0, yi / float(TITLE_END - 3)))
    if y < band[3]:
        stripe = 0 if y < band[1] else (1 if y < band[2] else 2)
        return (s["sweep_dark"], s["sweep"], s["sweep_light"])[stripe]
    return lerp(s["menu_top"], s["menu_bottom"], (yi - HALF) / float(HALF - 1))


def button_pixel(kind, x, y, pressed, k):
    """Pixel (x, y) of one button image at scale k (19 x 20 at 1x); kind 0 close, 1 restore,
    2 maximise, 3 minimise. Each ball sits on a dark bevelled tile, so the buttons read the same on
    the blue panel of the active caption and on the grey one of the inactive caption."""
    bw, bh, line = k.px(BW), k.px(BH), k.px(1)
    if x < line or y < line:
        tile = (24, 30, 46) if pressed else (96, 108, 134)
    elif x >= bw - line or y >= bh - line:
        tile = (96, 108, 134) if pressed else (24, 30, 46)
    else:
        tile = lerp((62, 72, 96), (40, 48, 68), (k.centre(x, y)[1] - 0.5) / float(BH))
    fx, fy = k.centre(x, y)
    cx, cy, r = bw / 2 / k.s, bh / 2 / k.s, 7.6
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


def draw_caption(k):
    g = geometry(k)
    width, height = g["captionWidth"], g["captionHeight"]
    img = [[MAGENTA] * width for _ in range(height)]
    for y in range(height):
        for x in range(g["rightEnd"] + 1):
            img[y][x] = caption_pixel(x, y, ACTIVE, k)
            img[y][g["inactiveOffset"] + x] = caption_pixel(x, y, INACTIVE, k)
    # Button strip. The close image starts one column right of the strip; the last column of one
    # cell is the first of the next, so every cell keeps its symbol clear of both edges.
    strip, bw, bh = g["buttonStripX"], g["buttonWidth"], g["buttonHeight"]
    cells = [(0, g["closeImageX"]), (1, strip + bw), (2, strip + 2 * bw), (3, strip + 3 * bw)]
    for kind, x0 in cells:
        for pressed in (0, 1):
            for y in range(bh):
                for x in range(bw):
                    img[pressed * bh + y][x0 + x] = button_pixel(kind, x, y, pressed, k)
    return img


BORDER_STRIPES = [  # from the outside of the window inwards
    (12, 34, 96), (40, 80, 160), (96, 132, 196), (168, 186, 214), (226, 232, 242),
    (255, 255, 255), (232, 236, 244), (206, 214, 228), (178, 190, 212), (120, 140, 180),
]


def draw_border(k):
    t = k.px(TILE)

    def stripe(i):  # the stripe that pixel i (counted from the outside) lies in
        return BORDER_STRIPES[k.unit(i)]

    img = [[MAGENTA] * (7 * t) for _ in range(t)]
    for y in range(t):
        for x in range(t):
            img[y][0 * t + x] = stripe(x)                      # left edge
            img[y][2 * t + x] = stripe(min(x, t - 1 - y))      # bottom-left corner
            img[y][3 * t + x] = stripe(t - 1 - y)              # bottom edge
            img[y][4 * t + x] = stripe(t - 1 - x)              # right edge
            img[y][6 * t + x] = stripe(min(t - 1 - x, t - 1 - y))  # bottom-right corner
    return img


# SkinArtGeometry in src/skin/SkinArt.h: its lines of fields, each with what they measure.
HEADER_LINES = [
    (["captionBitmap", "borderBitmap", "infoBitmap"], "resource ids"),
    (["percent"], "the art's scale"),
    (["captionWidth", "captionHeight"], "the caption bitmap"),
    (["leftEnd"], "left piece: columns 0 .. leftEnd-1"),
    (["middleTileX", "middleTileWidth"], "the columns the painter repeats from x leftEnd on"),
    (["rightStart", "rightEnd"], "right piece (rightEnd inclusive) ending in the dark edge"),
    (["buttonStripX", "closeImageX"], "restore, maximise, minimise at buttonStripX + 1, 2, 3 widths"),
    (["buttonWidth", "buttonHeight"], "one button image; the pressed ones buttonHeight lower"),
    (["inactiveOffset"], "the inactive copy of columns 0 .. rightEnd"),
    (["titleGroundEnd", "menuGroundTop"], "over the middle: the title ground's end, the menu ground's top row"),
    (["systemMenu"], "the badge's area, hit-tested as the system menu"),
    (["buttonTop", "buttonSlot", "buttonRightInset"], "buttons on the panel: top, pitch, close slot's inset from the right"),
    (["borderTile"], "the border bitmap: seven tiles of borderTile x borderTile"),
    (["infoWidth", "infoHeight"], "the information picture"),
]


def header_text():
    out = [
        "#pragma once",
        "// The skin art's geometry at each scale: written by res/gen/make_skin.py with the bitmaps (its",
        "// docstring draws the caption). A 1x measurement c is floor(c * scale + 0.5) pixels at another",
        "// scale. Pure data: no system headers.",
        "",
        '#include "app/ResourceIds.h"',
        "",
        "namespace tvx {",
        "",
        "struct SkinArtRect {",
        "    int left, top, right, bottom;",
        "};",
        "",
        "struct SkinArtGeometry {",
    ]
    for names, comment in HEADER_LINES:
        kind = "SkinArtRect" if names == ["systemMenu"] else "int"
        out.append(("    %s %s;" % (kind, ", ".join(names))).ljust(54) + "// " + comment)
    out += ["};", "", "// One entry per scale, from the smallest: 100, 150 and 200 percent.",
            "inline constexpr SkinArtGeometry kSkinArt[] = {"]
    for percent in SCALES:
        g = geometry(Scale(percent))
        suffix = "" if percent == 100 else "_%d" % percent
        g.update(captionBitmap="IDB_TVX_CAPTION" + suffix, borderBitmap="IDB_TVX_BORDER" + suffix,
                 infoBitmap="IDB_TVX_INFO" + suffix)
        lines = [", ".join("{%d, %d, %d, %d}" % g[n] if isinstance(g[n], tuple) else str(g[n]) for n in names)
                 for names, _ in HEADER_LINES]
        out.append("    {" + ",\n     ".join(lines) + "},")
    out += ["};", "", "}  // namespace tvx", ""]
    return "\n".join(out)


if __name__ == "__main__":
    scales = scales_from_command_line("Draws the skin bitmaps.")
    os.makedirs(OUT, exist_ok=True)
    for k in scales:
        # The 1x caption keeps its 24 bits; the larger ones fit a palette.
        write_caption = write_bmp24 if k.percent == 100 else write_bmp8
        write_caption(os.path.join(OUT, k.file_name("caption")), draw_caption(k))
        write_bmp8(os.path.join(OUT, k.file_name("border")), draw_border(k))
    with open(HEADER, "w", newline="\n") as f:
        f.write(header_text())
