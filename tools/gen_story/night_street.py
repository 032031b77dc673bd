#!/usr/bin/env python3
"""Draws the pictures of the story level "the letter at night": a street under the moon (the
background), a stranger in a long coat and a lit doorway (the two things to tap), as flat shapes
with soft light, anti-aliased, and packs them into one atlas <out>/street.png +
<out>/street.atlas.json (100 pixels per unit; the background is drawn at half size and the scene
scales it up twice).

    python3 tools/gen_story/night_street.py assets/Resources/Img/Story
"""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from raster import hexc, paint_sdf, png  # noqa: E402


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


class Pic:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def fill(self, sdf, bbox, paint, soft=0.0):
        """Paints where sdf < 0 (pixels, y down); paint is a colour or a function of (x, y)."""
        paint_sdf(self.px, self.w, self.h, sdf, bbox, paint, soft)

    def rows(self):
        out = []
        for y in range(self.h):
            row = []
            for x in range(self.w):
                p = self.px[y * self.w + x]
                row += [int(round(max(0, min(1, v)) * 255)) for v in p]
            out.append(row)
        return out


def box(cx, cy, hw, hh, r=0.0):
    def sdf(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return sdf, (cx - hw, cy - hh, cx + hw, cy + hh)


def circle(cx, cy, r):
    return (lambda x, y: math.hypot(x - cx, y - cy) - r), (cx - r, cy - r, cx + r, cy + r)


def poly(points):
    """A convex or concave polygon by its corners (even-odd inside test, distance to edges)."""
    xs, ys = [p[0] for p in points], [p[1] for p in points]

    def sdf(x, y):
        d, inside = 1e9, False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            t = max(0, min(1, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey or 1)))
            d = min(d, math.hypot(x - ax - ex * t, y - ay - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / (by - ay):
                inside = not inside
        return -d if inside else d
    return sdf, (min(xs), min(ys), max(xs), max(ys))


def background(w=480, h=720):
    p = Pic(w, h)
    sky_top, sky_low = hexc(0x141A3C), hexc(0x4A3A6E)
    p.fill(lambda x, y: -1, (0, 0, w, h), lambda x, y: mix(sky_top, sky_low, y / (h * 0.62)))
    rnd = random.Random(7)
    for _ in range(70):  # stars
        sx, sy, r = rnd.uniform(0, w), rnd.uniform(0, h * 0.45), rnd.uniform(0.6, 1.5)
        p.fill(*circle(sx, sy, r), hexc(0xFFF6D8, rnd.uniform(0.4, 0.9)))
    p.fill(*circle(360, 110, 38), hexc(0xFFF4CC))  # the moon, its shadowed part, its halo
    p.fill(*circle(376, 100, 32), mix(sky_top, sky_low, 110 / (h * 0.62)))
    p.fill(*circle(360, 110, 72), hexc(0xFFF1B8, 0.10), soft=32)
    # Far rooftops, then the near houses with their windows.
    far = hexc(0x2A2850)
    p.fill(*poly([(0, 330), (60, 300), (120, 320), (170, 280), (230, 310), (300, 270), (360, 300),
                  (420, 285), (480, 305), (480, 570), (0, 570)]),
           lambda x, y: mix(far, hexc(0x3A3448), (y - 420) / 150))
    house_l, house_r = hexc(0x3B2E4A), hexc(0x33294A)
    p.fill(*poly([(0, 250), (90, 200), (180, 250), (180, 560), (0, 560)]), house_l)
    p.fill(*poly([(300, 270), (400, 215), (480, 250), (480, 560), (300, 560)]), house_r)
    lit, dark = hexc(0xFFC96B), hexc(0x1E1A30)
    for (x, y, on) in ((40, 300, True), (120, 300, False), (40, 400, False), (120, 400, True),
                       (330, 320, False), (420, 320, True), (420, 420, False)):
        if on:
            p.fill(*box(x, y, 30, 36, 2), hexc(0xFFC96B, 0.25), soft=16)
        p.fill(*box(x, y, 22, 28, 3), lit if on else dark)
        p.fill(*box(x, y, 1.5, 28), hexc(0x2B2238))
        p.fill(*box(x, y, 22, 1.5), hexc(0x2B2238))
    # The street: cobbles fading into the distance.
    ground_far, ground_near = hexc(0x3A3448), hexc(0x5B4E5E)
    p.fill(*box(w / 2, 640, w / 2, 80), lambda x, y: mix(ground_far, ground_near, (y - 560) / 160))
    for row in range(7):
        y = 572 + row * row * 3.2 + row * 6
        hh = 2 + row * 1.3
        step = 26 + row * 9
        off = (row % 2) * step / 2
        for i in range(-1, int(w / step) + 2):
            p.fill(*box(i * step + off, y, step / 2 - 2, hh, hh * 0.8), hexc(0x6E6072, 0.55))
    # The street lamp and its pool of light.
    p.fill(*circle(240, 610, 120), hexc(0xFFD98A, 0.10), soft=60)
    p.fill(*box(240, 470, 5, 150), hexc(0x1F1B2A))
    p.fill(*box(240, 620, 18, 6, 3), hexc(0x1F1B2A))
    p.fill(*circle(240, 318, 70), hexc(0xFFE3A0, 0.18), soft=40)
    p.fill(*poly([(222, 300), (258, 300), (250, 336), (230, 336)]), hexc(0xFFE7AE))
    p.fill(*box(240, 296, 24, 5, 2), hexc(0x1F1B2A))
    p.fill(*box(240, 340, 14, 4, 2), hexc(0x1F1B2A))
    return p


def stranger(w=120, h=250):
    p = Pic(w, h)
    coat, coat_lit = hexc(0x2E2A3A), hexc(0x4A4258)
    p.fill(*box(w / 2, h - 6, 44, 6, 6), hexc(0x000000, 0.35), soft=6)  # shadow
    p.fill(*poly([(38, 78), (82, 78), (100, 236), (20, 236)]),
           lambda x, y: mix(coat_lit, coat, (x - 20) / 80))
    p.fill(*box(60, 150, 2, 80), hexc(0x1C1926))  # the coat's seam
    p.fill(*poly([(40, 82), (24, 170), (34, 172), (52, 96)]), coat_lit)  # arm
    p.fill(*circle(30, 178, 8), hexc(0xE8C4A0))  # hand, holding the letter
    p.fill(*box(22, 190, 14, 10, 2), hexc(0xF4EEDC))
    p.fill(*poly([(10, 182), (22, 192), (34, 182)]), hexc(0xC9B99A))
    p.fill(*circle(60, 58, 20), hexc(0xE8C4A0))  # head
    p.fill(*box(60, 70, 20, 8), hexc(0x2E2A3A))  # raised collar
    p.fill(*box(60, 40, 34, 5, 3), hexc(0x1C1926))  # hat brim
    p.fill(*box(60, 26, 20, 14, 4), hexc(0x1C1926))
    p.fill(*box(60, 34, 20, 3), hexc(0x7A3B3B))  # hat band
    return p


def door(w=130, h=220):
    p = Pic(w, h)
    p.fill(*box(w / 2, h / 2 + 6, 60, 100, 4), hexc(0xFFC96B, 0.3), soft=14)  # light spill
    p.fill(*box(w / 2, h / 2 + 6, 52, 96, 6), hexc(0x4A3226))  # frame
    p.fill(*box(w / 2, h / 2 + 10, 42, 88, 4),
           lambda x, y: mix(hexc(0xFFE6A8), hexc(0xF0A24E), (y - 30) / 170))  # the lit inside
    p.fill(*poly([(w / 2 - 42, 22), (w / 2 + 2, 34), (w / 2 + 2, 196), (w / 2 - 42, 198)]),
           hexc(0x6B4530))  # the door, ajar
    p.fill(*circle(w / 2 - 8, 120, 4), hexc(0xE8C46A))
    p.fill(*box(w / 2, 206, 60, 6, 2), hexc(0x2E2230))  # step
    return p


def pack(out, pics):
    """Stacks the pictures side by side in one atlas picture."""
    gap = 4
    width = sum(p.w for _, p in pics) + gap * (len(pics) + 1)
    height = max(p.h for _, p in pics) + 2 * gap
    rows = [[0, 0, 0, 0] * width for _ in range(height)]
    sprites, x = {}, gap
    for name, p in pics:
        pr = p.rows()
        for y in range(p.h):
            rows[gap + y][x * 4:(x + p.w) * 4] = pr[y]
        # Atlas rects are from the picture's top-left corner.
        sprites[name] = {"rect": [x, gap, p.w, p.h]}
        x += p.w + gap
    png(os.path.join(out, "street.png"), width, height, rows)
    with open(os.path.join(out, "street.atlas.json"), "w") as f:
        json.dump({"pixelsPerUnit": 100, "sprites": sprites}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "assets/Resources/Img/Story"
    os.makedirs(out, exist_ok=True)
    pack(out, [("street", background()), ("stranger", stranger()), ("door", door())])
