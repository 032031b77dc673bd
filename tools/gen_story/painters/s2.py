"""Level s2, the bakery at five: a warm bakery at dawn, the brick oven smoking, the baker asleep
on his feet, a white cat on a flour sack (with the baker's glasses in step 2)."""
from common import box_crate, cat, oven, person, room, shade, shelf, smoke, table, window
from paint import Pic, box, circle, ellipse, hexc, paste


def loaf(p, x, y, k=1.0):
    p.fill(*ellipse(x, y, 22 * k, 11 * k), hexc(0xC88A44))
    p.fill(*ellipse(x, y - 3 * k, 18 * k, 6 * k), hexc(0xE0A860))
    for d in (-8, 0, 8):
        p.fill(*ellipse(x + d * k, y - 4 * k, 2 * k, 4 * k), hexc(0xF2D09A))


def background():
    p = room(hexc(0xE9C99A), hexc(0x8A5A3A), floor_y=470, stripes=hexc(0xFFFFFF, 0.10), seed=2)
    window(p, 110, 190, 58, 72, hexc(0xF6B27A), hexc(0xFBE3B0), frame=hexc(0xF8F0E0),
           curtains=hexc(0x6A9A7A))
    p.fill(*box(360, 105, 80, 26, 6), hexc(0x7A4A2A))  # the shop sign
    p.fill(*box(360, 105, 72, 19, 4), hexc(0xF2D9A0))
    for k, x in enumerate((318, 346, 374, 402)):
        p.fill(*circle(x, 105, 8 if k % 2 else 6), hexc(0xC88A44))
    s = shelf(200, 200, rows=2, seed=8, items=[hexc(0xC88A44), hexc(0xE0A860), hexc(0xF2D09A)])
    paste(p, s, 250, 150)
    counter = table(300, 130, top=hexc(0x9A6A44))
    paste(p, counter, 160, 335)
    for x in (220, 270, 330, 390):  # loaves on the counter
        loaf(p, x, 347)
    return p


def smoking_oven():
    o = oven(160, 170, hexc(0x9A4E3A))
    p = Pic(160, 260)
    paste(p, o, 0, 90)
    smoke(p, 80, 150, 6, hexc(0x4A4448, 0.55))
    return p


def sack_cat(glasses):
    p = Pic(120, 150)
    sack = Pic(120, 80)
    sack.fill(*ellipse(60, 44, 52, 34), hexc(0xEDE3CF))
    sack.fill(*box(60, 20, 30, 8, 4), hexc(0xD8CCB0))
    sack.fill(*box(60, 52, 20, 8, 1), hexc(0xB08A5A, 0.6))
    paste(p, sack, 0, 70)
    c = cat(hexc(0xF6F2EA), hexc(0x6AB0E0))
    paste(p, c, 12, 0)
    if glasses:
        for ex in (54, 66):
            f = circle(ex, 12, 6)
            p.fill(lambda x, y, g=f[0]: abs(g(x, y)) - 1.4, f[1], hexc(0x2A2A2A))
        p.fill(*box(60, 12, 2, 1), hexc(0x2A2A2A))
    for k in range(12):  # flour dust
        p.fill(*circle(10 + k * 9, 140 - (k * 7) % 20, 2), hexc(0xFFFFFF, 0.6))
    return p


def pictures():
    return [("bakery", background()), ("oven", smoking_oven()),
            ("baker", person(hexc(0xF2ECE0), hat="chef", apron=hexc(0xFFFFFF),
                             trousers=hexc(0x5A4A6A), asleep=True, smile=False,
                             hair=hexc(0x8A6A4A), beard=hexc(0x8A6A4A))),
            ("cat", sack_cat(False)), ("cat_glasses", sack_cat(True)),
            ("crate", box_crate(100, 80))]
