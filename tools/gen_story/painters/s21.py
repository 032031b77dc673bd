"""Level s21, the goose left behind: an autumn lake under a wide sky, the flock far off in a
line, hills and a pass (the background, half size); the young goose with a line on its wing,
the old fisherman on his jetty with his boat and a thick clump of reeds."""
import math
import random

from folk import SKIN_OLD, arc, bird, face, framed, shadow, vgrad
from paint import Pic, box, circle, ellipse, hexc, line, mix, poly


def background(w=480, h=720):
    p = Pic(w, h)
    rnd = random.Random(21)
    vgrad(p, hexc(0x8EC0E0), hexc(0xF4DCC0), 0, 360)
    for i in range(9):  # the flock, a long line going south
        x, y = 250 + i * 20, 110 + abs(i - 4) * 9
        p.fill(*arc(x - 4, y + 4, 5, 200, 320, 1.2), hexc(0x3A3A4A))
        p.fill(*arc(x + 4, y + 4, 5, 220, 340, 1.2), hexc(0x3A3A4A))
    # Hills, the pass between them, autumn trees.
    p.fill(*poly([(0, 300), (120, 230), (210, 290), (250, 300), (300, 280), (400, 220), (480, 270), (480, 380),
                  (0, 380)]), hexc(0xB08A6A))
    p.fill(*poly([(0, 330), (100, 290), (200, 330), (300, 320), (420, 290), (480, 310), (480, 380), (0, 380)]),
           hexc(0x9A7A5A))
    for _ in range(24):
        x, y = rnd.uniform(0, w), rnd.uniform(330, 370)
        p.fill(*circle(x, y, rnd.uniform(8, 14)), hexc(rnd.choice((0xD8843A, 0xE8A848, 0xC0603A, 0xB8A040))))
    # The lake: still water with the sky's colours, and ripples.
    vgrad(p, hexc(0xC8D8E0), hexc(0x5E8AA8), 370, h)
    for i in range(14):
        y = 390 + i * i * 1.6 + i * 10
        x = rnd.uniform(40, 440)
        p.fill(*line(x - 20 - i * 3, y, x + 20 + i * 3, y, 1 + i * 0.1), hexc(0xFFFFFF, 0.35))
    p.fill(*ellipse(120, 380, 60, 4), hexc(0xFFFFFF, 0.25))
    # Reeds along the near shore.
    for _ in range(50):
        x = rnd.uniform(0, 160) if rnd.random() < 0.6 else rnd.uniform(380, 480)
        y = rnd.uniform(640, 720)
        hh = rnd.uniform(50, 110)
        p.fill(*line(x, y, x + rnd.uniform(-8, 8), y - hh, 1.6), hexc(0x8A7A3A))
        if rnd.random() < 0.5:
            p.fill(*ellipse(x, y - hh, 3, 9), hexc(0x7A4A2A))
    return p


def goose(w=190, h=180):
    p = Pic(w, h)
    rnd = random.Random(2)
    for i in range(8):  # reeds behind it
        x = 16 + i * 22
        p.fill(*line(x, h - 4, x + rnd.uniform(-8, 8), 20 + rnd.uniform(0, 30), 1.8), hexc(0x8A7A3A))
    p.fill(*ellipse(w / 2, h - 20, 86, 10), hexc(0x5E8AA8, 0.5))
    bird(p, 90, 120, 1.2, body=hexc(0x9A8E7A), belly=hexc(0xE8E0D0), beak=hexc(0x2A2A2A), neck=28, facing=1)
    # The hurt wing held out, the fishing line around it.
    p.fill(*poly([(70, 108), (24, 70), (30, 96), (60, 124)]), hexc(0x8A7E6A))
    for i in range(3):
        p.fill(*line(30 + i * 12, 76 + i * 10, 44 + i * 12, 108 + i * 4, 0.9), hexc(0xFFFFFF, 0.9))
    p.fill(*arc(40, 92, 12, 0, 360, 0.8), hexc(0xFFFFFF, 0.9))
    return p


def fisher(w=300, h=260):
    """The old fisherman asleep on his jetty with a rod, the rowing boat tied below."""
    p = Pic(w, h)
    wood, dark = hexc(0x8A5A32), hexc(0x5E3A22)
    p.fill(*ellipse(170, 226, 100, 18), hexc(0x3E6A8A, 0.5))
    # The boat, and its oars.
    p.fill(*poly([(80, 200), (260, 200), (240, 236), (100, 236)]), hexc(0xC0503A))
    p.fill(*poly([(84, 200), (256, 200), (252, 208), (88, 208)]), hexc(0xE8D8B0))
    p.fill(*line(120, 194, 220, 230, 2.4), hexc(0xA88050))
    # The jetty over the water.
    p.fill(*box(110, 160, 110, 10, 2), wood)
    for x in (20, 100, 190):
        p.fill(*box(x, 200, 6, 40), dark)
    for x in range(8, 220, 22):
        p.fill(*line(x, 152, x, 168, 0.8), dark)
    # The fisherman, sitting at the edge, his straw hat down over his eyes.
    coat = hexc(0x5A7A8A)
    p.fill(*poly([(60, 150), (110, 150), (104, 90), (66, 90)]), coat)
    p.fill(*box(108, 158, 26, 8, 4), hexc(0x4A4A54))
    p.fill(*line(128, 160, 132, 196, 6), hexc(0x4A4A54))
    p.fill(*ellipse(136, 198, 10, 5), hexc(0x2A2226))
    p.fill(*circle(86, 70, 20), SKIN_OLD)
    face(p, 86, 70, 20, "smile", eyes_closed=True, old=True)
    p.fill(*ellipse(86, 56, 34, 8), hexc(0xE2C271))
    p.fill(*ellipse(86, 48, 18, 10), hexc(0xD4B25E))
    p.fill(*line(100, 110, 124, 126, 5), coat)
    p.fill(*circle(126, 128, 6), SKIN_OLD)
    p.fill(*line(122, 132, 280, 30, 1.8), hexc(0x6A4428))  # the rod, its line in the water
    p.fill(*line(280, 30, 286, 206, 0.6), hexc(0xFFFFFF, 0.8))
    p.fill(*circle(286, 206, 3), hexc(0xE84A4A))
    p.fill(*box(40, 150, 14, 8, 2), hexc(0x6A8A9A))  # his bucket
    return p


def reeds(w=200, h=260):
    p = Pic(w, h)
    rnd = random.Random(9)
    p.fill(*ellipse(w / 2, h - 12, 90, 12), hexc(0x3E6A8A, 0.4))
    for _ in range(40):
        x = rnd.uniform(20, w - 20)
        top = rnd.uniform(20, 120)
        bend = rnd.uniform(-20, 20)
        p.fill(*line(x, h - 10, x + bend, top, 2), hexc(rnd.choice((0x8A7A3A, 0x9A8A48, 0x6E6A30))))
        if rnd.random() < 0.45:
            p.fill(*ellipse(x + bend, top, 4, 12), hexc(0x7A4A2A))
    for i in range(3):  # bread crumbs floating, a duck hopeful
        p.fill(*circle(40 + i * 16, h - 14, 2.6), hexc(0xE8D0A0))
    return p


def pictures():
    return [("lake", framed(background())), ("goose", goose()), ("fisher", fisher()), ("reeds", reeds())]
