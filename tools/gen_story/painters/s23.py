"""Level s23, before daybreak: a hospital corridor in the small hours, a row of chairs and a
clock at ten to five (the background, half size); the humming vending machine, the delivery
room door with its lit sign and the window where the sky is starting to pale."""
import math

from folk import INK, framed, glow, shadow, vgrad
from paint import Pic, box, circle, ellipse, hexc, line, mix, poly


def background(w=480, h=720):
    p = Pic(w, h)
    vgrad(p, hexc(0xD8E8E0), hexc(0xC0D8CE), 0, 500)
    p.fill(*box(w / 2, 420, w / 2, 80), hexc(0xA8C8BA))  # the lower wall, painted darker
    p.fill(*box(w / 2, 340, w / 2, 3), hexc(0x8AB0A0))
    for x in (100, 380):  # ceiling lights, one flickering off
        p.fill(*box(x, 24, 50, 8, 3), hexc(0xFFFFF0) if x == 100 else hexc(0xB8C8C0))
    glow(p, 100, 30, 70, 0xFFFFF0, 0.3)
    # The clock: ten to five.
    p.fill(*circle(240, 140, 30), hexc(0x5A6A70))
    p.fill(*circle(240, 140, 25), hexc(0xFFFFFF))
    for i in range(12):
        a = math.radians(i * 30)
        p.fill(*circle(240 + 20 * math.cos(a), 140 + 20 * math.sin(a), 1.4), INK)
    a_h = math.radians(-90 + 4.83 * 30)
    a_m = math.radians(-90 + 50 * 6)
    p.fill(*line(240, 140, 240 + 12 * math.cos(a_h), 140 + 12 * math.sin(a_h), 2.4), INK)
    p.fill(*line(240, 140, 240 + 19 * math.cos(a_m), 140 + 19 * math.sin(a_m), 1.6), INK)
    # The row of chairs along the wall, a forgotten coat on one.
    for i in range(4):
        x = 150 + i * 54
        p.fill(*box(x, 410, 22, 26, 5), hexc(0x4A8AC0))
        p.fill(*box(x, 446, 24, 8, 3), hexc(0x3A7AB0))
        p.fill(*box(x, 476, 2.5, 24), hexc(0x8A9AA0))
    p.fill(*poly([(250, 396), (282, 392), (290, 452), (244, 454)]), hexc(0x8A6A4A))
    # A potted plant and a poster with a heart.
    p.fill(*poly([(390, 470), (430, 470), (424, 506), (396, 506)]), hexc(0xC0703A))
    for (dx, dy) in ((-16, -30), (0, -44), (16, -28), (-6, -16), (10, -14)):
        p.fill(*ellipse(410 + dx, 466 + dy, 10, 16), hexc(0x4E9A54))
    p.fill(*box(410, 230, 34, 44, 2), hexc(0xFFFFFF))
    p.fill(*circle(402, 222, 10), hexc(0xE86A7A))
    p.fill(*circle(418, 222, 10), hexc(0xE86A7A))
    p.fill(*poly([(392, 226), (428, 226), (410, 248)]), hexc(0xE86A7A))
    # The shiny floor and its reflections.
    vgrad(p, hexc(0xE8EEEA), hexc(0xC8D4CE), 500, h)
    for i in range(7):
        y = 510 + i * i * 4 + i * 12
        p.fill(*box(w / 2, y, w / 2, 1), hexc(0xB0C0B8, 0.7))
    p.fill(*ellipse(100, 560, 40, 8), hexc(0xFFFFFF, 0.5))
    return p


def vending(w=180, h=340):
    p = Pic(w, h)
    shadow(p, w / 2, h - 10, 80, 8)
    glow(p, w / 2, 150, 56, 0xBFE8FF, 0.35)
    p.fill(*box(w / 2, 180, 76, 150, 8), hexc(0xC8352E))
    p.fill(*box(w / 2 - 12, 150, 50, 100, 4), hexc(0xDDF2FA))
    for r in range(4):  # cups and cans behind the glass
        for c in range(3):
            x, y = w / 2 - 44 + c * 32, 72 + r * 46
            col = (0x8A5A3A, 0xF2C94C, 0x4A8AC0)[(r + c) % 3]
            p.fill(*box(x, y, 10, 14, 3), hexc(col))
            p.fill(*box(x, y + 20, 14, 2), hexc(0x9AA8B0))
    p.fill(*line(w / 2 - 50, 60, w / 2 - 24, 240, 3), hexc(0xFFFFFF, 0.6))
    p.fill(*box(w / 2 + 56, 120, 12, 40, 3), hexc(0x2A2A2A))  # coin slot and buttons
    p.fill(*box(w / 2 + 56, 100, 6, 2), hexc(0xF2C94C))
    for i in range(3):
        p.fill(*circle(w / 2 + 56, 180 + i * 18, 5), hexc(0xF4F0E0))
    p.fill(*box(w / 2, 290, 50, 16, 3), hexc(0x2A2A2A))  # the tray, a steaming cup in it
    p.fill(*box(w / 2 - 10, 288, 9, 10, 2), hexc(0xFFFFFF))
    for i in range(2):
        p.fill(*circle(w / 2 - 10 + i * 4, 270 - i * 10, 4 - i), hexc(0xFFFFFF, 0.6), soft=2)
    return p


def door(w=220, h=400):
    p = Pic(w, h)
    shadow(p, w / 2, h - 8, 100, 8, 0.2)
    p.fill(*box(w / 2, 230, 100, 166, 4), hexc(0x8A9AA0))
    for sx in (-1, 1):  # double doors with round windows
        x = w / 2 + sx * 47
        p.fill(*box(x, 232, 45, 160, 3), hexc(0xE8EEF0))
        p.fill(*circle(x, 170, 20), hexc(0x8A9AA0))
        p.fill(*circle(x, 170, 16), hexc(0xFFF2D8))
        p.fill(*box(x - sx * 36, 240, 4, 20, 2), hexc(0x8A9AA0))
    # The lit sign above it: a cradle.
    p.fill(*box(w / 2, 36, 60, 26, 5), hexc(0x2A3A3A))
    glow(p, w / 2, 36, 40, 0xFF6A6A, 0.3)
    p.fill(*arc_cradle(p, w / 2, 36), hexc(0xFF7A7A))
    return p


def arc_cradle(p, cx, cy):
    """A little cradle shape for the sign (a half moon on rockers)."""
    def sdf(x, y):
        d_bowl = max(math.hypot(x - cx, y - cy + 4) - 16, cy - 4 - y)
        d_rock = abs(math.hypot(x - cx, y - cy + 30) - 44) - 2
        d_rock = max(d_rock, abs(x - cx) - 22)
        return min(d_bowl, d_rock)
    return sdf, (cx - 24, cy - 10, cx + 24, cy + 16)


def window(w=200, h=260):
    p = Pic(w, h)
    p.fill(*box(w / 2, h / 2, 90, 120, 6), hexc(0xF4F4F0))
    p.fill(*box(w / 2, h / 2, 80, 110, 3), lambda x, y: mix(hexc(0x3A4A8A), hexc(0xFFC89A), (y - 20) / 220))
    p.fill(*circle(60, 60, 2), hexc(0xFFFFFF))
    p.fill(*circle(140, 40, 1.6), hexc(0xFFFFFF))
    for (x, bh) in ((40, 60), (80, 90), (120, 50), (160, 80)):  # the town, still asleep
        p.fill(*box(x, 240 - bh / 2, 20, bh / 2), hexc(0x2A3050))
        p.fill(*box(x - 6, 240 - bh + 14, 3, 4), hexc(0xFFD98A))
    p.fill(*box(w / 2, h / 2, 2.5, 110), hexc(0xF4F4F0))
    p.fill(*box(w / 2, h - 8, 96, 8, 3), hexc(0xE0E0DA))
    return p


def pictures():
    return [("corridor", framed(background())), ("vending", vending()), ("door", door()),
            ("window", window())]
