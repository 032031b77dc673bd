"""Drawing kit of the story level painters: a float RGBA picture, signed-distance shapes (pixels,
y down) and the atlas packer. Shapes are (sdf, bbox) pairs handed to Pic.fill."""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from raster import hexc, paint_sdf, png  # noqa: E402,F401  (hexc is re-exported for painters)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


class Pic:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def fill(self, sdf, bbox, paint, soft=0.0):
        """Paints where sdf < 0; paint is a colour or a function of (x, y)."""
        paint_sdf(self.px, self.w, self.h, sdf, bbox, paint, soft)

    def gradient(self, top, bottom, y0=0, y1=None):
        """Fills the whole picture, top colour at y0 fading to bottom at y1."""
        y1 = self.h if y1 is None else y1
        self.fill(lambda x, y: -1, (0, 0, self.w, self.h),
                  lambda x, y: mix(top, bottom, (y - y0) / max(1, y1 - y0)))

    def rows(self):
        out = []
        for y in range(self.h):
            row = []
            for x in range(self.w):
                row += [int(round(max(0, min(1, v)) * 255)) for v in self.px[y * self.w + x]]
            out.append(row)
        return out


def paste(dst, src, x0, y0):
    """Draws src over dst with its top-left corner at (x0, y0)."""
    for y in range(src.h):
        ty = y0 + y
        if not 0 <= ty < dst.h:
            continue
        for x in range(src.w):
            tx = x0 + x
            if not 0 <= tx < dst.w:
                continue
            c = src.px[y * src.w + x]
            a = c[3]
            if a <= 0:
                continue
            d = dst.px[ty * dst.w + tx]
            oa = a + d[3] * (1 - a)
            for i in range(3):
                d[i] = (c[i] * a + d[i] * d[3] * (1 - a)) / oa
            d[3] = oa


def box(cx, cy, hw, hh, r=0.0):
    """A rectangle by its centre and half sizes, corners rounded by r."""
    def sdf(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return sdf, (cx - hw, cy - hh, cx + hw, cy + hh)


def circle(cx, cy, r):
    return (lambda x, y: math.hypot(x - cx, y - cy) - r), (cx - r, cy - r, cx + r, cy + r)


def ellipse(cx, cy, rx, ry):
    """An ellipse (the distance is approximate, good enough for a one-pixel edge)."""
    k = min(rx, ry)

    def sdf(x, y):
        return (math.hypot((x - cx) / rx, (y - cy) / ry) - 1) * k
    return sdf, (cx - rx, cy - ry, cx + rx, cy + ry)


def line(ax, ay, bx, by, r):
    """A stroke from a to b, r half its width, round ends."""
    ex, ey = bx - ax, by - ay
    ll = ex * ex + ey * ey or 1

    def sdf(x, y):
        t = max(0, min(1, ((x - ax) * ex + (y - ay) * ey) / ll))
        return math.hypot(x - ax - ex * t, y - ay - ey * t) - r
    return sdf, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r)


def poly(points):
    """A polygon by its corners (even-odd inside test, distance to the edges)."""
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


def pack(path_no_ext, pics):
    """Packs named pictures into <path>.png and <path>.atlas.json, on shelves about 1024 wide
    (100 pixels per unit, rects from the top-left corner)."""
    gap, limit = 4, 1024
    placed, x, y, shelf, width = [], gap, gap, 0, 0
    for name, p in sorted(pics, key=lambda np: -np[1].h):
        if x + p.w + gap > limit and x > gap:
            x, y, shelf = gap, y + shelf + gap, 0
        placed.append((name, p, x, y))
        x += p.w + gap
        shelf = max(shelf, p.h)
        width = max(width, x)
    height = y + shelf + gap
    rows = [[0, 0, 0, 0] * width for _ in range(height)]
    sprites = {}
    for name, p, px, py in placed:
        pr = p.rows()
        for j in range(p.h):
            rows[py + j][px * 4:(px + p.w) * 4] = pr[j]
        sprites[name] = {"rect": [px, py, p.w, p.h]}
    png(path_no_ext + ".png", width, height, rows)
    with open(path_no_ext + ".atlas.json", "w") as f:
        json.dump({"pixelsPerUnit": 100, "sprites": dict(sorted(sprites.items()))}, f, indent=1)
        f.write("\n")
