"""Level s3, the whistle: a park at noon, an old man by a bench, a girl with a balloon, a bird in
the tree, the dog with a note on its collar, and (step 2) the old photo under the bench."""
from common import bench, bird, dog, outdoor, person, photo, shade, tree
from paint import Pic, box, circle, ellipse, hexc, line, paste, poly


def background():
    p = outdoor(hexc(0x6FB3E6), hexc(0xD6ECF7), hexc(0x73B060), horizon=360, seed=5,
                sun=(380, 90), clouds=3, hills=hexc(0x5E9E6A))
    tree(p, 60, 380, 260, leaves=hexc(0x3F7A45), seed=2)
    tree(p, 440, 370, 220, leaves=hexc(0x4A8A50), seed=6)
    tree(p, 300, 350, 120, leaves=hexc(0x5A9A5A), seed=9)
    # The path winding to the front.
    p.fill(*poly([(220, 360), (260, 360), (420, 720), (60, 720)]),
           lambda x, y: shade(hexc(0xE6D3A8), -0.15 * (y - 360) / 360))
    for k in range(30):  # flowers in the grass
        x, y = (k * 97) % 480, 400 + (k * 53) % 300
        if abs(x - 240 - (y - 360) * 0.2) > 90:
            p.fill(*circle(x, y, 3), hexc([0xF2E6A0, 0xF2A0B0, 0xFFFFFF][k % 3]))
    return p


def girl():
    def balloon(p, hx, hy):
        p.fill(*line(hx, hy, hx - 4, 34, 0.8), hexc(0x555555))
        p.fill(*ellipse(hx - 4, 20, 14, 17), hexc(0xE84A5F))
        p.fill(*ellipse(hx - 9, 14, 4, 6), hexc(0xFFFFFF, 0.5))
    return person(hexc(0xF2B84A), hair=hexc(0x2A1A14), style="long", skirt=True, w=120, h=250,
                  holding=balloon)


def old_man():
    return person(hexc(0x6A5A4A), hair=hexc(0xDDDDDD), style="bald", glasses=True,
                  beard=hexc(0xE6E6E6), hat="cap", trousers=hexc(0x4A4A52))


def branch_bird():
    p = Pic(120, 80)
    p.fill(*line(0, 62, 120, 52, 4), hexc(0x5A3E2B))
    p.fill(*ellipse(18, 56, 12, 6), hexc(0x4A8A50))
    b = bird(hexc(0x5A8AC8))
    paste(p, b, 30, 0)
    for k, (x, y) in enumerate(((96, 14), (106, 4))):  # notes
        p.fill(*circle(x, y + 8, 3.5), hexc(0x2A2A4A))
        p.fill(*box(x + 3, y + 2, 0.8, 6), hexc(0x2A2A4A))
    return p


def collar_dog():
    d = dog(hexc(0xD9A066))
    d.fill(*box(70, 78, 8, 6, 1), hexc(0xFBF6EA))  # the note on the collar
    d.fill(*box(70, 77, 5, 0.8), hexc(0x777777))
    d.fill(*box(70, 80, 4, 0.8), hexc(0x777777))
    return d


def pictures():
    return [("park", background()), ("girl", girl()), ("old_man", old_man()),
            ("bird", branch_bird()), ("dog", collar_dog()), ("bench", bench()),
            ("photo", photo())]
