#!/usr/bin/env python3
"""Draws the ring that marks where the story camera zooms in: a soft white ring with a warm
edge, anti-aliased, 128x128 RGBA.  python3 tools/gen_story/ring.py assets/Resources/Img/Story"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from raster import png  # noqa: E402


def ring(size=128, radius=50.0, width=9.0):
    rows = []
    c = (size - 1) / 2
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x - c, y - c)
            edge = abs(d - radius) - width / 2
            a = max(0.0, min(1.0, 0.5 - edge))  # one pixel of anti-aliasing
            glow = max(0.0, 1 - abs(d - radius) / (width * 1.6)) * 0.35
            alpha = max(a, glow)
            t = max(0.0, min(1.0, (d - radius + width / 2) / width))  # inner white, outer warm
            r, g, b = 255, int(255 - 60 * t), int(255 - 150 * t)
            row += [r, g, b, int(255 * alpha)]
        rows.append(row)
    return size, size, rows


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "assets/Resources/Img/Story"
    os.makedirs(out, exist_ok=True)
    w, h, rows = ring()
    png(os.path.join(out, "quan.png"), w, h, rows)
