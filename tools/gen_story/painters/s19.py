"""Level s19, the lost puppy: a park at dusk, its path, trees and the first lamps lit (the
background, half size); the notice board with a hand-drawn poster, the puppy with its bell and
the old man on the bench feeding pigeons."""
import random

from folk import INK, SKIN_OLD, arc, bird, face, framed, glow, puppy, shadow, vgrad
from paint import Pic, box, circle, ellipse, hexc, line, mix, poly


def background(w=480, h=720):
    p = Pic(w, h)
    rnd = random.Random(19)
    vgrad(p, hexc(0x6A5A9A), hexc(0xF6A878), 0, 400)
    p.fill(*circle(120, 330, 40), hexc(0xFFC890))
    for (cx, cy, r) in ((0, 380, 90), (130, 400, 80), (280, 380, 100), (440, 390, 90)):
        p.fill(*circle(cx, cy, r), hexc(0x5A6A8A))
    for (cx, cy, r) in ((60, 330, 70), (420, 300, 80)):  # near trees
        p.fill(*box(cx, cy + r, 9, 60), hexc(0x4A3A3A))
        p.fill(*circle(cx, cy, r), hexc(0x3E5A4E))
        p.fill(*circle(cx - r * 0.3, cy - r * 0.3, r * 0.5), hexc(0x4E6E5A))
    vgrad(p, hexc(0x6E9A5E), hexc(0x4E7A44), 420, h)
    # The path, curving toward the town.
    p.fill(*poly([(200, 420), (260, 420), (400, h), (80, h)]), lambda x, y: mix(hexc(0xD8C0A0), hexc(0xC0A482), (y - 420) / 300))
    for i in range(7):
        y = 440 + i * i * 5 + i * 12
        t = (y - 420) / 300
        p.fill(*line(200 - 120 * t, y, 260 + 140 * t, y, 0.8), hexc(0xA88A68, 0.5))
    for _ in range(60):
        x, y = rnd.uniform(0, w), rnd.uniform(430, h)
        if 160 - (y - 420) * 0.4 < x < 280 + (y - 420) * 0.5:
            continue
        s = 0.5 + (y - 430) / 300
        p.fill(*line(x, y, x - 3 * s, y - 8 * s, 1.1 * s), hexc(0x3E6A34))
    # Lamp posts, just lit.
    for (x, top, s) in ((300, 300, 0.7), (190, 340, 0.5)):
        p.fill(*box(x, top + 110 * s, 3 * s + 1, 110 * s), hexc(0x2E2A3A))
        p.fill(*circle(x, top, 10 * s + 2), hexc(0xFFE6A0))
        glow(p, x, top, 40 * s + 10, 0xFFE6A0, 0.35)
    p.fill(*circle(360, 40, 2), hexc(0xFFFFFF, 0.8))  # first stars
    p.fill(*circle(420, 80, 1.5), hexc(0xFFFFFF, 0.7))
    return p


def notice(w=200, h=300):
    p = Pic(w, h)
    shadow(p, w / 2, h - 10, 70, 8)
    for x in (40, 160):
        p.fill(*box(x, 190, 6, 104), hexc(0x6A4428))
    p.fill(*box(w / 2, 110, 90, 80, 4), hexc(0x8A5A32))
    p.fill(*box(w / 2, 110, 82, 72, 2), hexc(0xC89A6A))
    p.fill(*poly([(4, 34), (w / 2, 8), (w - 4, 34)]), hexc(0x5A3A22))
    p.fill(*box(56, 96, 30, 34, 1), hexc(0xE8F0F8))  # other papers
    p.fill(*box(150, 140, 28, 26, 1), hexc(0xF8E8C8))
    for i in range(4):
        p.fill(*box(56, 76 + i * 10, 22, 1.5), hexc(0x8A8A9A))
    # The poster: a puppy drawn in crayon, a heart.
    p.fill(*poly([(92, 54), (164, 58), (160, 150), (90, 146)]), hexc(0xFFFFFF))
    p.fill(*circle(126, 94, 18), hexc(0xF3E2C4))
    p.fill(*ellipse(110, 92, 6, 12), hexc(0xB98A5A))
    p.fill(*ellipse(142, 92, 6, 12), hexc(0xB98A5A))
    p.fill(*circle(120, 90, 2.2), INK)
    p.fill(*circle(132, 90, 2.2), INK)
    p.fill(*circle(126, 98, 2.4), INK)
    p.fill(*box(126, 68, 24, 4, 2), hexc(0xD04A4A))
    for i in range(3):
        p.fill(*box(124, 124 + i * 7, 26 - i * 4, 1.6), hexc(0x3A6AC8))
    p.fill(*circle(148, 136, 4), hexc(0xE84A6A))
    p.fill(*circle(154, 136, 4), hexc(0xE84A6A))
    p.fill(*poly([(144, 138), (158, 138), (151, 146)]), hexc(0xE84A6A))
    for (x, y) in ((94, 56), (160, 60)):
        p.fill(*circle(x, y, 3), hexc(0xD04A4A))
    return p


def the_puppy(w=150, h=170):
    p = Pic(w, h)
    puppy(p, 70, 100, 1.25)
    return p


def old_man(w=300, h=260):
    """The old man on the park bench, crumbs in hand, pigeons at his feet."""
    p = Pic(w, h)
    shadow(p, w / 2, h - 12, 140, 12)
    wood = hexc(0x8A5A32)
    for y in (120, 146):  # the bench's back and seat
        p.fill(*box(w / 2, y, 130, 8, 3), wood)
    p.fill(*box(w / 2, 188, 134, 9, 3), wood)
    for x in (30, 270):
        p.fill(*box(x, 220, 5, 30), hexc(0x3A3A3A))
    coat, trousers = hexc(0x6A7A5A), hexc(0x4A4A54)
    cx = 120
    p.fill(*poly([(cx - 34, 100), (cx + 34, 100), (cx + 38, 186), (cx - 38, 186)]), coat)
    p.fill(*box(cx + 20, 188, 40, 12, 6), trousers)  # the knees, forward
    for dx in (0, 30):
        p.fill(*box(cx + 44 + dx * 0.2, 214, 8, 28, 3), trousers)
        p.fill(*ellipse(cx + 50 + dx * 0.2, 242, 12, 5), hexc(0x2A2226))
    p.fill(*line(cx + 24, 116, cx + 70, 160, 7), coat)  # the feeding hand
    p.fill(*circle(cx + 72, 162, 7), SKIN_OLD)
    for (x, y) in ((cx + 84, 200), (cx + 94, 226), (cx + 76, 236)):
        p.fill(*circle(x, y, 2), hexc(0xE8D0A0))
    p.fill(*circle(cx, 72, 26), SKIN_OLD)
    p.fill(*arc(cx, 72, 25, 170, 370, 6), hexc(0xE8E8E8))
    face(p, cx, 72, 26, "smile", eyes_closed=True, old=True)
    p.fill(*ellipse(cx, 48, 30, 8), hexc(0x4A4A54))  # a flat cap
    p.fill(*ellipse(cx + 14, 52, 20, 5), hexc(0x3A3A44))
    for (x, f) in ((226, -1), (262, 1)):
        bird(p, x, 226, 0.5, body=hexc(0x8A8FA0), belly=hexc(0xB8BCC8), beak=hexc(0xD88A3A), facing=f)
    return p


def pictures():
    return [("park", framed(background())), ("notice", notice()), ("puppy", the_puppy()),
            ("old_man", old_man())]
