#!/usr/bin/env python3
"""Draws the chapter covers and level badges the selection scenes show until the artists' own
arrive: Img/chapter_<n>.png (a dusk sky with a moon over hills, a hue per chapter) and
Img/level_<n>.png, Img/z_<n>.png, Img/x_<n>.png (a round badge). Pure Python, no libraries.

Run from the repository root: python3 tools/scenes/gen_level_pictures.py
"""
import colorsys
import math
import os
import struct
import zlib

OUT = os.path.join("assets", "Resources", "Img")


def png(path, w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def rgb(h, s, v, a=1.0):
    r, g, b = colorsys.hsv_to_rgb(h % 1.0, max(0, min(1, s)), max(0, min(1, v)))
    return bytes((int(r * 255), int(g * 255), int(b * 255), int(a * 255)))


def cover(hue):
    w, h = 240, 300
    def pixel(x, y):
        t = y / h
        # Rounded corners.
        cx, cy = min(x, w - 1 - x), min(y, h - 1 - y)
        if cx < 16 and cy < 16 and math.hypot(16 - cx, 16 - cy) > 16:
            return b"\0\0\0\0"
        moon = math.hypot(x - 165, y - 85)
        if moon < 30:
            return rgb(0.13, 0.25, 1.0)
        hill1 = 210 + 18 * math.sin(x / 37.0 + hue * 20)
        hill2 = 240 + 12 * math.sin(x / 23.0 + hue * 7)
        if y > hill2:
            return rgb(hue + 0.05, 0.55, 0.22)
        if y > hill1:
            return rgb(hue + 0.02, 0.5, 0.35)
        glow = max(0.0, 1 - moon / 90.0) * 0.25
        return rgb(hue, 0.55 - 0.3 * t, 0.45 + 0.35 * t + glow)
    return w, h, pixel


def badge(hue):
    w = h = 96
    def pixel(x, y):
        d = math.hypot(x - 47.5, y - 47.5)
        if d > 46:
            return b"\0\0\0\0"
        if d > 40:
            return rgb(hue, 0.35, 0.98)
        shade = 0.75 + 0.2 * (1 - y / h)
        return rgb(hue, 0.6, shade)
    return w, h, pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    for n in range(1, 9):
        png(os.path.join(OUT, "chapter_%d.png" % n), *cover(0.55 + 0.11 * n))
    for prefix, count, hue in (("level", 24, 0.58), ("z", 6, 0.93), ("x", 6, 0.08)):
        for n in range(1, count + 1):
            png(os.path.join(OUT, "%s_%d.png" % (prefix, n)), *badge(hue + 0.015 * (n % 6)))
    print("wrote the covers and badges under", OUT)


if __name__ == "__main__":
    main()
