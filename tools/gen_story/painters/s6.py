"""Level s6, the surprise party: a small flat dressed for a birthday (bunting, balloons), a table
under a long cloth, the sofa, a cactus, a lamp, the door, the cat, and the room in the dark for
the second step."""
from common import cat, floor_lamp, room, shade, sofa
from paint import Pic, box, circle, ellipse, hexc, line, poly


def background():
    p = room(hexc(0xF2D8C8), hexc(0x8A6048), floor_y=470, stripes=hexc(0xFFFFFF, 0.12), seed=3)
    colours = [0xE84A5F, 0xF2C94C, 0x4AA8D8, 0x6AC07A]
    for k in range(12):  # bunting across the wall
        x = 20 + k * 40
        y = 110 + 18 * (1 - ((x - 240) / 240) ** 2)
        p.fill(*poly([(x - 16, y), (x + 16, y), (x, y + 30)]), hexc(colours[k % 4]))
    p.fill(lambda x, y: abs(y - (110 + 18 * (1 - ((x - 240) / 240) ** 2))) - 1.2, (0, 100, 480, 140),
           hexc(0x6A4A3A))
    for k, (x, y) in enumerate(((380, 210), (420, 240), (350, 250), (90, 230))):  # balloons
        p.fill(*line(x, y + 30, x + 6, y + 120, 0.8), hexc(0x777777))
        p.fill(*ellipse(x, y, 24, 30), hexc(colours[k % 4]))
        p.fill(*ellipse(x - 8, y - 10, 6, 9), hexc(0xFFFFFF, 0.45))
    p.fill(*box(240, 300, 70, 40, 3), hexc(0xFBF6EA))  # the banner
    for k in range(5):
        p.fill(*circle(196 + k * 22, 300, 7), hexc(colours[k % 4]))
    return p


def cloth_table():
    w, h = 240, 150
    p = Pic(w, h)
    p.fill(*ellipse(w / 2, h - 4, 112, 6), hexc(0x000000, 0.25), soft=4)
    p.fill(*poly([(14, 24), (w - 14, 24), (w - 4, h - 6), (4, h - 6)]), hexc(0xF2F2F8))
    for k in range(7):
        x = 20 + k * 33
        p.fill(*line(x, 30, x - 6 + k * 2, h - 8, 1.2), hexc(0xD8D8E8))
    p.fill(*box(w / 2, 24, w / 2 - 12, 8, 3), hexc(0xF8F8FC))
    for k in range(9):  # the lace hem
        p.fill(*circle(10 + k * 27, h - 6, 8), hexc(0xF8F8FC))
    p.fill(*box(w / 2 + 60, 8, 18, 10, 3), hexc(0xE84A5F))  # a gift on top
    p.fill(*box(w / 2 + 60, 8, 2, 10), hexc(0xF2C94C))
    return p


def door():
    w, h = 120, 220
    p = Pic(w, h)
    p.fill(*box(w / 2, h / 2, 56, 106, 4), hexc(0x6A4A3A))
    p.fill(*box(w / 2, h / 2 + 4, 48, 100, 3), hexc(0xA8764A))
    for y in (60, 150):
        p.fill(*box(w / 2, y, 36, 32, 3), shade(hexc(0xA8764A), -0.12))
    p.fill(*circle(w / 2 + 34, 114, 5), hexc(0xE0B040))
    return p


def cactus():
    w, h = 80, 120
    p = Pic(w, h)
    green = hexc(0x3A8A5A)
    p.fill(*box(40, 52, 13, 40, 12), green)  # the stem and its two arms
    p.fill(*box(20, 54, 6, 14, 6), green)
    p.fill(*box(24, 66, 10, 5, 4), green)
    p.fill(*box(60, 42, 6, 14, 6), green)
    p.fill(*box(56, 54, 10, 5, 4), green)
    for k in range(9):  # spines
        x, y = 32 + (k % 3) * 8, 22 + (k // 3) * 22
        p.fill(*line(x, y, x - 3, y - 3, 0.6), hexc(0xF2F2D8))
    p.fill(*circle(40, 12, 6), hexc(0xF08AA0))  # one flower on top
    p.fill(*poly([(18, 86), (62, 86), (56, h - 2), (24, h - 2)]), hexc(0xD8A060))
    p.fill(*box(40, 88, 24, 5, 2), hexc(0xB8804A))
    return p


def darkness():
    p = Pic(96, 144)
    p.fill(lambda x, y: -1, (0, 0, 96, 144), hexc(0x0A0A1E, 0.72))
    return p


def night_cat():
    c = cat(hexc(0x4A4A52), hexc(0xB8F060))
    for ex in (42, 54):
        c.fill(*circle(ex, 30, 8), hexc(0xC8FF80, 0.25), soft=4)
    return c


def pictures():
    return [("room", background()), ("table", cloth_table()), ("sofa", sofa(240, 130, hexc(0x4A7AA8))),
            ("cactus", cactus()),
            ("lamp", floor_lamp(shade_c=hexc(0xF8E0B0))), ("door", door()), ("cat", night_cat()),
            ("dark", darkness())]
