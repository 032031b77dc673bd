"""Pieces the story level painters share: backgrounds (rooms, outdoors, weather) and props
(people, animals, furniture, small things), drawn as flat shapes with soft light. Sizes are in
pixels at 100 per world unit; backgrounds are 480 x 720 (the scene scales them up twice)."""
import math
import random

from paint import Pic, box, circle, ellipse, hexc, line, mix, poly

W, H = 480, 720


def shade(c, k):
    """c darker (k < 0) or lighter (k > 0), k in -1 … 1."""
    target = (0, 0, 0, c[3]) if k < 0 else (1, 1, 1, c[3])
    return mix(c, target, abs(k))


# ---------------------------------------------------------------------------------------------
# Backgrounds


def room(wall, floor, floor_y=500, skirting=None, stripes=None, seed=1):
    """An inside wall over a wooden floor; stripes: a wallpaper colour drawn as soft bands."""
    p = Pic(W, H)
    p.gradient(shade(wall, 0.08), shade(wall, -0.12), 0, floor_y)
    if stripes:
        for x in range(0, W, 48):
            p.fill(*box(x + 12, floor_y / 2, 9, floor_y / 2), stripes)
    p.fill(*box(W / 2, (floor_y + H) / 2, W / 2, (H - floor_y) / 2),
           lambda x, y: mix(shade(floor, 0.1), shade(floor, -0.25), (y - floor_y) / (H - floor_y)))
    rnd = random.Random(seed)
    y = floor_y + 18
    while y < H:  # floor boards, wider towards the front
        p.fill(*box(W / 2, y, W / 2, 0.8), shade(floor, -0.3))
        for _ in range(3):
            x = rnd.uniform(0, W)
            p.fill(*box(x, y + 8, 0.8, 8), shade(floor, -0.3))
        y += 18 + (y - floor_y) * 0.12
    p.fill(*box(W / 2, floor_y - 6, W / 2, 7), skirting or shade(wall, -0.35))
    return p


def window(p, cx, cy, hw, hh, sky_top, sky_low, frame=hexc(0xF2ECE0), curtains=None, stars=0,
           moon=False, rain=False):
    """A window with its view (a sky gradient), its frame and cross bar, optional curtains."""
    p.fill(*box(cx, cy, hw + 8, hh + 8, 4), shade(frame, -0.25))
    p.fill(*box(cx, cy, hw, hh),
           lambda x, y: mix(sky_top, sky_low, (y - cy + hh) / (2 * hh)))
    rnd = random.Random(int(cx * 7 + cy))
    for _ in range(stars):
        p.fill(*circle(rnd.uniform(cx - hw, cx + hw), rnd.uniform(cy - hh, cy + hh * 0.3),
                       rnd.uniform(0.6, 1.3)), hexc(0xFFF6D8, 0.8))
    if moon:
        p.fill(*circle(cx + hw * 0.45, cy - hh * 0.5, 12), hexc(0xFFF4CC))
    if rain:
        for _ in range(int(hw * hh / 60)):
            x, y = rnd.uniform(cx - hw, cx + hw), rnd.uniform(cy - hh, cy + hh - 10)
            p.fill(*line(x, y, x - 3, y + 10, 0.6), hexc(0xCFE0FF, 0.5))
    p.fill(*box(cx, cy, hw, 3), frame)
    p.fill(*box(cx, cy, 3, hh), frame)
    p.fill(*box(cx, cy + hh + 6, hw + 14, 4, 2), frame)  # sill
    if curtains:
        for s in (-1, 1):
            x0 = cx + s * (hw + 4)
            p.fill(*poly([(x0 - s * 4, cy - hh - 14), (x0 - s * 34, cy - hh - 14),
                          (x0 - s * 18, cy + hh + 10), (x0 + s * 8, cy + hh + 10)]), curtains)
        p.fill(*box(cx, cy - hh - 14, hw + 24, 3, 1.5), shade(curtains, -0.4))


def picture_frame(p, cx, cy, hw, hh, frame, art_a, art_b):
    p.fill(*box(cx, cy, hw + 5, hh + 5, 2), frame)
    p.fill(*box(cx, cy, hw, hh), art_a)
    p.fill(*poly([(cx - hw, cy + hh), (cx - hw * 0.2, cy - hh * 0.3), (cx + hw * 0.3, cy + hh * 0.2),
                  (cx + hw * 0.6, cy - hh * 0.1), (cx + hw, cy + hh)]), art_b)


def outdoor(sky_top, sky_low, ground, horizon=470, seed=3, stars=0, sun=None, moon=None,
            clouds=0, hills=None):
    """A sky, optional hills, and the ground from the horizon down."""
    p = Pic(W, H)
    p.gradient(sky_top, sky_low, 0, horizon)
    rnd = random.Random(seed)
    for _ in range(stars):
        p.fill(*circle(rnd.uniform(0, W), rnd.uniform(0, horizon * 0.6), rnd.uniform(0.6, 1.5)),
               hexc(0xFFF6D8, rnd.uniform(0.4, 0.9)))
    if sun:
        p.fill(*circle(sun[0], sun[1], 90), hexc(0xFFF0C0, 0.18), soft=50)
        p.fill(*circle(sun[0], sun[1], 34), hexc(0xFFF3C8))
    if moon:
        p.fill(*circle(moon[0], moon[1], 30), hexc(0xFFF4CC))
        p.fill(*circle(moon[0], moon[1], 64), hexc(0xFFF1B8, 0.10), soft=30)
    for _ in range(clouds):
        cx, cy = rnd.uniform(20, W - 20), rnd.uniform(40, horizon * 0.5)
        for k in range(4):
            p.fill(*ellipse(cx + (k - 1.5) * 22, cy + (k % 2) * 6, 30, 18), hexc(0xFFFFFF, 0.75))
    if hills:
        pts = [(0, horizon)]
        for i in range(9):
            pts.append((i * W / 8, horizon - 40 - 30 * math.sin(i * 1.7 + seed)))
        pts.append((W, horizon))
        p.fill(*poly(pts + [(W, horizon + 4), (0, horizon + 4)]), hills)
    p.fill(*box(W / 2, (horizon + H) / 2, W / 2, (H - horizon) / 2),
           lambda x, y: mix(shade(ground, 0.06), shade(ground, -0.25), (y - horizon) / (H - horizon)))
    return p


def rain(p, amount=260, seed=9, colour=hexc(0xC8D8F0, 0.35)):
    rnd = random.Random(seed)
    for _ in range(amount):
        x, y = rnd.uniform(-20, W), rnd.uniform(0, H)
        n = rnd.uniform(10, 22)
        p.fill(*line(x, y, x - n * 0.25, y + n, 0.7), colour)


def house(p, x0, x1, top, bottom, wall, roof, windows=(), lit=hexc(0xFFC96B)):
    """A house front with a pitched roof; windows: (x, y, lit?) in picture pixels."""
    mid = (x0 + x1) / 2
    p.fill(*box(mid, (top + bottom) / 2, (x1 - x0) / 2, (bottom - top) / 2), wall)
    p.fill(*poly([(x0 - 10, top + 2), (mid, top - (x1 - x0) * 0.35), (x1 + 10, top + 2)]), roof)
    for (x, y, on) in windows:
        if on:
            p.fill(*box(x, y, 28, 32, 2), hexc(0xFFC96B, 0.22), soft=14)
        p.fill(*box(x, y, 18, 22, 2), lit if on else shade(wall, -0.5))
        p.fill(*box(x, y, 1.5, 22), shade(wall, -0.4))
        p.fill(*box(x, y, 18, 1.5), shade(wall, -0.4))


def tree(p, x, ground, height, trunk=hexc(0x5A3E2B), leaves=hexc(0x3F7A45), seed=4):
    rnd = random.Random(seed)
    p.fill(*box(x, ground - height * 0.3, height * 0.05, height * 0.3), trunk)
    for k in range(6):
        p.fill(*circle(x + rnd.uniform(-0.22, 0.22) * height,
                       ground - height * (0.6 + rnd.uniform(-0.12, 0.2)),
                       height * rnd.uniform(0.18, 0.26)), shade(leaves, rnd.uniform(-0.15, 0.12)))


# ---------------------------------------------------------------------------------------------
# People and animals


def person(coat, skin=hexc(0xE8C4A0), hair=hexc(0x3A2A20), w=120, h=250, hat=None, style="short",
           trousers=None, apron=None, scarf=None, glasses=False, beard=None, skirt=False,
           holding=None, smile=True, arm_up=False, asleep=False):
    """A standing figure seen from the front, feet at the bottom. hat: None, "top", "cap",
    "chef", "beanie"; style (hair): "short", "long", "bun", "bald"; holding: a function painting
    into (p, hand_x, hand_y)."""
    p = Pic(w, h)
    cx = w / 2
    s = h / 250
    trousers = trousers or shade(coat, -0.45)
    p.fill(*ellipse(cx, h - 5, 40 * s, 5 * s), hexc(0x000000, 0.3), soft=4)
    if not skirt:
        for dx in (-11, 11):  # legs and shoes
            p.fill(*box(cx + dx * s, h - 50 * s, 9 * s, 44 * s, 3), trousers)
            p.fill(*box(cx + dx * s + 2, h - 8 * s, 12 * s, 6 * s, 4), hexc(0x2A2226))
    else:
        for dx in (-9, 9):
            p.fill(*box(cx + dx * s, h - 35 * s, 5 * s, 30 * s, 2), skin)
            p.fill(*box(cx + dx * s + 2, h - 8 * s, 9 * s, 5 * s, 3), hexc(0x5A2A2A))
    top, low = 80 * s, (h - 88 * s) if not skirt else (h - 60 * s)
    p.fill(*poly([(cx - 24 * s, top), (cx + 24 * s, top), (cx + 34 * s, low), (cx - 34 * s, low)]),
           lambda x, y: mix(shade(coat, 0.15), shade(coat, -0.1), (x - cx + 34 * s) / (68 * s)))
    if apron:
        p.fill(*poly([(cx - 16 * s, top + 30 * s), (cx + 16 * s, top + 30 * s),
                      (cx + 24 * s, low - 2), (cx - 24 * s, low - 2)]), apron)
    # Arms: the right one (viewer's left) may be raised.
    p.fill(*line(cx - 26 * s, top + 6 * s, cx - 36 * s, top + 80 * s, 8 * s), shade(coat, 0.05))
    hx, hy = cx - 36 * s, top + 86 * s
    if arm_up:
        p.fill(*line(cx + 26 * s, top + 6 * s, cx + 44 * s, top - 30 * s, 8 * s), shade(coat, -0.05))
        p.fill(*circle(cx + 45 * s, top - 36 * s, 7 * s), skin)
    else:
        p.fill(*line(cx + 26 * s, top + 6 * s, cx + 36 * s, top + 80 * s, 8 * s), shade(coat, -0.05))
        p.fill(*circle(cx + 36 * s, top + 86 * s, 7 * s), skin)
    p.fill(*circle(hx, hy, 7 * s), skin)
    if scarf:
        p.fill(*box(cx, top + 2 * s, 20 * s, 7 * s, 5), scarf)
        p.fill(*box(cx + 10 * s, top + 26 * s, 5 * s, 20 * s, 3), scarf)
    hy0 = 56 * s  # head
    if style == "long":
        p.fill(*box(cx, hy0 + 16 * s, 23 * s, 30 * s, 10), hair)
    p.fill(*box(cx, top - 4 * s, 7 * s, 8 * s), skin)
    p.fill(*circle(cx, hy0, 21 * s), skin)
    if style in ("short", "long", "bun"):
        p.fill(*poly([(cx - 22 * s, hy0 + 2 * s), (cx - 20 * s, hy0 - 16 * s), (cx, hy0 - 24 * s),
                      (cx + 20 * s, hy0 - 16 * s), (cx + 22 * s, hy0 + 2 * s), (cx + 12 * s, hy0 - 10 * s),
                      (cx - 8 * s, hy0 - 12 * s)]), hair)
    if style == "bun":
        p.fill(*circle(cx, hy0 - 26 * s, 10 * s), hair)
    for ex in (-8, 8):
        if asleep:
            p.fill(*line(cx + (ex - 4) * s, hy0 + 2 * s, cx + (ex + 4) * s, hy0 + 2 * s, 1.1 * s),
                   hexc(0x2A2020))
        else:
            p.fill(*circle(cx + ex * s, hy0 + 1 * s, 2.2 * s), hexc(0x2A2020))
    if glasses:
        for ex in (-8, 8):
            ring_ = circle(cx + ex * s, hy0 + 1 * s, 6 * s)
            p.fill(lambda x, y, f=ring_[0]: abs(f(x, y)) - 1.1 * s, ring_[1], hexc(0x2A2A2A))
        p.fill(*line(cx - 2 * s, hy0, cx + 2 * s, hy0, 1 * s), hexc(0x2A2A2A))
    if beard:
        p.fill(*ellipse(cx, hy0 + 14 * s, 16 * s, 11 * s), beard)
    elif smile:
        p.fill(lambda x, y: abs(math.hypot(x - cx, y - hy0 - 4 * s) - 8 * s) - 1.1 * s
               if y > hy0 + 8 * s else 9, (cx - 9 * s, hy0 + 7 * s, cx + 9 * s, hy0 + 13 * s),
               hexc(0x8A4A3A))
    else:
        p.fill(*line(cx - 5 * s, hy0 + 11 * s, cx + 5 * s, hy0 + 11 * s, 1 * s), hexc(0x8A4A3A))
    p.fill(*circle(cx - 13 * s, hy0 + 7 * s, 3.5 * s), hexc(0xF08080, 0.35))
    p.fill(*circle(cx + 13 * s, hy0 + 7 * s, 3.5 * s), hexc(0xF08080, 0.35))
    if hat == "top":
        p.fill(*box(cx, hy0 - 18 * s, 32 * s, 4 * s, 2), hexc(0x1C1926))
        p.fill(*box(cx, hy0 - 32 * s, 19 * s, 14 * s, 3), hexc(0x1C1926))
    elif hat == "cap":
        p.fill(*ellipse(cx, hy0 - 14 * s, 22 * s, 13 * s), hexc(0x2F4A7A))
        p.fill(*box(cx + 16 * s, hy0 - 9 * s, 16 * s, 3 * s, 2), hexc(0x24395E))
    elif hat == "chef":
        p.fill(*box(cx, hy0 - 20 * s, 20 * s, 6 * s, 2), hexc(0xF8F8F4))
        for dx in (-12, 0, 12):
            p.fill(*circle(cx + dx * s, hy0 - 34 * s, 11 * s), hexc(0xF8F8F4))
    elif hat == "beanie":
        p.fill(*ellipse(cx, hy0 - 12 * s, 23 * s, 16 * s), hexc(0xC0463A))
        p.fill(*box(cx, hy0 - 8 * s, 23 * s, 4 * s, 2), hexc(0x9A3028))
        p.fill(*circle(cx, hy0 - 29 * s, 5 * s), hexc(0xF2E6D8))
    if holding:
        holding(p, hx, hy)
    return p


def cat(fur=hexc(0x15121C), eyes=hexc(0xF2D04A), w=96, h=84, sill=None):
    """A sitting cat, tail hanging to the right; sill: the colour of a ledge under it."""
    p = Pic(w, h)
    p.fill(*line(62, 60, 80, 80, 5), fur)
    p.fill(*ellipse(48, 58, 26, 22), fur)
    p.fill(*ellipse(40, 52, 14, 12), shade(fur, 0.15))
    p.fill(*ellipse(48, 58, 24, 20), fur)
    p.fill(*circle(48, 30, 16), fur)
    p.fill(*poly([(34, 24), (36, 6), (46, 18)]), fur)
    p.fill(*poly([(62, 24), (60, 6), (50, 18)]), fur)
    p.fill(*poly([(37, 20), (38, 11), (43, 18)]), hexc(0xD88A9A, 0.6))
    p.fill(*poly([(59, 20), (58, 11), (53, 18)]), hexc(0xD88A9A, 0.6))
    for ex in (42, 54):
        p.fill(*ellipse(ex, 30, 4, 3.2), eyes)
        p.fill(*ellipse(ex, 30, 1, 2.8), hexc(0x111111))
    p.fill(*poly([(46, 36), (50, 36), (48, 38.5)]), hexc(0xD88A9A))
    for sgn in (-1, 1):
        p.fill(*line(48 + sgn * 5, 38, 48 + sgn * 18, 35, 0.5), hexc(0xC8C0D8, 0.8))
        p.fill(*line(48 + sgn * 5, 39, 48 + sgn * 18, 41, 0.5), hexc(0xC8C0D8, 0.8))
    if sill:
        p.fill(*box(48, 80, 46, 3, 1.5), sill)
    return p


def dog(fur=hexc(0xC8904E), w=130, h=110):
    """A sitting dog with floppy ears, seen from the front-left."""
    p = Pic(w, h)
    ear = shade(fur, -0.3)
    p.fill(*ellipse(65, h - 4, 44, 5), hexc(0x000000, 0.25), soft=4)
    p.fill(*line(96, 90, 120, 70, 6), fur)  # tail
    p.fill(*ellipse(70, 72, 34, 32), fur)
    p.fill(*ellipse(62, 82, 18, 22), shade(fur, 0.25))  # chest
    for dx in (50, 78):
        p.fill(*box(dx, 96, 8, 12, 5), fur)
        p.fill(*ellipse(dx, 106, 10, 5), shade(fur, 0.2))
    p.fill(*circle(56, 38, 24), fur)
    p.fill(*ellipse(32, 44, 9, 20), ear)
    p.fill(*ellipse(80, 44, 9, 20), ear)
    p.fill(*ellipse(56, 50, 13, 10), shade(fur, 0.3))
    p.fill(*ellipse(56, 44, 5, 4), hexc(0x2A1E1A))
    for ex in (46, 66):
        p.fill(*circle(ex, 33, 3.2), hexc(0x2A1E1A))
        p.fill(*circle(ex + 1, 32, 1), hexc(0xFFFFFF))
    p.fill(*ellipse(60, 58, 4, 6), hexc(0xE07080))  # tongue
    p.fill(*box(58, 64, 20, 3, 1.5), hexc(0xC0392B))  # collar
    p.fill(*circle(58, 69, 3.5), hexc(0xF2C94C))
    return p


def bird(body=hexc(0x8A8A96), w=70, h=60, asleep=False):
    p = Pic(w, h)
    p.fill(*poly([(10, 34), (2, 44), (20, 40)]), shade(body, -0.3))
    p.fill(*ellipse(32, 34, 20, 15), body)
    p.fill(*ellipse(34, 30, 12, 7), shade(body, 0.2))
    p.fill(*circle(50, 22, 10), body)
    p.fill(*poly([(58, 20), (67, 24), (58, 27)]), hexc(0xE0A040))
    if asleep:
        p.fill(*line(48, 21, 53, 21, 1), hexc(0x222222))
    else:
        p.fill(*circle(52, 20, 2), hexc(0x111111))
    p.fill(*line(28, 48, 27, 57, 1.2), hexc(0xE0A040))
    p.fill(*line(36, 48, 37, 57, 1.2), hexc(0xE0A040))
    return p


# ---------------------------------------------------------------------------------------------
# Furniture and things


def table(w=200, h=120, top=hexc(0x8A5A3A), cloth=None):
    p = Pic(w, h)
    p.fill(*ellipse(w / 2, h - 4, w * 0.45, 5), hexc(0x000000, 0.25), soft=4)
    for x in (18, w - 18):
        p.fill(*box(x, h * 0.6, 6, h * 0.38, 2), shade(top, -0.25))
    p.fill(*box(w / 2, 18, w / 2 - 2, 10, 4), top)
    p.fill(*box(w / 2, 26, w / 2 - 8, 3), shade(top, -0.3))
    if cloth:
        p.fill(*poly([(6, 10), (w - 6, 10), (w - 14, 58), (14, 58)]), cloth)
    return p


def chair(w=90, h=150, wood=hexc(0x7A4E30)):
    p = Pic(w, h)
    p.fill(*box(22, 40, 5, 38, 2), wood)
    p.fill(*box(22, 30, 4, 16), shade(wood, 0.1))
    p.fill(*box(40, 20, 20, 4, 2), wood)
    p.fill(*box(45, 84, 32, 6, 3), wood)
    for x in (18, 72):
        p.fill(*box(x, 118, 4, 30, 2), shade(wood, -0.2))
    return p


def shelf(w=200, h=260, wood=hexc(0x6E4A30), rows=3, seed=5, items=None):
    """A shelf with books and jars; items: colours to pick from."""
    p = Pic(w, h)
    rnd = random.Random(seed)
    items = items or [hexc(0xB84A3A), hexc(0x3A6AB8), hexc(0xE0B040), hexc(0x4A9A5A), hexc(0x8A5AB0)]
    p.fill(*box(w / 2, h / 2, w / 2, h / 2, 4), shade(wood, -0.3))
    p.fill(*box(w / 2, h / 2, w / 2 - 8, h / 2 - 8), shade(wood, -0.55))
    step = (h - 16) / rows
    for r in range(rows):
        base = 8 + step * (r + 1)
        x = 14
        while x < w - 24:
            kind = rnd.random()
            c = rnd.choice(items)
            if kind < 0.7:
                bw, bh = rnd.uniform(9, 16), rnd.uniform(step * 0.5, step * 0.8)
                p.fill(*box(x + bw / 2, base - bh / 2 - 4, bw / 2, bh / 2, 1), c)
                p.fill(*box(x + bw / 2, base - bh * 0.7, bw / 2 - 2, 1.2), shade(c, 0.4))
                x += bw + 1.5
            else:
                p.fill(*box(x + 12, base - 20, 11, 16, 4), mix(c, hexc(0xFFFFFF, 1), 0.4))
                p.fill(*box(x + 12, base - 38, 8, 3, 1), shade(c, -0.3))
                x += 28
        p.fill(*box(w / 2, base - 2, w / 2 - 4, 5, 1), wood)
    return p


def floor_lamp(w=80, h=260, shade_c=hexc(0xF2D9A0), lit=True):
    p = Pic(w, h)
    if lit:
        p.fill(*circle(w / 2, 40, 40), hexc(0xFFE7A8, 0.25), soft=20)
    p.fill(*box(w / 2, h / 2 + 30, 3, h / 2 - 40), hexc(0x3A3030))
    p.fill(*ellipse(w / 2, h - 6, 22, 6), hexc(0x3A3030))
    p.fill(*poly([(w / 2 - 18, 20), (w / 2 + 18, 20), (w / 2 + 30, 66), (w / 2 - 30, 66)]), shade_c)
    return p


def wall_clock(d=90, face=hexc(0xFBF6EA), rim=hexc(0x7A4E30), hour=10, minute=10):
    p = Pic(d, d)
    c = d / 2
    p.fill(*circle(c, c, c - 2), rim)
    p.fill(*circle(c, c, c - 9), face)
    for k in range(12):
        a = k * math.pi / 6
        p.fill(*circle(c + math.sin(a) * (c - 16), c - math.cos(a) * (c - 16), 2), shade(rim, -0.3))
    ah = (hour % 12 + minute / 60) * math.pi / 6
    am = minute * math.pi / 30
    p.fill(*line(c, c, c + math.sin(ah) * c * 0.45, c - math.cos(ah) * c * 0.45, 3), hexc(0x2A2020))
    p.fill(*line(c, c, c + math.sin(am) * c * 0.65, c - math.cos(am) * c * 0.65, 2), hexc(0x2A2020))
    p.fill(*circle(c, c, 4), hexc(0xC0392B))
    return p


def plant(w=90, h=130, pot=hexc(0xC0643A), leaves=hexc(0x4A9A5A), flower=None, wilted=False):
    p = Pic(w, h)
    p.fill(*poly([(22, 82), (68, 82), (62, h - 2), (28, h - 2)]), pot)
    p.fill(*box(w / 2, 84, 26, 5, 2), shade(pot, -0.15))
    rnd = random.Random(int(w + h))
    for k in range(7):
        a = -math.pi / 2 + (k - 3) * 0.38
        ln = rnd.uniform(40, 62) * (0.6 if wilted else 1)
        ex, ey = w / 2 + math.cos(a) * ln, 80 + math.sin(a) * ln
        if wilted:
            ey = 80 + abs(math.sin(a)) * 10 + 12
            ex = w / 2 + (k - 3) * 9
        p.fill(*line(w / 2, 80, ex, ey, 1.5), shade(leaves, -0.2))
        p.fill(*ellipse(ex, ey, 9, 5), shade(leaves, rnd.uniform(-0.2, 0.1) - (0.3 if wilted else 0)))
    if flower:
        for k in range(6):
            a = k * math.pi / 3
            p.fill(*circle(w / 2 + math.cos(a) * 9, 24 + math.sin(a) * 9, 7), flower)
        p.fill(*circle(w / 2, 24, 6), hexc(0xF2C94C))
    return p


def parcel(w=90, h=76, paper=hexc(0xC89A66), string=hexc(0xF2ECE0), label=True):
    p = Pic(w, h)
    p.fill(*ellipse(w / 2, h - 3, w * 0.44, 4), hexc(0x000000, 0.25), soft=3)
    p.fill(*box(w / 2, h / 2 + 4, w / 2 - 4, h / 2 - 8, 3), paper)
    p.fill(*box(w / 2, h / 2 + 4, w / 2 - 4, 3), string)
    p.fill(*box(w / 2, h / 2 + 4, 3, h / 2 - 8), string)
    p.fill(*ellipse(w / 2 - 7, 10, 8, 5), string)
    p.fill(*ellipse(w / 2 + 7, 10, 8, 5), string)
    if label:
        p.fill(*box(w * 0.28, h * 0.72, 12, 7, 1), hexc(0xFBF6EA))
        p.fill(*box(w * 0.28, h * 0.7, 8, 1), hexc(0x6A6A6A))
        p.fill(*box(w * 0.28, h * 0.75, 6, 1), hexc(0x6A6A6A))
    return p


def letter(w=70, h=50, paper=hexc(0xF4EEDC), seal=hexc(0xA8323A)):
    p = Pic(w, h)
    p.fill(*box(w / 2, h / 2, w / 2 - 3, h / 2 - 3, 2), paper)
    p.fill(*poly([(4, 5), (w / 2, h / 2 + 2), (w - 4, 5)]), shade(paper, -0.12))
    p.fill(*circle(w / 2, h / 2 + 2, 6), seal)
    return p


def umbrella(w=110, h=150, cloth=hexc(0xC0392B), open_=True):
    p = Pic(w, h)
    if open_:
        p.fill(lambda x, y: math.hypot(x - w / 2, (y - 60) * 1.4) - 52 if y < 60 else 1,
               (0, 0, w, 62), cloth)
        for k in range(5):
            x = 8 + k * (w - 16) / 4
            p.fill(*ellipse(x, 60, (w - 16) / 8, 6), hexc(0, 0) if False else shade(cloth, -0.2))
        p.fill(*box(w / 2, 100, 2.5, 42), hexc(0x3A3030))
        p.fill(lambda x, y: abs(math.hypot(x - w / 2 - 8, y - 140) - 8) - 2.5 if y > 140 else 9,
               (w / 2 - 2, 138, w / 2 + 18, 150), hexc(0x3A3030))
    else:
        p.fill(*poly([(w / 2 - 12, 20), (w / 2 + 12, 20), (w / 2 + 3, 120), (w / 2 - 3, 120)]), cloth)
        p.fill(*box(w / 2, 14, 2, 8), hexc(0x3A3030))
        p.fill(lambda x, y: abs(math.hypot(x - w / 2 - 8, y - 130) - 8) - 2.5 if y > 130 else 9,
               (w / 2 - 2, 120, w / 2 + 18, 142), hexc(0x3A3030))
        p.fill(*box(w / 2, 124, 2.5, 8), hexc(0x3A3030))
    return p


def cup(w=60, h=56, c=hexc(0xF2ECE0), steam=True):
    p = Pic(w, h)
    p.fill(*box(26, 38, 18, 16, 6), c)
    p.fill(lambda x, y: abs(math.hypot(x - 46, y - 36) - 7) - 2.5, (36, 26, 56, 46), c)
    p.fill(*ellipse(26, 24, 18, 4), shade(c, -0.5))
    if steam:
        for k in (-6, 6):
            p.fill(*line(26 + k, 16, 26 + k + 3, 4, 1.5), hexc(0xFFFFFF, 0.5))
    return p


def box_crate(w=110, h=90, wood=hexc(0xB08050)):
    p = Pic(w, h)
    p.fill(*box(w / 2, h / 2, w / 2 - 3, h / 2 - 3, 2), wood)
    for y in (h * 0.35, h * 0.66):
        p.fill(*box(w / 2, y, w / 2 - 3, 1.2), shade(wood, -0.35))
    p.fill(*line(8, 8, w - 8, h - 8, 4), shade(wood, -0.15))
    return p


def bench(w=240, h=110, wood=hexc(0x8A5A3A), iron=hexc(0x2E2E36)):
    p = Pic(w, h)
    for y in (24, 40):
        p.fill(*box(w / 2, y, w / 2 - 6, 6, 2), wood)
    p.fill(*box(w / 2, 66, w / 2 - 2, 7, 2), shade(wood, 0.1))
    for x in (26, w - 26):
        p.fill(*box(x, 70, 5, 38, 2), iron)
        p.fill(*box(x, 44, 4, 26, 2), iron)
    return p


def suitcase(w=110, h=100, c=hexc(0x7A4A8A)):
    p = Pic(w, h)
    p.fill(lambda x, y: abs(math.hypot(x - w / 2, y - 22) - 12) - 3 if y < 22 else 9,
           (w / 2 - 16, 8, w / 2 + 16, 24), hexc(0x3A3030))
    p.fill(*box(w / 2, 60, w / 2 - 4, 36, 8), c)
    for x in (w * 0.3, w * 0.7):
        p.fill(*box(x, 60, 4, 36), shade(c, -0.3))
    p.fill(*box(w * 0.7, 48, 10, 7, 1), hexc(0xFBF6EA))
    return p


def mailbox(w=90, h=200, c=hexc(0x2E7D4F)):
    p = Pic(w, h)
    p.fill(*box(w / 2, 140, 6, 58), hexc(0x3A3030))
    p.fill(*box(w / 2, 58, 38, 34, 16), c)
    p.fill(*box(w / 2, 50, 22, 4, 2), hexc(0x1A1A1A))
    p.fill(*box(w / 2, 74, 12, 6, 2), hexc(0xF2C94C))
    return p


def piano(w=220, h=190, wood=hexc(0x2A1E1A)):
    p = Pic(w, h)
    p.fill(*box(w / 2, 70, w / 2 - 4, 66, 4), wood)
    p.fill(*box(w / 2, 120, w / 2 - 4, 12, 2), hexc(0xF8F4EA))
    for k in range(1, 20):
        x = 4 + k * (w - 8) / 20
        p.fill(*box(x, 120, 0.6, 12), hexc(0x8A8A8A))
        if k % 7 not in (3, 0):
            p.fill(*box(x, 114, 3, 6, 1), hexc(0x111111))
    for x in (20, w - 20):
        p.fill(*box(x, 160, 7, 28, 2), wood)
    p.fill(*box(w / 2, 34, 30, 18, 2), hexc(0xF2ECE0))  # sheet music
    for k in range(4):
        p.fill(*box(w / 2, 24 + k * 6, 24, 0.6), hexc(0x555555))
    return p


def bed(w=300, h=170, cover=hexc(0x6A8FC8), wood=hexc(0x8A5A3A), lump=False):
    p = Pic(w, h)
    p.fill(*box(24, 70, 16, 66, 4), wood)
    p.fill(*box(w / 2 + 10, 120, w / 2 - 24, 26, 4), shade(wood, -0.1))
    p.fill(*ellipse(70, 82, 40, 18), hexc(0xF8F4EA))
    p.fill(*box(w / 2 + 30, 100, w / 2 - 40, 24, 10), cover)
    if lump:
        p.fill(*ellipse(w / 2 + 30, 82, 70, 22), cover)
    for k in range(5):
        p.fill(*box(w / 2 + 30 - 80 + k * 40, 100, 1, 22), shade(cover, -0.15))
    return p


def sofa(w=260, h=140, c=hexc(0x8A4A5A)):
    p = Pic(w, h)
    p.fill(*box(w / 2, 50, w / 2 - 20, 36, 14), shade(c, -0.1))
    p.fill(*box(w / 2, 92, w / 2 - 10, 24, 10), c)
    for x in (18, w - 18):
        p.fill(*box(x, 80, 16, 40, 12), shade(c, 0.08))
    for x in (40, w - 40):
        p.fill(*box(x, 128, 5, 10, 2), hexc(0x3A2A20))
    return p


def lantern(w=60, h=100, glow=hexc(0xFFD98A)):
    p = Pic(w, h)
    p.fill(*circle(w / 2, 56, 34), hexc(0xFFE7A8, 0.25), soft=16)
    p.fill(lambda x, y: abs(math.hypot(x - w / 2, y - 16) - 8) - 2 if y < 16 else 9,
           (w / 2 - 11, 6, w / 2 + 11, 18), hexc(0x3A3030))
    p.fill(*box(w / 2, 22, 14, 5, 2), hexc(0x3A3030))
    p.fill(*box(w / 2, 56, 16, 30, 5), glow)
    p.fill(*box(w / 2, 56, 16, 1.5), hexc(0x3A3030, 0.6))
    p.fill(*box(w / 2, 56, 1.5, 30), hexc(0x3A3030, 0.6))
    p.fill(*box(w / 2, 90, 18, 4, 2), hexc(0x3A3030))
    return p


def bicycle(w=200, h=130, frame=hexc(0x2F6FA8)):
    p = Pic(w, h)
    for cx in (45, 155):
        ring_ = circle(cx, 90, 34)
        p.fill(lambda x, y, f=ring_[0]: abs(f(x, y)) - 3, ring_[1], hexc(0x222222))
        p.fill(*circle(cx, 90, 4), hexc(0x888888))
    for a, b in (((45, 90), (95, 90)), ((95, 90), (80, 50)), ((80, 50), (140, 50)),
                 ((140, 50), (95, 90)), ((140, 50), (155, 90)), ((45, 90), (80, 50)),
                 ((140, 50), (135, 30))):
        p.fill(*line(a[0], a[1], b[0], b[1], 3), frame)
    p.fill(*box(78, 44, 14, 4, 2), hexc(0x2A2020))  # saddle
    p.fill(*line(125, 28, 148, 28, 3), hexc(0x2A2020))  # handlebar
    p.fill(*box(170, 40, 20, 14, 2), hexc(0xB08050))  # basket
    return p


def teapot(w=90, h=70, c=hexc(0x4A8AB0)):
    p = Pic(w, h)
    p.fill(*ellipse(42, 44, 28, 22), c)
    p.fill(*poly([(64, 40), (86, 24), (84, 30), (66, 50)]), c)
    p.fill(lambda x, y: abs(math.hypot(x - 14, y - 42) - 10) - 3, (0, 28, 28, 56), c)
    p.fill(*box(42, 22, 12, 3, 1), shade(c, -0.3))
    p.fill(*circle(42, 16, 4), shade(c, -0.3))
    p.fill(*ellipse(36, 38, 8, 5), shade(c, 0.35))
    return p


def book(w=70, h=50, c=hexc(0x8A3A3A)):
    p = Pic(w, h)
    p.fill(*box(w / 2, h / 2 + 4, w / 2 - 4, h / 2 - 10, 2), hexc(0xF4EEDC))
    p.fill(*box(w / 2, h / 2, w / 2 - 4, h / 2 - 10, 2), c)
    p.fill(*box(w / 2, h / 2, w / 2 - 12, 2), hexc(0xE0C070))
    return p


def key(w=70, h=34, c=hexc(0xE0B040)):
    p = Pic(w, h)
    ring_ = circle(14, h / 2, 10)
    p.fill(lambda x, y, f=ring_[0]: abs(f(x, y)) - 3.5, ring_[1], c)
    p.fill(*box(42, h / 2, 20, 3), c)
    p.fill(*box(56, h / 2 + 6, 3, 5), c)
    p.fill(*box(48, h / 2 + 5, 3, 4), c)
    return p


def photo(w=80, h=70, frame=hexc(0xFBF6EA)):
    p = Pic(w, h)
    p.fill(*box(w / 2, h / 2, w / 2 - 3, h / 2 - 3, 2), frame)
    p.fill(*box(w / 2, h / 2 - 4, w / 2 - 9, h / 2 - 13), hexc(0x9AC0D8))
    p.fill(*circle(w / 2 - 10, h / 2 - 6, 6), hexc(0xE8C4A0))
    p.fill(*circle(w / 2 + 10, h / 2 - 6, 6), hexc(0xE8C4A0))
    p.fill(*box(w / 2 - 10, h / 2 + 8, 8, 8, 2), hexc(0xC0463A))
    p.fill(*box(w / 2 + 10, h / 2 + 8, 8, 8, 2), hexc(0x3A6AB8))
    return p


def oven(w=160, h=170, c=hexc(0x8A4A3A), fire=True):
    """A brick bread oven with an arched mouth."""
    p = Pic(w, h)
    p.fill(*box(w / 2, h / 2 + 10, w / 2 - 4, h / 2 - 12, 10), c)
    for r in range(7):
        y = 36 + r * 18
        for k in range(5):
            x = 14 + k * 34 + (r % 2) * 17
            if x < w - 14:
                p.fill(*box(x, y, 14, 7, 2), shade(c, -0.12 if (r + k) % 2 else 0.06))
    p.fill(lambda x, y: math.hypot(x - w / 2, max(0, 110 - y) * 1.2) - 42 if y < 140 else 1,
           (w / 2 - 42, 60, w / 2 + 42, 140), hexc(0x1A1010))
    if fire:
        p.fill(*ellipse(w / 2, 128, 36, 12), hexc(0xF0A24E, 0.8), soft=6)
        p.fill(*ellipse(w / 2, 130, 24, 7), hexc(0xFFE7A8))
    return p


def smoke(p, x, y, k=5, c=hexc(0x8A8A8A, 0.45)):
    for i in range(k):
        p.fill(*circle(x + math.sin(i * 1.3) * 10, y - i * 16, 10 + i * 4), c, soft=4)
