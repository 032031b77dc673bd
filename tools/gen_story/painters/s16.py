"""Level s16, who ate the fish: a family kitchen at dinner time with the empty plate and its one
fishbone on the table (the background, half size); the little brother with a guilty grin,
Grandpa in his armchair behind the newspaper (a grain of rice on his glasses) and the cat."""
from folk import INK, SKIN_OLD, arc, cat, framed, glasses, glow, person, shadow, vgrad
from paint import Pic, box, circle, ellipse, hexc, line, mix, poly


def fishbone(p, cx, cy, s=1.0, colour=hexc(0x9A8A70)):
    p.fill(*line(cx - 30 * s, cy, cx + 26 * s, cy, 2 * s), colour)
    for i in range(5):
        x = cx - 18 * s + i * 10 * s
        p.fill(*line(x, cy, x + 5 * s, cy - 10 * s, 1.4 * s), colour)
        p.fill(*line(x, cy, x + 5 * s, cy + 10 * s, 1.4 * s), colour)
    p.fill(*poly([(cx + 24 * s, cy), (cx + 38 * s, cy - 9 * s), (cx + 38 * s, cy + 9 * s)]), colour)
    p.fill(*circle(cx - 34 * s, cy, 6 * s), colour)
    p.fill(*circle(cx - 36 * s, cy - 1 * s, 1.6 * s), INK)


def background(w=480, h=720):
    p = Pic(w, h)
    vgrad(p, hexc(0xCFE6E0), hexc(0xB8D6CE), 0, 440)
    for y in range(200, 440, 24):  # tiles behind the stove
        for x in range(0, w, 24):
            p.fill(*box(x + 12, y + 12, 11, 11, 2), hexc(0xE6F2EE, 0.6))
    # The window: night outside, the moon.
    p.fill(*box(120, 120, 80, 70, 6), hexc(0xF4F4F0))
    p.fill(*box(120, 120, 72, 62, 3), hexc(0x2E3A66))
    p.fill(*circle(150, 96, 14), hexc(0xFFF2C0))
    p.fill(*box(120, 120, 2.5, 62), hexc(0xF4F4F0))
    for sx in (-1, 1):  # curtains
        p.fill(*poly([(120 + sx * 84, 46), (120 + sx * 40, 46), (120 + sx * 70, 200), (120 + sx * 90, 200)]),
               hexc(0xE8905A))
    # Cupboards and the stove with a pot on the right.
    p.fill(*box(380, 90, 100, 60, 4), hexc(0xA66E44))
    for x in (330, 430):
        p.fill(*box(x, 90, 44, 52, 3), hexc(0xB87E50))
        p.fill(*circle(x + (30 if x < 380 else -30), 100, 4), hexc(0xF2C94C))
    p.fill(*box(390, 360, 90, 80, 4), hexc(0xE8E8E8))
    p.fill(*box(390, 290, 90, 8, 2), hexc(0x5A5A5A))
    for x in (350, 430):
        p.fill(*ellipse(x, 284, 26, 5), hexc(0x3A3A3A))
    p.fill(*box(350, 258, 28, 24, 6), hexc(0x7A8A9A))  # the pot, steaming
    p.fill(*box(350, 234, 32, 4, 2), hexc(0x5A6A7A))
    for i in range(3):
        p.fill(*circle(340 + i * 10, 214 - i * 12, 7 - i), hexc(0xFFFFFF, 0.5), soft=3)
    for x in (360, 420):
        p.fill(*box(x, 380, 24, 34, 3), hexc(0xD8D8D8))
    # The floor.
    vgrad(p, hexc(0xD8B48A), hexc(0xB98E62), 440, h)
    for i in range(9):
        p.fill(*line(-100 + i * 80, h, 120 + i * 40, 440, 1.2), hexc(0x9E744A, 0.6))
    # The table with the empty plate and the bone.
    shadow(p, 220, 590, 180, 16, 0.25)
    for x in (80, 360):
        p.fill(*box(x, 540, 8, 56), hexc(0x7A4A2A))
    p.fill(*ellipse(220, 478, 190, 40), hexc(0xC8885A))
    p.fill(*ellipse(220, 472, 186, 36), hexc(0xE8A878))
    p.fill(*box(220, 500, 186, 12), hexc(0xC8885A))
    p.fill(*ellipse(220, 470, 70, 18), hexc(0xFFFFFF))
    p.fill(*ellipse(220, 470, 58, 13), hexc(0xE8F0F4))
    fishbone(p, 220, 470, 1.2)
    for (x, y) in ((90, 470), (350, 470)):  # rice bowls and chopsticks
        p.fill(*ellipse(x, y, 24, 10), hexc(0xF4F4F0))
        p.fill(*ellipse(x, y - 4, 20, 7), hexc(0xFFFFFF))
        p.fill(*line(x + 28, y - 4, x + 52, y + 8, 1.6), hexc(0x8A5A3A))
    p.fill(*ellipse(300, 452, 18, 6), hexc(0x5A2A1A))  # soy sauce, spilt
    glow(p, 220, 360, 200, 0xFFF0C8, 0.15)
    return p


def brother(w=170, h=260):
    p = Pic(w, h)
    person(p, w / 2, 20, s=1.15, shirt=hexc(0x4AA0D8), legs=hexc(0x2F4A6E), hair=hexc(0x2A1E18),
           arms="hold", mood="open")
    p.fill(*arc(w / 2, 20 + 24 * 1.15 * 1.45 - 6, 8, 20, 160, 1.8), INK)  # a cheeky grin
    p.fill(*line(w / 2 + 14, 186, w / 2 + 30, 176, 2), hexc(0xE8747E))  # a lolly stick of guilt
    return p


def grandpa(w=280, h=330):
    """Grandpa in his armchair, a newspaper held up in front of him; only his bald head, his
    glasses (with a grain of rice) and his slippers show."""
    p = Pic(w, h)
    shadow(p, w / 2, h - 12, 120, 12)
    chair, chair_d = hexc(0x8E3E4A), hexc(0x6E2E3A)
    p.fill(*box(w / 2, 150, 110, 110, 40), chair)  # the back
    p.fill(*box(w / 2, 250, 130, 50, 20), chair_d)  # the seat and arms
    for sx in (-1, 1):
        p.fill(*box(w / 2 + sx * 118, 210, 22, 70, 14), chair)
        p.fill(*box(w / 2 + sx * 100, 306, 6, 16), hexc(0x4A2A22))
    p.fill(*circle(w / 2, 88, 34), SKIN_OLD)  # head above the paper
    p.fill(*arc(w / 2, 96, 33, 150, 210, 5), hexc(0xDCDCDC))
    p.fill(*arc(w / 2, 96, 33, 330, 390, 5), hexc(0xDCDCDC))
    glasses(p, w / 2, 92, 34)
    p.fill(*ellipse(w / 2 + 14, 90, 2.6, 1.6), hexc(0xFFFFFF))  # the grain of rice
    p.fill(*circle(w / 2 - 12, 92, 2.4), INK)
    p.fill(*circle(w / 2 + 12, 92, 2.4), INK)
    # The newspaper, upside down: the big headline at its bottom.
    p.fill(*poly([(w / 2 - 90, 110), (w / 2 + 90, 104), (w / 2 + 86, 250), (w / 2 - 86, 254)]), hexc(0xF4F0E6))
    p.fill(*line(w / 2, 108, w / 2, 252, 1), hexc(0xC8C0B0))
    for i in range(8):
        y = 124 + i * 12
        p.fill(*box(w / 2 - 44, y, 36, 2), hexc(0x8A8A8A))
        p.fill(*box(w / 2 + 44, y, 36, 2), hexc(0x8A8A8A))
    p.fill(*box(w / 2 + 44, 236, 38, 8, 1), hexc(0x3A3A3A))
    p.fill(*box(w / 2 - 44, 236, 38, 8, 1), hexc(0x3A3A3A))
    p.fill(*box(w / 2 - 44, 208, 30, 14, 1), hexc(0xB8B0A0))
    for sx in (-1, 1):
        p.fill(*circle(w / 2 + sx * 92, 180, 10), SKIN_OLD)
        p.fill(*ellipse(w / 2 + sx * 30, 300, 24, 10), hexc(0x4A6A8A))  # slippers
    return p


def the_cat(w=150, h=140):
    p = Pic(w, h)
    cat(p, 70, 80, 1.2, fur=hexc(0x9A9A9A), stripe=hexc(0x6A6A6A))
    return p


def pictures():
    return [("kitchen", framed(background())), ("brother", brother()), ("grandpa", grandpa()),
            ("cat", the_cat())]
