"""The scales the art is drawn at, the one rounding rule of every scaled measurement, and the BMP
writers of the generators.

The art exists at 100, 150 and 200 percent. A measurement c of the 1x art (a column, a row, a
width) is px(c) = floor(c * scale + 0.5) at another scale: the nearest whole pixel, halves rounded
up. Every boundary the painter relies on is scaled that way, and the generators draw with the same
rule, so a piece that starts at px(c) in the table starts at px(c) in the bitmap.

The drawing functions work in 1x units: a pixel (x, y) of the scaled image is sampled at its centre
((x + 0.5) / scale, (y + 0.5) / scale), so the shapes are drawn anew at each scale; at 100 percent
that is exactly the 1x pixel centre, and the 1x images come out unchanged.
"""
import argparse
import math
import os
import struct
from collections import Counter

SCALES = (100, 150, 200)  # percent


class Scale:
    def __init__(self, percent):
        if percent not in SCALES:
            raise ValueError("scale %r is none of %r percent" % (percent, SCALES))
        self.percent = percent
        self.s = percent / 100.0

    def px(self, c):
        """A 1x measurement (whole or fractional) in pixels of this scale."""
        return math.floor(c * self.s + 0.5)

    def px_halves_down(self, c):
        """px(c) with halves rounded down: for the rows of a curve whose 1x art rounds them so."""
        return math.ceil(c * self.s - 0.5)

    def unit(self, x):
        """The 1x pixel that pixel x of this scale belongs to: px(unit(x)) <= x < px(unit(x) + 1)."""
        return math.ceil((x + 0.5) / self.s) - 1

    def centre(self, x, y):
        """The centre of pixel (x, y) of this scale, in 1x units."""
        return (x + 0.5) / self.s, (y + 0.5) / self.s

    def file_name(self, stem):
        """caption.bmp at 100 percent, caption_150.bmp at 150 percent."""
        return stem + (".bmp" if self.percent == 100 else "_%d.bmp" % self.percent)


def scales_from_command_line(description):
    """The scales named by --scale (1, 1.5 or 2; repeatable), or every scale."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--scale", action="append", choices=["1", "1.5", "2"],
                        help="draw at this scale only (repeatable); default: every scale")
    args = parser.parse_args()
    if not args.scale:
        return [Scale(p) for p in SCALES]
    return [Scale(int(round(float(f) * 100))) for f in args.scale]


def bmp_header(width, height, bits, palette_entries, pixel_bytes):
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, pixel_bytes, 2835, 2835,
                       palette_entries, 0)
    offset = 14 + len(info) + 4 * palette_entries
    return struct.pack("<2sIHHI", b"BM", offset + pixel_bytes, 0, 0, offset) + info


def write_bmp24(path, img):
    """img: rows of (r, g, b), top row first."""
    h, w = len(img), len(img[0])
    stride = (w * 3 + 3) & ~3
    rows = b""
    for row in reversed(img):  # bottom-up
        line = b"".join(bytes((b, g, r)) for r, g, b in row)
        rows += line + b"\0" * (stride - len(line))
    with open(path, "wb") as f:
        f.write(bmp_header(w, h, 24, 0, len(rows)) + rows)


def reduce_colours(img):
    """A palette of at most 256 colours for img, and the palette colour of each of its colours.

    With 256 colours or fewer the palette is exact. Otherwise the tolerance t grows from 1 until
    the palette fits: the colours, most frequent first, join the palette unless one already there
    is within t on every channel, and each colour takes its nearest palette colour (so the flat,
    frequent colours stay exact and only gradient steps move, by t at most)."""
    counts = Counter(c for row in img for c in row)
    if len(counts) <= 256:
        return sorted(counts), {c: c for c in counts}, 0

    def distance(a, b):
        return max(abs(a[i] - b[i]) for i in range(3)), sum(abs(a[i] - b[i]) for i in range(3))

    by_frequency = sorted(counts, key=lambda c: (-counts[c], c))
    tolerance = 0
    while True:
        tolerance += 1
        palette = []
        for c in by_frequency:
            if all(distance(c, p)[0] > tolerance for p in palette):
                palette.append(c)
                if len(palette) > 256:
                    break
        if len(palette) <= 256:
            break
    nearest = {c: min(palette, key=lambda p: distance(c, p)) for c in counts}
    return sorted(palette), nearest, tolerance


def write_bmp8(path, img):
    """img: rows of (r, g, b), top row first, in 8 bits with a palette (reduce_colours)."""
    h, w = len(img), len(img[0])
    palette, nearest, tolerance = reduce_colours(img)
    if tolerance:
        print("%s: %d colours in a palette of %d, each channel within %d" %
              (os.path.basename(path), len(nearest), len(palette), tolerance))
    index = {c: palette.index(p) for c, p in nearest.items()}
    stride = (w + 3) & ~3
    rows = b""
    for row in reversed(img):
        line = bytes(index[c] for c in row)
        rows += line + b"\0" * (stride - len(line))
    pal = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    with open(path, "wb") as f:
        f.write(bmp_header(w, h, 8, len(palette), len(rows)) + pal + rows)
