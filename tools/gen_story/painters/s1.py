"""Level s1, the letter at night: a street under the moon (the background, drawn at half size),
a stranger in a long coat holding a letter, and a lit doorway."""
import random

from paint import Pic, box, circle, ellipse, hexc, line, mix, poly


def background(w=480, h=720):
    p = Pic(w, h)
    sky_top, sky_low = hexc(0x141A3C), hexc(0x4A3A6E)
    p.fill(lambda x, y: -1, (0, 0, w, h), lambda x, y: mix(sky_top, sky_low, y / (h * 0.62)))
    rnd = random.Random(7)
    for _ in range(70):  # stars
        sx, sy, r = rnd.uniform(0, w), rnd.uniform(0, h * 0.45), rnd.uniform(0.6, 1.5)
        p.fill(*circle(sx, sy, r), hexc(0xFFF6D8, rnd.uniform(0.4, 0.9)))
    p.fill(*circle(360, 110, 38), hexc(0xFFF4CC))  # the moon, its shadowed part, its halo
    p.fill(*circle(376, 100, 32), mix(sky_top, sky_low, 110 / (h * 0.62)))
    p.fill(*circle(360, 110, 72), hexc(0xFFF1B8, 0.10), soft=32)
    # Far rooftops, then the near houses with their windows.
    far = hexc(0x2A2850)
    p.fill(*poly([(0, 330), (60, 300), (120, 320), (170, 280), (230, 310), (300, 270), (360, 300),
                  (420, 285), (480, 305), (480, 570), (0, 570)]),
           lambda x, y: mix(far, hexc(0x3A3448), (y - 420) / 150))
    house_l, house_r = hexc(0x3B2E4A), hexc(0x33294A)
    p.fill(*poly([(0, 250), (90, 200), (180, 250), (180, 560), (0, 560)]), house_l)
    p.fill(*poly([(300, 270), (400, 215), (480, 250), (480, 560), (300, 560)]), house_r)
    lit, dark = hexc(0xFFC96B), hexc(0x1E1A30)
    for (x, y, on) in ((40, 300, True), (120, 300, False), (40, 400, False), (120, 400, True),
                       (330, 320, False), (420, 320, True), (420, 420, False)):
        if on:
            p.fill(*box(x, y, 30, 36, 2), hexc(0xFFC96B, 0.25), soft=16)
        p.fill(*box(x, y, 22, 28, 3), lit if on else dark)
        p.fill(*box(x, y, 1.5, 28), hexc(0x2B2238))
        p.fill(*box(x, y, 22, 1.5), hexc(0x2B2238))
    # The street: cobbles fading into the distance.
    ground_far, ground_near = hexc(0x3A3448), hexc(0x5B4E5E)
    p.fill(*box(w / 2, 640, w / 2, 80), lambda x, y: mix(ground_far, ground_near, (y - 560) / 160))
    for row in range(7):
        y = 572 + row * row * 3.2 + row * 6
        hh = 2 + row * 1.3
        step = 26 + row * 9
        off = (row % 2) * step / 2
        for i in range(-1, int(w / step) + 2):
            p.fill(*box(i * step + off, y, step / 2 - 2, hh, hh * 0.8), hexc(0x6E6072, 0.55))
    # The street lamp and its pool of light.
    p.fill(*circle(240, 610, 120), hexc(0xFFD98A, 0.10), soft=60)
    p.fill(*box(240, 470, 5, 150), hexc(0x1F1B2A))
    p.fill(*box(240, 620, 18, 6, 3), hexc(0x1F1B2A))
    p.fill(*circle(240, 318, 70), hexc(0xFFE3A0, 0.18), soft=40)
    p.fill(*poly([(222, 300), (258, 300), (250, 336), (230, 336)]), hexc(0xFFE7AE))
    p.fill(*box(240, 296, 24, 5, 2), hexc(0x1F1B2A))
    p.fill(*box(240, 340, 14, 4, 2), hexc(0x1F1B2A))
    return p


def stranger(w=120, h=250):
    p = Pic(w, h)
    coat, coat_lit = hexc(0x2E2A3A), hexc(0x4A4258)
    p.fill(*box(w / 2, h - 6, 44, 6, 6), hexc(0x000000, 0.35), soft=6)  # shadow
    p.fill(*poly([(38, 78), (82, 78), (100, 236), (20, 236)]),
           lambda x, y: mix(coat_lit, coat, (x - 20) / 80))
    p.fill(*box(60, 150, 2, 80), hexc(0x1C1926))  # the coat's seam
    p.fill(*poly([(40, 82), (24, 170), (34, 172), (52, 96)]), coat_lit)  # arm
    p.fill(*circle(30, 178, 8), hexc(0xE8C4A0))  # hand, holding the letter
    p.fill(*box(22, 190, 14, 10, 2), hexc(0xF4EEDC))
    p.fill(*poly([(10, 182), (22, 192), (34, 182)]), hexc(0xC9B99A))
    p.fill(*circle(60, 58, 20), hexc(0xE8C4A0))  # head
    p.fill(*box(60, 70, 20, 8), hexc(0x2E2A3A))  # raised collar
    p.fill(*box(60, 40, 34, 5, 3), hexc(0x1C1926))  # hat brim
    p.fill(*box(60, 26, 20, 14, 4), hexc(0x1C1926))
    p.fill(*box(60, 34, 20, 3), hexc(0x7A3B3B))  # hat band
    return p


def door(w=130, h=220):
    p = Pic(w, h)
    p.fill(*box(w / 2, h / 2 + 6, 60, 100, 4), hexc(0xFFC96B, 0.3), soft=14)  # light spill
    p.fill(*box(w / 2, h / 2 + 6, 52, 96, 6), hexc(0x4A3226))  # frame
    p.fill(*box(w / 2, h / 2 + 10, 42, 88, 4),
           lambda x, y: mix(hexc(0xFFE6A8), hexc(0xF0A24E), (y - 30) / 170))  # the lit inside
    p.fill(*poly([(w / 2 - 42, 22), (w / 2 + 2, 34), (w / 2 + 2, 196), (w / 2 - 42, 198)]),
           hexc(0x6B4530))  # the door, ajar
    p.fill(*circle(w / 2 - 8, 120, 4), hexc(0xE8C46A))
    p.fill(*box(w / 2, 206, 60, 6, 2), hexc(0x2E2230))  # step
    return p


def pictures():
    return [("street", background()), ("stranger", stranger()), ("door", door()),
            ("cat", cat()), ("raven", raven())]


def cat(w=96, h=84):
    """A black cat sitting on a window sill, its tail hanging, eyes lit by the lamp."""
    p = Pic(w, h)
    fur, rim = hexc(0x15121C), hexc(0x3A3350)
    p.fill(*line(62, 60, 80, 82, 5), fur)  # the tail over the sill
    p.fill(*ellipse(48, 58, 26, 22), fur)  # body
    p.fill(*ellipse(40, 52, 14, 12), rim)  # lamp light on its back
    p.fill(*ellipse(48, 58, 24, 20), fur)
    p.fill(*circle(48, 30, 16), fur)  # head and ears
    p.fill(*poly([(34, 24), (36, 6), (46, 18)]), fur)
    p.fill(*poly([(62, 24), (60, 6), (50, 18)]), fur)
    p.fill(*poly([(37, 20), (38, 11), (43, 18)]), hexc(0x6B3D52))
    p.fill(*poly([(59, 20), (58, 11), (53, 18)]), hexc(0x6B3D52))
    for ex in (42, 54):  # eyes: yellow, slit pupils
        p.fill(*ellipse(ex, 30, 4, 3.2), hexc(0xF2D04A))
        p.fill(*ellipse(ex, 30, 1, 2.8), hexc(0x111111))
    p.fill(*poly([(46, 36), (50, 36), (48, 38.5)]), hexc(0xD88A9A))  # nose
    for s in (-1, 1):  # whiskers
        p.fill(*line(48 + s * 5, 38, 48 + s * 18, 35, 0.5), hexc(0xC8C0D8, 0.8))
        p.fill(*line(48 + s * 5, 39, 48 + s * 18, 41, 0.5), hexc(0xC8C0D8, 0.8))
    p.fill(*box(48, 80, 46, 3, 1.5), hexc(0x5A4A5E))  # the sill
    return p


def raven(w=100, h=84):
    """A raven asleep on the lamp's hat, head tucked, a glint on its feathers."""
    p = Pic(w, h)
    ink, sheen = hexc(0x141020), hexc(0x3C3A66)
    p.fill(*poly([(18, 52), (4, 66), (30, 60)]), ink)  # tail
    p.fill(*ellipse(50, 50, 32, 22), ink)  # body
    p.fill(*ellipse(54, 44, 20, 10), sheen)  # the wing's sheen
    p.fill(*ellipse(54, 46, 19, 9), ink)
    p.fill(*circle(76, 34, 14), ink)  # head
    p.fill(*poly([(86, 30), (98, 38), (86, 40)]), hexc(0x2A2630))  # beak
    p.fill(*line(74, 32, 80, 33, 1.2), hexc(0x6E6A8E))  # closed eye
    p.fill(*line(44, 70, 42, 80, 1.6), hexc(0x2A2630))  # feet
    p.fill(*line(56, 70, 58, 80, 1.6), hexc(0x2A2630))
    for i, (zx, zy) in enumerate(((84, 18), (92, 10))):  # asleep
        sz = 4 + i * 2
        p.fill(*line(zx - sz, zy - sz, zx + sz, zy - sz, 1), hexc(0xFFF4CC, 0.9))
        p.fill(*line(zx + sz, zy - sz, zx - sz, zy + sz, 1), hexc(0xFFF4CC, 0.9))
        p.fill(*line(zx - sz, zy + sz, zx + sz, zy + sz, 1), hexc(0xFFF4CC, 0.9))
    return p
