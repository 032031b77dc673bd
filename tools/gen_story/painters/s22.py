"""Level s22, the rooster who overslept: a farm village at sunrise, the sun over the hill, a
red barn and sleeping houses (the background, half size); the rooster snoring on the fence,
the village bell on its frame and a pot with a ladle by the door."""
import math
import random

from folk import arc, framed, glow, shadow, vgrad, zzz
from paint import Pic, box, circle, ellipse, hexc, line, mix, poly


def background(w=480, h=720):
    p = Pic(w, h)
    rnd = random.Random(22)
    vgrad(p, hexc(0x7A8AC8), hexc(0xFFC89A), 0, 380)
    p.fill(*circle(300, 330, 46), hexc(0xFFE08A))  # the sun, half over the hill
    glow(p, 300, 330, 110, 0xFFD08A, 0.35)
    for i in range(8):
        a = math.radians(200 + i * 20)
        p.fill(*line(300 + 60 * math.cos(a), 330 + 60 * math.sin(a), 300 + 84 * math.cos(a),
                     330 + 84 * math.sin(a), 2), hexc(0xFFE08A, 0.6))
    p.fill(*poly([(0, 340), (140, 300), (260, 330), (380, 310), (480, 340), (480, 420), (0, 420)]),
           hexc(0x6E9A54))
    # Sleeping houses with dark windows, one red barn.
    for (x, y, c) in ((60, 380, 0xE8D8B8), (400, 372, 0xE8D0B0)):
        p.fill(*box(x, y, 40, 30), hexc(c))
        p.fill(*poly([(x - 48, y - 28), (x, y - 60), (x + 48, y - 28)]), hexc(0x8A4A3A))
        p.fill(*box(x - 14, y - 4, 8, 9), hexc(0x3A3A4A))
        p.fill(*box(x + 14, y - 4, 8, 9), hexc(0x3A3A4A))
        zzz(p, x + 30, y - 60, 0.6, hexc(0xFFFFFF, 0.7))
    p.fill(*box(180, 380, 56, 44), hexc(0xB83A32))
    p.fill(*poly([(116, 340), (180, 296), (244, 340)]), hexc(0x8A2A26))
    p.fill(*box(180, 396, 22, 28), hexc(0xF4E8D8))
    p.fill(*line(158, 368, 202, 424, 2), hexc(0xB83A32))
    p.fill(*line(202, 368, 158, 424, 2), hexc(0xB83A32))
    # The yard: grass, a dirt track, scattered grain.
    vgrad(p, hexc(0x8CC466), hexc(0x6AA44E), 420, h)
    p.fill(*poly([(200, 420), (250, 420), (330, h), (120, h)]), hexc(0xD8B88A))
    for _ in range(40):
        x, y = rnd.uniform(140, 320), rnd.uniform(440, h)
        p.fill(*ellipse(x, y, 1.6, 1), hexc(0xF2D06A))
    for _ in range(50):
        x, y = rnd.uniform(0, w), rnd.uniform(430, h)
        s = 0.5 + (y - 430) / 300
        p.fill(*line(x, y, x - 3 * s, y - 8 * s, 1.1 * s), hexc(0x4E8A38))
    # A long fence across the yard.
    for x in range(-10, w + 20, 26):
        p.fill(*box(x, 478, 6, 34, 2), hexc(0xE8D0A8))
    for y in (462, 490):
        p.fill(*box(w / 2, y, w / 2, 4), hexc(0xD0B48A))
    return p


def rooster(w=220, h=220, awake=False):
    """The rooster on a fence post: asleep and snoring, or awake with a scarf round its sore
    throat."""
    p = Pic(w, h)
    p.fill(*box(w / 2, 190, 12, 34, 2), hexc(0xE8D0A8))  # the post
    p.fill(*box(w / 2, 156, 16, 4, 2), hexc(0xD0B48A))
    for (col, pts) in ((0x2E6A4A, [(60, 112), (16, 50), (30, 96)]), (0x1E4A8A, [(64, 118), (10, 80), (28, 112)]),
                       (0xC0392B, [(66, 122), (22, 108), (40, 128)])):
        p.fill(*poly(pts), hexc(col))  # the tail
    p.fill(*ellipse(104, 122, 48, 34), hexc(0xF4F0E6))
    p.fill(*ellipse(96, 124, 30, 18), hexc(0xD8843A))  # wing
    for i in range(3):
        p.fill(*arc(96, 124, 12 + i * 6, 30, 120, 1.2), hexc(0xB0602A))
    hx, hy = 140, 92
    p.fill(*circle(hx, hy, 22), hexc(0xF4F0E6))
    for i, dx in enumerate((-10, 0, 10)):  # the comb
        p.fill(*circle(hx + dx, hy - 22 - (i == 1) * 4, 8), hexc(0xE0302A))
    p.fill(*poly([(hx + 18, hy - 2), (hx + 34, hy + 4), (hx + 18, hy + 10)]), hexc(0xF2C94C))
    p.fill(*ellipse(hx + 16, hy + 18, 5, 9), hexc(0xE0302A))  # wattle
    for dx in (-10, 10):
        p.fill(*line(104 + dx, 152, 104 + dx, 160, 2.4), hexc(0xE8A23A))
    if not awake:
        p.fill(*arc(hx + 6, hy - 2, 5, 20, 160, 1.4), hexc(0x2B2230))  # eye shut
        zzz(p, 176, 52, 1.0, hexc(0x3A3A6A, 0.9))
        return p
    p.fill(*circle(hx + 6, hy - 4, 4.5), hexc(0xFFFFFF))  # wide awake, worried
    p.fill(*circle(hx + 7, hy - 4, 2.4), hexc(0x2B2230))
    p.fill(*box(hx - 4, hy + 22, 22, 7, 4), hexc(0x3A7AC8))  # a scarf for the sore throat
    p.fill(*poly([(hx - 20, hy + 24), (hx - 30, hy + 46), (hx - 18, hy + 46), (hx - 12, hy + 28)]), hexc(0x3A7AC8))
    for i in range(3):
        p.fill(*box(hx - 4 - 14 + i * 14, hy + 22, 2.5, 7), hexc(0xFFFFFF, 0.8))
    p.fill(*circle(hx + 44, hy - 14, 6), hexc(0xFFFFFF, 0.9))  # a tiny squeak
    p.fill(*circle(hx + 40, hy - 4, 3), hexc(0xFFFFFF, 0.9))
    return p


def bell(w=200, h=340):
    p = Pic(w, h)
    shadow(p, w / 2, h - 10, 80, 8)
    wood = hexc(0x7A5232)
    for x in (30, 170):
        p.fill(*box(x, 190, 8, 140), wood)
    p.fill(*poly([(10, 56), (w / 2, 20), (w - 10, 56), (w - 10, 66), (10, 66)]), hexc(0x8A4A3A))
    p.fill(*box(w / 2, 70, 80, 6, 2), wood)
    p.fill(*line(w / 2, 76, w / 2, 92, 2), hexc(0x3A3A3A))
    p.fill(*poly([(74, 150), (126, 150), (118, 104), (w / 2, 92), (82, 104)]), hexc(0xC8A040))  # the bell
    p.fill(*ellipse(w / 2, 150, 28, 6), hexc(0xA07A20))
    p.fill(*poly([(86, 140), (92, 106), (96, 104), (92, 142)]), hexc(0xF2D880, 0.8))
    p.fill(*circle(w / 2, 158, 6), hexc(0x7A5A20))
    p.fill(*line(w / 2, 160, w / 2 + 8, 280, 1.6), hexc(0xC8B890))  # the rope
    p.fill(*ellipse(w / 2 + 8, 284, 4, 8), hexc(0xA89870))
    return p


def pot(w=170, h=150):
    p = Pic(w, h)
    shadow(p, w / 2, h - 12, 70, 8)
    p.fill(*box(w / 2, 110, 70, 16, 3), hexc(0x8A5A32))  # a low stool
    for x in (30, 140):
        p.fill(*box(x, 130, 5, 12), hexc(0x6A4428))
    p.fill(*box(70, 76, 40, 26, 10), hexc(0x7A8A9A))
    p.fill(*ellipse(70, 52, 42, 8), hexc(0x9AAABA))
    p.fill(*ellipse(70, 52, 34, 5), hexc(0x3A4450))
    for sx in (-1, 1):
        p.fill(*arc(70 + sx * 44, 66, 6, 0, 360, 2), hexc(0x5A6A7A))
    p.fill(*line(110, 40, 150, 90, 3), hexc(0x8A6A4A))  # the ladle
    p.fill(*ellipse(152, 94, 10, 6), hexc(0x9AAABA))
    return p


def pictures():
    return [("farm", framed(background())), ("rooster", rooster()), ("rooster_awake", rooster(awake=True)),
            ("bell", bell()), ("pot", pot())]
