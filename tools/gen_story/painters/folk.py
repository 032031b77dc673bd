"""Shared figures of the painters of levels s13-s24: people, animals and a few shapes the drawing
kit lacks, in one flat, rounded look (pixels, y down; every function paints onto a Pic).

What a player sees of a level: the director sizes the camera to the screen, so a phone shows about
6 x 10.7 units (+-3 x +-5.3 at 720x1280; taller phones more height, tablets +-4.3 x +-5.7), the
HUD covers the top 1.2 units and the dialogue bar the bottom 1.5. These levels are composed for a
view 8 units wide and placed at 3/4: props at 0.75 of their laid-out place and size, the
background on a framed() canvas at scale 1.5, so its middle 480 x 720 pixels fill 7.2 x 10.8
units and its carried-out edges reach the camera's zoom limits (+-4.8 x +-7.2)."""
import math

from paint import box, circle, ellipse, hexc, line, mix, poly

SKIN = hexc(0xF1C9A5)
SKIN_OLD = hexc(0xE6BC98)
INK = hexc(0x2B2230)
BLUSH = hexc(0xF08A8A, 0.45)


def arc(cx, cy, r, a0, a1, w):
    """A stroke along a circle from angle a0 to a1 (degrees, 0 = right, 90 = down), w half wide."""
    a0, a1 = math.radians(a0), math.radians(a1)
    ends = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in (a0, a1)]

    def sdf(x, y):
        a = math.atan2(y - cy, x - cx)
        while a < a0:
            a += 2 * math.pi
        if a <= a1:
            return abs(math.hypot(x - cx, y - cy) - r) - w
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - w
    return sdf, (cx - r - w, cy - r - w, cx + r + w, cy + r + w)


def full(p):
    return (lambda x, y: -1), (0, 0, p.w, p.h)


def vgrad(p, top, bottom, y0=0, y1=None, x0=0, x1=None):
    """A vertical gradient over a band of the picture."""
    x1 = p.w if x1 is None else x1
    y1 = p.h if y1 is None else y1
    p.fill(*box((x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2),
           lambda x, y: mix(top, bottom, (y - y0) / max(1, y1 - y0)))


def shadow(p, cx, cy, rx, ry=None, a=0.3):
    p.fill(*ellipse(cx, cy, rx, ry or rx * 0.22), hexc(0x000000, a), soft=4)


def face(p, cx, cy, r, mood="smile", eyes_closed=False, old=False):
    """Eyes, mouth and cheeks on a head of radius r centred at (cx, cy)."""
    ex, ey, er = r * 0.36, cy + r * 0.05, max(1.4, r * 0.11)
    for s in (-1, 1):
        if eyes_closed:
            p.fill(*arc(cx + s * ex, ey - er * 0.5, er * 1.4, 20, 160, er * 0.45), INK)
        else:
            p.fill(*circle(cx + s * ex, ey, er), INK)
            p.fill(*circle(cx + s * ex + er * 0.35, ey - er * 0.35, er * 0.35), hexc(0xFFFFFF, 0.9))
        p.fill(*circle(cx + s * r * 0.58, cy + r * 0.38, r * 0.16), BLUSH, soft=2)
        if old:
            p.fill(*line(cx + s * (ex + er * 1.6), ey - er * 0.4, cx + s * (ex + er * 2.6), ey + er * 0.4,
                         0.8), hexc(0x9A7560, 0.7))
    my, mw = cy + r * 0.45, r * 0.22
    if mood == "smile":
        p.fill(*arc(cx, my - mw, mw, 30, 150, max(0.9, r * 0.05)), INK)
    elif mood == "open":
        p.fill(*ellipse(cx, my, mw * 0.7, mw * 0.55), hexc(0x7A2E3A))
    elif mood == "worried":
        p.fill(*arc(cx, my + mw * 0.8, mw, 210, 330, max(0.9, r * 0.05)), INK)
    else:
        p.fill(*line(cx - mw * 0.7, my, cx + mw * 0.7, my, max(0.9, r * 0.05)), INK)


def person(p, cx, top, s=1.0, skin=SKIN, shirt=hexc(0x4F7CAC), legs=hexc(0x34405A),
           hair=hexc(0x3A2A22), hair_style="short", dress=False, mood="smile", old=False,
           arms="down", hat=None, apron=None, eyes_closed=False, shoes=hexc(0x2A2226)):
    """A standing person, head top at `top`, about 200*s pixels tall. arms: down, up (both
    raised), wave (right arm up), hold (both forward at the waist)."""
    hr = 24 * s
    hx, hy = cx, top + hr
    body_top, body_bot = hy + hr * 0.9, hy + hr + 86 * s
    shadow(p, cx, top + 202 * s, 40 * s)
    # Legs, then the body over them.
    if not dress:
        for dx in (-11, 11):
            p.fill(*box(cx + dx * s, body_bot + 26 * s, 8 * s, 30 * s, 4 * s), legs)
    else:
        for dx in (-9, 9):
            p.fill(*box(cx + dx * s, body_bot + 30 * s, 4.5 * s, 24 * s, 2 * s), skin)
    for dx in (-11, 11):
        p.fill(*ellipse(cx + dx * s * 1.1, top + 196 * s, 12 * s, 6 * s), shoes)
    sw = 30 * s if not dress else 28 * s
    flare = 8 * s if not dress else 26 * s
    p.fill(*poly([(cx - sw + 4 * s, body_top), (cx + sw - 4 * s, body_top),
                  (cx + sw + flare * 0.5, body_bot + (10 * s if dress else 0)),
                  (cx - sw - flare * 0.5, body_bot + (10 * s if dress else 0))]), shirt)
    p.fill(*ellipse(cx, body_top + 4 * s, sw - 2 * s, 10 * s), shirt)
    if apron:
        p.fill(*box(cx, body_top + 56 * s, 20 * s, 34 * s, 5 * s), apron)
        p.fill(*line(cx - 18 * s, body_top + 24 * s, cx + 18 * s, body_top + 24 * s, 2 * s), apron)
    # Arms.
    sl, sr = (cx - sw + 2 * s, body_top + 10 * s), (cx + sw - 2 * s, body_top + 10 * s)
    hands = {
        "down": [(cx - sw - 8 * s, body_top + 70 * s), (cx + sw + 8 * s, body_top + 70 * s)],
        "up": [(cx - sw - 24 * s, body_top - 44 * s), (cx + sw + 24 * s, body_top - 44 * s)],
        "wave": [(cx - sw - 8 * s, body_top + 70 * s), (cx + sw + 26 * s, body_top - 40 * s)],
        "hold": [(cx - 14 * s, body_top + 48 * s), (cx + 14 * s, body_top + 48 * s)],
    }[arms]
    for sh, hd in zip((sl, sr), hands):
        p.fill(*line(sh[0], sh[1], hd[0], hd[1], 8 * s), shirt)
        p.fill(*circle(hd[0], hd[1], 7 * s), skin)
    # Neck, head, hair.
    p.fill(*box(cx, hy + hr * 0.9, 8 * s, 8 * s), skin)
    if hair_style == "long":
        p.fill(*box(hx, hy + hr * 0.5, hr * 1.08, hr * 1.1, hr * 0.5), hair)
    p.fill(*circle(hx, hy, hr), skin)
    if hair_style in ("short", "long"):
        p.fill(*poly([(hx - hr * 1.02, hy + hr * 0.05), (hx - hr * 0.9, hy - hr * 0.7),
                      (hx - hr * 0.2, hy - hr * 1.1), (hx + hr * 0.7, hy - hr * 0.85),
                      (hx + hr * 1.04, hy + hr * 0.05), (hx + hr * 0.6, hy - hr * 0.45),
                      (hx - hr * 0.3, hy - hr * 0.35)]), hair)
    elif hair_style == "bun":
        p.fill(*circle(hx, hy - hr * 1.05, hr * 0.45), hair)
        p.fill(*arc(hx, hy, hr * 0.92, 190, 350, hr * 0.16), hair)
    elif hair_style == "bald":
        p.fill(*arc(hx, hy + hr * 0.1, hr * 0.98, 150, 210, hr * 0.12), hair)
        p.fill(*arc(hx, hy + hr * 0.1, hr * 0.98, 330, 390, hr * 0.12), hair)
    elif hair_style == "pigtails":
        for sx in (-1, 1):
            p.fill(*circle(hx + sx * hr * 1.1, hy + hr * 0.1, hr * 0.38), hair)
        p.fill(*arc(hx, hy, hr * 0.92, 190, 350, hr * 0.2), hair)
    face(p, hx, hy, hr, mood, eyes_closed, old)
    if old:
        p.fill(*box(hx, hy + hr * 0.05, hr * 0.62, 1.2 * s), hexc(0x222222, 0.0))
    if hat == "chef":
        p.fill(*box(hx, hy - hr * 0.9, hr * 0.8, hr * 0.25, 3 * s), hexc(0xFFFFFF))
        for dx in (-0.45, 0, 0.45):
            p.fill(*circle(hx + dx * hr, hy - hr * 1.35, hr * 0.45), hexc(0xFFFFFF))
    elif hat == "cap":
        p.fill(*ellipse(hx, hy - hr * 0.55, hr * 1.0, hr * 0.55), hexc(0x2F4A6E))
        p.fill(*ellipse(hx + hr * 0.6, hy - hr * 0.3, hr * 0.7, hr * 0.18), hexc(0x22364F))
    elif hat == "straw":
        p.fill(*ellipse(hx, hy - hr * 0.55, hr * 1.6, hr * 0.3), hexc(0xE2C271))
        p.fill(*ellipse(hx, hy - hr * 0.8, hr * 0.8, hr * 0.45), hexc(0xD4B25E))
        p.fill(*box(hx, hy - hr * 0.62, hr * 0.8, hr * 0.08), hexc(0xA0463A))
    return hands


def glasses(p, cx, cy, r, colour=INK):
    for s in (-1, 1):
        p.fill(*arc(cx + s * r * 0.36, cy + r * 0.05, r * 0.22, 0, 360, r * 0.04), colour)
    p.fill(*line(cx - r * 0.14, cy, cx + r * 0.14, cy, r * 0.03), colour)


def cat(p, cx, cy, s=1.0, fur=hexc(0xE59A4A), stripe=hexc(0xC0702C), asleep=False, back=False):
    """A sitting cat, its body centre at (cx, cy), about 90*s wide."""
    shadow(p, cx, cy + 34 * s, 40 * s)
    p.fill(*line(cx + 26 * s, cy + 28 * s, cx + 48 * s, cy + 4 * s, 6 * s), fur)
    p.fill(*ellipse(cx, cy + 6 * s, 32 * s, 28 * s), fur)
    for i in range(3):
        p.fill(*arc(cx, cy + 6 * s, (14 + i * 7) * s, 200, 250, 2 * s), stripe)
    hx, hy = cx - 4 * s, cy - 26 * s
    p.fill(*poly([(hx - 20 * s, hy - 6 * s), (hx - 16 * s, hy - 28 * s), (hx - 4 * s, hy - 16 * s)]), fur)
    p.fill(*poly([(hx + 20 * s, hy - 6 * s), (hx + 16 * s, hy - 28 * s), (hx + 4 * s, hy - 16 * s)]), fur)
    p.fill(*ellipse(hx, hy, 22 * s, 19 * s), fur)
    if back:
        for i in (-1, 1):
            p.fill(*line(hx + i * 6 * s, hy - 14 * s, hx + i * 8 * s, hy - 4 * s, 2 * s), stripe)
        return
    p.fill(*poly([(hx - 17 * s, hy - 10 * s), (hx - 15 * s, hy - 22 * s), (hx - 8 * s, hy - 14 * s)]),
           hexc(0xF4B7B0))
    p.fill(*poly([(hx + 17 * s, hy - 10 * s), (hx + 15 * s, hy - 22 * s), (hx + 8 * s, hy - 14 * s)]),
           hexc(0xF4B7B0))
    for sx in (-1, 1):
        if asleep:
            p.fill(*arc(hx + sx * 8 * s, hy - 1 * s, 4 * s, 20, 160, 1.2 * s), INK)
        else:
            p.fill(*ellipse(hx + sx * 8 * s, hy, 3.4 * s, 4.2 * s), hexc(0x3E6B2A))
            p.fill(*ellipse(hx + sx * 8 * s, hy, 1.2 * s, 3.6 * s), INK)
        p.fill(*line(hx + sx * 6 * s, hy + 7 * s, hx + sx * 24 * s, hy + 4 * s, 0.7 * s), hexc(0xFFFFFF, 0.8))
        p.fill(*line(hx + sx * 6 * s, hy + 9 * s, hx + sx * 24 * s, hy + 11 * s, 0.7 * s), hexc(0xFFFFFF, 0.8))
    p.fill(*poly([(hx - 3 * s, hy + 5 * s), (hx + 3 * s, hy + 5 * s), (hx, hy + 8 * s)]), hexc(0xD86A7A))
    p.fill(*ellipse(cx - 10 * s, cy + 30 * s, 8 * s, 5 * s), fur)
    p.fill(*ellipse(cx + 8 * s, cy + 30 * s, 8 * s, 5 * s), fur)


def puppy(p, cx, cy, s=1.0, fur=hexc(0xF3E2C4), patch=hexc(0xB98A5A), collar=hexc(0xD04A4A)):
    """A sitting puppy, its body centre at (cx, cy), with a collar and a bell."""
    shadow(p, cx, cy + 38 * s, 42 * s)
    p.fill(*line(cx + 24 * s, cy + 24 * s, cx + 44 * s, cy + 6 * s, 5 * s), fur)  # tail
    p.fill(*ellipse(cx, cy + 10 * s, 28 * s, 30 * s), fur)
    p.fill(*ellipse(cx + 10 * s, cy + 4 * s, 12 * s, 14 * s), patch)
    for dx in (-12, 10):
        p.fill(*ellipse(cx + dx * s, cy + 36 * s, 9 * s, 6 * s), fur)
    hx, hy = cx - 2 * s, cy - 30 * s
    p.fill(*ellipse(hx, hy, 26 * s, 22 * s), fur)
    p.fill(*ellipse(hx - 24 * s, hy + 4 * s, 9 * s, 18 * s), patch)  # ears
    p.fill(*ellipse(hx + 24 * s, hy + 4 * s, 9 * s, 18 * s), patch)
    p.fill(*ellipse(hx + 9 * s, hy - 4 * s, 9 * s, 8 * s), patch)
    for sx in (-1, 1):
        p.fill(*circle(hx + sx * 9 * s, hy - 2 * s, 3.4 * s), INK)
        p.fill(*circle(hx + sx * 9 * s + 1.2 * s, hy - 3.2 * s, 1.1 * s), hexc(0xFFFFFF))
    p.fill(*ellipse(hx, hy + 10 * s, 10 * s, 7 * s), hexc(0xFFF6E6))
    p.fill(*ellipse(hx, hy + 6 * s, 4.5 * s, 3.4 * s), INK)
    p.fill(*ellipse(hx, hy + 15 * s, 3 * s, 3.6 * s), hexc(0xE8747E))  # tongue
    p.fill(*box(cx, cy - 10 * s, 18 * s, 3 * s, 2 * s), collar)
    p.fill(*circle(cx, cy - 4 * s, 4 * s), hexc(0xF2C94C))


def bird(p, cx, cy, s=1.0, body=hexc(0xB5B0A5), belly=hexc(0xECE6DA), beak=hexc(0xE8A23A),
         neck=0, facing=1):
    """A round bird (goose when neck > 0) standing, its body centre at (cx, cy)."""
    f = facing
    shadow(p, cx, cy + 30 * s, 34 * s)
    for dx in (-6, 8):
        p.fill(*line(cx + dx * s, cy + 16 * s, cx + dx * s, cy + 30 * s, 2 * s), beak)
    p.fill(*poly([(cx - f * 28 * s, cy - 2 * s), (cx - f * 46 * s, cy - 10 * s), (cx - f * 34 * s, cy + 8 * s)]), body)
    p.fill(*ellipse(cx, cy, 32 * s, 22 * s), body)
    p.fill(*ellipse(cx + f * 6 * s, cy + 8 * s, 22 * s, 12 * s), belly)
    p.fill(*ellipse(cx - f * 6 * s, cy - 2 * s, 18 * s, 10 * s), mix(body, hexc(0x000000), 0.18))
    hx, hy = cx + f * 22 * s, cy - 16 * s - neck * s
    if neck:
        p.fill(*line(cx + f * 18 * s, cy - 8 * s, hx, hy, 7 * s), hexc(0x2A2A2A))
        p.fill(*line(hx - f * 1 * s, hy + 8 * s, hx + f * 2 * s, hy + 16 * s, 4 * s), hexc(0xF4F4F0))
    p.fill(*circle(hx, hy, 11 * s), hexc(0x2A2A2A) if neck else body)
    p.fill(*poly([(hx + f * 8 * s, hy - 3 * s), (hx + f * 22 * s, hy + 1 * s), (hx + f * 8 * s, hy + 4 * s)]), beak)
    p.fill(*circle(hx + f * 3 * s, hy - 3 * s, 2.2 * s), hexc(0xFFFFFF) if neck else INK)
    if neck:
        p.fill(*circle(hx + f * 3 * s, hy - 3 * s, 1.2 * s), INK)


def zzz(p, x, y, s=1.0, colour=hexc(0xFFFFFF, 0.9)):
    for i in range(3):
        sz = (4 + i * 2) * s
        zx, zy = x + i * 10 * s, y - i * 12 * s
        p.fill(*line(zx - sz, zy - sz, zx + sz, zy - sz, 1.2 * s), colour)
        p.fill(*line(zx + sz, zy - sz, zx - sz, zy + sz, 1.2 * s), colour)
        p.fill(*line(zx - sz, zy + sz, zx + sz, zy + sz, 1.2 * s), colour)


def glow(p, cx, cy, r, colour, a=0.25):
    p.fill(*circle(cx, cy, r), hexc(colour, a), soft=r * 0.6)


def framed(p, mx=80, my=120):
    """The picture on a larger canvas, its edge rows and columns carried out into the margins:
    a background drawn for the level's middle that still covers a wide or tall screen and the
    camera's zoom limits. Levels place it at scale 1.5 (the middle 480 x 720 is 7.2 x 10.8 units)."""
    from paint import Pic
    w, h = p.w + 2 * mx, p.h + 2 * my
    out = Pic(w, h)
    for y in range(h):
        sy = min(p.h - 1, max(0, y - my))
        for x in range(w):
            sx = min(p.w - 1, max(0, x - mx))
            out.px[y * w + x] = list(p.px[sy * p.w + sx])
    return out
