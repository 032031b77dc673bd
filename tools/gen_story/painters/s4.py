"""Level s4, Grandma's recipe: a warm kitchen on the day before New Year's Eve, the wall clock,
a spice shelf with a blue tin on top, a blue teapot on the table, and Grandma."""
from common import person, room, shade, shelf, table, teapot, wall_clock, window
from paint import Pic, box, circle, ellipse, hexc, paste, poly


def background():
    p = room(hexc(0xDCE8D0), hexc(0x9A6A44), floor_y=470, seed=4)
    for y in range(300, 460, 30):  # tiles behind the stove corner
        for x in range(0, 160, 30):
            p.fill(*box(x + 15, y + 15, 13, 13, 2), hexc(0xF4F4EC))
    window(p, 180, 200, 56, 64, hexc(0x9AB8D8), hexc(0xE8F0F8), curtains=hexc(0xC84A3A))
    for k in range(40):  # snow outside
        p.fill(*circle(128 + (k * 37) % 108, 140 + (k * 53) % 124, 1.8), hexc(0xFFFFFF, 0.9))
    # Red paper cut-outs for the new year beside the window.
    for x in (60, 420):
        p.fill(*poly([(x, 150), (x + 22, 172), (x, 194), (x - 22, 172)]), hexc(0xD8342C))
        p.fill(*circle(x, 172, 7), hexc(0xF2C94C))
    # The stove: a pot with steam.
    p.fill(*box(70, 420, 70, 50, 4), hexc(0x5A5A62))
    p.fill(*box(70, 366, 34, 18, 6), hexc(0xB0B0B8))
    p.fill(*box(70, 348, 40, 4, 2), hexc(0x8A8A92))
    for k in range(4):
        p.fill(*circle(60 + k * 8, 320 - k * 14, 8 + k * 2), hexc(0xFFFFFF, 0.3), soft=4)
    return p


def blue_tin():
    p = Pic(80, 60)
    p.fill(*box(40, 34, 30, 22, 4), hexc(0x2F6FB8))
    p.fill(*box(40, 14, 33, 6, 3), hexc(0x24558E))
    p.fill(*circle(40, 36, 10), hexc(0xF2E6C0))
    p.fill(*circle(40, 36, 5), hexc(0xD8342C))
    return p


def kitchen_table():
    t = table(220, 120, top=hexc(0xA8764A), cloth=hexc(0xF2E6D8))
    return t


def grandma():
    return person(hexc(0x8A3A4A), hair=hexc(0xE0E0E0), style="bun", glasses=True,
                  apron=hexc(0xF2E6D8), skirt=True)


def pictures():
    return [("kitchen", background()), ("clock", wall_clock(96, hour=4, minute=35)),
            ("shelf", shelf(190, 240, rows=3, seed=11,
                            items=[hexc(0xC8643A), hexc(0xE0B040), hexc(0x8A5A3A), hexc(0xD8342C)])),
            ("tin", blue_tin()), ("teapot", teapot(c=hexc(0x3A7AC0))), ("table", kitchen_table()),
            ("grandma", grandma())]
