"""Level s7, the last bus: a bus stop on a rainy night, its shelter and lamp, a girl without an
umbrella, your umbrella, the bench, a postbox, a soggy cat, and (step 2) the last bus."""
from common import bench, cat, house, mailbox, outdoor, person, rain, umbrella
from paint import Pic, box, circle, ellipse, hexc, line, mix, poly


def background():
    p = outdoor(hexc(0x0E1430), hexc(0x2A3458), hexc(0x2E3038), horizon=420, seed=8, stars=0)
    house(p, -10, 130, 300, 420, hexc(0x262A40), hexc(0x1C1E30),
          windows=((40, 340, True), (95, 340, False), (40, 390, False)))
    house(p, 350, 490, 290, 420, hexc(0x2A2640), hexc(0x1E1A30),
          windows=((390, 330, False), (445, 330, True), (445, 385, True)))
    p.fill(*box(240, 436, 240, 16), hexc(0x4A4A52))  # the road, its puddles and kerb
    p.fill(*box(240, 452, 240, 4), hexc(0x8A8A92))
    for (x, y, rx) in ((120, 560, 50), (330, 620, 70), (230, 680, 40)):
        p.fill(*ellipse(x, y, rx, rx * 0.18), hexc(0x6A7AA8, 0.35))
        p.fill(*ellipse(x - rx * 0.3, y, rx * 0.2, 2), hexc(0xFFD98A, 0.35))
    # The shelter: posts, a glass back and a roof.
    p.fill(*box(240, 330, 170, 110), hexc(0x9AB8D8, 0.12))
    for x in (76, 404):
        p.fill(*box(x, 330, 5, 120), hexc(0x5A5A66))
    p.fill(*box(240, 206, 190, 12, 4), hexc(0x3A5A8A))
    p.fill(*box(240, 222, 186, 4), hexc(0x2A3A5A))
    p.fill(*box(360, 270, 30, 22, 3), hexc(0xF2F2F2))  # the timetable
    for k in range(4):
        p.fill(*box(360, 258 + k * 8, 22, 1.2), hexc(0x555566))
    # The lamp's light over the stop.
    p.fill(*circle(240, 240, 150), hexc(0xFFE3A0, 0.10), soft=80)
    rain(p, 320, seed=4)
    return p


def shivering_girl():
    return person(hexc(0xC8C0B0), hair=hexc(0x2A1A14), style="long", skirt=True, smile=False,
                  scarf=hexc(0x8A3A5A))


def bus():
    w, h = 380, 200
    p = Pic(w, h)
    p.fill(*box(w / 2, 96, w / 2 - 6, 80, 16), hexc(0x2F8A6A))
    p.fill(*box(w / 2, 60, w / 2 - 20, 30, 6), hexc(0xFFE7A8))  # lit windows
    for k in range(1, 6):
        p.fill(*box(20 + k * 57, 60, 3, 30), hexc(0x2F8A6A))
    for k, x in enumerate((70, 130, 250)):  # passengers
        p.fill(*circle(x, 56, 10), hexc(0x4A3A30, 0.8))
    p.fill(*box(w / 2, 130, w / 2 - 6, 6), hexc(0xF2C94C))
    p.fill(*box(330, 110, 22, 44, 3), hexc(0x9AD8C0))  # the door
    for x in (80, 300):
        p.fill(*circle(x, 176, 22), hexc(0x1A1A1A))
        p.fill(*circle(x, 176, 8), hexc(0x8A8A8A))
    p.fill(*circle(360, 150, 8), hexc(0xFFF4CC))
    p.fill(*box(w / 2, 22, 60, 10, 3), hexc(0x1A1A1A))
    p.fill(*box(w / 2, 22, 50, 5, 1), hexc(0xF2A040))  # the route sign
    return p


def pictures():
    return [("stop", background()), ("girl", shivering_girl()), ("umbrella", umbrella(open_=False)),
            ("bench", bench(220, 100, hexc(0x6A4A3A))), ("postbox", mailbox(c=hexc(0x2E6D9F))),
            ("cat", cat(hexc(0x8A7A6A), hexc(0xE0D040))), ("bus", bus())]
