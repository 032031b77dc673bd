"""Level s8, the blackout: a child's bedroom in a thunderstorm, lit only by the storm, with the
boy under his covers, a lantern on the nightstand, the window with lightning, the clock, a
storybook and a frightened cat."""
from common import bed, book, box_crate, cat, lantern, room, wall_clock, window
from paint import Pic, box, circle, hexc, line, paste, poly


def background():
    p = room(hexc(0x3A3E5A), hexc(0x4A3A34), floor_y=470, stripes=hexc(0xFFFFFF, 0.05), seed=6)
    # Stars and a moon on the wallpaper, glow-in-the-dark.
    for k in range(16):
        x, y = 30 + (k * 83) % 420, 60 + (k * 47) % 330
        p.fill(*circle(x, y, 3), hexc(0xD8F0A0, 0.35))
    p.fill(*box(400, 360, 46, 110, 4), hexc(0x5A4A40))  # the wardrobe
    p.fill(*box(400, 360, 1.5, 104), hexc(0x2A2220))
    p.fill(*box(240, 600, 140, 50, 30), hexc(0x5A6A9A, 0.5))  # rug
    p.fill(lambda x, y: -1, (0, 0, 480, 720), hexc(0x080818, 0.35))  # no power
    return p


def storm_window():
    w, h = 200, 210
    p = Pic(w, h)
    p.fill(*box(w / 2, h / 2, 96, 100, 4), hexc(0xB8B0C0))
    p.fill(*box(w / 2, h / 2, 86, 90), hexc(0x2A3060))
    p.fill(*poly([(120, 16), (92, 80), (112, 82), (84, 150), (132, 70), (110, 68), (138, 16)]),
           hexc(0xF8F4C8))  # lightning
    p.fill(*circle(110, 80, 60), hexc(0xF8F4C8, 0.15), soft=30)
    for k in range(40):
        x, y = 18 + (k * 37) % 164, 14 + (k * 59) % 170
        p.fill(*line(x, y, x - 3, y + 10, 0.7), hexc(0xCFE0FF, 0.6))
    p.fill(*box(w / 2, h / 2, 86, 3), hexc(0xB8B0C0))
    p.fill(*box(w / 2, h / 2, 3, 90), hexc(0xB8B0C0))
    p.fill(*poly([(2, 0), (40, 0), (26, 210), (2, 210)]), hexc(0x8A4A5A))  # curtains
    p.fill(*poly([(w - 2, 0), (w - 40, 0), (w - 26, 210), (w - 2, 210)]), hexc(0x8A4A5A))
    return p


def boy_in_bed():
    b = bed(300, 170, cover=hexc(0x4A7AB8), wood=hexc(0x6A4A34), lump=True)
    b.fill(*circle(96, 70, 16), hexc(0xE8C4A0))  # a head peeking out
    b.fill(*poly([(80, 66), (84, 52), (100, 48), (112, 56), (112, 66)]), hexc(0x2A1A14))
    for ex in (90, 102):
        b.fill(*circle(ex, 70, 2.5), hexc(0x2A2020))
    b.fill(*box(96, 82, 24, 8, 4), hexc(0x4A7AB8))  # the cover pulled up to the nose
    return b


def nightstand():
    return box_crate(100, 90, hexc(0x7A5A40))


def wardrobe_cat():
    c = cat(hexc(0xE8A050), hexc(0x9AD8F0))
    c.fill(*line(36, 20, 30, 12, 1.2), hexc(0xFFFFFF, 0.8))  # fur on end
    c.fill(*line(60, 20, 66, 12, 1.2), hexc(0xFFFFFF, 0.8))
    return c


def pictures():
    return [("bedroom", background()), ("window", storm_window()), ("bed", boy_in_bed()),
            ("lantern", lantern()), ("stand", nightstand()), ("clock", wall_clock(84, hour=9, minute=40)),
            ("book", book(80, 56, hexc(0x3A8A5A))), ("cat", wardrobe_cat())]
