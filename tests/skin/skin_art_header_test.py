#!/usr/bin/env python3
"""The skin art's geometry in src/skin/SkinArt.h is what res/gen/make_skin.py writes with the bitmaps:
a header edited by hand, or a generator changed without being run again, would put the painter's
cuts (and the 96-DPI SkinMetrics, which takes its lengths from the header) beside the art's pieces.
Exits 1 and shows the difference when they disagree."""
import difflib
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "res", "gen"))
import make_skin  # noqa: E402

header = os.path.join(ROOT, "src", "skin", "SkinArt.h")
with open(header, encoding="utf-8") as f:
    written = f.read()
expected = make_skin.header_text()
if written != expected:
    sys.stdout.writelines(difflib.unified_diff(written.splitlines(True), expected.splitlines(True),
                                               "src/skin/SkinArt.h", "make_skin.py's header"))
    print("\nsrc/skin/SkinArt.h differs from what res/gen/make_skin.py writes: run it again")
    sys.exit(1)
print("src/skin/SkinArt.h is what res/gen/make_skin.py writes")
