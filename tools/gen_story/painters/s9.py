"""Level s9, the leaky roof: an attic under a slanted roof on a rainy night, a drip falling on an
old suitcase of letters, a bucket, a lamp, a pigeon on the beam, and the old man from the park."""
from common import bird, floor_lamp, person, room, shade, suitcase
from paint import Pic, box, circle, ellipse, hexc, line, poly


def background():
    p = room(hexc(0x7A5A44), hexc(0x5A4030), floor_y=470, seed=9)
    for x in range(0, 480, 40):  # wooden planks of the walls
        p.fill(*box(x, 235, 1, 235), hexc(0x5A4030, 0.6))
    # The slanted roof with its rafters.
    p.fill(*poly([(0, 0), (480, 0), (480, 60), (240, 150), (0, 60)]), hexc(0x4A3428))
    for k in range(7):
        x = k * 80
        p.fill(*line(x, 0, 240 + (x - 240) * 0.2, 150, 5), hexc(0x3A2A20))
    p.fill(*box(240, 170, 240, 8), hexc(0x3A2A20))  # the beam
    # A round window with rain.
    p.fill(*circle(380, 290, 50), hexc(0x3A2A20))
    p.fill(*circle(380, 290, 42), hexc(0x1E2848))
    for k in range(14):
        x, y = 350 + (k * 17) % 60, 256 + (k * 29) % 60
        p.fill(*line(x, y, x - 2, y + 8, 0.6), hexc(0xCFE0FF, 0.7))
    p.fill(*box(380, 290, 42, 2), hexc(0x3A2A20))
    p.fill(*box(380, 290, 2, 42), hexc(0x3A2A20))
    # The drip above the suitcase.
    for k, y in enumerate((200, 250, 300, 350, 400)):
        p.fill(*ellipse(255, y, 3, 5), hexc(0xA8C8F0, 0.8 - k * 0.08))
    p.fill(*ellipse(255, 178, 8, 3), hexc(0x1E2848, 0.6))  # the wet patch
    p.fill(lambda x, y: -1, (0, 0, 480, 720), hexc(0x101020, 0.25))
    return p


def bucket():
    w, h = 90, 90
    p = Pic(w, h)
    p.fill(*poly([(12, 22), (78, 22), (70, 86), (20, 86)]), hexc(0x8A98A8))
    p.fill(*ellipse(45, 22, 33, 7), hexc(0x5A6878))
    p.fill(*ellipse(45, 23, 28, 5), hexc(0x6A90C0))
    p.fill(lambda x, y: abs(((x - 45) / 34) ** 2 + ((y - 22) / 22) ** 2 - 1) * 20 - 1.5 if y < 22 else 9,
           (10, 0, 80, 24), hexc(0x5A6878))
    for y in (44, 66):
        p.fill(*box(45, y, 30, 1.5), hexc(0x6A7888))
    return p


def old_man():
    return person(hexc(0x5A6A7A), hair=hexc(0xDDDDDD), style="bald", glasses=True,
                  beard=hexc(0xE6E6E6), trousers=hexc(0x3A3A44), smile=False)


def pictures():
    return [("attic", background()), ("bucket", bucket()),
            ("suitcase", suitcase(120, 100, hexc(0x8A5A3A))), ("lamp", floor_lamp(shade_c=hexc(0xE8C890))),
            ("pigeon", bird(hexc(0x9A9AAA))), ("old_man", old_man())]
