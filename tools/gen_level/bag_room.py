#!/usr/bin/env python3
"""Draws the pictures of the cabin level (two rooms, a door, a flower pot, a key, a watering can,
a wasp nest) as flat shapes with soft shading, anti-aliased, and packs them into one atlas:
<out>/room.png and <out>/room.atlas.json (100 pixels per unit; the room backgrounds are drawn at
half size and scaled up by the scene).

    python3 tools/gen_level/bag_room.py assets/Resources/Img/Level
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from raster import hexc, paint_sdf, png  # noqa: E402


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


class Pic:
    def __init__(self, name, w, h):
        self.name, self.w, self.h = name, w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def fill(self, sdf, paint, bbox=None, soft=0.0):
        """Fills where sdf < 0; paint is a colour or a function of (x, y)."""
        paint_sdf(self.px, self.w, self.h, sdf, bbox or (0, 0, self.w, self.h), paint, soft)


# ---- shapes (pixels, y down); each returns (sdf, bbox) ----
def box(cx, cy, hw, hh, r=0.0):
    def f(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return f, (cx - hw, cy - hh, cx + hw, cy + hh)


def rect(x0, y0, x1, y1, r=0.0):
    return box((x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2, r)


def circle(cx, cy, r):
    return (lambda x, y: math.hypot(x - cx, y - cy) - r), (cx - r, cy - r, cx + r, cy + r)


def ellipse(cx, cy, rx, ry):
    def f(x, y):
        k = math.hypot((x - cx) / rx, (y - cy) / ry)
        return (k - 1) * min(rx, ry)
    return f, (cx - rx, cy - ry, cx + rx, cy + ry)


def polygon(pts):
    def f(x, y):
        d = float("inf")
        s = 1
        n = len(pts)
        for i in range(n):
            ax, ay = pts[i]
            bx, by = pts[i - 1]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            d = min(d, math.hypot(wx - ex * t, wy - ey * t))
            c1, c2, c3 = y >= ay, y < by, ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
        return s * d
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return f, (min(xs), min(ys), max(xs), max(ys))


def line(pts, width):
    def f(x, y):
        d = float("inf")
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            ex, ey = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
            d = min(d, math.hypot(x - ax - ex * t, y - ay - ey * t))
        return d - width / 2
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return f, (min(xs) - width, min(ys) - width, max(xs) + width, max(ys) + width)


def ring(cx, cy, r, width):
    return (lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2), (
        cx - r - width, cy - r - width, cx + r + width, cy + r + width)


def vgrad(y0, y1, top, bottom):
    return lambda x, y: mix(top, bottom, min(1.0, max(0.0, (y - y0) / (y1 - y0))))


def draw(pic, shape, paint, soft=0.0):
    sdf, bbox = shape
    pic.fill(sdf, paint, bbox, soft)


def shadow(pic, shape, dy=6, alpha=0.25, soft=6):
    sdf, (x0, y0, x1, y1) = shape
    pic.fill(lambda x, y: sdf(x, y - dy), (0, 0, 0, alpha), (x0 - soft, y0 + dy - soft, x1 + soft, y1 + dy + soft), soft)


# ---- pictures ----
# A room: one stage wide (8.56 units) and as tall as the tallest screen shows (14.4 units), at half
# resolution, scaled 2x in the scene; y 360 is the camera's centre line.
W, H = 428, 720
FLOOR = 500


def room_walls(p, wall_top, wall_bottom, trim, floor_a, floor_b):
    draw(p, rect(0, 0, W, FLOOR), vgrad(0, FLOOR, wall_top, wall_bottom))
    draw(p, rect(0, FLOOR - 92, W, FLOOR), mix(wall_bottom, (0, 0, 0, 1), 0.08))
    draw(p, rect(0, FLOOR - 96, W, FLOOR - 88), trim)
    draw(p, rect(0, FLOOR, W, H), vgrad(FLOOR, H, floor_a, floor_b))
    for i in range(9):
        x = i * 52 + (26 if i % 2 else 0)
        draw(p, rect(x, FLOOR, x + 2, H), mix(floor_b, (0, 0, 0, 1), 0.25))
    for y in (FLOOR + 40, FLOOR + 86, FLOOR + 140, FLOOR + 196):
        draw(p, rect(0, y, W, y + 2), mix(floor_b, (0, 0, 0, 1), 0.2))
    draw(p, rect(0, FLOOR - 6, W, FLOOR + 4), trim)
    draw(p, rect(0, FLOOR + 4, W, FLOOR + 12), (0, 0, 0, 0.18), soft=4)


def living_room():
    p = Pic("room1", W, H)
    room_walls(p, hexc(0xF3D9B1), hexc(0xE2B98A), hexc(0x8A5A34), hexc(0xB9814E), hexc(0x8E5C33))
    # Wallpaper stripes.
    for i in range(12):
        x = 18 + i * 36
        draw(p, rect(x, 0, x + 10, FLOOR - 96), (1, 1, 1, 0.12))
    draw(p, rect(0, 0, W, 70), hexc(0xD9B48A))
    draw(p, rect(0, 66, W, 74), hexc(0x8A5A34))
    # Window with a night sky.
    win = rect(238, 176, 358, 316, 6)
    shadow(p, win, 5, 0.22, 5)
    draw(p, win, hexc(0x7A4B2A))
    draw(p, rect(248, 186, 348, 306, 3), vgrad(186, 306, hexc(0x1D2B5A), hexc(0x4E5F9E)))
    draw(p, circle(320, 214, 15), hexc(0xFFF3C4))
    draw(p, circle(327, 209, 13), hexc(0x2A3A6E))
    for sx, sy, r in ((262, 204, 2.0), (284, 240, 1.5), (266, 282, 1.7), (334, 280, 1.4), (300, 196, 1.3)):
        draw(p, circle(sx, sy, r), hexc(0xFFFFFF, 0.9))
    draw(p, rect(294, 186, 302, 306), hexc(0x7A4B2A))
    draw(p, rect(248, 242, 348, 250), hexc(0x7A4B2A))
    draw(p, rect(230, 312, 366, 326, 4), hexc(0x9A6A40))
    # Curtains.
    for x0, x1 in ((216, 246), (350, 380)):
        draw(p, rect(x0, 164, x1, 350, 10), vgrad(164, 350, hexc(0xC9473D), hexc(0x9E2F2A)))
        for k in range(3):
            xx = x0 + 6 + k * 8
            draw(p, rect(xx, 168, xx + 2, 346), (0, 0, 0, 0.12))
    draw(p, rect(206, 158, 390, 168, 5), hexc(0x6B4024))
    # A framed painting.
    frame = rect(76, 190, 176, 266, 3)
    shadow(p, frame, 4, 0.2, 4)
    draw(p, frame, hexc(0xC8962E))
    draw(p, rect(84, 198, 168, 258), vgrad(198, 258, hexc(0xA7D8F0), hexc(0xE8F6FB)))
    draw(p, polygon([(84, 258), (114, 214), (138, 238), (150, 224), (168, 246), (168, 258)]), hexc(0x5E9B5A))
    draw(p, polygon([(108, 223), (114, 214), (120, 222)]), hexc(0xFFFFFF))
    draw(p, circle(152, 210, 6), hexc(0xFFD35A))
    # A rug and a small table with a lamp.
    draw(p, ellipse(214, 566, 150, 30), (0, 0, 0, 0.18), soft=6)
    draw(p, ellipse(214, 560, 146, 28), hexc(0x3F7FA8))
    draw(p, ellipse(214, 560, 122, 20), hexc(0x5E9FC4))
    draw(p, ellipse(214, 560, 90, 12), hexc(0xF0D27A))
    draw(p, ellipse(270, FLOOR + 2, 34, 6), (0, 0, 0, 0.25), soft=4)
    draw(p, rect(240, 428, 300, 438, 3), hexc(0x7A4B2A))
    draw(p, rect(246, 438, 254, FLOOR), hexc(0x6B4024))
    draw(p, rect(286, 438, 294, FLOOR), hexc(0x6B4024))
    draw(p, rect(266, 390, 274, 428), hexc(0x444444))
    draw(p, polygon([(250, 392), (290, 392), (280, 360), (260, 360)]), hexc(0xF6E3A8))
    draw(p, circle(270, 390, 60), (1, 0.9, 0.6, 0.10), soft=30)
    return p


def greenhouse():
    p = Pic("room2", W, H)
    room_walls(p, hexc(0xCFE9D2), hexc(0xA9D3B0), hexc(0x4F7D5B), hexc(0xC9B79A), hexc(0xA99573))
    # Glass panes with the garden beyond.
    glass = rect(52, 140, 376, 380, 4)
    draw(p, glass, hexc(0x4F7D5B))
    draw(p, rect(60, 148, 368, 372, 2), vgrad(148, 372, hexc(0xBFE6F7), hexc(0xE9F7E5)))
    inside = rect(60, 148, 368, 372, 2)[0]
    for cx, cy, r in ((110, 360, 56), (210, 372, 66), (320, 356, 60)):
        for shape, col in ((circle(cx, cy, r), 0x7CC07A), (circle(cx - r * 0.3, cy - r * 0.35, r * 0.45), 0x9ED596)):
            sdf, bbox = shape
            draw(p, ((lambda f: lambda x, y: max(f(x, y), inside(x, y)))(sdf), bbox), hexc(col))
    draw(p, circle(104, 190, 20), hexc(0xFFF0A0))
    for x in (137, 214, 291):
        draw(p, rect(x - 4, 148, x + 4, 372), hexc(0x4F7D5B))
    draw(p, rect(60, 256, 368, 262), hexc(0x4F7D5B))
    for x0 in (66, 143, 220, 297):
        draw(p, polygon([(x0 + 8, 154), (x0 + 26, 154), (x0 + 8, 196)]), (1, 1, 1, 0.35))
    # A wooden shelf.
    draw(p, rect(270, 424, 380, 434, 3), hexc(0x8A5A34))
    draw(p, rect(280, 434, 288, 452), hexc(0x6B4024))
    draw(p, rect(362, 434, 370, 452), hexc(0x6B4024))
    for x, col in ((352, 0xD9574A),):
        draw(p, rect(x, 400, x + 20, 424, 4), hexc(col))
        draw(p, rect(x + 4, 394, x + 16, 402, 2), hexc(0x7A4B2A))
    # Hanging vines.
    for x0 in (80, 176):
        pts = [(x0 + math.sin(k * 0.7) * 8, 140 + k * 14) for k in range(8)]
        draw(p, line(pts, 3), hexc(0x3F8A48))
        for (lx, ly) in pts[1::2]:
            draw(p, ellipse(lx + 7, ly, 7, 4), hexc(0x56A85A))
    return p


def door(open_):
    p = Pic("door_open" if open_ else "door", 190, 310)
    frame = rect(6, 6, 184, 306, 8)
    shadow(p, frame, 4, 0.25, 5)
    draw(p, frame, hexc(0x6B4024))
    if open_:
        draw(p, rect(18, 18, 172, 306), vgrad(18, 306, hexc(0xFFE9A8), hexc(0xF5B75A)))
        draw(p, ((lambda f, g: lambda x, y: max(f(x, y), g(x, y)))(circle(95, 120, 60)[0], rect(18, 18, 172, 306)[0]),
                 (18, 18, 172, 306)), (1, 1, 0.9, 0.4), soft=30)
        draw(p, polygon([(18, 18), (58, 36), (58, 290), (18, 306)]), vgrad(18, 306, hexc(0xA8703F), hexc(0x8A5A34)))
        draw(p, circle(48, 170, 5), hexc(0xF2C94C))
    else:
        draw(p, rect(18, 18, 172, 306), vgrad(18, 306, hexc(0xB77A45), hexc(0x955F33)))
        for y0, y1 in ((34, 146), (164, 290)):
            draw(p, rect(36, y0, 154, y1, 5), hexc(0x8A5A34))
            draw(p, rect(42, y0 + 6, 148, y1 - 6, 4), vgrad(y0, y1, hexc(0xC2864F), hexc(0xA36C3C)))
        draw(p, rect(128, 140, 160, 206, 6), hexc(0xD9A93A))
        draw(p, circle(144, 160, 8), hexc(0xF5D26B))
        draw(p, circle(144, 186, 5), hexc(0x2A1A10))
        draw(p, polygon([(140, 186), (148, 186), (146, 198), (142, 198)]), hexc(0x2A1A10))
    return p


def pot(bloom):
    p = Pic("pot_bloom" if bloom else "pot", 170, 230)
    draw(p, ellipse(85, 220, 50, 6), (0, 0, 0, 0.18), soft=3)
    if bloom:
        draw(p, line([(85, 160), (85, 70)], 6), hexc(0x3F8A48))
        for lx, ly, ang in ((60, 128, -1), (110, 112, 1), (64, 92, -1)):
            draw(p, ellipse(lx, ly, 24, 10), hexc(0x56A85A))
            draw(p, line([(85, ly + 4), (lx + ang * 10, ly)], 2), hexc(0x3F8A48))
        for k in range(6):
            a = k * math.pi / 3
            draw(p, circle(85 + math.cos(a) * 20, 52 + math.sin(a) * 20, 16), hexc(0xE8566B))
        draw(p, circle(85, 52, 13), hexc(0xFFD35A))
    else:
        draw(p, line([(85, 160), (84, 120), (92, 96), (106, 96)], 4), hexc(0x8C6B3A))
        draw(p, ellipse(110, 104, 12, 6), hexc(0xA0804A))
        draw(p, ellipse(70, 134, 13, 5), hexc(0xA0804A))
    draw(p, polygon([(32, 152), (138, 152), (122, 222), (48, 222)]), vgrad(152, 222, hexc(0xD9774A), hexc(0xB4552F)))
    draw(p, rect(26, 142, 144, 164, 5), hexc(0xE58A5A))
    draw(p, rect(30, 146, 140, 150, 2), (1, 1, 1, 0.25))
    draw(p, ellipse(85, 146, 50, 5), hexc(0x5A3A22))
    return p


def key():
    p = Pic("key", 110, 110)
    gold, dark = hexc(0xF2C94C), hexc(0xB8862A)
    draw(p, line([(36, 74), (86, 24)], 12), dark)
    draw(p, line([(36, 74), (86, 24)], 8), gold)
    draw(p, line([(70, 40), (82, 52)], 8), gold)
    draw(p, line([(78, 32), (90, 44)], 8), gold)
    draw(p, ring(30, 80, 17, 10), dark)
    draw(p, ring(30, 80, 17, 6), gold)
    draw(p, circle(24, 74, 3), (1, 1, 1, 0.7))
    return p


def can():
    p = Pic("can", 130, 110)
    blue, dark = hexc(0x4A90D9), hexc(0x2F6DB0)
    draw(p, ring(56, 40, 24, 7), dark)
    draw(p, polygon([(84, 62), (124, 30), (128, 36), (92, 78)]), dark)
    draw(p, rect(118, 20, 130, 40, 4), blue)
    draw(p, rect(24, 46, 92, 102, 10), vgrad(46, 102, hexc(0x6AAEF0), blue))
    draw(p, rect(30, 52, 40, 94, 4), (1, 1, 1, 0.3))
    draw(p, ellipse(58, 46, 34, 5), dark)
    return p


def nest():
    p = Pic("nest", 120, 160)
    draw(p, line([(60, 0), (60, 30)], 3), hexc(0x6B4024))
    draw(p, ellipse(60, 92, 44, 58), vgrad(34, 150, hexc(0xE2B65C), hexc(0xB9862F)))
    for k in range(5):
        y = 56 + k * 20
        w = 44 * math.sqrt(max(0.0, 1 - ((y - 92) / 58) ** 2))
        draw(p, line([(60 - w + 3, y), (60 + w - 3, y)], 3), hexc(0x8E6322))
    draw(p, ellipse(60, 128, 10, 8), hexc(0x3A2410))
    for bx, by in ((22, 60), (100, 100)):
        draw(p, ellipse(bx, by, 9, 6), hexc(0xF2C94C))
        draw(p, rect(bx - 2, by - 6, bx + 1, by + 6), hexc(0x2A1A10))
        draw(p, ellipse(bx - 2, by - 8, 6, 4), (1, 1, 1, 0.8))
    return p


# ---- packing ----
def pack(pics, out_dir, name, width=1024):
    pad = 4
    order = sorted(pics, key=lambda p: -p.h)
    at, x, y, shelf = {}, pad, pad, 0
    for p in order:
        if x + p.w + pad > width:
            x, y, shelf = pad, y + shelf + pad, 0
        at[p.name] = (x, y)
        x += p.w + pad
        shelf = max(shelf, p.h)
    height = (y + shelf + pad + 3) // 4 * 4
    buf = bytearray(width * height * 4)
    for p in pics:
        ox, oy = at[p.name]
        for yy in range(-2, p.h + 2):
            sy = min(max(yy, 0), p.h - 1)
            for xx in range(-2, p.w + 2):
                sx = min(max(xx, 0), p.w - 1)
                c = p.px[sy * p.w + sx]
                i = ((oy + yy) * width + ox + xx) * 4
                buf[i:i + 4] = bytes(int(round(min(1, max(0, v)) * 255)) for v in c)
    rows = [buf[r * width * 4:(r + 1) * width * 4] for r in range(height)]
    png(os.path.join(out_dir, name + ".png"), width, height, rows)
    lines = [f'    "{p.name}": {{"rect": [{at[p.name][0]}, {at[p.name][1]}, {p.w}, {p.h}]}}' for p in pics]
    with open(os.path.join(out_dir, name + ".atlas.json"), "w") as f:
        f.write('{\n  "pixelsPerUnit": 100,\n  "sprites": {\n' + ",\n".join(lines) + "\n  }\n}\n")
    print(f"bag_room: {len(pics)} pictures in {out_dir}/{name}.png ({width}x{height})")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: bag_room.py <output folder>")
    os.makedirs(sys.argv[1], exist_ok=True)
    pack([living_room(), greenhouse(), door(False), door(True), pot(False), pot(True), key(), can(),
          nest()], sys.argv[1], "room")


if __name__ == "__main__":
    main()
