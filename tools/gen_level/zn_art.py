"""Painters of the ZN levels' pictures: one room (or street) per stage and the things in it, as
flat shapes with soft shading in the look of the cabin level. Each level's pictures go into one
atlas Img/Level/zn_<id> (pictures named "<id>_<thing>", so item icons never clash between the
atlases the bag has loaded). Backgrounds are drawn at half size (428x720) and scaled 2x by the
scene; y 360 is the camera's centre line, the floor line FLOOR (500) is world y -2.8.
"""
import math
import random

from bag_room import (FLOOR, H, W, Pic, circle, draw, ellipse, line, mix, polygon, rect, ring,
                      room_walls, shadow, vgrad)
from raster import hexc

DARK = (0, 0, 0, 1)


def shade(c, t):
    return mix(c, DARK, t)


def light(c, t):
    return mix(c, (1, 1, 1, 1), t)


def window(p, x0, y0, x1, y1, sky_top, sky_low, frame=0x7A4B2A, moon=False, sun=False):
    win = rect(x0, y0, x1, y1, 6)
    shadow(p, win, 5, 0.22, 5)
    draw(p, win, hexc(frame))
    draw(p, rect(x0 + 10, y0 + 10, x1 - 10, y1 - 10, 3), vgrad(y0, y1, hexc(sky_top), hexc(sky_low)))
    mx = (x0 + x1) / 2
    if moon:
        draw(p, circle(x1 - 34, y0 + 40, 16), hexc(0xFFF3C4))
        draw(p, circle(x1 - 27, y0 + 35, 14), hexc(sky_top))
        for sx, sy in ((x0 + 24, y0 + 30), (x0 + 40, y0 + 70), (mx + 6, y0 + 24)):
            draw(p, circle(sx, sy, 1.6), hexc(0xFFFFFF, 0.9))
    if sun:
        draw(p, circle(x0 + 36, y0 + 36, 14), hexc(0xFFE58A))
        draw(p, ellipse(x1 - 40, y0 + 50, 22, 9), (1, 1, 1, 0.85))
        draw(p, ellipse(x1 - 52, y0 + 44, 14, 9), (1, 1, 1, 0.85))
    draw(p, rect(mx - 4, y0 + 10, mx + 4, y1 - 10), hexc(frame))
    draw(p, rect(x0 + 10, (y0 + y1) / 2 - 4, x1 - 10, (y0 + y1) / 2 + 4), hexc(frame))
    draw(p, rect(x0 - 8, y1 - 4, x1 + 8, y1 + 10, 4), light(hexc(frame), 0.15))


def stripes(p, colour, step=36, width=10, top=0, bottom=FLOOR - 96):
    for i in range(W // step + 1):
        x = 18 + i * step
        draw(p, rect(x, top, x + width, bottom), colour)


def frame_picture(p, x0, y0, x1, y1, inner):
    f = rect(x0, y0, x1, y1, 3)
    shadow(p, f, 4, 0.2, 4)
    draw(p, f, hexc(0xC8962E))
    draw(p, rect(x0 + 8, y0 + 8, x1 - 8, y1 - 8), hexc(inner))


def shelf(p, x0, x1, y, wood=0x8A5A34):
    draw(p, rect(x0, y, x1, y + 10, 3), hexc(wood))
    draw(p, rect(x0 + 10, y + 10, x0 + 18, y + 28), shade(hexc(wood), 0.2))
    draw(p, rect(x1 - 18, y + 10, x1 - 10, y + 28), shade(hexc(wood), 0.2))


def books(p, x0, y, n, seed):
    rnd = random.Random(seed)
    x = x0
    for _ in range(n):
        w, h = rnd.randint(8, 14), rnd.randint(30, 46)
        col = rnd.choice((0xC9473D, 0x3F7FA8, 0x5E9B5A, 0xE0A53A, 0x7A5BA8, 0x8A5A34))
        draw(p, rect(x, y - h, x + w, y, 2), hexc(col))
        draw(p, rect(x + 2, y - h + 6, x + w - 2, y - h + 9), (1, 1, 1, 0.35))
        x += w + 2


def rug(p, cx, cy, rx, ry, c1, c2, c3):
    draw(p, ellipse(cx, cy + 6, rx + 4, ry + 2), (0, 0, 0, 0.18), soft=6)
    draw(p, ellipse(cx, cy, rx, ry), hexc(c1))
    draw(p, ellipse(cx, cy, rx * 0.83, ry * 0.7), hexc(c2))
    draw(p, ellipse(cx, cy, rx * 0.6, ry * 0.42), hexc(c3))


def glow(p, cx, cy, r, colour=(1, 0.9, 0.6, 0.12)):
    draw(p, circle(cx, cy, r), colour, soft=r / 2)


# ---------------------------------------------------------------- z1: the lost necklace
def z1_room():
    p = Pic("z1_room", W, H)
    room_walls(p, hexc(0xF1DDF0), hexc(0xD9B8DA), hexc(0x8C5E8E), hexc(0xC79A6B), hexc(0x9E7247))
    stripes(p, (1, 1, 1, 0.16))
    for i in range(5):  # little flowers on the wallpaper
        for j in range(4):
            draw(p, circle(40 + i * 88 + (j % 2) * 44, 100 + j * 80, 4), hexc(0xC77FBF, 0.5))
    window(p, 70, 150, 210, 300, 0x8FCBEF, 0xD9F0FA, frame=0xFFFFFF, sun=True)
    for x0, x1 in ((50, 80), (200, 230)):
        draw(p, rect(x0, 140, x1, 330, 10), vgrad(140, 330, hexc(0xF6B8C9), hexc(0xE48FA8)))
    draw(p, rect(40, 134, 240, 144, 5), hexc(0x8C5E8E))
    # The dresser on the right (the jewel box stands on it).
    draw(p, rect(245, FLOOR - 170, 385, FLOOR, 6), hexc(0xB07A4A))
    for y in (FLOOR - 150, FLOOR - 100, FLOOR - 50):
        draw(p, rect(257, y, 373, y + 40, 4), hexc(0xC68D58))
        draw(p, circle(315, y + 20, 4), hexc(0xF2C94C))
    draw(p, rect(237, FLOOR - 180, 393, FLOOR - 166, 4), hexc(0x8A5A34))
    draw(p, rect(275, FLOOR - 330, 361, FLOOR - 190, 30), hexc(0xD9C48A))
    draw(p, rect(283, FLOOR - 322, 353, FLOOR - 198, 26), vgrad(FLOOR - 322, FLOOR - 198, hexc(0xE8F6FB), hexc(0xB9D8E8)))
    draw(p, polygon([(297, FLOOR - 300), (315, FLOOR - 300), (293, FLOOR - 250)]), (1, 1, 1, 0.6))
    # A wall shelf on the left (the treat tin sits on it).
    shelf(p, 80, 230, 372)
    books(p, 160, 372, 5, 3)
    rug(p, 170, 590, 150, 30, 0x9C6BB0, 0xC79AD6, 0xF3D27A)
    return p


def z1_cat(away):
    p = Pic("z1_cat_away" if away else "z1_cat", 220, 170)
    fur, darkfur = hexc(0xF0A34A), hexc(0xC8782A)
    if not away:
        # Curled up asleep on her cushion, tail over the nose.
        draw(p, ellipse(110, 150, 104, 18), (0, 0, 0, 0.18), soft=4)
        draw(p, ellipse(110, 132, 100, 30), hexc(0x6A8FD0))
        draw(p, ellipse(110, 124, 92, 22), hexc(0x86A9E4))
        draw(p, ellipse(112, 96, 70, 40), fur)
        for k in range(4):
            draw(p, line([(70 + k * 22, 64), (78 + k * 22, 90)], 6), darkfur)
        draw(p, circle(58, 86, 28), fur)
        draw(p, polygon([(36, 72), (40, 44), (58, 62)]), fur)
        draw(p, polygon([(62, 60), (78, 42), (82, 70)]), fur)
        draw(p, polygon([(42, 68), (44, 52), (54, 64)]), hexc(0xF7B7A3))
        draw(p, line([(44, 88), (54, 90)], 2.5), hexc(0x3A2410))
        draw(p, line([(62, 90), (72, 88)], 2.5), hexc(0x3A2410))
        draw(p, line([(160, 120), (100, 124), (70, 110)], 14), darkfur)
        for k in range(3):  # "zzz"
            x, y, s = 150 + k * 18, 40 - k * 14, 6 + k * 2
            draw(p, line([(x, y), (x + s, y), (x, y + s), (x + s, y + s)], 2.2), hexc(0x5E7FB0, 0.8))
    else:
        # Wide awake, bent over a bowl of fish treats at the far end of the cushion.
        draw(p, ellipse(110, 150, 104, 18), (0, 0, 0, 0.18), soft=4)
        draw(p, ellipse(60, 132, 50, 28), hexc(0x6A8FD0))
        draw(p, ellipse(60, 124, 44, 20), hexc(0x86A9E4))
        draw(p, ellipse(170, 140, 34, 12), hexc(0xD9574A))
        draw(p, ellipse(170, 134, 28, 6), hexc(0x8E3A30))
        draw(p, ellipse(130, 100, 44, 36), fur)
        draw(p, circle(168, 96, 26), fur)
        draw(p, polygon([(150, 80), (152, 50), (168, 72)]), fur)
        draw(p, polygon([(172, 72), (190, 52), (190, 82)]), fur)
        draw(p, line([(88, 110), (70, 60), (82, 40)], 10), darkfur)
        draw(p, ellipse(176, 104, 5, 3), hexc(0xE8566B))
        draw(p, circle(160, 92, 3), hexc(0x2A1A10))
        draw(p, circle(180, 92, 3), hexc(0x2A1A10))
        for k in range(3):
            draw(p, line([(100 + k * 16, 76), (106 + k * 16, 98)], 5), darkfur)
    return p


def z1_necklace():
    p = Pic("z1_necklace", 110, 100)
    for k in range(16):
        a = math.pi * (0.1 + 0.8 * k / 15)
        draw(p, circle(55 + math.cos(a) * 40, 30 + math.sin(a) * 40, 5), hexc(0xF8F4EA))
        draw(p, circle(54 + math.cos(a) * 40, 29 + math.sin(a) * 40, 2), (1, 1, 1, 0.9))
    draw(p, polygon([(55, 66), (68, 80), (55, 96), (42, 80)]), hexc(0x3FA8D9))
    draw(p, polygon([(55, 70), (62, 80), (55, 88)]), (1, 1, 1, 0.5))
    return p


def z1_treat():
    p = Pic("z1_treat", 120, 90)
    draw(p, ellipse(54, 46, 38, 22), vgrad(24, 68, hexc(0xF5B84A), hexc(0xD98A2A)))
    draw(p, polygon([(86, 46), (114, 22), (114, 70)]), hexc(0xD98A2A))
    draw(p, circle(34, 40, 5), hexc(0x2A1A10))
    draw(p, line([(50, 30), (58, 46), (50, 62)], 3), shade(hexc(0xD98A2A), 0.2))
    draw(p, ellipse(44, 34, 10, 5), (1, 1, 1, 0.35))
    return p


def z1_box(full):
    p = Pic("z1_box_full" if full else "z1_box", 150, 120)
    draw(p, polygon([(20, 44), (130, 44), (140, 12), (10, 12)]), hexc(0x8C3B6B))
    draw(p, polygon([(26, 40), (124, 40), (132, 18), (18, 18)]), hexc(0xE2A7C9))
    draw(p, rect(14, 44, 136, 112, 8), vgrad(44, 112, hexc(0xC2508F), hexc(0x8C3B6B)))
    draw(p, rect(20, 50, 130, 62, 4), hexc(0xF2C94C))
    draw(p, circle(75, 86, 8), hexc(0xF2C94C))
    if full:
        for k in range(9):
            a = math.pi * (1.1 + 0.8 * k / 8)
            draw(p, circle(75 + math.cos(a) * 44, 46 + math.sin(a) * 14, 5), hexc(0xF8F4EA))
        draw(p, polygon([(75, 22), (84, 32), (75, 42), (66, 32)]), hexc(0x3FA8D9))
        glow(p, 75, 32, 40, (1, 1, 0.8, 0.25))
    return p


def z1_bowl():
    p = Pic("z1_bowl", 140, 150)
    draw(p, ellipse(70, 140, 50, 8), (0, 0, 0, 0.2), soft=3)
    draw(p, circle(70, 82, 58), hexc(0xBFE6F7, 0.55))
    draw(p, ((lambda f, g: lambda x, y: max(f(x, y), g(x, y)))(circle(70, 82, 54)[0], rect(0, 60, 140, 150)[0]),
             (14, 60, 126, 140)), hexc(0x4A9AD9, 0.7))
    fx, fy = 66, 96
    draw(p, ellipse(fx, fy, 18, 11), hexc(0xF28A2A))
    draw(p, polygon([(fx + 14, fy), (fx + 30, fy - 12), (fx + 30, fy + 12)]), hexc(0xF28A2A))
    draw(p, circle(fx - 8, fy - 3, 2.5), hexc(0x2A1A10))
    draw(p, circle(40, 70, 4), (1, 1, 1, 0.6))
    draw(p, circle(48, 58, 2.5), (1, 1, 1, 0.6))
    draw(p, ring(70, 82, 58, 3), hexc(0xFFFFFF, 0.8))
    draw(p, rect(30, 22, 110, 30, 4), hexc(0xFFFFFF, 0.7))
    draw(p, ellipse(44, 60, 8, 20), (1, 1, 1, 0.25))
    return p


def z1_pictures():
    return [z1_room(), z1_cat(False), z1_cat(True), z1_necklace(), z1_treat(), z1_box(False),
            z1_box(True), z1_bowl()]


# ---------------------------------------------------------------- z2: a late call
def z2_room():
    p = Pic("z2_room", W, H)
    room_walls(p, hexc(0x2A3358), hexc(0x1E2544), hexc(0x111830), hexc(0x3A3048), hexc(0x2A2238))
    stripes(p, (1, 1, 1, 0.04))
    window(p, 220, 140, 350, 300, 0x0E1634, 0x2E3C74, frame=0x3A3A58, moon=True)
    draw(p, polygon([(220, 300), (350, 300), (390, FLOOR + 60), (170, FLOOR + 60)]), (0.7, 0.8, 1, 0.07))
    # The bed along the left wall.
    draw(p, rect(16, FLOOR - 150, 40, FLOOR + 30, 6), hexc(0x4A3A5A))
    draw(p, rect(24, FLOOR - 50, 260, FLOOR + 20, 10), hexc(0x3E3458))
    draw(p, rect(252, FLOOR - 80, 272, FLOOR + 30, 6), hexc(0x4A3A5A))
    # Under the wall clock (a picture of its own, z2_clock) above the bed.
    frame_picture(p, 80, 262, 170, 336, 0x2E4A6A)
    draw(p, circle(125, 299, 13), hexc(0xE8C66A, 0.8))
    glow(p, 330, 420, 60, (0.7, 0.85, 1, 0.08))
    return p


def z2_clock():
    """The wall clock that reads 2:47, the time the narration opens with."""
    p = Pic("z2_clock", 132, 132)
    draw(p, circle(66, 66, 60), hexc(0xE8E2D0))
    draw(p, ring(66, 66, 60, 8), hexc(0x8A7A5A))
    for k in range(12):
        a = k * math.pi / 6
        draw(p, circle(66 + 46 * math.sin(a), 66 - 46 * math.cos(a), 3.5 if k % 3 else 5), hexc(0x5A4A3A))
    # The hour hand just before three, the minute hand at 47.
    draw(p, line([(66, 66), (66 + 26 * math.sin(2.78 / 12 * 2 * math.pi), 66 - 26 * math.cos(2.78 / 12 * 2 * math.pi))], 8),
         hexc(0x2A1A10))
    draw(p, line([(66, 66), (66 + 40 * math.sin(47 / 60 * 2 * math.pi), 66 - 40 * math.cos(47 / 60 * 2 * math.pi))], 5),
         hexc(0x2A1A10))
    draw(p, circle(66, 66, 6), hexc(0x2A1A10))
    return p


def z2_blanket():
    p = Pic("z2_blanket", 240, 120)
    draw(p, ellipse(44, 34, 36, 18), hexc(0xE8E2F0))
    draw(p, rect(10, 40, 236, 118, 20), vgrad(40, 118, hexc(0x6A5BA8), hexc(0x4A3F80)))
    for k in range(5):
        draw(p, line([(40 + k * 40, 46), (56 + k * 40, 116)], 4), (1, 1, 1, 0.08))
    # A sleepy head peeking out.
    draw(p, ellipse(90, 40, 26, 18), hexc(0x5A3A22))
    draw(p, line([(78, 44), (86, 46)], 2), hexc(0x2A1A10))
    draw(p, line([(96, 46), (104, 44)], 2), hexc(0x2A1A10))
    return p


def z2_phone():
    p = Pic("z2_phone", 160, 190)
    draw(p, rect(14, 100, 146, 186, 6), hexc(0x5A4A6A))
    draw(p, rect(22, 116, 138, 146, 4), hexc(0x6A5A7A))
    draw(p, circle(80, 131, 4), hexc(0xE8C66A))
    glow(p, 80, 60, 70, (0.6, 0.9, 1, 0.3))
    draw(p, rect(52, 30, 108, 98, 8), hexc(0x1A1A22))
    draw(p, rect(56, 36, 104, 90, 5), vgrad(36, 90, hexc(0x8FE3FF), hexc(0x4AA8E8)))
    draw(p, circle(80, 56, 8), (1, 1, 1, 0.9))
    draw(p, rect(66, 70, 94, 76, 3), (1, 1, 1, 0.9))
    for k, r in enumerate((18, 28)):  # the ring waves
        draw(p, ring(80, 62, r + 34, 3), (0.7, 0.95, 1, 0.6 - k * 0.2))
    return p


def z2_pictures():
    return [z2_room(), z2_clock(), z2_blanket(), z2_phone()]


# ---------------------------------------------------------------- z3: the old album
def z3_attic():
    p = Pic("z3_attic", W, H)
    room_walls(p, hexc(0xC9A77A), hexc(0xA8855A), hexc(0x6B4024), hexc(0x8E6A44), hexc(0x6E4E30))
    for i in range(11):
        x = i * 40
        draw(p, rect(x, 0, x + 2, FLOOR - 96), (0, 0, 0, 0.12))
    # Roof beams.
    draw(p, polygon([(0, 40), (214, -20), (428, 40), (428, 70), (214, 10), (0, 70)]), hexc(0x6B4024))
    draw(p, rect(200, 0, 228, FLOOR - 96), hexc(0x7A4B2A))
    # A round window with dusty light.
    draw(p, circle(110, 200, 56), hexc(0x6B4024))
    draw(p, circle(110, 200, 46), vgrad(154, 246, hexc(0xFFE9B0), hexc(0xF5C27A)))
    draw(p, rect(106, 154, 114, 246), hexc(0x6B4024))
    draw(p, rect(64, 196, 156, 204), hexc(0x6B4024))
    draw(p, polygon([(80, 230), (150, 230), (300, FLOOR + 120), (140, FLOOR + 120)]), (1, 0.95, 0.7, 0.08))
    for k in range(14):  # dust in the light
        rnd = random.Random(k)
        draw(p, circle(120 + rnd.random() * 120, 280 + rnd.random() * 240, 1.5), (1, 1, 0.9, 0.5))
    # A dress form and a pile of boxes in the background, the crank's on top of it clear of the
    # stage button at the right edge.
    draw(p, rect(210, FLOOR - 60, 310, FLOOR, 4), hexc(0xB0865A))
    draw(p, rect(226, FLOOR - 110, 300, FLOOR - 60, 4), hexc(0xC29A6A))
    draw(p, line([(210, FLOOR - 30), (310, FLOOR - 30)], 3), (0, 0, 0, 0.15))
    draw(p, ellipse(60, FLOOR - 8, 30, 6), (0, 0, 0, 0.2), soft=3)
    draw(p, line([(60, FLOOR - 8), (60, FLOOR - 90)], 5), hexc(0x4A3020))
    draw(p, ellipse(60, FLOOR - 130, 30, 44), hexc(0xB84A5A))
    draw(p, circle(60, FLOOR - 180, 10), hexc(0x4A3020))
    return p


def z3_granny():
    p = Pic("z3_granny", W, H)
    room_walls(p, hexc(0xD7E8C8), hexc(0xB9D2A4), hexc(0x5E7F4A), hexc(0xA8764A), hexc(0x84552E))
    for i in range(6):
        for j in range(5):
            x, y = 30 + i * 74 + (j % 2) * 37, 60 + j * 70
            for k in range(5):
                a = k * 2 * math.pi / 5
                draw(p, circle(x + math.cos(a) * 6, y + math.sin(a) * 6, 4), hexc(0xE89AAE, 0.55))
            draw(p, circle(x, y, 3), hexc(0xF2C94C, 0.7))
    window(p, 250, 150, 380, 290, 0xA7D8F0, 0xE8F6FB, frame=0xF2EDE0, sun=True)
    # A rocking chair and a side table (the music box stands on it).
    draw(p, rect(40, FLOOR - 190, 54, FLOOR - 10, 5), hexc(0x7A4B2A))
    draw(p, rect(40, FLOOR - 190, 130, FLOOR - 176, 5), hexc(0x7A4B2A))
    draw(p, rect(40, FLOOR - 80, 140, FLOOR - 66, 5), hexc(0x8A5A34))
    draw(p, rect(130, FLOOR - 80, 144, FLOOR - 10, 5), hexc(0x7A4B2A))
    draw(p, line([(24, FLOOR), (90, FLOOR + 8), (160, FLOOR)], 6), hexc(0x6B4024))
    draw(p, rect(56, FLOOR - 170, 122, FLOOR - 86, 10), hexc(0xD98AA0))
    draw(p, rect(232, FLOOR - 120, 360, FLOOR - 106, 4), hexc(0x8A5A34))
    draw(p, rect(246, FLOOR - 106, 256, FLOOR), hexc(0x6B4024))
    draw(p, rect(336, FLOOR - 106, 346, FLOOR), hexc(0x6B4024))
    draw(p, polygon([(232, FLOOR - 120), (360, FLOOR - 120), (352, FLOOR - 96), (240, FLOOR - 96)]), hexc(0xF2EDE0, 0.85))
    frame_picture(p, 150, 110, 220, 190, 0xE8D7B0)
    draw(p, circle(185, 140, 12), hexc(0x8A6A5A))
    draw(p, ellipse(185, 172, 20, 12), hexc(0x8A6A5A))
    rug(p, 214, 590, 150, 30, 0x8A5A34, 0xC28A5A, 0xE8C89A)
    return p


def z3_chest(open_):
    p = Pic("z3_chest_open" if open_ else "z3_chest", 220, 200)
    wood, dark = hexc(0x9A6238), hexc(0x6B4024)
    draw(p, ellipse(110, 192, 100, 8), (0, 0, 0, 0.2), soft=3)
    draw(p, rect(16, 96, 204, 188, 8), vgrad(96, 188, light(wood, 0.1), wood))
    for x in (40, 180):
        draw(p, rect(x - 8, 96, x + 8, 188), hexc(0x4A4A52))
    if open_:
        draw(p, polygon([(22, 96), (198, 96), (212, 20), (8, 20)]), dark)
        draw(p, rect(26, 80, 194, 100, 4), hexc(0x3A2414))
        draw(p, rect(60, 56, 160, 96, 4), hexc(0x7A2F3A))
        draw(p, rect(66, 60, 154, 70, 2), hexc(0xF2C94C))
        glow(p, 110, 70, 70, (1, 0.95, 0.6, 0.3))
    else:
        draw(p, polygon([(16, 100), (204, 100), (196, 44), (24, 44)]), vgrad(44, 100, light(wood, 0.15), wood))
        draw(p, rect(16, 92, 204, 104, 3), dark)
        draw(p, rect(96, 96, 124, 132, 5), hexc(0xD9A93A))
        draw(p, circle(110, 108, 5), hexc(0x2A1A10))
        draw(p, rect(108, 108, 112, 120), hexc(0x2A1A10))
    return p


def z3_musicbox(open_):
    p = Pic("z3_musicbox_open" if open_ else "z3_musicbox", 150, 140)
    draw(p, rect(14, 70, 136, 132, 6), vgrad(70, 132, hexc(0x3F7FA8), hexc(0x2A5A80)))
    draw(p, rect(20, 96, 130, 102, 2), hexc(0xF2C94C))
    if open_:
        draw(p, polygon([(14, 70), (136, 70), (128, 10), (22, 10)]), hexc(0x2A5A80))
        draw(p, rect(26, 16, 124, 64, 3), hexc(0xBFE6F7, 0.6))
        draw(p, circle(75, 52, 8), hexc(0xF6D6E0))
        draw(p, polygon([(64, 66), (86, 66), (75, 44)]), hexc(0xE89AAE))
        for k, (nx, ny) in enumerate(((118, 30), (132, 14), (20, 24))):
            draw(p, circle(nx, ny, 5), hexc(0x2A1A10))
            draw(p, line([(nx + 4, ny), (nx + 4, ny - 18)], 2), hexc(0x2A1A10))
    else:
        draw(p, rect(10, 56, 140, 74, 5), hexc(0x2A5A80))
        draw(p, rect(66, 60, 84, 70, 3), hexc(0xF2C94C))
    return p


def z3_crank():
    p = Pic("z3_crank", 110, 90)
    gold, dark = hexc(0xF2C94C), hexc(0xB8862A)
    draw(p, line([(20, 70), (70, 24)], 10), dark)
    draw(p, line([(20, 70), (70, 24)], 6), gold)
    draw(p, ellipse(80, 18, 22, 12), dark)
    draw(p, ellipse(80, 18, 18, 8), gold)
    draw(p, circle(18, 72, 10), dark)
    draw(p, circle(18, 72, 6), gold)
    return p


def z3_key():
    p = Pic("z3_key", 100, 100)
    silver, dark = hexc(0xD8DCE4), hexc(0x8A909A)
    draw(p, line([(32, 68), (80, 20)], 10), dark)
    draw(p, line([(32, 68), (80, 20)], 6), silver)
    draw(p, line([(66, 34), (76, 44)], 7), silver)
    draw(p, ring(28, 72, 15, 9), dark)
    draw(p, ring(28, 72, 15, 5), silver)
    return p


def z3_trap():
    p = Pic("z3_trap", 150, 70)
    draw(p, ellipse(75, 62, 66, 7), (0, 0, 0, 0.2), soft=3)
    draw(p, rect(10, 36, 140, 58, 4), hexc(0xC29A6A))
    draw(p, ring(60, 44, 20, 4), hexc(0x8A909A))
    draw(p, line([(40, 44), (120, 44)], 4), hexc(0x8A909A))
    draw(p, polygon([(98, 40), (130, 40), (124, 20)]), hexc(0xF5D26B))
    for cx, cy in ((110, 34), (118, 30)):
        draw(p, circle(cx, cy, 2.5), hexc(0xD9B040))
    return p


def z3_pictures():
    return [z3_attic(), z3_granny(), z3_chest(False), z3_chest(True), z3_musicbox(False),
            z3_musicbox(True), z3_crank(), z3_key(), z3_trap()]


# ---------------------------------------------------------------- z4: in the mirror
def z4_room():
    p = Pic("z4_room", W, H)
    draw(p, rect(0, 0, W, FLOOR), vgrad(0, FLOOR, hexc(0xD6EEF0), hexc(0xB6DCE0)))
    for y in range(0, FLOOR, 34):
        draw(p, rect(0, y, W, y + 2), hexc(0x8FBFC4, 0.6))
    for x in range(0, W, 34):
        draw(p, rect(x, 0, x + 2, FLOOR), hexc(0x8FBFC4, 0.6))
    draw(p, rect(0, FLOOR, W, H), vgrad(FLOOR, H, hexc(0x5E8C94), hexc(0x3E6A72)))
    for i in range(10):
        for j in range(6):
            if (i + j) % 2:
                draw(p, rect(i * 44, FLOOR + j * 40, i * 44 + 44, FLOOR + j * 40 + 40), (1, 1, 1, 0.08))
    draw(p, rect(0, FLOOR - 6, W, FLOOR + 4), hexc(0x3E6A72))
    # The basin under the mirror.
    draw(p, rect(130, 392, 300, 410, 6), hexc(0xF4F7F8))
    draw(p, polygon([(146, 410), (284, 410), (262, 446), (168, 446)]), hexc(0xE4ECEE))
    draw(p, rect(204, 446, 226, FLOOR), hexc(0xE4ECEE))
    draw(p, rect(206, 372, 224, 392, 4), hexc(0xC0C8CC))
    draw(p, rect(196, 366, 234, 374, 3), hexc(0xC0C8CC))
    # Steam.
    for k in range(6):
        cx = 60 + k * 64
        draw(p, circle(cx, 100 + (k % 3) * 30, 40), (1, 1, 1, 0.18), soft=20)
    # A towel hook and a shower curtain on the left.
    draw(p, rect(0, 60, 90, FLOOR + 60), vgrad(60, FLOOR + 60, hexc(0xF6D35A), hexc(0xE8A93A)))
    for x in range(8, 90, 18):
        draw(p, rect(x, 60, x + 3, FLOOR + 60), (0, 0, 0, 0.08))
    draw(p, rect(0, 50, 100, 58, 3), hexc(0xC0C8CC))
    draw(p, circle(326, 240, 6), hexc(0xC0C8CC))
    return p


def z4_mirror(clear):
    p = Pic("z4_mirror_clear" if clear else "z4_mirror", 170, 220)
    draw(p, rect(4, 4, 166, 216, 26), hexc(0xC8962E))
    glass = rect(16, 16, 154, 204, 18)
    if clear:
        draw(p, glass, vgrad(16, 204, hexc(0xCFE9F2), hexc(0xA9D3E2)))
        # The reflection: a girl with a towel on her head, smiling.
        draw(p, ellipse(85, 210, 50, 50), hexc(0xF2A6B8))
        draw(p, circle(85, 118, 34), hexc(0xF6D2B8))
        draw(p, ellipse(85, 80, 40, 22), hexc(0xF4F7F8))
        draw(p, circle(72, 114, 3.5), hexc(0x2A1A10))
        draw(p, circle(98, 114, 3.5), hexc(0x2A1A10))
        draw(p, line([(70, 130), (78, 138), (92, 138), (100, 130)], 3), hexc(0xB84A5A))
        draw(p, circle(64, 126, 6), hexc(0xF28AA0, 0.5))
        draw(p, circle(106, 126, 6), hexc(0xF28AA0, 0.5))
        draw(p, polygon([(30, 60), (50, 40), (44, 100), (30, 110)]), (1, 1, 1, 0.4))
    else:
        draw(p, glass, vgrad(16, 204, hexc(0xE4ECEE), hexc(0xCFDCE0)))
        for k in range(12):
            rnd = random.Random(k + 40)
            draw(p, circle(30 + rnd.random() * 110, 30 + rnd.random() * 160, 10 + rnd.random() * 14),
                 (1, 1, 1, 0.35), soft=8)
        # A smiley drawn in the fog by someone.
        draw(p, ring(85, 110, 34, 4), hexc(0x9FB4BA))
        draw(p, circle(72, 100, 4), hexc(0x9FB4BA))
        draw(p, circle(98, 100, 4), hexc(0x9FB4BA))
        draw(p, line([(68, 120), (78, 128), (92, 128), (102, 120)], 4), hexc(0x9FB4BA))
    return p


def z4_towel():
    p = Pic("z4_towel", 100, 130)
    draw(p, rect(14, 10, 86, 122, 10), vgrad(10, 122, hexc(0xF28AA0), hexc(0xD9607A)))
    for y in (90, 102):
        draw(p, rect(14, y, 86, y + 5), (1, 1, 1, 0.5))
    draw(p, rect(14, 10, 86, 30, 10), shade(hexc(0xF28AA0), 0.1))
    return p


def z4_door():
    p = Pic("z4_door", 150, 290)
    draw(p, rect(4, 4, 146, 290, 6), hexc(0x7A9AA0))
    draw(p, rect(14, 14, 136, 290), vgrad(14, 290, hexc(0xF4F7F8), hexc(0xDCE6E8)))
    draw(p, rect(30, 34, 120, 130, 5), hexc(0xE4ECEE))
    draw(p, rect(30, 150, 120, 270, 5), hexc(0xE4ECEE))
    draw(p, rect(110, 140, 132, 150, 4), hexc(0xC0C8CC))
    draw(p, circle(60, 84, 20), hexc(0xF28AA0))
    draw(p, circle(52, 80, 3), hexc(0x2A1A10))
    draw(p, circle(68, 80, 3), hexc(0x2A1A10))
    draw(p, line([(50, 90), (60, 96), (70, 90)], 2), hexc(0x2A1A10))
    return p


def z4_pictures():
    return [z4_room(), z4_mirror(False), z4_mirror(True), z4_towel(), z4_door()]


# ---------------------------------------------------------------- x1: locked room
def x1_study():
    p = Pic("x1_study", W, H)
    room_walls(p, hexc(0x3E5E4E), hexc(0x2E4A3C), hexc(0x8A5A34), hexc(0x7A4B2A), hexc(0x5E3820))
    stripes(p, (1, 1, 1, 0.05), 48, 18)
    # A bookcase on the right.
    draw(p, rect(300, 90, 420, FLOOR, 4), hexc(0x6B4024))
    for y in (180, 270, 360, 450):
        draw(p, rect(306, y - 80, 414, y, 2), hexc(0x3A2414))
        books(p, 310, y, 7, y)
        draw(p, rect(300, y, 420, y + 8), hexc(0x7A4B2A))
    # A desk lamp glow and a portrait.
    frame_picture(p, 180, 120, 260, 220, 0x4A3A2A)
    draw(p, circle(220, 160, 16), hexc(0xD9B89A))
    draw(p, ellipse(220, 206, 26, 16), hexc(0x2A2A3A))
    draw(p, rect(206, 142, 234, 150), hexc(0x2A2A3A))
    glow(p, 120, 420, 90, (1, 0.9, 0.6, 0.08))
    rug(p, 200, 590, 150, 30, 0x8E2F2A, 0xB84A3D, 0xE0A53A)
    return p


def x1_store():
    p = Pic("x1_store", W, H)
    room_walls(p, hexc(0x9A9A9E), hexc(0x7E7E84), hexc(0x4A4A52), hexc(0x6A6A70), hexc(0x505056))
    for j in range(12):  # bricks
        y = 10 + j * 32
        for i in range(8):
            x = i * 60 + (30 if j % 2 else 0) - 20
            draw(p, rect(x + 2, y + 2, x + 58, y + 30, 3), (0, 0, 0, 0.06 + ((i * 7 + j * 3) % 5) * 0.015))
    draw(p, rect(160, 60, 270, 80, 4), hexc(0x4A4A52))
    draw(p, polygon([(170, 80), (260, 80), (240, 110), (190, 110)]), hexc(0xFFF0B0, 0.9))
    draw(p, polygon([(190, 110), (240, 110), (330, FLOOR + 100), (100, FLOOR + 100)]), (1, 1, 0.8, 0.06))
    # Shelves with paint tins.
    shelf(p, 24, 160, 300, 0x6B6B72)
    for k, col in enumerate((0xC9473D, 0x3F7FA8, 0xE0A53A)):
        draw(p, rect(36 + k * 40, 262, 66 + k * 40, 300, 3), hexc(col))
        draw(p, rect(36 + k * 40, 262, 66 + k * 40, 268, 2), (1, 1, 1, 0.3))
    draw(p, rect(330, FLOOR - 120, 410, FLOOR, 4), hexc(0xB0865A))
    draw(p, rect(340, FLOOR - 200, 400, FLOOR - 120, 4), hexc(0xC29A6A))
    return p


def x1_door(open_):
    p = Pic("x1_door_open" if open_ else "x1_door", 170, 300)
    draw(p, rect(4, 4, 166, 300, 6), hexc(0x3A2414))
    if open_:
        draw(p, rect(16, 16, 154, 300), vgrad(16, 300, hexc(0xBFE6F7), hexc(0x7CC07A)))
        draw(p, circle(110, 70, 16), hexc(0xFFF0A0))
        draw(p, polygon([(16, 16), (52, 32), (52, 286), (16, 300)]), hexc(0x6B4024))
    else:
        draw(p, rect(16, 16, 154, 300), vgrad(16, 300, hexc(0x8A5A34), hexc(0x6B4024)))
        for y0, y1 in ((36, 140), (160, 280)):
            draw(p, rect(34, y0, 136, y1, 5), hexc(0x7A4B2A))
        draw(p, rect(116, 144, 142, 200, 5), hexc(0xB8B8C0))
        draw(p, circle(129, 162, 6), hexc(0xE0E0E8))
        draw(p, circle(129, 182, 4.5), hexc(0x2A1A10))
    return p


def x1_vent(open_):
    p = Pic("x1_vent_open" if open_ else "x1_vent", 130, 100)
    draw(p, rect(4, 4, 126, 96, 6), hexc(0xB8B8C0))
    draw(p, rect(14, 14, 116, 86, 3), hexc(0x2A2A30))
    if open_:
        draw(p, polygon([(4, 96), (126, 96), (116, 100), (14, 100)]), hexc(0x8A8A92))
        draw(p, circle(40, 60, 5), hexc(0xF2F2F2))
        draw(p, circle(52, 62, 5), hexc(0xF2F2F2))
    else:
        for y in range(22, 86, 14):
            draw(p, rect(18, y, 112, y + 6, 2), hexc(0x9A9AA2))
        for cx, cy in ((14, 14), (116, 14), (14, 86), (116, 86)):
            draw(p, circle(cx, cy, 6), hexc(0x6A6A72))
            draw(p, line([(cx - 4, cy), (cx + 4, cy)], 2), hexc(0x2A2A30))
    return p


def x1_toolbox(open_):
    p = Pic("x1_toolbox_open" if open_ else "x1_toolbox", 180, 130)
    draw(p, ellipse(90, 124, 84, 6), (0, 0, 0, 0.2), soft=3)
    draw(p, rect(10, 50, 170, 122, 6), vgrad(50, 122, hexc(0xD9473D), hexc(0xA8302A)))
    draw(p, rect(10, 80, 170, 86), (0, 0, 0, 0.2))
    if open_:
        draw(p, polygon([(10, 50), (170, 50), (186, 14), (26, 14)]), hexc(0xB8362E))
        draw(p, rect(22, 44, 158, 54, 3), hexc(0x3A2A2A))
        draw(p, line([(40, 44), (52, 20)], 6), hexc(0x8A909A))
    else:
        draw(p, rect(6, 40, 174, 56, 5), hexc(0xB8362E))
        draw(p, ring(90, 34, 22, 7), hexc(0x4A4A52))
        draw(p, rect(80, 52, 100, 62, 2), hexc(0xE0E0E8))
    return p


def x1_screwdriver():
    p = Pic("x1_screwdriver", 130, 60)
    draw(p, rect(8, 16, 62, 44, 12), vgrad(16, 44, hexc(0xF2C94C), hexc(0xD9A02A)))
    for x in (20, 32, 44):
        draw(p, rect(x, 18, x + 4, 42), (0, 0, 0, 0.15))
    draw(p, rect(60, 26, 114, 34, 2), hexc(0xB8B8C0))
    draw(p, polygon([(112, 24), (124, 28), (124, 32), (112, 36)]), hexc(0x9A9AA2))
    return p


def x1_key():
    p = Pic("x1_key", 100, 100)
    c, dark = hexc(0xE0A53A), hexc(0xA8762A)
    draw(p, line([(32, 68), (82, 20)], 10), dark)
    draw(p, line([(32, 68), (82, 20)], 6), c)
    draw(p, line([(66, 34), (76, 44)], 7), c)
    draw(p, line([(74, 26), (84, 36)], 7), c)
    draw(p, ring(28, 72, 15, 9), dark)
    draw(p, ring(28, 72, 15, 5), c)
    return p


def x1_dog():
    p = Pic("x1_dog", 230, 150)
    fur, dark = hexc(0x8A6A4A), hexc(0x5E4430)
    draw(p, ellipse(115, 140, 104, 10), (0, 0, 0, 0.2), soft=4)
    draw(p, ellipse(130, 110, 84, 32), fur)
    draw(p, ellipse(150, 100, 30, 16), light(fur, 0.2))
    draw(p, ellipse(48, 108, 40, 30), fur)
    draw(p, ellipse(20, 118, 22, 14), light(fur, 0.25))
    draw(p, circle(8, 112, 6), hexc(0x2A1A10))
    draw(p, ellipse(64, 94, 14, 30), dark)
    draw(p, line([(34, 104), (44, 104)], 3), hexc(0x2A1A10))
    draw(p, rect(50, 130, 96, 138, 3), hexc(0xC9473D))
    draw(p, line([(210, 104), (226, 84)], 10), fur)
    for k in range(3):  # snoring
        x, y, s = 70 + k * 20, 52 - k * 16, 7 + k * 2
        draw(p, line([(x, y), (x + s, y), (x, y + s), (x + s, y + s)], 2.4), hexc(0xF4F7F8, 0.9))
    return p


def x1_pictures():
    return [x1_study(), x1_store(), x1_door(False), x1_door(True), x1_vent(False), x1_vent(True),
            x1_toolbox(False), x1_toolbox(True), x1_screwdriver(), x1_key(), x1_dog()]


# ---------------------------------------------------------------- x2: steps in the rain
def x2_street():
    p = Pic("x2_street", W, H)
    draw(p, rect(0, 0, W, H), vgrad(0, 480, hexc(0x1E2A44), hexc(0x4A5A78)))
    # Houses with lit windows.
    rnd = random.Random(5)
    for x0, x1, top, col in ((0, 130, 120, 0x2A3450), (130, 250, 60, 0x33405E), (250, 428, 140, 0x2A3450)):
        draw(p, rect(x0, top, x1, 470), hexc(col))
        for wy in range(top + 30, 430, 60):
            for wx in range(x0 + 20, x1 - 30, 46):
                lit = rnd.random() < 0.5
                draw(p, rect(wx, wy, wx + 24, wy + 32, 2), hexc(0xF5C96A if lit else 0x1A2238))
    # The alley between the houses on the left: dark, a bin.
    draw(p, rect(96, 300, 140, 470), hexc(0x121826))
    draw(p, rect(104, 430, 132, 470, 3), hexc(0x3A4A3A))
    # Pavement and road, wet.
    draw(p, rect(0, 470, W, 520), hexc(0x5A6270))
    draw(p, rect(0, 520, W, H), vgrad(520, H, hexc(0x2E3440), hexc(0x222830)))
    for x in range(0, W, 60):
        draw(p, rect(x, 610, x + 30, 616), hexc(0xE8E2C0, 0.6))
    # Bus shelter on the right.
    draw(p, rect(246, 330, 372, 344, 3), hexc(0x8A98A8))
    draw(p, rect(254, 344, 260, 480), hexc(0x8A98A8))
    draw(p, rect(358, 344, 364, 480), hexc(0x8A98A8))
    draw(p, rect(260, 350, 358, 470), hexc(0xBFE6F7, 0.18))
    draw(p, rect(272, 446, 346, 454, 2), hexc(0x6A7888))
    draw(p, rect(376, 260, 380, 480), hexc(0x8A98A8))
    draw(p, circle(378, 256, 14), hexc(0x3F7FA8))
    # A street lamp.
    draw(p, rect(171, 240, 179, 480), hexc(0x3A4250))
    draw(p, rect(161, 230, 189, 244, 4), hexc(0x3A4250))
    glow(p, 175, 250, 80, (1, 0.9, 0.5, 0.2))
    draw(p, polygon([(161, 244), (189, 244), (255, 480), (95, 480)]), (1, 0.9, 0.5, 0.08))
    # Footprints from the front to the shelter, one line round the corner.
    for k in range(7):
        x, y = 150 + k * 20, 580 - k * 14
        draw(p, ellipse(x, y + (6 if k % 2 else 0), 5, 3), (0.1, 0.12, 0.16, 0.6))
    for k in range(5):
        x, y = 140 - k * 6, 560 - k * 16
        draw(p, polygon([(x, y), (x - 5, y - 6), (x + 5, y - 6)]), (0.1, 0.12, 0.16, 0.5))
    # Puddles and rain.
    for cx, cy, rx in ((80, 600, 50), (300, 650, 70)):
        draw(p, ellipse(cx, cy, rx, 10), hexc(0x6A7A98, 0.5))
    for k in range(140):
        rr = random.Random(k * 3 + 1)
        x, y = rr.random() * W, rr.random() * H
        draw(p, line([(x, y), (x - 4, y + 16)], 1.2), (0.8, 0.85, 1, 0.35))
    return p


def x2_boy():
    p = Pic("x2_boy", 110, 170)
    draw(p, ellipse(55, 164, 34, 5), (0, 0, 0, 0.25), soft=3)
    draw(p, rect(30, 120, 48, 162, 5), hexc(0x3A4A6A))
    draw(p, rect(60, 120, 78, 162, 5), hexc(0x3A4A6A))
    draw(p, rect(24, 64, 86, 128, 14), vgrad(64, 128, hexc(0xF5C93A), hexc(0xD9A02A)))
    draw(p, circle(55, 44, 24), hexc(0xF6D2B8))
    draw(p, polygon([(28, 40), (82, 40), (74, 18), (36, 18)]), hexc(0xF5C93A))
    draw(p, circle(46, 46, 2.5), hexc(0x2A1A10))
    draw(p, circle(64, 46, 2.5), hexc(0x2A1A10))
    draw(p, line([(48, 56), (55, 53), (62, 56)], 2), hexc(0x2A1A10))
    draw(p, line([(86, 80), (100, 40)], 4), hexc(0x3A2A1A))  # a folded umbrella
    draw(p, polygon([(92, 60), (104, 20), (110, 64)]), hexc(0x3A4A6A))
    return p


def x2_pictures():
    return [x2_street(), x2_boy()]


# ---------------------------------------------------------------- x3: the broken string
def x3_room():
    p = Pic("x3_room", W, H)
    room_walls(p, hexc(0xF0B87A), hexc(0xD9945A), hexc(0x7A3F24), hexc(0x8A5A34), hexc(0x6B4024))
    for x0, y0, col in ((40, 110, 0x3F7FA8), (300, 90, 0xC9473D)):  # band posters
        draw(p, rect(x0, y0, x0 + 90, y0 + 120, 3), hexc(col))
        draw(p, circle(x0 + 45, y0 + 50, 24), hexc(0xF2C94C))
        draw(p, rect(x0 + 12, y0 + 90, x0 + 78, y0 + 100, 2), (1, 1, 1, 0.6))
    # A tall wardrobe in the middle: the string packet waits on top of it.
    draw(p, rect(150, 230, 280, FLOOR, 6), hexc(0x7A4B2A))
    draw(p, rect(160, 242, 212, FLOOR - 10, 4), hexc(0x8A5A34))
    draw(p, rect(218, 242, 270, FLOOR - 10, 4), hexc(0x8A5A34))
    draw(p, circle(206, 370, 4), hexc(0xF2C94C))
    draw(p, circle(224, 370, 4), hexc(0xF2C94C))
    draw(p, rect(142, 220, 288, 234, 4), hexc(0x6B4024))
    rug(p, 214, 590, 150, 30, 0x2A5A80, 0x3F7FA8, 0xF2C94C)
    return p


def x3_guitar(fixed):
    p = Pic("x3_guitar_fixed" if fixed else "x3_guitar", 120, 300)
    body = hexc(0xC8782A)
    draw(p, circle(60, 230, 52), body)
    draw(p, circle(60, 168, 38), body)
    draw(p, circle(60, 216, 16), hexc(0x2A1A10))
    draw(p, rect(52, 20, 68, 180, 3), hexc(0x5E3820))
    draw(p, rect(46, 4, 74, 32, 5), hexc(0x3A2414))
    draw(p, rect(36, 258, 84, 266, 2), hexc(0x3A2414))
    xs = (55, 60, 65)
    for k, x in enumerate(xs):
        if fixed or k != 1:
            draw(p, line([(x, 20), (x, 262)], 1.5), hexc(0xE8E2D0))
        else:  # the broken one curls off the neck
            draw(p, line([(x, 20), (x, 90), (x + 20, 110), (x + 34, 96)], 1.5), hexc(0xE8E2D0))
            draw(p, line([(x, 262), (x, 200), (x - 22, 184)], 1.5), hexc(0xE8E2D0))
    if fixed:
        for k, (nx, ny) in enumerate(((100, 60), (14, 100), (104, 130))):
            draw(p, circle(nx, ny, 6), hexc(0x2A1A10))
            draw(p, line([(nx + 5, ny), (nx + 5, ny - 22)], 2.5), hexc(0x2A1A10))
    return p


def x3_pack():
    p = Pic("x3_pack", 100, 80)
    draw(p, rect(8, 10, 92, 70, 6), vgrad(10, 70, hexc(0x3F9A5A), hexc(0x2A7A44)))
    draw(p, ring(50, 40, 18, 3), hexc(0xE8E2D0))
    draw(p, ring(50, 40, 11, 3), hexc(0xE8E2D0))
    draw(p, rect(8, 10, 92, 20, 6), (1, 1, 1, 0.2))
    return p


def x3_broom():
    p = Pic("x3_broom", 80, 300)
    draw(p, line([(40, 6), (40, 210)], 8), hexc(0xA8764A))
    draw(p, rect(30, 200, 50, 218, 3), hexc(0xC9473D))
    draw(p, polygon([(30, 216), (50, 216), (74, 294), (6, 294)]), hexc(0xE8C66A))
    for x in range(12, 70, 8):
        draw(p, line([(40, 220), (x, 292)], 1.5), hexc(0xC8A24A))
    return p


def x3_drum():
    p = Pic("x3_drum", 190, 150)
    draw(p, ellipse(95, 144, 86, 6), (0, 0, 0, 0.25), soft=3)
    draw(p, rect(16, 46, 174, 130, 8), vgrad(46, 130, hexc(0xD9473D), hexc(0xA8302A)))
    for k in range(7):
        x = 24 + k * 24
        draw(p, line([(x, 50), (x + 12, 126)], 3), hexc(0xE0E0E8))
    draw(p, ellipse(95, 46, 84, 21), hexc(0xB8B8C0))
    draw(p, ellipse(95, 46, 79, 17), hexc(0xF4F0E4))
    draw(p, line([(40, 20), (90, 40)], 5), hexc(0xC8A24A))
    draw(p, line([(150, 14), (110, 40)], 5), hexc(0xC8A24A))
    return p


def x3_pictures():
    return [x3_room(), x3_guitar(False), x3_guitar(True), x3_pack(), x3_broom(), x3_drum()]


# ---------------------------------------------------------------- x4: the seventh key
def x4_hall():
    p = Pic("x4_hall", W, H)
    room_walls(p, hexc(0xB84A4A), hexc(0x8E3434), hexc(0xE0A53A), hexc(0x6B4024), hexc(0x4A2A18))
    stripes(p, (1, 0.85, 0.5, 0.08), 40, 4)
    # The key board: seven hooks, six keys, one empty hook.
    ky = 200
    draw(p, rect(128, ky, 300, ky + 80, 5), hexc(0x6B4024))
    draw(p, rect(134, ky + 6, 294, ky + 74, 3), hexc(0x8A5A34))
    for k in range(7):
        x = 148 + k * 22
        draw(p, circle(x, ky + 20, 3), hexc(0xE0A53A))
        if k != 4:
            draw(p, line([(x, ky + 22), (x, ky + 54)], 4), hexc(0xD8DCE4))
            draw(p, ring(x, ky + 60, 6, 3), hexc(0xD8DCE4))
    draw(p, ring(236, ky + 20, 8, 2), hexc(0xFFF0A0, 0.9))
    # A grandfather clock and a chandelier glow.
    draw(p, rect(30, 200, 90, FLOOR, 6), hexc(0x5E3820))
    draw(p, circle(60, 240, 22), hexc(0xF4F0E4))
    draw(p, line([(60, 240), (60, 226)], 3), hexc(0x2A1A10))
    draw(p, line([(60, 240), (70, 244)], 3), hexc(0x2A1A10))
    draw(p, rect(50, 300, 70, 420, 4), hexc(0x3A2414))
    draw(p, circle(60, 400, 10), hexc(0xE0A53A))
    glow(p, 214, 40, 90, (1, 0.9, 0.6, 0.2))
    draw(p, line([(214, 0), (214, 30)], 3), hexc(0xE0A53A))
    draw(p, ellipse(214, 40, 40, 10), hexc(0xE0A53A))
    for x in (184, 214, 244):
        draw(p, circle(x, 30, 5), hexc(0xFFF0C0))
    # A perch for the parrot on the right.
    draw(p, rect(326, 320, 332, FLOOR), hexc(0x3A2414))
    draw(p, rect(290, 320, 368, 328, 3), hexc(0x5E3820))
    draw(p, ellipse(330, FLOOR, 30, 6), hexc(0x3A2414))
    rug(p, 214, 590, 160, 30, 0x2A3A6A, 0x3F5A9A, 0xE0A53A)
    return p


def person(name, coat, trim, hat=None, bow=None):
    p = Pic(name, 130, 280)
    draw(p, ellipse(65, 274, 44, 6), (0, 0, 0, 0.25), soft=3)
    draw(p, rect(38, 190, 60, 272, 5), shade(hexc(coat), 0.3))
    draw(p, rect(70, 190, 92, 272, 5), shade(hexc(coat), 0.3))
    draw(p, polygon([(30, 92), (100, 92), (112, 206), (18, 206)]), hexc(coat))
    draw(p, polygon([(52, 92), (78, 92), (72, 200), (58, 200)]), hexc(trim))
    draw(p, circle(65, 64, 28), hexc(0xF6D2B8))
    draw(p, circle(55, 62, 3), hexc(0x2A1A10))
    draw(p, circle(75, 62, 3), hexc(0x2A1A10))
    if hat == "chef":
        draw(p, rect(40, 20, 90, 44, 6), hexc(0xFFFFFF))
        for cx in (46, 65, 84):
            draw(p, circle(cx, 18, 14), hexc(0xFFFFFF))
        draw(p, line([(54, 76), (65, 80), (76, 76)], 2.5), hexc(0x8E2F2A))
        draw(p, circle(48, 72, 5), hexc(0xF28AA0, 0.6))
        draw(p, circle(82, 72, 5), hexc(0xF28AA0, 0.6))
        draw(p, line([(100, 130), (118, 90)], 5), hexc(0xA8764A))  # a wooden spoon
        draw(p, ellipse(120, 84, 8, 12), hexc(0xA8764A))
    else:
        draw(p, polygon([(38, 52), (92, 52), (88, 36), (42, 36)]), hexc(0x9A9AA2))
        draw(p, line([(56, 78), (74, 78)], 2.5), hexc(0x2A1A10))
        draw(p, line([(44, 56), (50, 54)], 2), hexc(0x2A1A10))
        draw(p, line([(80, 54), (86, 56)], 2), hexc(0x2A1A10))
    if bow:
        draw(p, polygon([(52, 94), (65, 102), (52, 110)]), hexc(bow))
        draw(p, polygon([(78, 94), (65, 102), (78, 110)]), hexc(bow))
    return p


def x4_parrot():
    p = Pic("x4_parrot", 120, 170)
    draw(p, polygon([(46, 110), (74, 110), (70, 166), (50, 166)]), hexc(0x2A7AD9))
    draw(p, ellipse(60, 86, 32, 42), hexc(0x3FB45A))
    draw(p, ellipse(70, 94, 18, 30), hexc(0x2A8A44))
    draw(p, circle(56, 40, 24), hexc(0xE8473D))
    draw(p, circle(50, 36, 7), hexc(0xFFFFFF))
    draw(p, circle(49, 36, 3.5), hexc(0x2A1A10))
    draw(p, polygon([(32, 36), (18, 50), (34, 56)]), hexc(0xF2C94C))
    # Something shiny tucked under the wing.
    draw(p, line([(82, 100), (100, 118)], 4), hexc(0xE0A53A))
    draw(p, ring(80, 98, 5, 3), hexc(0xE0A53A))
    draw(p, circle(104, 120, 6), (1, 1, 0.8, 0.6), soft=4)
    draw(p, line([(48, 126), (48, 136)], 3), hexc(0x6A6A6A))
    draw(p, line([(68, 126), (68, 136)], 3), hexc(0x6A6A6A))
    return p


def x4_pictures():
    return [x4_hall(), person("x4_butler", 0x2A2A3A, 0xF4F7F8, bow=0x2A2A3A),
            person("x4_cook", 0xF4F7F8, 0xE4ECEE, hat="chef"), x4_parrot()]


# ---------------------------------------------------------------- z5: the wrong clock
def z5_kitchen():
    p = Pic("z5_kitchen", W, H)
    draw(p, rect(0, 0, W, FLOOR), vgrad(0, FLOOR, hexc(0xFFF1D6), hexc(0xF5DDB0)))
    for y in range(250, 392, 24):  # tiles behind the counter
        for x in range(0, W, 24):
            draw(p, rect(x + 1, y + 1, x + 23, y + 23, 2), hexc(0xFFFFFF, 0.5))
    window(p, 150, 110, 280, 230, 0xF2A65A, 0xFBD38A, frame=0xFFFFFF, sun=True)
    # The counter and the cupboards under it.
    draw(p, rect(0, 392, W, 404, 3), hexc(0x8A5A34))
    draw(p, rect(0, 404, W, FLOOR), hexc(0x7FB0A0))
    for x in range(10, W, 100):
        draw(p, rect(x, 414, x + 88, FLOOR - 10, 4), hexc(0x94C2B2))
        draw(p, rect(x + 36, 450, x + 52, 456, 2), hexc(0xE0E0E8))
    draw(p, rect(0, FLOOR, W, H), vgrad(FLOOR, H, hexc(0xE0C090), hexc(0xC8A070)))
    for i in range(10):
        for j in range(6):
            if (i + j) % 2:
                draw(p, rect(i * 44, FLOOR + j * 40, i * 44 + 44, FLOOR + j * 40 + 40), (0, 0, 0, 0.06))
    draw(p, rect(0, FLOOR - 4, W, FLOOR + 6), (0, 0, 0, 0.15), soft=3)
    # A mitten hook on the left wall.
    draw(p, rect(60, 200, 130, 210, 3), hexc(0x8A5A34))
    return p


def z5_clock(running):
    p = Pic("z5_clock_run" if running else "z5_clock", 150, 150)
    draw(p, circle(75, 78, 66), (0, 0, 0, 0.2), soft=6)
    draw(p, circle(75, 75, 66), hexc(0xD9574A))
    draw(p, circle(75, 75, 56), hexc(0xFFFBF0))
    for k in range(12):
        a = k * math.pi / 6
        draw(p, circle(75 + math.sin(a) * 46, 75 - math.cos(a) * 46, 3), hexc(0x5A3A22))
    if running:  # a quarter to eight, and it says so
        hour, minute = (7.75) * math.pi / 6, 9 * math.pi / 6
        for dx, dy in ((10, -10), (-12, -6)):
            draw(p, line([(75 + 60 + dx, 20 + dy), (75 + 66 + dx, 10 + dy)], 3), hexc(0xF2C94C))
    else:  # stopped at noon
        hour, minute = 0, 0
    draw(p, line([(75, 75), (75 + math.sin(hour) * 28, 75 - math.cos(hour) * 28)], 6), hexc(0x2A1A10))
    draw(p, line([(75, 75), (75 + math.sin(minute) * 42, 75 - math.cos(minute) * 42)], 4), hexc(0x2A1A10))
    draw(p, circle(75, 75, 5), hexc(0xD9574A))
    return p


def z5_battery():
    p = Pic("z5_battery", 110, 60)
    draw(p, rect(8, 12, 92, 48, 6), vgrad(12, 48, hexc(0x4A4A52), hexc(0x2A2A30)))
    draw(p, rect(8, 12, 40, 48, 6), hexc(0xE0A53A))
    draw(p, rect(92, 22, 102, 38, 2), hexc(0xB8B8C0))
    draw(p, rect(56, 27, 72, 33), hexc(0xFFFFFF))
    draw(p, rect(61, 22, 67, 38), hexc(0xFFFFFF))
    return p


def z5_mitts():
    p = Pic("z5_mitts", 110, 130)
    for ox, col in ((0, 0xE8566B), (30, 0xD9405A)):
        draw(p, rect(14 + ox, 40, 64 + ox, 120, 18), hexc(col))
        draw(p, ellipse(14 + ox, 64, 12, 18), hexc(col))
        draw(p, rect(14 + ox, 100, 64 + ox, 112), (1, 1, 1, 0.6))
        for k in range(3):
            draw(p, circle(28 + ox + k * 12, 70, 3), (1, 1, 1, 0.6))
    draw(p, line([(52, 40), (52, 8)], 3), hexc(0x8A5A34))
    return p


def z5_oven(open_):
    p = Pic("z5_oven_open" if open_ else "z5_oven", 200, 200)
    draw(p, rect(6, 6, 194, 196, 8), hexc(0xE0E0E8))
    for k in range(4):
        draw(p, circle(40 + k * 40, 26, 8), hexc(0x4A4A52))
    if open_:
        draw(p, rect(22, 50, 178, 170, 6), hexc(0x2A2A30))
        glow(p, 100, 120, 70, (1, 0.6, 0.2, 0.3))
        draw(p, rect(30, 136, 170, 142, 2), hexc(0x8A909A))
        draw(p, ellipse(100, 132, 54, 10), hexc(0x8A909A))
        draw(p, rect(54, 96, 146, 132, 10), hexc(0xD98A4A))
        draw(p, rect(54, 96, 146, 108, 8), hexc(0xFFF1E0))
        for k in range(5):
            draw(p, circle(64 + k * 18, 94, 6), hexc(0xE8566B))
        draw(p, polygon([(22, 170), (178, 170), (196, 196), (4, 196)]), hexc(0xC0C8CC))
    else:
        draw(p, rect(22, 50, 178, 170, 6), hexc(0x4A4A52))
        draw(p, rect(34, 62, 166, 150, 4), hexc(0x1A1A22, 0.9))
        glow(p, 100, 106, 50, (1, 0.5, 0.1, 0.35))
        draw(p, rect(40, 40, 160, 48, 3), hexc(0xB8B8C0))
    return p


def z5_smoke():
    p = Pic("z5_smoke", 200, 150)
    for k, (cx, cy, r) in enumerate(((70, 110, 30), (110, 90, 36), (90, 56, 30), (130, 40, 24))):
        draw(p, circle(cx, cy, r), (0.5, 0.5, 0.55, 0.55 - k * 0.08), soft=8)
    return p


def z5_pan():
    p = Pic("z5_pan", 200, 90)
    draw(p, line([(110, 48), (196, 30)], 10), hexc(0x3A2414))
    draw(p, ellipse(66, 52, 60, 22), hexc(0x2A2A30))
    draw(p, ellipse(66, 46, 54, 16), hexc(0x4A4A52))
    draw(p, ellipse(60, 44, 18, 8), hexc(0xFFF1C0))
    draw(p, circle(60, 44, 6), hexc(0xF5B82A))
    for k in range(3):
        draw(p, line([(40 + k * 22, 24), (44 + k * 22, 6)], 3), hexc(0xFFFFFF, 0.6))
    return p


def z5_pictures():
    return [z5_kitchen(), z5_clock(False), z5_clock(True), z5_battery(), z5_mitts(), z5_oven(False),
            z5_oven(True), z5_smoke(), z5_pan()]


# ---------------------------------------------------------------- x5: midnight train
def x5_carriage():
    p = Pic("x5_carriage", W, H)
    draw(p, rect(0, 0, W, H), vgrad(0, H, hexc(0xD8DEE4), hexc(0xB8C2CC)))
    draw(p, rect(0, 0, W, 70), hexc(0x8A98A8))
    for x in (60, 214, 368):
        draw(p, rect(x - 40, 20, x + 40, 34, 6), hexc(0xFFFBE0))
        glow(p, x, 40, 50, (1, 1, 0.85, 0.2))
    # Windows onto a dark platform with one lamp.
    for x0 in (10, 160):
        draw(p, rect(x0, 130, x0 + 120, 270, 14), hexc(0x6A7888))
        draw(p, rect(x0 + 8, 138, x0 + 112, 262, 10), vgrad(138, 262, hexc(0x0E1634), hexc(0x2A3458)))
    draw(p, rect(210, 170, 214, 262), hexc(0x3A4250))
    draw(p, circle(212, 168, 8), hexc(0xFFE9A0))
    glow(p, 212, 168, 30, (1, 0.9, 0.5, 0.3))
    draw(p, rect(168, 240, 272, 262), hexc(0x3A4250))
    # The open doors on the right, the platform beyond.
    draw(p, rect(300, 120, 420, FLOOR + 20, 4), hexc(0x6A7888))
    draw(p, rect(310, 130, 410, FLOOR + 20), vgrad(130, FLOOR, hexc(0x101830), hexc(0x2A3040)))
    draw(p, rect(310, 420, 410, FLOOR + 20), hexc(0x4A5060))
    draw(p, rect(310, 416, 410, 422), hexc(0xE0C04A))
    draw(p, rect(330, 200, 390, 230, 3), hexc(0x2A4A8A))
    draw(p, rect(336, 210, 384, 220, 2), hexc(0xD8DEE4, 0.7))
    # Seats along the left, a grab pole.
    for x0 in (0, 130):
        draw(p, rect(x0 + 6, 340, x0 + 124, 380, 10), hexc(0x2A5A9A))
        draw(p, rect(x0 + 6, 290, x0 + 124, 344, 10), hexc(0x3F7FC0))
        draw(p, rect(x0 + 20, 380, x0 + 30, FLOOR), hexc(0x8A909A))
        draw(p, rect(x0 + 100, 380, x0 + 110, FLOOR), hexc(0x8A909A))
    draw(p, rect(282, 70, 290, FLOOR), hexc(0xE0C04A))
    draw(p, rect(0, FLOOR, W, H), vgrad(FLOOR, H, hexc(0x6A7078), hexc(0x4A5058)))
    for x in range(0, W, 30):
        draw(p, rect(x, FLOOR, x + 2, H), (0, 0, 0, 0.08))
    return p


def x5_conductor():
    p = person("x5_conductor", 0x2A3A6A, 0x3A4A7A, bow=0xC9473D)
    draw(p, polygon([(36, 44), (94, 44), (90, 20), (40, 20)]), hexc(0x2A3A6A))
    draw(p, rect(30, 40, 104, 50, 4), hexc(0x1A2448))
    draw(p, circle(65, 30, 5), hexc(0xE0C04A))
    draw(p, rect(96, 120, 118, 150, 3), hexc(0xF4F0E4))  # the ticket punch and a ticket
    return p


def x5_sleeper():
    p = Pic("x5_sleeper", 150, 200)
    draw(p, rect(40, 120, 110, 150, 8), hexc(0x6A5A4A))
    draw(p, rect(40, 140, 60, 198, 5), hexc(0x4A3A2A))
    draw(p, rect(90, 140, 110, 198, 5), hexc(0x4A3A2A))
    draw(p, polygon([(36, 50), (112, 50), (118, 130), (30, 130)]), hexc(0x8A6A4A))
    draw(p, circle(62, 34, 24), hexc(0xF6D2B8))
    draw(p, line([(50, 34), (58, 36)], 2.5), hexc(0x2A1A10))
    draw(p, line([(66, 36), (74, 34)], 2.5), hexc(0x2A1A10))
    draw(p, ellipse(62, 48, 5, 3), hexc(0xB84A5A))
    draw(p, polygon([(40, 96), (124, 84), (130, 132), (46, 140)]), hexc(0xF4F0E4))
    for k in range(4):
        draw(p, line([(54, 106 + k * 8), (118, 96 + k * 8)], 2), hexc(0x8A909A))
    for k in range(3):
        x, y, sz = 96 + k * 16, 22 - k * 10, 6 + k * 2
        draw(p, line([(x, y), (x + sz, y), (x, y + sz), (x + sz, y + sz)], 2.2), hexc(0x2A3A6A, 0.8))
    return p


def x5_pictures():
    return [x5_carriage(), x5_conductor(), x5_sleeper()]


PICTURES = {"z1": z1_pictures, "z2": z2_pictures, "z3": z3_pictures, "z4": z4_pictures,
            "z5": z5_pictures, "x1": x1_pictures, "x2": x2_pictures, "x3": x3_pictures,
            "x4": x4_pictures, "x5": x5_pictures}


def badge(background, size=96):
    """The level's button picture: its first room, the middle square shrunk into a round badge
    with a light rim (box-filtered, so the shapes stay readable at 96 pixels)."""
    side = min(background.w, background.h)
    x0, y0 = (background.w - side) // 2, (background.h - side) // 2 - side // 7
    step = side / size
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            acc, n = [0.0, 0.0, 0.0], 0
            for sy in range(int(y * step), int((y + 1) * step)):
                for sx in range(int(x * step), int((x + 1) * step)):
                    px = background.px[(y0 + sy) * background.w + x0 + sx]
                    for i in range(3):
                        acc[i] += px[i]
                    n += 1
            d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2)
            r = size / 2 - 1
            rim = (1.0, 0.97, 0.9) if d > r - 5 else None
            c = rim or [v / max(n, 1) for v in acc]
            a = min(1.0, max(0.0, r - d + 0.5))
            row += [int(round(min(1, max(0, v)) * 255)) for v in c] + [int(round(a * 255))]
        rows.append(row)
    return rows
