"""Level s24, the lighthouse's last night: a cliff over the sea at first light, the keeper's
cottage and the harbour wall below (the background, half size); the lighthouse with its lamp,
the fishing boat, a bank of fog that lifts after the first step, and the keeper's old radio."""
import math
import random

from folk import framed, glow, shadow, vgrad
from paint import Pic, box, circle, ellipse, hexc, line, mix, poly


def background(w=480, h=720):
    p = Pic(w, h)
    rnd = random.Random(24)
    vgrad(p, hexc(0x4A5A8A), hexc(0xF8C8A8), 0, 340)
    for (cx, cy, rx) in ((340, 120, 70), (120, 70, 50), (420, 200, 40)):
        p.fill(*ellipse(cx, cy, rx, 10), hexc(0xF8D8C8, 0.6))
    p.fill(*circle(400, 338, 30), hexc(0xFFE0A0))  # the sun, just rising
    glow(p, 400, 338, 80, 0xFFD0A0, 0.4)
    # The sea, its sparkles toward the sun.
    vgrad(p, hexc(0x8AA8C8), hexc(0x2E5A7E), 340, h)
    for _ in range(50):
        y = rnd.uniform(346, h)
        x = 400 + rnd.uniform(-1, 1) * (y - 330) * 0.5
        p.fill(*line(x - 6, y, x + 6, y, 0.8), hexc(0xFFE8C0, 0.7))
    for i in range(10):
        y = 380 + i * 34
        x = rnd.uniform(150, 470)
        p.fill(*arc_wave(x, y, 10 + i), hexc(0xFFFFFF, 0.4))
    # The cliff on the left, grass on top, the path down to the harbour.
    p.fill(*poly([(0, 250), (60, 240), (150, 262), (200, 300), (230, 420), (200, 560), (240, 720), (0, 720)]),
           hexc(0x6A5A52))
    p.fill(*poly([(0, 250), (60, 240), (150, 262), (196, 292), (150, 300), (60, 286), (0, 296)]),
           hexc(0x6E9A54))
    for i in range(6):
        p.fill(*line(30 + i * 30, 330 + i * 50, 70 + i * 26, 360 + i * 50, 2), hexc(0x5A4A44))
    p.fill(*poly([(150, 300), (210, 420), (196, 436), (136, 314)]), hexc(0xC8B090))  # the path
    # The keeper's cottage beside the tower.
    p.fill(*box(60, 262, 40, 26), hexc(0xF4ECE0))
    p.fill(*poly([(12, 240), (60, 210), (108, 240)]), hexc(0x3A5A7A))
    p.fill(*box(60, 268, 10, 12, 2), hexc(0xFFE0A0))
    # The harbour wall and a few boats already in.
    p.fill(*poly([(196, 600), (480, 580), (480, 610), (200, 636)]), hexc(0x8A8278))
    p.fill(*poly([(196, 600), (480, 580), (480, 588), (198, 608)]), hexc(0xA8A096))
    for x in (300, 360, 420):
        p.fill(*box(x, 580 - (x - 300) * 0.07, 3, 14), hexc(0x5A4A3A))
    return p


def arc_wave(cx, cy, r):
    def sdf(x, y):
        d = abs(math.hypot(x - cx, y - cy - r) - r) - 0.8
        return d if y < cy + r * 0.3 else 1e9
    return sdf, (cx - r - 1, cy - 1, cx + r + 1, cy + r)


def lighthouse(w=160, h=440, lit=True):
    p = Pic(w, h)
    cx = w / 2
    if lit:
        glow(p, cx, 70, 44, 0xFFF2B0, 0.5)
    p.fill(*poly([(cx - 20, 100), (cx + 20, 100), (cx + 42, h - 10), (cx - 42, h - 10)]), hexc(0xF4F0E8))
    for i in range(4):  # red bands
        y0 = 140 + i * 80
        t0, t1 = (y0 - 100) / (h - 110), (y0 + 36 - 100) / (h - 110)
        p.fill(*poly([(cx - 20 - 22 * t0, y0), (cx + 20 + 22 * t0, y0), (cx + 20 + 22 * t1, y0 + 36),
                      (cx - 20 - 22 * t1, y0 + 36)]), hexc(0xC8352E))
    p.fill(*box(cx, 98, 30, 5, 2), hexc(0x2A2A2A))  # the gallery
    p.fill(*box(cx, 74, 18, 22, 2), hexc(0xFFF2B0) if lit else hexc(0xB8C8D8))  # the lamp room
    for dx in (-10, 0, 10):
        p.fill(*box(cx + dx, 74, 1.2, 22), hexc(0x2A2A2A))
    p.fill(*poly([(cx - 22, 52), (cx + 22, 52), (cx, 30)]), hexc(0x2A2A2A))
    p.fill(*circle(cx, 28, 4), hexc(0x2A2A2A))
    p.fill(*box(cx, h - 40, 9, 18, 4), hexc(0x5A4A3A))  # door
    p.fill(*box(cx + 14, 220, 4, 8, 1), hexc(0x3A4A6A))
    return p


def boat(w=220, h=170):
    p = Pic(w, h)
    p.fill(*ellipse(w / 2, h - 16, 96, 10), hexc(0x1E4A6A, 0.5))
    p.fill(*poly([(20, 110), (200, 110), (176, 150), (40, 150)]), hexc(0x2F7AB0))
    p.fill(*poly([(20, 110), (200, 110), (196, 118), (24, 118)]), hexc(0xF4F0E8))
    p.fill(*box(130, 92, 30, 20, 3), hexc(0xF4F0E8))  # the wheelhouse
    p.fill(*box(130, 88, 20, 8, 2), hexc(0xFFE0A0))
    p.fill(*line(80, 110, 80, 20, 2.5), hexc(0x5A4A3A))  # mast, a little flag, nets
    p.fill(*poly([(80, 20), (110, 28), (80, 36)]), hexc(0xC8352E))
    p.fill(*line(80, 30, 30, 106, 1), hexc(0x5A4A3A))
    p.fill(*line(80, 30, 196, 106, 1), hexc(0x5A4A3A))
    p.fill(*ellipse(60, 104, 18, 8), hexc(0x8A7A5A))
    p.fill(*circle(104, 130, 6), hexc(0xF2C94C))
    return p


def fog(w=480, h=260):
    """A bank of sea fog: soft white blobs, thick in the middle, thinning at the edges."""
    p = Pic(w, h)
    rnd = random.Random(4)
    for _ in range(40):
        x, y = rnd.uniform(20, w - 20), rnd.uniform(60, h - 60)
        r = rnd.uniform(30, 56)
        p.fill(*circle(x, y, r), hexc(0xE8EEF4, 0.3), soft=r * 0.5)
    return p


def night(w=48, h=72):
    """The dark before dawn, laid over the whole picture in the first step."""
    p = Pic(w, h)
    p.fill(*box(w / 2, h / 2, w / 2 + 2, h / 2 + 2), lambda x, y: hexc(0x0A1030, 0.62 - 0.2 * y / h))
    return p


def radio(w=160, h=150):
    p = Pic(w, h)
    shadow(p, w / 2, h - 10, 70, 6)
    p.fill(*box(w / 2, 130, 74, 8, 2), hexc(0x6A4428))  # a crate to stand it on
    p.fill(*box(w / 2, 84, 62, 40, 10), hexc(0x8A5A32))
    p.fill(*box(w / 2 - 16, 84, 30, 28, 6), hexc(0xD8C8A0))
    for i in range(5):
        p.fill(*box(w / 2 - 16, 66 + i * 9, 26, 1.4), hexc(0x8A7A5A))
    p.fill(*box(w / 2 + 30, 72, 14, 6, 2), hexc(0xF4ECD8))
    p.fill(*box(w / 2 + 27, 72, 1, 5), hexc(0xC8352E))
    for dy in (0, 22):
        p.fill(*circle(w / 2 + 30, 94 + dy * 0.5, 6), hexc(0x3A2A1A))
    p.fill(*line(w / 2 + 40, 44, w / 2 + 60, 8, 1.4), hexc(0x8A8A8A))  # antenna
    return p


def pictures():
    return [("cliff", framed(background())), ("lighthouse", lighthouse()),
            ("lighthouse_dark", lighthouse(lit=False)), ("boat", boat()), ("fog", fog()),
            ("night", night()), ("radio", radio())]
