"""Level s20, the last bus: the terminus on a snowy night, its shelter and one lamp (the
background, half size); the bus with its driver eating a cold bun at the wheel, the phone box
and the road sign home."""
import random

from folk import SKIN, arc, face, framed, glow, shadow, vgrad
from paint import Pic, box, circle, ellipse, hexc, line, mix, poly


def snow(p, rnd, n, y0=0, y1=None, r=(0.8, 2.2)):
    y1 = p.h if y1 is None else y1
    for _ in range(n):
        p.fill(*circle(rnd.uniform(0, p.w), rnd.uniform(y0, y1), rnd.uniform(*r)),
               hexc(0xFFFFFF, rnd.uniform(0.5, 0.95)))


def background(w=480, h=720):
    p = Pic(w, h)
    rnd = random.Random(20)
    vgrad(p, hexc(0x141C36), hexc(0x3A4A6E), 0, 460)
    for (x, bh) in ((30, 120), (90, 80), (150, 140), (350, 100), (410, 150), (470, 90)):  # far blocks
        p.fill(*box(x, 460 - bh / 2, 28, bh / 2), hexc(0x26304E))
        for wy in range(int(460 - bh + 14), 450, 22):
            if rnd.random() < 0.35:
                p.fill(*box(x + rnd.choice((-10, 0, 10)), wy, 4, 5), hexc(0xFFD98A, 0.8))
    # The shelter with its bench and timetable.
    p.fill(*box(240, 330, 110, 8, 3), hexc(0x5A6A7A))
    p.fill(*box(240, 322, 112, 6, 3), hexc(0xFFFFFF))  # snow on its roof
    for x in (140, 340):
        p.fill(*box(x, 400, 5, 70), hexc(0x5A6A7A))
    p.fill(*box(240, 396, 96, 62), hexc(0x9AB8D0, 0.25))
    p.fill(*box(300, 392, 22, 30, 2), hexc(0xF4F0E0))
    for i in range(5):
        p.fill(*box(300, 372 + i * 9, 16, 1.5), hexc(0x6A6A6A))
    p.fill(*box(220, 440, 60, 6, 2), hexc(0x8A5A32))
    # The lamp and its cone of falling snow.
    p.fill(*box(400, 380, 4, 130), hexc(0x2E2A3A))
    p.fill(*line(400, 250, 380, 250, 3), hexc(0x2E2A3A))
    p.fill(*ellipse(378, 256, 12, 6), hexc(0xFFE6A0))
    p.fill(*poly([(370, 258), (386, 258), (440, 520), (320, 520)]), hexc(0xFFE6A0, 0.12))
    glow(p, 378, 258, 40, 0xFFE6A0, 0.4)
    # Deep snow on the ground, tyre tracks.
    vgrad(p, hexc(0xDDE6F2), hexc(0xB8C6DA), 460, h)
    for x0 in (140, 200):
        p.fill(*poly([(x0, 460), (x0 + 12, 460), (x0 + 70, h), (x0 + 40, h)]), hexc(0xA8B6CC, 0.6))
    for (cx, cy, r) in ((40, 470, 60), (460, 480, 50)):
        p.fill(*ellipse(cx, cy, r, 16), hexc(0xEEF2F8))
    snow(p, rnd, 160)
    return p


def bus(w=340, h=300):
    """The bus, its warm lit windscreen and the driver inside with a steamed bun."""
    p = Pic(w, h)
    shadow(p, w / 2, h - 16, 160, 14)
    body = hexc(0x2F7AB0)
    p.fill(*box(w / 2, 150, 160, 120, 24), body)
    p.fill(*box(w / 2, 40, 156, 10, 6), hexc(0xFFFFFF))  # snow on the roof
    p.fill(*box(w / 2, 200, 160, 10), hexc(0xF2C94C))
    # The front window, with the driver inside.
    p.fill(*box(90, 112, 70, 56, 10), hexc(0xFFE6B0))
    cx, cy = 96, 100
    p.fill(*poly([(cx - 36, 168), (cx + 36, 168), (cx + 30, 126), (cx - 30, 126)]), hexc(0x3A4A6A))
    p.fill(*circle(cx, cy, 22), SKIN)
    face(p, cx, cy, 22, "open")
    p.fill(*ellipse(cx, cy - 16, 24, 9), hexc(0x2F4A6E))  # his cap
    p.fill(*ellipse(cx + 14, cy - 10, 16, 4), hexc(0x22364F))
    p.fill(*circle(cx + 30, cy + 20, 7), SKIN)
    p.fill(*ellipse(cx + 36, cy + 10, 11, 9), hexc(0xFFFFFF))  # the bun, a bite out of it
    p.fill(*circle(cx + 44, cy + 4, 5), hexc(0xFFE6B0))
    p.fill(*arc(120, 150, 18, 180, 360, 3), hexc(0x2A2A2A))  # the steering wheel
    # Side windows, dark: the bus is empty.
    for x in (190, 250, 300):
        p.fill(*box(x, 112, 24, 40, 5), hexc(0x3A4A6A))
    p.fill(*box(w / 2 + 70, 236, 50, 14, 3), hexc(0x1E2A3A))  # route board
    p.fill(*box(w / 2 + 70, 236, 8, 8, 1), hexc(0xF29A4A))
    for x in (70, 270):
        p.fill(*circle(x, 262, 26), hexc(0x2A2A2A))
        p.fill(*circle(x, 262, 10), hexc(0x8A8A8A))
    p.fill(*circle(24, 220, 10), hexc(0xFFF2B0))  # headlight
    glow(p, 24, 220, 16, 0xFFF2B0, 0.5)
    return p


def phone(w=140, h=320):
    p = Pic(w, h)
    shadow(p, w / 2, h - 10, 60, 8)
    red, dark = hexc(0xC8352E), hexc(0x9A2620)
    p.fill(*box(w / 2, 170, 56, 140, 6), red)
    p.fill(*box(w / 2, 30, 58, 10, 8), dark)
    p.fill(*box(w / 2, 24, 60, 7, 6), hexc(0xFFFFFF))  # snow on top
    p.fill(*box(w / 2, 52, 40, 8, 2), hexc(0xF4F0E0))
    for i in range(3):
        p.fill(*box(w / 2 - 20 + i * 20, 52, 5, 3), dark)
    for r in range(4):
        for c in range(2):
            p.fill(*box(w / 2 - 20 + c * 40, 90 + r * 40, 16, 16, 2), hexc(0xFFE6B0, 0.85))
    p.fill(*box(w / 2 + 6, 140, 10, 16, 3), hexc(0x2A2A2A))  # the phone inside
    p.fill(*box(w / 2, 304, 58, 8), dark)
    return p


def sign(w=200, h=320):
    p = Pic(w, h)
    shadow(p, w / 2, h - 10, 50, 8)
    p.fill(*box(w / 2, 190, 5, 124), hexc(0x8A8A8A))
    p.fill(*poly([(14, 50), (160, 50), (190, 84), (160, 118), (14, 118)]), hexc(0x2F7A4A))
    p.fill(*poly([(22, 58), (156, 58), (180, 84), (156, 110), (22, 110)]), hexc(0x3E9A5E))
    p.fill(*box(96, 48, 84, 5, 4), hexc(0xFFFFFF))  # snow on it
    # A little house and a "23" in big strokes.
    p.fill(*poly([(40, 84), (56, 70), (72, 84)]), hexc(0xFFFFFF))
    p.fill(*box(56, 92, 12, 9), hexc(0xFFFFFF))
    for (ax, ay, bx, by) in ((92, 72, 110, 72), (110, 72, 110, 84), (110, 84, 92, 84), (92, 84, 92, 98),
                             (92, 98, 110, 98), (120, 72, 138, 72), (138, 72, 138, 98), (120, 85, 138, 85),
                             (120, 98, 138, 98)):
        p.fill(*line(ax, ay, bx, by, 2.6), hexc(0xFFFFFF))
    p.fill(*box(158, 92, 8, 1.6), hexc(0xFFFFFF))
    p.fill(*box(w / 2, h - 30, 30, 10, 6), hexc(0xEEF2F8))
    return p


def pictures():
    return [("terminus", framed(background())), ("bus", bus()), ("phone", phone()), ("sign", sign())]
