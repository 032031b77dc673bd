#!/usr/bin/env python3
"""Writes the input demo scene (buttons, a page view, a bag whose items drag onto scene sprites).

Their texts go to the UI text table Configs/UIText/scenes.json.
Run from the repository root: python3 tools/scenes/make_placeholder_scenes.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gen_ui"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from uikit import lang_text, take_texts, tr, write_texts  # noqa: E402
from scenekit import camera, canvas  # noqa: E402

OUT = os.path.join("assets", "Resources", "Scenes")


def rect(pos=(0, 0), size=(0, 0), amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def image(sprite, color=None, raycast=True):
    c = {"type": "Image", "sprite": "Img/UI/ui#" + sprite, "imageType": "Sliced"}
    if color:
        c["color"] = color
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(s, size, color="#FFFFFFFF", align="MiddleCenter", **more):
    """A label's components: the text, and its key when s is one."""
    comps = lang_text(s)
    comps[0].update({"fontSize": size, "color": color, "alignment": align, "raycastTarget": False}, **more)
    return comps


def label(name, s, size, pos, box, color="#FFFFFFFF", shadow=True):
    children = []
    if shadow:
        children.append({"name": "Shadow", "transform": rect((2, -3), (0, 0), (0, 0), (1, 1)),
                         "components": text(s, size, "#00000059")})
    children.append({"name": "Text", "transform": rect((0, 0), (0, 0), (0, 0), (1, 1)),
                     "components": text(s, size, color)})
    return {"name": name, "transform": rect(pos, box), "children": children}


def nav(scene=None, panel=None):
    """Until the real screens exist, stand-in buttons load a scene or show a panel."""
    n = {"type": "DemoNavButton"}
    if scene:
        n["m_LoadScene"] = scene
    if panel:
        n["m_ShowPanel"] = panel
    return n


def button(name, sprite, caption, pos, size=(360, 96), goes=None):
    return {"name": name, "transform": rect(pos, size),
            "components": [image(sprite), {"type": "TQButtonScale"}] + ([goes] if goes else []),
            "children": [label("Label", caption, 34, (0, 4), (size[0] - 20, size[1] - 10))]}


def safe_area(children):
    """What sits at the screen's edges goes in here: it keeps clear of notches and rounded
    corners. Content in the middle stays on the canvas, centred like the world below it."""
    return {"name": "SafeArea", "transform": rect((0, 0), (0, 0), (0, 0), (1, 1)),
            "components": [{"type": "TQLayoutSafeArea"}], "children": children}


def background():
    return [
        {"name": "Sky", "transform": rect((0, 0), (0, 0), (0, 0), (1, 1)),
         "components": [image("white", [0.17, 0.23, 0.33, 1], raycast=False)]},
        {"name": "Glow", "transform": rect((0, 230), (900, 900)),
         "components": [{"type": "Image", "sprite": "Img/UI/ui#sunburst", "color": [1, 1, 1, 0.18],
                         "raycastTarget": False}]},
    ]




def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def sprite_object(name, sprite, pos, scale, color=None, order=0, children=()):
    c = {"type": "SpriteRenderer", "sprite": "Img/UI/ui#" + sprite, "sortingOrder": order}
    if color:
        c["color"] = color
    return {"name": name, "transform": {"position": list(pos), "scale": [scale, scale, 1]},
            "components": [c], "children": list(children)}


def input_demo():
    title = label("Title", tr("InputDemo.title", "输入演示", "Input demo"), 44, (0, -68), (600, 70))
    title["transform"] = rect((0, -68), (440, 70), (0.5, 1), (0.5, 1))
    home = {"name": "HomeBtn", "transform": rect((56, -56), (76, 76), (0, 1), (0, 1)),
            "components": [image("round_orange"), {"type": "TQButtonScale"}, nav(scene="Welcome")],
            "children": [{"name": "Icon", "transform": rect((0, 0), (48, 48)),
                          "components": [{"type": "Image", "sprite": "Img/UI/ui#icon_home",
                                          "raycastTarget": False}]}]}
    status = {"name": "StatusCard", "transform": rect((0, 345), (580, 200)),
              "components": [image("card", raycast=False)],
              "children": [{"name": "Status", "transform": rect((0, 0), (-30, -20), (0, 0), (1, 1)),
                            "components": text("", 24, "#5A3A1EFF", lineSpacing=1.3,
                                               horizontalOverflow="Overflow")}]}
    tap = button("TapBtn", "btn_green", tr("InputDemo.tap", "点我", "Tap"), (-180, 185), (220, 84))
    hold = button("HoldBtn", "btn_orange", tr("InputDemo.hold", "长按", "Hold"), (60, 185), (220, 84))
    hold["components"][1]["m_isLongPress"] = True
    toggle = {"name": "SoundToggle", "transform": rect((240, 185), (84, 84)),
              "components": [image("round_blue")],
              "children": [{"name": "Icon", "transform": rect((0, 0), (72, 72)),
                            "components": [{"type": "Image", "sprite": "Img/UI/ui#icon_sound_on",
                                            "raycastTarget": False},
                                           {"type": "TQButtonToggle",
                                            "m_disableSp": "Img/UI/ui#icon_sound_off"}]}]}
    # The toggle swaps the icon's picture; the icon covers all but the rim of the round back.
    toggle["components"][0]["raycastTarget"] = False
    toggle["children"][0]["components"][0]["raycastTarget"] = True
    page_colours = [("btn_blue", tr("InputDemo.page1", "第一页", "Page one")),
                    ("btn_purple", tr("InputDemo.page2", "第二页", "Page two")),
                    ("btn_red", tr("InputDemo.page3", "第三页", "Page three"))]
    pages = [{"name": "Page%d" % (i + 1),
              "transform": rect((520 * i, 0), (500, 200), (0, 0.5), (0, 0.5)),
              "components": [image(sp, raycast=False)],
              "children": [label("Label", caption, 36, (0, 0), (460, 60))]}
             for i, (sp, caption) in enumerate(page_colours)]
    page_view = {"name": "Pages", "transform": rect((0, 10), (520, 220)),
                 "components": [image("well"), {"type": "RectMask2D"},
                                {"type": "TQPageView", "horizontal": True, "vertical": False,
                                 "content": ref("Canvas/Pages/Content", "RectTransform"),
                                 "pageIndicator": ref("Canvas/Dots", "TQPageIndicator")}],
                 "children": [{"name": "Content", "transform": rect((0, 0), (520 * 3, 220)),
                               "children": pages}]}
    dots = {"name": "Dots", "transform": dict(rect((0, -120), (300, 40)), scale=[0.35, 0.35, 1]),
            "components": [{"type": "TQPageIndicator", "defaultState": "Img/UI/ui#star_empty",
                            "selectedState": "Img/UI/ui#star", "space": 40}]}
    hint_pages = label("PagesHint", tr("InputDemo.pagesHint", "左右滑动翻页", "Swipe to turn pages"), 20,
                       (0, -150), (600, 30),
                       "#FFFFFFCC", shadow=False)
    # Each under its own sprite (the lamp and the basket stand 1.5 world units either side).
    hint_lamp = label("LampHint", tr("InputDemo.lampHint", "点灯", "Tap the lamp"), 20, (-150, -345),
                      (280, 30), "#FFFFFFCC", shadow=False)
    hint_basket = label("BasketHint", tr("InputDemo.basketHint", "放入星星", "Drop the star here"), 20,
                        (150, -345), (280, 30), "#FFFFFFCC", shadow=False)
    items = ["star", "icon_book", "icon_bulb", "icon_bolt", "icon_check", "icon_video"]
    bag_items = [{"name": it.replace("icon_", ""),
                  "transform": rect((65 + 110 * i, 0), (96, 96), (0, 0.5), (0, 0.5)),
                  "components": [{"type": "Image", "sprite": "Img/UI/ui#" + it},
                                 {"type": "ScrollRectDragComponent"}, {"type": "DemoBagItem"}]}
                 for i, it in enumerate(items)]
    bag = {"name": "Bag", "transform": rect((0, -440), (560, 120)),
           "components": [image("well"), {"type": "RectMask2D"},
                          {"type": "ScrollRect", "horizontal": True, "vertical": False,
                           "content": ref("Canvas/Bag/Content", "RectTransform"),
                           "viewport": ref("Canvas/Bag", "RectTransform")}],
           "children": [{"name": "Content",
                         "transform": rect((0, 0), (10 + 110 * len(items), 120), (0, 0.5), (0, 0.5),
                                           (0, 0.5)),
                         "children": bag_items}]}
    hint_bag = label("BagHint", tr("InputDemo.bagHint", "按住物品向上拖出", "Hold an item and drag it up"), 20,
                     (0, -525),
                     (600, 30), "#FFFFFFCC", shadow=False)
    drag_layer = {"name": "DragLayer", "transform": rect((0, 0), (0, 0), (0, 0), (1, 1)),
                  "components": [{"type": "Canvas", "overrideSorting": True, "sortingOrder": 10}]}
    board = {"type": "InputDemoBoard",
             "m_TapBtn": ref("Canvas/TapBtn", "TQButtonScale"),
             "m_HoldBtn": ref("Canvas/HoldBtn", "TQButtonScale"),
             "m_SoundToggle": ref("Canvas/SoundToggle/Icon", "TQButtonToggle"),
             "m_Pages": ref("Canvas/Pages", "TQPageView"),
             "m_Lamp": ref("Lamp", "SpriteRenderer"),
             "m_Target": ref("Basket", "DemoDropTarget"),
             "m_DragLayer": ref("Canvas/DragLayer", "RectTransform"),
             "m_Status": ref("Canvas/StatusCard/Status", "Text")}
    ui = canvas(background() + [safe_area([home, title]), status, tap, hold, toggle, page_view, dots, hint_pages,
                                hint_lamp, hint_basket, bag, hint_bag, drag_layer])
    ui["components"].append(board)
    lamp = sprite_object("Lamp", "round_orange", (-1.5, -2.45, 0), 1.3,
                         children=[sprite_object("Bulb", "icon_bulb", (0, 0, 0), 1.0, order=1)])
    lamp["components"].append({"type": "BoxCollider2D", "size": [0.96, 1.02]})
    basket = sprite_object("Basket", "round_green", (1.5, -2.45, 0), 1.3,
                           children=[sprite_object("Mark", "star_empty", (0, 0, 0), 0.6, order=1)])
    basket["components"] += [{"type": "BoxCollider2D", "size": [0.96, 1.02]},
                             {"type": "DemoDropTarget", "m_Accepts": "star",
                              "m_Shows": ref("Basket/Mark", "SpriteRenderer")}]
    return {"objects": [camera(), ui, lamp, basket]}


# Set by the input demo's board at run time.
tr("InputDemo.status", "点击: {0}     长按: {1}\n声音: {2}     灯: {3}\n第 {4} / {5} 页\n放对: {6}     放错: {7}",
   "Taps: {0}     Holds: {1}\nSound: {2}     Lamp: {3}\nPage {4} of {5}\nDropped: {6}     Missed: {7}")
tr("InputDemo.soundOn", "开", "On")
tr("InputDemo.soundOff", "关", "Off")


def main():
    for name, scene in (("InputDemo", input_demo()),):
        path = os.path.join(OUT, name + ".scene.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(scene, f, ensure_ascii=False, indent=1)
            f.write("\n")
        print("wrote", path)
    print("wrote", write_texts(take_texts(), "assets", "scenes"))


if __name__ == "__main__":
    main()
