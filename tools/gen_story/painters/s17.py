"""Level s17, the library ghost: an old library at midnight, tall shelves and a ladder, books on
the floor (the background, half size); the top shelf with two golden eyes behind the atlas,
the arched window with its broken pane and the desk lamp of the night keeper."""
import random

from folk import framed, glow, vgrad
from paint import Pic, box, circle, ellipse, hexc, line, mix, poly

BOOKS = [0x8E3B3B, 0x3B5E8E, 0x3B8E62, 0xB08A3A, 0x6A3B8E, 0x8E6A3B, 0x2F6A6A]


def books_row(p, x0, x1, base, rnd, tall=44):
    x = x0
    while x < x1 - 6:
        bw = rnd.uniform(7, 14)
        bh = rnd.uniform(tall * 0.7, tall)
        col = hexc(rnd.choice(BOOKS))
        if rnd.random() < 0.12 and x + bh < x1:  # one lying on its side
            p.fill(*box(x + bh / 2, base - bw / 2, bh / 2, bw / 2, 1.5), col)
            x += bh + 2
            continue
        p.fill(*box(x + bw / 2, base - bh / 2, bw / 2, bh / 2, 1.5), col)
        p.fill(*box(x + bw / 2, base - bh * 0.7, bw / 2 - 1.5, 1.2), hexc(0xE8C46A, 0.7))
        x += bw + 1


def shelf_unit(p, cx, top, bottom, half_w, rnd, rows):
    wood, dark = hexc(0x5A3A26), hexc(0x3A2418)
    p.fill(*box(cx, (top + bottom) / 2, half_w, (bottom - top) / 2, 3), wood)
    p.fill(*box(cx, (top + bottom) / 2, half_w - 8, (bottom - top) / 2 - 8), dark)
    step = (bottom - top - 16) / rows
    for r in range(rows):
        base = top + 8 + step * (r + 1)
        books_row(p, cx - half_w + 10, cx + half_w - 10, base - 3, rnd, tall=step * 0.8)
        p.fill(*box(cx, base, half_w - 4, 4), wood)


def background(w=480, h=720):
    p = Pic(w, h)
    rnd = random.Random(17)
    vgrad(p, hexc(0x1E2236), hexc(0x2E2A3A), 0, 560)
    shelf_unit(p, 96, 150, 560, 92, rnd, 5)
    shelf_unit(p, 400, 190, 560, 84, rnd, 4)
    # The ladder against the left shelf.
    for x in (150, 190):
        p.fill(*line(x, 560, x + 26, 150, 4), hexc(0x9A6A3A))
    for i in range(9):
        y = 530 - i * 44
        t = (560 - y) / 410
        p.fill(*line(150 + 26 * t, y, 190 + 26 * t, y, 3), hexc(0x9A6A3A))
    # Moonlight from the window falling on the floor.
    p.fill(*poly([(250, 300), (330, 300), (380, 720), (160, 720)]), hexc(0xBFD8FF, 0.08))
    # The floor and the fallen books.
    vgrad(p, hexc(0x4A3428), hexc(0x3A281E), 560, h)
    for i in range(6):
        p.fill(*box(w / 2, 580 + i * i * 4 + i * 8, w / 2, 1), hexc(0x2A1C14, 0.6))
    for (x, y, a) in ((220, 640, 0), (290, 664, 1), (250, 610, 2), (330, 630, 3)):
        col = hexc(BOOKS[a])
        p.fill(*poly([(x - 26, y - 6 + a), (x + 22, y - 12), (x + 26, y + 4), (x - 22, y + 8 - a)]), col)
        p.fill(*poly([(x - 22, y + 2), (x + 22, y - 4), (x + 24, y + 1), (x - 21, y + 6)]), hexc(0xF4ECD8))
    # A dangling cobweb, and dust in the moonlight.
    p.fill(*line(470, 0, 440, 40, 0.8), hexc(0xFFFFFF, 0.3))
    p.fill(*line(440, 0, 470, 40, 0.8), hexc(0xFFFFFF, 0.3))
    for _ in range(30):
        p.fill(*circle(rnd.uniform(180, 360), rnd.uniform(300, 700), rnd.uniform(0.6, 1.4)),
               hexc(0xFFFFFF, rnd.uniform(0.2, 0.5)))
    return p


def top_shelf(w=220, h=170):
    """The top shelf: a big atlas leaning out, a paper nest behind it and two golden eyes."""
    p = Pic(w, h)
    rnd = random.Random(3)
    wood, dark = hexc(0x5A3A26), hexc(0x1A100A)
    p.fill(*box(w / 2, h / 2, w / 2 - 2, h / 2 - 2, 3), wood)
    p.fill(*box(w / 2, h / 2 - 4, w / 2 - 12, h / 2 - 16), dark)
    books_row(p, 12, 80, h - 20, rnd, tall=110)
    for i in range(7):  # the shredded-paper nest
        p.fill(*line(96 + i * 8, h - 22, 104 + i * 6, h - 36 - (i % 3) * 4, 2), hexc(0xE8DEC8))
    glow(p, 128, 70, 40, 0xFFD24A, 0.25)
    for ex in (116, 140):
        p.fill(*circle(ex, 70, 8), hexc(0xFFC83A))
        p.fill(*circle(ex, 70, 3.6), hexc(0x1A100A))
        p.fill(*circle(ex + 2, 67, 1.6), hexc(0xFFFFFF))
    p.fill(*poly([(124, 78), (132, 78), (128, 86)]), hexc(0xC08A3A))
    p.fill(*poly([(156, 26), (206, 36), (200, h - 20), (150, h - 20)]), hexc(0x2F5E3E))  # the atlas
    p.fill(*poly([(162, 40), (198, 48), (194, 90), (158, 86)]), hexc(0xE8C46A, 0.6))
    p.fill(*circle(178, 66, 10), hexc(0x2F5E3E))
    p.fill(*box(w / 2, h - 10, w / 2 - 2, 8), wood)
    return p


def window(w=180, h=260):
    p = Pic(w, h)
    cx = w / 2
    glow(p, cx, 110, 52, 0xBFD8FF, 0.2)
    p.fill(*box(cx, 150, 72, 100), hexc(0x5A3A26))
    p.fill(*circle(cx, 70, 72), hexc(0x5A3A26))
    p.fill(*box(cx, 150, 62, 96), hexc(0x2A3A6E))
    p.fill(*circle(cx, 72, 62), hexc(0x2A3A6E))
    p.fill(*circle(cx + 26, 60, 18), hexc(0xFFF6D8))
    for (sx, sy) in ((cx - 30, 40), (cx - 10, 96), (cx + 40, 130), (cx - 40, 170)):
        p.fill(*circle(sx, sy, 1.6), hexc(0xFFFFFF))
    p.fill(*box(cx, 150, 3, 96), hexc(0x5A3A26))
    for y in (100, 170):
        p.fill(*box(cx, y, 62, 3), hexc(0x5A3A26))
    # The broken pane: shards and a dark hole.
    p.fill(*poly([(cx + 4, 104), (cx + 60, 104), (cx + 60, 166), (cx + 34, 140), (cx + 20, 166), (cx + 4, 130)]),
           hexc(0x101830))
    p.fill(*line(cx + 4, 130, cx + 34, 140, 1), hexc(0xDDEEFF, 0.8))
    p.fill(*line(cx + 34, 140, cx + 60, 104, 1), hexc(0xDDEEFF, 0.8))
    p.fill(*box(cx, 254, 84, 8, 3), hexc(0x6E4A30))
    return p


def lamp(w=230, h=230):
    """The keeper's desk: a green-shaded lamp, an open book and a cup."""
    p = Pic(w, h)
    glow(p, 80, 104, 46, 0xFFE6A0, 0.35)
    p.fill(*box(w / 2, 160, 108, 10, 3), hexc(0x7A4A2A))
    p.fill(*box(w / 2, 200, 100, 32), hexc(0x5A3420))
    p.fill(*box(30, 200, 10, 30), hexc(0x4A2A18))
    p.fill(*box(w - 30, 200, 10, 30), hexc(0x4A2A18))
    p.fill(*ellipse(80, 148, 24, 6), hexc(0xC8A040))  # the lamp's foot, neck and shade
    p.fill(*line(80, 146, 80, 96, 3), hexc(0xC8A040))
    p.fill(*poly([(44, 96), (116, 96), (100, 60), (60, 60)]), hexc(0x2E7A4A))
    p.fill(*ellipse(80, 97, 36, 5), hexc(0xFFF2C0))
    p.fill(*poly([(120, 146), (150, 136), (180, 146), (150, 152)]), hexc(0xF4ECD8))  # the book
    p.fill(*line(150, 136, 150, 152, 0.8), hexc(0xB8A888))
    p.fill(*box(196, 138, 10, 12, 3), hexc(0xE8E0D0))
    p.fill(*circle(208, 138, 5), hexc(0xE8E0D0))
    return p


def pictures():
    return [("library", framed(background())), ("top_shelf", top_shelf()), ("window", window()),
            ("lamp", lamp())]
