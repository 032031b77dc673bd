"""Level s10, platform three: a station in the afternoon, a train just in, the platform clock,
the old lady waiting, her brother in a red scarf with his suitcase, a magician in a top hat and
a pigeon."""
import math

from common import bird, person, room, shade, suitcase, wall_clock
from paint import Pic, box, circle, hexc, line, paste, poly


def background():
    p = room(hexc(0xC8C0B0), hexc(0x9A948A), floor_y=470, seed=10)
    p.fill(*box(240, 60, 240, 60), hexc(0x5A6A7A))  # the roof
    for x in (40, 440):
        p.fill(*box(x, 260, 10, 210), hexc(0x4A5A6A))  # pillars
    # The train along the far side of the platform.
    p.fill(*box(240, 330, 240, 100, 6), hexc(0x2F6A5A))
    p.fill(*box(240, 404, 240, 10), hexc(0xD8B04A))
    for k in range(6):
        x = 20 + k * 90
        p.fill(*box(x, 300, 32, 30, 4), hexc(0xF2E6C8))
        p.fill(*box(x, 300, 32, 2), hexc(0x2F6A5A))
    p.fill(*box(240, 434, 240, 8), hexc(0x1A1A1A))
    for x in range(30, 480, 120):
        p.fill(*circle(x, 444, 14), hexc(0x2A2A2A))
    p.fill(*box(240, 480, 240, 6), hexc(0xF2C94C))  # the platform edge line
    p.fill(*box(240, 170, 50, 22, 3), hexc(0x2A3A5A))  # platform sign
    for cy in (163, 177):  # the figure 3: two open loops
        p.fill(lambda x, y, c=cy: abs(math.hypot(x - 240, y - c) - 6) - 1.8 if x > 236 else 9,
               (228, cy - 9, 250, cy + 9), hexc(0xF2F2F2))
    return p


def brother():
    return person(hexc(0x4A5A7A), hair=hexc(0xE0E0E0), style="short", scarf=hexc(0xD83A3A),
                  beard=hexc(0xE6E6E6), hat="cap", trousers=hexc(0x3A3A44))


def magician():
    return person(hexc(0x1E1E2A), hair=hexc(0x3A2A20), hat="top", scarf=hexc(0xF2F2F2),
                  trousers=hexc(0x1E1E2A))


def sister():
    return person(hexc(0x8A6A9A), hair=hexc(0xE0E0E0), style="bun", glasses=True, skirt=True,
                  smile=False)


def station_clock():
    c = wall_clock(96, face=hexc(0xFBF6EA), rim=hexc(0x2A3A5A), hour=3, minute=5)
    p = Pic(96, 130)
    p.fill(*box(48, 16, 3, 16), hexc(0x2A3A5A))
    paste(p, c, 0, 32)
    return p


def pictures():
    return [("station", background()), ("brother", brother()), ("magician", magician()),
            ("sister", sister()), ("suitcase", suitcase(110, 100, hexc(0x8A5A3A))),
            ("pigeon", bird(hexc(0x8A8A9A))), ("clock", station_clock())]
