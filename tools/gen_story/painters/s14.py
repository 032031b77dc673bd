"""Level s14, picking a watermelon: a melon stall under a striped awning on a summer street (the
background, half size), the vendor behind his heap, an old man knocking on melons and the
biggest melon of the stall."""
import math

from folk import SKIN_OLD, arc, framed, glasses, person, shadow, vgrad
from paint import Pic, box, circle, ellipse, hexc, line, mix, poly


def melon(p, cx, cy, rx, ry=None, cut=False):
    ry = ry or rx * 0.82
    dark, light = hexc(0x2F6B2A), hexc(0x5FA040)
    p.fill(*ellipse(cx, cy, rx, ry), light)
    for i in range(-3, 4):  # the dark stripes follow the rind
        t = i / 3.6
        p.fill(*ellipse(cx + t * rx * 0.8, cy, rx * 0.1 * (1 - abs(t) * 0.5), ry * 0.97 * math.sqrt(1 - t * t * 0.6)),
               dark)
    p.fill(*ellipse(cx - rx * 0.35, cy - ry * 0.45, rx * 0.3, ry * 0.14), hexc(0xFFFFFF, 0.25))
    if cut:
        p.fill(*ellipse(cx, cy, rx * 0.9, ry * 0.9), hexc(0xE8F4D8))
        p.fill(*ellipse(cx, cy, rx * 0.8, ry * 0.8), hexc(0xE84A4A))


def background(w=480, h=720):
    p = Pic(w, h)
    vgrad(p, hexc(0x7EC8F0), hexc(0xD8F0FA), 0, 420)
    for (cx, cy, r) in ((90, 90, 28), (130, 84, 36), (170, 96, 24), (360, 130, 22), (392, 122, 30)):
        p.fill(*circle(cx, cy, r), hexc(0xFFFFFF, 0.92))
    p.fill(*circle(420, 60, 30), hexc(0xFFF2A8))
    p.fill(*circle(420, 60, 54), hexc(0xFFF2A8, 0.25), soft=20)
    # Trees and a low wall behind the stall.
    for (cx, cy, r) in ((30, 300, 70), (110, 280, 60), (400, 290, 76), (470, 310, 60)):
        p.fill(*box(cx, cy + r * 0.9, 8, 40), hexc(0x7A5232))
        p.fill(*circle(cx, cy, r), hexc(0x4E9A44))
        p.fill(*circle(cx - r * 0.3, cy - r * 0.3, r * 0.5), hexc(0x6CB85A))
    p.fill(*box(w / 2, 400, w / 2, 40), hexc(0xE6D2B0))
    for x in range(0, w, 40):
        p.fill(*box(x + 20, 400, 18, 38, 2), hexc(0xD8C29C))
    # The pavement.
    vgrad(p, hexc(0xCFC6B8), hexc(0xB3A999), 440, h)
    for row in range(6):
        y = 452 + row * row * 4 + row * 14
        p.fill(*box(w / 2, y, w / 2, 1.2), hexc(0x9E9484, 0.6))
    # The stall: a table, its striped awning on poles.
    for x in (120, 420):
        p.fill(*box(x, 300, 5, 180), hexc(0x8A6A4A))
    for i in range(8):
        x0 = 104 + i * 41
        col = hexc(0xE04848) if i % 2 == 0 else hexc(0xFFFFFF)
        p.fill(*poly([(x0, 110), (x0 + 41, 110), (x0 + 46, 164), (x0 + 5, 164)]), col)
        p.fill(*circle(x0 + 25, 166, 20), col)
    p.fill(*box(270, 108, 170, 6, 3), hexc(0xB23A3A))
    p.fill(*box(120, 330, 34, 22, 4), hexc(0xFFFFFF))  # the price board on the pole
    p.fill(*box(120, 330, 29, 17, 3), hexc(0x3A6A3A))
    p.fill(*circle(110, 330, 8), hexc(0x5FA040))
    p.fill(*circle(110, 330, 5), hexc(0xE84A4A))
    p.fill(*box(130, 330, 6, 1.6), hexc(0xFFFFFF))
    p.fill(*box(270, 470, 160, 10, 3), hexc(0x9A6A40))  # the table top
    p.fill(*box(270, 520, 150, 42), hexc(0x7E5430))
    for x in (134, 406):
        p.fill(*box(x, 530, 6, 50), hexc(0x5E3E22))
    # The heap on the table, and a cut one showing it's red inside.
    for i, (cx, cy, r) in enumerate(((190, 440, 32), (250, 438, 34), (312, 440, 32), (372, 442, 30),
                                     (220, 404, 30), (282, 402, 32), (344, 406, 29), (252, 370, 28),
                                     (316, 372, 28))):
        melon(p, cx, cy, r)
    p.fill(*poly([(382, 470), (446, 470), (414, 440)]), hexc(0xE84A4A))
    p.fill(*poly([(382, 470), (446, 470), (444, 476), (384, 476)]), hexc(0x5FA040))
    for dx in (-10, 0, 10):
        p.fill(*ellipse(414 + dx, 460 - abs(dx) * 0.6, 1.6, 2.4), hexc(0x2A1A1A))
    # Melons on the ground too.
    for (cx, cy, r) in ((44, 560, 30), (458, 556, 26)):
        shadow(p, cx, cy + r * 0.7, r)
        melon(p, cx, cy, r)
    return p


def vendor(w=300, h=330):
    """The vendor, from his straw hat down to the front of his heap."""
    p = Pic(w, h)
    person(p, w / 2, 40, s=1.8, shirt=hexc(0xF2F2EA), hair=hexc(0x2A1E18), hat="straw",
           arms="hold", mood="open")
    for (cx, cy, r) in ((80, 290, 40), (220, 292, 42), (150, 298, 38)):  # the front of the heap
        melon(p, cx, cy, r)
    return p


def grandpa(w=230, h=300):
    """An old man bent over, knocking a melon with his knuckles, his ear close to it."""
    p = Pic(w, h)
    shirt, trousers = hexc(0x8AA6C8), hexc(0x5A5048)
    shadow(p, 110, 288, 80, 10)
    melon(p, 170, 254, 40)
    for dx in (-14, 14):  # legs
        p.fill(*line(70 + dx, 190, 66 + dx, 276, 9), trousers)
        p.fill(*ellipse(72 + dx, 282, 13, 6), hexc(0x3A2A22))
    p.fill(*poly([(44, 120), (96, 100), (120, 196), (52, 200)]), shirt)  # bent back
    p.fill(*ellipse(86, 118, 36, 26), shirt)
    p.fill(*line(104, 132, 150, 200, 8), shirt)  # the knocking arm
    p.fill(*circle(154, 212, 8), SKIN_OLD)
    for i in range(2):
        p.fill(*arc(154, 212, 16 + i * 8, 300, 360, 1.4), hexc(0x3A2A22, 0.7))
    p.fill(*line(70, 136, 58, 200, 7), shirt)
    p.fill(*line(58, 200, 54, 280, 2.6), hexc(0x7A5232))  # cane
    p.fill(*circle(58, 202, 7), SKIN_OLD)
    hx, hy = 128, 100
    p.fill(*circle(hx, hy, 26), SKIN_OLD)
    p.fill(*arc(hx, hy, 25, 180, 260, 5), hexc(0xDCDCDC))
    p.fill(*ellipse(hx + 2, hy + 18, 14, 8), hexc(0xEDEDED))  # beard
    p.fill(*circle(hx - 6, hy - 2, 2.6), hexc(0x2B2230))
    p.fill(*circle(hx + 12, hy - 2, 2.6), hexc(0x2B2230))
    glasses(p, hx + 3, hy - 3, 26)
    p.fill(*ellipse(hx - 24, hy + 2, 5, 8), SKIN_OLD)  # the ear, close to the melon
    p.fill(*ellipse(hx, hy - 24, 22, 6), hexc(0xDCDCDC))
    return p


def big_melon(w=230, h=190):
    p = Pic(w, h)
    shadow(p, w / 2, h - 18, 100, 14)
    melon(p, w / 2, h / 2 - 4, 104, 80)
    p.fill(*line(w / 2 + 4, 14, w / 2 + 14, 2, 4), hexc(0x6A4A2A))  # the stalk
    p.fill(*box(w / 2 + 54, 40, 22, 12, 4), hexc(0xFFFFFF))  # its price tag
    p.fill(*box(w / 2 + 54, 40, 16, 2), hexc(0xE04848))
    return p


def pictures():
    return [("market", framed(background())), ("vendor", vendor()), ("grandpa", grandpa()),
            ("big_melon", big_melon())]
