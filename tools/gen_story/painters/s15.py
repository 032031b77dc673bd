"""Level s15, the platform: a small station at dawn with the train waiting (the background, half
size), the steaming bun stall and its keeper, the far pillar (a pigeon; later Dad behind it with
his newspaper upside down) and the hanging station clock."""
import math

from folk import INK, SKIN, arc, bird, face, framed, glow, person, shadow, vgrad
from paint import Pic, box, circle, ellipse, hexc, line, mix, poly


def background(w=480, h=720):
    p = Pic(w, h)
    vgrad(p, hexc(0xF7C99A), hexc(0xFCE9D2), 0, 430)
    p.fill(*circle(120, 250, 40), hexc(0xFFE2A8))
    glow(p, 120, 250, 90, 0xFFD6A0, 0.35)
    for (cx, cy, r) in ((40, 300, 50), (140, 310, 60), (260, 300, 46)):  # far hills
        p.fill(*circle(cx, cy + 20, r), hexc(0xC9A6A0))
    p.fill(*box(150, 390, 150, 40), hexc(0xB8958E))  # the town beyond the station
    for (x, bh) in ((20, 50), (60, 80), (104, 40), (150, 70), (200, 56), (250, 90)):
        p.fill(*box(x, 400 - bh / 2, 18, bh / 2 + 20), hexc(0xA88580))
        p.fill(*box(x - 6, 400 - bh / 2 + 10, 4, 5), hexc(0xFFE6B0))
    p.fill(*box(150, 414, 150, 6), hexc(0x8E8476))  # the fence at the platform's back
    # The roof: a canopy with beams.
    p.fill(*poly([(0, 0), (w, 0), (w, 70), (0, 110)]), hexc(0x5E6B7A))
    for x in range(0, w, 60):
        p.fill(*line(x, 96 - x * 40 / w, x + 30, 0, 3), hexc(0x4A5664))
    p.fill(*poly([(0, 106), (w, 66), (w, 78), (0, 118)]), hexc(0x3E4856))
    # The train on the right.
    p.fill(*box(400, 330, 110, 150, 18), hexc(0x3F7F6A))
    p.fill(*box(400, 250, 110, 8), hexc(0xF2C94C))
    for y in (200, 300):
        for x in (330, 400, 470):
            p.fill(*box(x, y, 26, 30, 5), hexc(0xF7E4C4))
            p.fill(*box(x, y, 22, 26, 4), lambda xx, yy: mix(hexc(0xFFF6E0), hexc(0xE8C89A), (yy - y + 26) / 52))
    p.fill(*box(310, 370, 18, 70, 4), hexc(0x2F6050))  # its door, open
    p.fill(*box(310, 370, 12, 62, 3), hexc(0xFFE9B8))
    p.fill(*box(400, 470, 110, 8), hexc(0x2A3A34))
    for x in (320, 380, 440):
        p.fill(*circle(x, 488, 16), hexc(0x2A2A2A))
        p.fill(*circle(x, 488, 6), hexc(0x6A6A6A))
    # The platform: stone, the yellow line at its edge.
    p.fill(*poly([(0, 420), (290, 420), (250, h), (0, h)]), lambda x, y: mix(hexc(0xC8BFB2), hexc(0xA89E90), (y - 420) / 300))
    for i in range(8):
        y = 430 + i * i * 4.4 + i * 10
        p.fill(*box(140, y, 150, 1), hexc(0x8E8476, 0.6))
    p.fill(*poly([(270, 420), (290, 420), (250, h), (230, h)]), hexc(0xF2C94C))
    p.fill(*poly([(290, 420), (300, 420), (262, h), (250, h)]), hexc(0x6E665A))
    # Rails below the train.
    p.fill(*poly([(300, 500), (w, 500), (w, h), (262, h)]), hexc(0x6A5E52))
    for i in range(8):
        y = 510 + i * 28
        p.fill(*box(380, y, 110, 4), hexc(0x4A3E34))
    for x0 in (340, 440):
        p.fill(*line(x0 - 20, h, x0, 500, 3), hexc(0xB0B0B0))
    # Near pillars holding the roof.
    p.fill(*box(20, 400, 14, 320), hexc(0x7A8594))
    p.fill(*box(150, 135, 54, 16, 4), hexc(0x2F4A6E))  # the platform sign
    p.fill(*box(150, 135, 50, 12, 3), hexc(0xFFFFFF))
    p.fill(*box(150, 135, 12, 8, 2), hexc(0x2F4A6E))
    p.fill(*box(150, 135, 5, 6), hexc(0xFFFFFF))
    return p


def steam(p, cx, cy, s=1.0):
    for i in range(3):
        x = cx + (i - 1) * 18 * s
        for j in range(3):
            p.fill(*circle(x + math.sin(j * 2 + i) * 6 * s, cy - j * 18 * s, (10 - j * 2) * s),
                   hexc(0xFFFFFF, 0.5 - j * 0.12), soft=3)


def stall(w=280, h=330):
    """A bun cart with its tower of steamers, and the lady who keeps it."""
    p = Pic(w, h)
    person(p, 190, 40, s=1.2, shirt=hexc(0xC0504D), hair=hexc(0x2A1E18), hair_style="bun",
           apron=hexc(0xFFFFFF), arms="hold")
    shadow(p, 120, 318, 110, 10)
    p.fill(*box(110, 250, 100, 50, 6), hexc(0xA0643A))  # the cart
    p.fill(*box(110, 210, 104, 8, 3), hexc(0x7A4A2A))
    for x in (40, 180):
        p.fill(*circle(x, 304, 16), hexc(0x3A2A22))
        p.fill(*circle(x, 304, 6), hexc(0x8A7A6A))
    for i in range(3):  # bamboo steamers
        y = 190 - i * 26
        p.fill(*box(100, y, 56, 13, 5), hexc(0xE8C27A))
        p.fill(*box(100, y - 6, 56, 2), hexc(0xC89A50))
    p.fill(*ellipse(100, 112, 56, 10), hexc(0xD8B066))
    steam(p, 100, 92, 1.2)
    p.fill(*box(110, 258, 70, 18, 4), hexc(0xFFF4DE))
    for i in range(4):
        p.fill(*ellipse(68 + i * 28, 258, 11, 9), hexc(0xFFFFFF))
        p.fill(*circle(68 + i * 28, 252, 2), hexc(0xE0C8A8))
    return p


def pillar(p, cx, w, h):
    p.fill(*box(cx, h / 2, 24, h / 2), hexc(0x7A8594))
    p.fill(*box(cx - 10, h / 2, 5, h / 2), hexc(0x8E99A8))
    p.fill(*box(cx, 10, 32, 10, 3), hexc(0x5E6B7A))
    p.fill(*box(cx, h - 10, 32, 10, 3), hexc(0x5E6B7A))


def empty_pillar(w=140, h=520):
    p = Pic(w, h)
    pillar(p, 60, w, h)
    bird(p, 102, h - 40, 0.6, body=hexc(0x8A8FA0), belly=hexc(0xB8BCC8), beak=hexc(0xD88A3A))
    for (x, y) in ((84, h - 10), (120, h - 8), (128, h - 14)):
        p.fill(*circle(x, y, 2), hexc(0xE8D0A0))
    return p


def dad(w=220, h=520):
    """Dad behind the pillar: half of him peeking out, reading his newspaper upside down."""
    p = Pic(w, h)
    shadow(p, 120, h - 12, 70, 8)
    # His coat and legs behind the pillar.
    coat = hexc(0x5A5248)
    for dx in (0, 22):
        p.fill(*box(120 + dx, h - 60, 10, 52, 4), hexc(0x3A3630))
    p.fill(*poly([(96, 190), (170, 190), (178, h - 96), (90, h - 96)]), coat)
    hx, hy = 146, 150
    p.fill(*circle(hx, hy, 28), SKIN)
    p.fill(*arc(hx, hy, 26, 190, 340, 7), hexc(0x3A3A3A))
    face(p, hx, hy, 28, "worried")
    p.fill(*ellipse(hx + 14, hy - 4, 6, 3), INK)  # peeking sideways
    # The newspaper, upside down: its headline block at the bottom.
    paper = (160, 240)
    p.fill(*box(paper[0] + 10, paper[1], 52, 40, 2), hexc(0xF4F0E6))
    p.fill(*box(paper[0] + 10, paper[1] + 26, 44, 8, 1), hexc(0x3A3A3A))
    for i in range(5):
        p.fill(*box(paper[0] - 14, paper[1] - 30 + i * 9, 20, 2), hexc(0x8A8A8A))
        p.fill(*box(paper[0] + 34, paper[1] - 30 + i * 9, 20, 2), hexc(0x8A8A8A))
    p.fill(*box(paper[0] + 30, paper[1] - 10, 14, 12, 1), hexc(0xB8B0A0))
    for sy in (-1, 1):
        p.fill(*circle(paper[0] - 42, paper[1] + sy * 30, 7), SKIN)
    pillar(p, 100, w, h)
    return p


def clock(w=160, h=220):
    p = Pic(w, h)
    p.fill(*box(w / 2, 30, 3, 30), hexc(0x3E4856))
    p.fill(*circle(w / 2, 130, 66), hexc(0x2F3A46))
    p.fill(*circle(w / 2, 130, 58), hexc(0xFFFDF4))
    for i in range(12):
        a = math.radians(i * 30)
        r0 = 48 if i % 3 else 42
        p.fill(*line(w / 2 + r0 * math.cos(a), 130 + r0 * math.sin(a), w / 2 + 54 * math.cos(a),
                     130 + 54 * math.sin(a), 2 if i % 3 else 3.5), INK)
    # 6:10
    p.fill(*line(w / 2, 130, w / 2 - 4, 168, 4), INK)
    p.fill(*line(w / 2, 130, w / 2 + 44 * math.cos(math.radians(-30)), 130 + 44 * math.sin(math.radians(-30)), 2.5), INK)
    p.fill(*line(w / 2, 130, w / 2 - 30, 100, 1.2), hexc(0xC0392B))
    p.fill(*circle(w / 2, 130, 4), INK)
    return p


def pictures():
    return [("station", framed(background())), ("stall", stall()), ("pillar", empty_pillar()),
            ("dad", dad()), ("clock", clock())]
