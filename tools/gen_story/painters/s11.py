"""Level s11, the old classroom: a classroom twenty years on, the blackboard and its chalk, the
teacher's desk with a globe, the old desk of row three, the class monitor."""
import math

from common import person, room, table, window
from paint import Pic, box, circle, ellipse, hexc, line, poly


def background():
    p = room(hexc(0xE8E0C8), hexc(0x9A7A54), floor_y=470, seed=11)
    p.fill(*box(240, 400, 240, 70), hexc(0xB8D0B0))  # the painted lower wall
    window(p, 60, 250, 44, 80, hexc(0x8AC0E8), hexc(0xD8ECF8), frame=hexc(0xF2F2F2))
    window(p, 420, 250, 44, 80, hexc(0x8AC0E8), hexc(0xD8ECF8), frame=hexc(0xF2F2F2))
    for k in range(5):  # desks in the rows behind
        x = 60 + k * 90
        p.fill(*box(x, 470, 34, 6, 2), hexc(0xB08A5A))
        p.fill(*box(x, 492, 4, 18), hexc(0x5A5A62))
    p.fill(*circle(240, 40, 24), hexc(0xF2F2F2))  # the class clock, half under the top bar
    return p


def blackboard():
    w, h = 420, 190
    p = Pic(w, h)
    p.fill(*box(w / 2, h / 2, w / 2 - 2, h / 2 - 8, 4), hexc(0x8A5A3A))
    p.fill(*box(w / 2, h / 2 - 4, w / 2 - 12, h / 2 - 18, 2), hexc(0x2F5A44))
    # Old chalk marks: a sum, a smiling sun, the words rubbed half away.
    p.fill(*line(40, 50, 90, 50, 2), hexc(0xF2F2E8, 0.7))
    p.fill(*line(65, 30, 65, 70, 2), hexc(0xF2F2E8, 0.7))
    p.fill(*line(110, 50, 140, 50, 2), hexc(0xF2F2E8, 0.7))
    p.fill(*line(110, 60, 140, 60, 2), hexc(0xF2F2E8, 0.7))
    p.fill(lambda x, y: abs(math.hypot(x - 340, y - 60) - 20) - 1.6, (316, 36, 364, 84), hexc(0xF2E6A0, 0.8))
    for k in range(8):
        a = k * math.pi / 4
        p.fill(*line(340 + math.cos(a) * 26, 60 + math.sin(a) * 26, 340 + math.cos(a) * 34,
                     60 + math.sin(a) * 34, 1.5), hexc(0xF2E6A0, 0.8))
    p.fill(*box(200, 120, 120, 14, 6), hexc(0xF2F2E8, 0.12))
    p.fill(*box(w / 2, h - 10, w / 2 - 20, 4, 2), hexc(0x6A4A30))  # chalk ledge
    p.fill(*box(300, h - 15, 10, 2.5, 1), hexc(0xFFFFFF))
    return p


def globe():
    p = Pic(80, 100)
    p.fill(*box(40, 94, 22, 4, 2), hexc(0x5A4A3A))
    p.fill(*box(40, 82, 3, 12), hexc(0x5A4A3A))
    p.fill(*circle(40, 42, 32), hexc(0x4A8AC8))
    p.fill(*poly([(22, 24), (40, 18), (46, 34), (30, 44), (20, 38)]), hexc(0x6AB06A))
    p.fill(*poly([(44, 48), (62, 44), (64, 62), (50, 70)]), hexc(0x6AB06A))
    p.fill(lambda x, y: abs(math.hypot(x - 40, y - 42) - 36) - 2 if x < 44 else 9, (0, 4, 44, 80),
           hexc(0xC8A040))
    return p


def old_desk():
    w, h = 200, 130
    p = Pic(w, h)
    p.fill(*ellipse(w / 2, h - 4, 90, 5), hexc(0x000000, 0.25), soft=4)
    p.fill(*box(w / 2, 40, w / 2 - 6, 26, 3), hexc(0xB08A5A))
    p.fill(*box(w / 2, 18, w / 2 - 2, 6, 2), hexc(0xC8A070))
    p.fill(*box(w / 2, 42, 30, 2), hexc(0x7A5A3A))  # the lid's edge
    p.fill(*line(40, 34, 56, 46, 1.2), hexc(0x6A4A2A))  # carved initials
    p.fill(*line(56, 34, 40, 46, 1.2), hexc(0x6A4A2A))
    p.fill(*circle(150, 40, 7), hexc(0x6A4A2A, 0.6))
    for x in (24, w - 24):
        p.fill(*box(x, 96, 4, 30), hexc(0x5A5A62))
    p.fill(*box(w / 2 + 40, 30, 16, 10, 2), hexc(0xE84A5F))  # a sticker
    return p


def pictures():
    return [("classroom", background()), ("blackboard", blackboard()), ("globe", globe()),
            ("teacher_desk", table(200, 120, top=hexc(0x8A6A4A))), ("desk", old_desk()),
            ("monitor", person(hexc(0x3A8A7A), hair=hexc(0x2A1A14), style="long", skirt=True,
                               glasses=True))]
