"""The game's palette: warm wood and honey for the day scenes, plum and lamp-light for the night,
one ink for lines and shadows and one paper for highlights. Picture tools tint towards these so
generated and drawn art share one look."""

INK = 0x2A1A10  # lines, outlines and the darkest shadow
PAPER = 0xFFF3C4  # the lightest highlight

# Named hues a picture can be tinted to; "palette" pulls each colour to the nearest of them.
HUES = {
    "wood": 0x8A5A34,
    "bark": 0x6B4024,
    "honey": 0xF2C94C,
    "sand": 0xE2B98A,
    "skin": 0xE8C4A0,
    "brick": 0xC9473D,
    "rose": 0xE8566B,
    "coral": 0xE58A5A,
    "leaf": 0x56A85A,
    "moss": 0x3F8A48,
    "pine": 0x4F7D5B,
    "sky": 0x7FB8D9,
    "sea": 0x3E7CA8,
    "plum": 0x4A3A6E,
    "night": 0x2A2850,
    "lamp": 0xFFC96B,
    "stone": 0x9A8E86,
    "slate": 0x5B4E5E,
    "cream": 0xF4EEDC,
}


def rgb(v):
    return (v >> 16 & 255, v >> 8 & 255, v & 255)
