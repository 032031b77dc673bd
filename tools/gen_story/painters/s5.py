"""Level s5, the piano teacher's secret: a sitting room in the evening, an upright piano with
handwritten music, the pupil on the sofa, a floor lamp, and the window with the lit window of the
building across the street."""
from common import floor_lamp, person, piano, picture_frame, room, sofa
from paint import Pic, box, circle, hexc, mix


def background():
    p = room(hexc(0x5A6A8A), hexc(0x7A5238), floor_y=470, stripes=hexc(0xFFFFFF, 0.06), seed=7)
    picture_frame(p, 330, 140, 44, 32, hexc(0xC8A060), hexc(0xE8D8B0), hexc(0x6A9A7A))
    picture_frame(p, 400, 250, 26, 34, hexc(0xC8A060), hexc(0xF2E0C8), hexc(0xC87A6A))
    p.fill(*box(240, 470, 240, 10), hexc(0x000000, 0.1), soft=8)
    p.fill(*box(150, 600, 130, 60, 30), hexc(0x9A3A3A, 0.7))  # rug
    return p


def night_window():
    """The window, and across the street another window lit, a man's shape in it."""
    w, h = 200, 210
    p = Pic(w, h)
    p.fill(*box(w / 2, h / 2, 96, 100, 4), hexc(0xE8E0D0))
    p.fill(*box(w / 2, h / 2, 86, 90),
           lambda x, y: mix(hexc(0x1A2248), hexc(0x3A3A68), (y - 10) / 190))
    p.fill(*box(130, 130, 56, 80), hexc(0x2A2A40))  # the house across
    p.fill(*box(128, 110, 22, 26, 2), hexc(0xFFD98A, 0.3), soft=10)
    p.fill(*box(128, 110, 16, 20, 2), hexc(0xFFD98A))
    p.fill(*circle(126, 104, 5), hexc(0x4A3A30))  # the listener
    p.fill(*box(126, 118, 7, 8, 3), hexc(0x4A3A30))
    for k in range(12):
        p.fill(*circle(20 + (k * 41) % 70, 20 + (k * 29) % 80, 1.2), hexc(0xFFF6D8, 0.8))
    p.fill(*box(w / 2, h / 2, 86, 3), hexc(0xE8E0D0))
    p.fill(*box(w / 2, h / 2, 3, 90), hexc(0xE8E0D0))
    p.fill(*box(w / 2, h - 6, 100, 5, 2), hexc(0xF2ECE0))
    return p


def pictures():
    return [("room", background()), ("window", night_window()), ("piano", piano()),
            ("sofa", sofa(240, 130, hexc(0x6A8A5A))), ("lamp", floor_lamp()),
            ("boy", person(hexc(0x3A7AC0), hair=hexc(0x2A1A14), w=120, h=250, trousers=hexc(0x3A3A4A))),
            ("teacher", person(hexc(0x2A2A3A), hair=hexc(0x2A2020), style="bun", glasses=True,
                               skirt=True, scarf=hexc(0xC84A5A), smile=False))]
