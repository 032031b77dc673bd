"""Level s12, the raven comes back: the street of s1 at dawn (its night picture warmed by the
sunrise), the woman back with her suitcase; the stranger, the door, the cat and the raven are
s1's own pictures."""
import s1
from common import person, suitcase
from paint import Pic, circle, hexc, mix


def background():
    p = s1.background()
    top, low = hexc(0xFF9A6A, 0.50), hexc(0xFFD8A0, 0.22)
    p.fill(lambda x, y: -1, (0, 0, p.w, p.h), lambda x, y: mix(top, low, y / p.h))
    p.fill(*circle(120, 330, 140), hexc(0xFFE0A0, 0.25), soft=80)  # the sun behind the houses
    return p


def woman():
    return person(hexc(0x2F6A8A), hair=hexc(0x3A2218), style="long", skirt=True,
                  scarf=hexc(0xF2C94C))


def pictures():
    return [("street", background()), ("woman", woman()),
            ("suitcase", suitcase(110, 100, hexc(0xC0463A)))]
