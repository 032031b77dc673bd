"""Level s13, the last cake: a corner bakery at closing time (the background, half size) with
its counter and the one cake left in the glass case; the baker behind the counter (drawn to the
waist), a little girl on tiptoe and the shop door with its bell."""
import math

from folk import framed, glow, person, shadow, vgrad
from paint import Pic, box, circle, ellipse, hexc, line, mix, poly


def cake(p, cx, cy, s=1.0):
    p.fill(*ellipse(cx, cy + 16 * s, 34 * s, 7 * s), hexc(0xF4F0E8))  # plate
    p.fill(*box(cx, cy, 28 * s, 16 * s, 4 * s), hexc(0xFFF1E4))
    p.fill(*box(cx, cy - 8 * s, 28 * s, 6 * s, 4 * s), hexc(0xF7B6C2))
    for i in range(5):
        x = cx - 22 * s + i * 11 * s
        p.fill(*circle(x, cy - 16 * s, 4.5 * s), hexc(0xE23D4F))
        p.fill(*circle(x - 1.2 * s, cy - 17.5 * s, 1.2 * s), hexc(0xFFFFFF, 0.7))
    p.fill(*box(cx, cy + 6 * s, 28 * s, 1.5 * s), hexc(0xF7B6C2))


def loaf(p, cx, cy, s, kind):
    crust, light = hexc(0xC07A38), hexc(0xE0A866)
    if kind == 0:  # a long loaf
        p.fill(*ellipse(cx, cy, 30 * s, 10 * s), crust)
        for i in range(3):
            p.fill(*line(cx - 16 * s + i * 14 * s, cy - 5 * s, cx - 8 * s + i * 14 * s, cy + 3 * s, 1.6 * s),
                   light)
    elif kind == 1:  # a round bun
        p.fill(*ellipse(cx, cy, 14 * s, 11 * s), crust)
        p.fill(*ellipse(cx - 3 * s, cy - 4 * s, 7 * s, 4 * s), light)
    else:  # a croissant
        p.fill(*ellipse(cx, cy, 18 * s, 8 * s), hexc(0xD98E3E))
        for dx in (-9, 0, 9):
            p.fill(*line(cx + dx * s, cy - 7 * s, cx + dx * s + 2 * s, cy + 7 * s, 1.3 * s), hexc(0xA8642A))


def background(w=480, h=720):
    p = Pic(w, h)
    wall, wall_low = hexc(0xF6E3C4), hexc(0xEBCFA6)
    vgrad(p, wall, wall_low, 0, 580)
    for x in range(0, w, 32):  # wallpaper stripes
        p.fill(*box(x + 8, 235, 5, 235), hexc(0xE9C99A, 0.5))
    # The window on the left: a dusk street outside.
    p.fill(*box(92, 210, 74, 100, 6), hexc(0x8A5A3A))
    p.fill(*box(92, 210, 64, 90, 3), lambda x, y: mix(hexc(0xF59A6B), hexc(0x6C4E8C), 1 - (y - 120) / 180))
    for (bx, bh) in ((50, 60), (86, 90), (124, 70)):
        p.fill(*box(bx, 300 - bh / 2, 16, bh / 2), hexc(0x4E3C6A))
        p.fill(*box(bx - 4, 300 - bh + 16, 3, 4), hexc(0xFFD27A))
    p.fill(*box(92, 210, 2.5, 90), hexc(0x8A5A3A))
    p.fill(*box(92, 210, 64, 2.5), hexc(0x8A5A3A))
    p.fill(*box(92, 318, 80, 7, 3), hexc(0x7A4C30))
    # A hanging sign and the clock: five to closing.
    p.fill(*line(300, 0, 300, 40, 1.5), hexc(0x5A3A28))
    p.fill(*box(300, 64, 70, 26, 8), hexc(0x9B5C36))
    p.fill(*box(300, 64, 64, 20, 6), hexc(0xF2D6A2))
    for i, dx in enumerate((-40, -20, 0, 20, 40)):
        loaf(p, 300 + dx, 64, 0.42, i % 3)
    p.fill(*circle(418, 170, 30), hexc(0x7A4C30))
    p.fill(*circle(418, 170, 25), hexc(0xFFF8EA))
    for i in range(12):
        a = math.radians(i * 30)
        p.fill(*circle(418 + 20 * math.cos(a), 170 + 20 * math.sin(a), 1.4), hexc(0x7A4C30))
    p.fill(*line(418, 170, 418, 150, 2), hexc(0x3A2A22))  # nine o'clock, nearly
    p.fill(*line(418, 170, 402, 170, 2.6), hexc(0x3A2A22))
    p.fill(*line(418, 170, 414, 150, 1), hexc(0xC0392B))
    # Shelves of bread behind the counter.
    for row, y in enumerate((258, 338)):
        p.fill(*box(330, y + 12, 150, 5, 2), hexc(0x8A5A3A))
        for i in range(6):
            x = 200 + i * 52 + (row % 2) * 14
            if x < 470:
                loaf(p, x, y, 0.8, (i + row) % 3)
    # The counter with the glass case.
    p.fill(*box(315, 478, 170, 10, 2), hexc(0x7A4C30))
    p.fill(*box(315, 530, 165, 46), lambda x, y: mix(hexc(0xB47A4C), hexc(0x8E5A34), (y - 484) / 90))
    for x in range(160, w, 60):
        p.fill(*box(x + 26, 530, 22, 34, 4), hexc(0x9E6840))
    p.fill(*box(320, 432, 92, 40, 6), hexc(0xDDF2F4, 0.45))  # glass case
    p.fill(*line(236, 400, 250, 460, 2.5), hexc(0xFFFFFF, 0.55))
    p.fill(*line(370, 396, 390, 464, 3.5), hexc(0xFFFFFF, 0.35))
    cake(p, 320, 444, 1.05)
    p.fill(*box(320, 470, 94, 4, 2), hexc(0x6A4028))
    p.fill(*box(320, 392, 94, 3, 2), hexc(0x6A4028))
    # A few coins on the counter, where the girl is counting.
    for i, (cx, cy) in enumerate(((176, 470), (190, 472), (202, 468), (164, 473))):
        p.fill(*ellipse(cx, cy, 6, 3), hexc(0xE8B93A))
        p.fill(*ellipse(cx, cy - 1, 4, 1.6), hexc(0xFFE27A))
    # The floor: warm tiles.
    vgrad(p, hexc(0xC98E5C), hexc(0xA86E44), 576, h)
    for row in range(6):
        y = 588 + row * row * 3 + row * 16
        for i in range(-1, 12):
            if (i + row) % 2 == 0:
                p.fill(*box(i * 48 + (row % 2) * 24, y, 22, 6 + row * 1.5, 2), hexc(0xDAA676, 0.6))
    p.fill(*box(75, 584, 75, 4), hexc(0x8E5A34))  # skirting
    glow(p, 300, 300, 150, 0xFFE6A8, 0.18)
    return p


def baker(w=300, h=280):
    """The baker, from his hat to his waist (the glass case hides the rest)."""
    p = Pic(w, h)
    hands = person(p, w / 2, 50, s=1.7, shirt=hexc(0xFFFFFF), legs=hexc(0xFFFFFF),
                   hair=hexc(0x5A3A28), hair_style="short", hat="chef", apron=hexc(0xF29AAE),
                   arms="hold", mood="smile")
    p.fill(*ellipse(w / 2, 50 + 24 * 1.7 * 1.45, 16, 5), hexc(0x5A3A28))  # moustache
    p.fill(*line(hands[1][0] + 2, hands[1][1], hands[1][0] + 40, hands[1][1] - 36, 4), hexc(0xC8CCD4))
    return p


def girl(w=170, h=300):
    p = Pic(w, h)
    person(p, w / 2, 20, s=1.35, shirt=hexc(0xF08A5D), hair=hexc(0x3A2418), hair_style="pigtails",
           dress=True, arms="up", mood="worried", shoes=hexc(0xC0392B))
    for sx in (-1, 1):  # ribbons
        p.fill(*circle(w / 2 + sx * 36, 44, 6), hexc(0xF2C94C))
    return p


def door(w=160, h=320):
    p = Pic(w, h)
    shadow(p, w / 2, h - 10, 70, 10)
    p.fill(*box(w / 2, h / 2 + 6, 72, 150, 8), hexc(0x6E432A))
    p.fill(*box(w / 2, h / 2 + 10, 62, 140, 5), hexc(0x3E8A7A))
    p.fill(*box(w / 2, 110, 46, 58, 6), lambda x, y: mix(hexc(0xF59A6B), hexc(0x6C4E8C), 1 - (y - 52) / 116))
    p.fill(*box(w / 2, 236, 44, 44, 5), hexc(0x357566))
    p.fill(*circle(w / 2 + 46, 180, 6), hexc(0xE8C46A))
    p.fill(*box(w / 2, 110, 32, 11, 4), hexc(0xFFFFFF))  # the "open" card
    p.fill(*box(w / 2, 110, 28, 2.5), hexc(0xC0392B))
    p.fill(*line(w / 2 + 40, 6, w / 2 + 40, 26, 1.2), hexc(0x5A3A28))  # the bell
    p.fill(*poly([(w / 2 + 30, 42), (w / 2 + 50, 42), (w / 2 + 46, 26), (w / 2 + 34, 26)]), hexc(0xE8B93A))
    p.fill(*circle(w / 2 + 40, 44, 3), hexc(0xB8891A))
    return p


def pictures():
    return [("bakery", framed(background())), ("baker", baker()), ("girl", girl()), ("door", door())]
