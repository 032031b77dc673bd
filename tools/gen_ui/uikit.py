"""Shared building blocks of the panel prefabs: rect transforms, images, texts, buttons, boxes."""
import json
import os
import re

ATLAS = "Img/UI/ui#"
BROWN = "#5A3A22"
WHITE = "#FFFFFF"
SHADOW = [0, 0, 0, 0.35]
TEXT_FOLDER = os.path.join("Configs", "UIText")


class Key(str):
    """A UI text key: labels made with it show its text in the device language."""


_texts = {}


def tr(key, zh, en, **more):
    """Declares a UI text (Chinese, English; zh_hk, jp, ko optional) and returns its key. Texts
    that code sets at run time are declared the same way, without a label."""
    langs = {"zh-cn": zh, "zh-hk": more.pop("zh_hk", zh), "en": en}
    langs.update(more)
    if _texts.get(key, langs) != langs:
        raise ValueError(f"UI text '{key}' declared twice with different texts")
    _texts[key] = langs
    return Key(key)


def take_texts():
    """The texts declared since the last call, as table records sorted by key."""
    records = [{"Key": k, "LangTxt": v} for k, v in sorted(_texts.items())]
    _texts.clear()
    return records


def write_texts(records, assets, name):
    """One UI text table, one record per line."""
    path = os.path.join(assets, "Resources", TEXT_FOLDER, name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    lines = [json.dumps(r, ensure_ascii=False) for r in records]
    with open(path, "w", encoding="utf-8") as f:
        f.write("[\n  " + ",\n  ".join(lines) + "\n]\n")
    return path


def has_words(s):
    """Words a player reads (any Chinese, two Latin letters in a row) belong in a keyed text."""
    return bool(re.search(r"[\u3000-\u9fff]|[A-Za-z]{2}", s))


def lang_text(s):
    """The components of a label showing s: a key picks its text by language; other strings are
    placeholders that code fills (numbers, symbols)."""
    if isinstance(s, Key):
        return [{"type": "Text", "text": str(s)}, {"type": "TQLangText", "m_Key": str(s)}]
    if has_words(s):
        raise ValueError(f"label text {s!r} is written in one language; declare it with tr()")
    return [{"type": "Text", "text": s}]


def num(v):
    return int(v) if float(v).is_integer() else round(v, 3)


def vec(v):
    return [num(x) for x in v]


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": vec(anchor), "anchorMax": vec(anchor_max or anchor),
            "pivot": vec(pivot), "anchoredPosition": vec(pos), "sizeDelta": vec(size)}


def stretch(inset=(0, 0, 0, 0)):
    left, top, right, bottom = inset
    # offsetMin = (left, bottom), offsetMax = (-right, -top) with the pivot in the middle.
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": vec([(left - right) / 2, (bottom - top) / 2]),
            "sizeDelta": vec([-(left + right), -(top + bottom)])}


def node(name, transform, components=(), children=(), active=True):
    n = {"name": name, "transform": transform}
    if not active:
        n["active"] = False
    if components:
        # A label's text comes as a list of components (the text and its key).
        flat = []
        for c in components:
            flat.extend(c if isinstance(c, list) else [c])
        n["components"] = flat
    if children:
        n["children"] = list(children)
    return n


def image(sprite=None, color=None, sliced=False, raycast=True):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = ATLAS + sprite
    if sliced:
        c["imageType"] = "Sliced"
    if color is not None:
        c["color"] = color
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(s, size, color=BROWN, align="MiddleCenter", raycast=False, overflow=False):
    comps = lang_text(s)
    c = comps[0]
    c.update({"fontSize": size, "color": color, "alignment": align})
    if not raycast:
        c["raycastTarget"] = False
    if overflow:
        c["horizontalOverflow"] = "Overflow"
    return comps


def label(name, s, size, transform, color=WHITE, shadow=True, align="MiddleCenter"):
    """A text with a soft drop shadow behind it (a second text, offset)."""
    holder = node(name, transform, [], [
        node("Shadow", stretch((2, 3, -2, -3)), [text(s, size, SHADOW, align)]),
        node("Text", stretch(), [text(s, size, color, align)]),
    ] if shadow else [node("Text", stretch(), [text(s, size, color, align)])])
    return holder


def plain_text(name, s, size, transform, color=BROWN, align="MiddleCenter"):
    return node(name, transform, [text(s, size, color, align)])


def button(name, sprite, transform, caption=None, icon=None, size=34, extra=(), scale=1.1, children=(),
           icon_after=False):
    w, h = transform["sizeDelta"]
    kids = []
    if icon and caption:
        side = 1 if icon_after else -1
        icon_x, half = side * (w / 2 - h * 0.5 - 6), h * 0.31
        kids.append(node("Icon", rect((icon_x, 3), (h * 0.62, h * 0.62)), [image(icon, raycast=False)]))
        # The caption has the room between the icon and the far end: a long one (English runs
        # longer than Chinese) wraps there instead of running over the icon.
        near, far = icon_x - side * (half + 4), -side * (w / 2 - 14)
        kids.append(label("Label", caption, size, rect(((near + far) / 2, 3), (abs(far - near), h - 10))))
    elif icon:
        kids.append(node("Icon", rect((0, 3), (w * 0.6, w * 0.6)), [image(icon, raycast=False)]))
    elif caption:
        kids.append(label("Label", caption, size, rect((0, 3), (w - 20, h - 10))))
    kids.extend(children)
    comps = [image(sprite, sliced=True), {"type": "TQButtonScale", "scale": scale}] + list(extra)
    return node(name, transform, comps, kids)


def round_button(name, sprite, pos, diameter, icon, anchor=(0.5, 0.5), extra=(), caption=None):
    kids = [node("Icon", rect((0, 4), (diameter * 0.62, diameter * 0.62)), [image(icon, raycast=False)])]
    if caption:
        kids.append(label("Caption", caption, 22, rect((0, -diameter * 0.5 - 6), (diameter + 40, 30))))
    return node(name, rect(pos, (diameter, diameter * 1.06), anchor),
                [image(sprite), {"type": "TQButtonScale", "scale": 1.1}] + list(extra), kids)


def close_button(pos):
    return round_button("CloseBtn", "round_red", pos, 72, "icon_close", extra=[{"type": "TQUICloseView"}])


def mask(alpha=0.6):
    # Dims what is behind and catches stray taps.
    return node("Mask", stretch(), [image("white", [0, 0, 0, alpha], sliced=True)])


def box(size, title, children, pos=(0, 0), sprite="panel"):
    w, h = size
    kids = [node("Ribbon", rect((0, h / 2 - 6), (min(w - 60, 440), 92)), [image("ribbon", sliced=True, raycast=False)],
                 [label("Title", title, 40, rect((0, 10), (min(w - 60, 440) - 40, 60)))])]
    kids.extend(children)
    return node("Box", rect(pos, size), [image(sprite, sliced=True)], kids)


def view_root(name, view_type, children, fields=None):
    comp = {"type": view_type}
    comp.update(fields or {})
    return {"root": node(name, stretch(), [comp], children)}


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def btn_ref(path):
    return ref(path, "TQButtonScale")


def text_ref(path):
    return ref(path, "Text")
