"""Level s18, Grandpa's treasure map: the yard of his old house on a summer morning, a path of
stepping stones toward the sunrise (the background, half size); the old stone well, the little
shed and the big tree in the east."""
import math
import random

from folk import framed, glow, shadow, vgrad
from paint import Pic, box, circle, ellipse, hexc, line, mix, poly


def background(w=480, h=720):
    p = Pic(w, h)
    rnd = random.Random(18)
    vgrad(p, hexc(0xFFD9A8), hexc(0xCFEAF6), 0, 380)
    p.fill(*circle(430, 300, 36), hexc(0xFFF0B0))  # the sun, low in the east
    glow(p, 430, 300, 90, 0xFFE6A0, 0.4)
    for (cx, cy, r) in ((60, 330, 80), (200, 346, 90), (360, 340, 70)):
        p.fill(*circle(cx, cy + 30, r), hexc(0x9CC49A))
    # The old house on the left, its wall and a tiled roof.
    p.fill(*box(40, 300, 70, 120), hexc(0xE8DCC4))
    p.fill(*poly([(-40, 190), (60, 150), (130, 190)]), hexc(0x5A5A6A))
    for i in range(5):
        p.fill(*line(-40 + i * 14, 190 - i * 8, 130 - i * 14, 190 - i * 8, 1), hexc(0x44444F))
    p.fill(*box(60, 290, 26, 30, 3), hexc(0x7A5232))
    p.fill(*box(60, 290, 20, 24, 2), hexc(0xFFE9B0))
    p.fill(*box(60, 290, 1.5, 24), hexc(0x7A5232))
    # A wooden fence across the back of the yard.
    for x in range(120, w + 20, 22):
        p.fill(*poly([(x - 8, 420), (x + 8, 420), (x + 8, 372), (x, 362), (x - 8, 372)]), hexc(0xC8A070))
    p.fill(*box(300, 384, 190, 4), hexc(0xA88050))
    p.fill(*box(300, 406, 190, 4), hexc(0xA88050))
    # The grass, with tufts and flowers.
    vgrad(p, hexc(0x8CC466), hexc(0x5E9E44), 410, h)
    for _ in range(90):
        x, y = rnd.uniform(0, w), rnd.uniform(430, h)
        s = 0.5 + (y - 430) / 300
        p.fill(*line(x, y, x - 3 * s, y - 8 * s, 1.1 * s), hexc(0x4E8A38))
        p.fill(*line(x, y, x + 3 * s, y - 9 * s, 1.1 * s), hexc(0x4E8A38))
    for _ in range(16):
        x, y = rnd.uniform(0, w), rnd.uniform(450, h)
        col = rnd.choice((0xFFFFFF, 0xF2C94C, 0xF08AA0))
        for i in range(5):
            a = i * 1.2566
            p.fill(*circle(x + 3 * math.cos(a), y + 3 * math.sin(a), 2.2), hexc(col))
        p.fill(*circle(x, y, 1.6), hexc(0xE8A020))
    # Stepping stones from the well (left) toward the sunrise, fading to the east.
    for i in range(10):
        x = 130 + i * 19
        y = 610 - i * 11 + (i % 2) * 6
        s = 1 - i * 0.05
        p.fill(*ellipse(x, y, 13 * s, 6 * s), hexc(0xBFB6A6))
        p.fill(*ellipse(x - 2, y - 2, 9 * s, 3 * s), hexc(0xD8D0C2))
    return p


def well(w=200, h=260):
    p = Pic(w, h)
    shadow(p, w / 2, h - 14, 90, 12)
    for x in (40, 160):  # posts and the little roof
        p.fill(*box(x, 120, 6, 90), hexc(0x7A5232))
    p.fill(*poly([(14, 50), (w / 2, 14), (w - 14, 50), (w - 24, 60), (24, 60)]), hexc(0xA0463A))
    p.fill(*line(40, 96, 160, 96, 3), hexc(0x6A4428))  # the winch and its rope, a bucket
    p.fill(*line(w / 2, 96, w / 2, 150, 1), hexc(0xC8B890))
    p.fill(*poly([(86, 150), (114, 150), (110, 172), (90, 172)]), hexc(0x8A6A4A))
    p.fill(*box(w / 2, 206, 86, 44, 10), hexc(0x9A9A96))  # stones
    rnd = random.Random(5)
    for row in range(3):
        for i in range(5):
            x = 30 + i * 35 + (row % 2) * 17
            if x < 184:
                p.fill(*box(x, 176 + row * 26, 15, 11, 4), hexc(rnd.choice((0xB0AEA8, 0xA4A29C, 0xBCB8B0))))
    p.fill(*ellipse(w / 2, 164, 86, 14), hexc(0x7A7A76))
    p.fill(*ellipse(w / 2, 164, 74, 9), hexc(0x2A3440))
    for (x, y) in ((28, 220), (172, 200)):  # moss
        p.fill(*ellipse(x, y, 10, 5), hexc(0x6E9A44))
    return p


def shed(w=240, h=260):
    p = Pic(w, h)
    shadow(p, w / 2, h - 12, 110, 12)
    p.fill(*box(w / 2, 160, 100, 84), hexc(0xB07A48))
    for x in range(30, 220, 18):
        p.fill(*line(x, 80, x, 242, 1), hexc(0x8A5A32))
    p.fill(*poly([(4, 84), (w / 2, 18), (w - 4, 84), (w - 4, 96), (w / 2, 32), (4, 96)]), hexc(0x6A4A3A))
    p.fill(*poly([(14, 84), (w / 2, 28), (w - 14, 84)]), hexc(0x7E5A44))
    p.fill(*box(150, 180, 34, 62, 3), hexc(0x6E4428))  # door, ajar, the dark inside
    p.fill(*box(150, 180, 28, 56, 2), hexc(0x2A1A10))
    p.fill(*poly([(122, 124), (144, 132), (144, 238), (122, 242)]), hexc(0x8A5A32))
    p.fill(*circle(140, 184, 3), hexc(0xE8C46A))
    p.fill(*box(64, 150, 26, 22, 3), hexc(0x6E4428))  # window with a flowerpot
    p.fill(*box(64, 150, 21, 17, 2), hexc(0xCFEAF6))
    p.fill(*box(64, 150, 1.5, 17), hexc(0x6E4428))
    p.fill(*box(64, 178, 28, 4, 2), hexc(0x6E4428))
    p.fill(*poly([(54, 176), (74, 176), (70, 190), (58, 190)]), hexc(0xC0603A))
    p.fill(*circle(64, 170, 6), hexc(0xF08AA0))
    p.fill(*line(200, 250, 214, 120, 2.5), hexc(0x8A6A4A))  # a rake against the wall
    for i in range(5):
        p.fill(*line(204 + i * 5, 120, 206 + i * 5, 108, 1.2), hexc(0x7A7A7A))
    p.fill(*line(202, 120, 228, 118, 1.6), hexc(0x7A7A7A))
    return p


def tree(w=300, h=420):
    p = Pic(w, h)
    shadow(p, w / 2, h - 14, 120, 14)
    bark = hexc(0x7A5232)
    p.fill(*poly([(w / 2 - 24, h - 12), (w / 2 + 24, h - 12), (w / 2 + 16, 180), (w / 2 - 16, 180)]), bark)
    p.fill(*line(w / 2, 220, w / 2 - 70, 150, 9), bark)
    p.fill(*line(w / 2, 240, w / 2 + 76, 170, 8), bark)
    for (cx, cy, r, c) in ((150, 120, 100, 0x4E8A38), (80, 150, 70, 0x4E8A38), (220, 150, 74, 0x4E8A38),
                           (130, 90, 70, 0x6AAA48), (190, 110, 56, 0x6AAA48), (100, 130, 40, 0x7CBC58)):
        p.fill(*circle(cx, cy, r), hexc(c))
    p.fill(*poly([(w / 2 - 4, h - 60), (w / 2 + 40, h - 40), (w / 2 - 10, h - 20)]), hexc(0x6A4428))  # roots
    p.fill(*box(w / 2 + 56, h - 30, 22, 8, 6), hexc(0x8A6A4A))  # a mound: somebody dug here once
    return p


def pictures():
    return [("yard", framed(background())), ("well", well()), ("shed", shed()), ("tree", tree())]
