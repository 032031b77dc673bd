#!/usr/bin/env python3
"""Writes the welcome and tutorial scenes that stand in until the meta-game and level flow exist.

Run from the repository root: python3 tools/scenes/make_placeholder_scenes.py
"""
import json
import os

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


def text(s, size, color="#FFFFFFFF", align="MiddleCenter"):
    return {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align,
            "raycastTarget": False}


def label(name, s, size, pos, box, color="#FFFFFFFF", shadow=True):
    children = []
    if shadow:
        children.append({"name": "Shadow", "transform": rect((2, -3), (0, 0), (0, 0), (1, 1)),
                         "components": [text(s, size, "#00000059")]})
    children.append({"name": "Text", "transform": rect((0, 0), (0, 0), (0, 0), (1, 1)),
                     "components": [text(s, size, color)]})
    return {"name": name, "transform": rect(pos, box), "children": children}


def button(name, sprite, caption, pos, size=(360, 96)):
    return {"name": name, "transform": rect(pos, size),
            "components": [image(sprite), {"type": "TQButtonScale"}],
            "children": [label("Label", caption, 34, (0, 4), (size[0] - 20, size[1] - 10))]}


def camera():
    return {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
            "components": [{"type": "Camera", "orthographic": True, "backgroundColor": "#2B3A55FF"}]}


def canvas(children):
    return {"name": "Canvas", "transform": {"type": "RectTransform"},
            "components": [
                {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "planeDistance": 20,
                 "worldCamera": {"ref": "Main Camera", "component": "Camera"}},
                {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                 "referenceResolution": [640, 1136], "screenMatchMode": "MatchWidthOrHeight",
                 "matchWidthOrHeight": 0},
                {"type": "GraphicRaycaster"}],
            "children": children}


def background():
    return [
        {"name": "Sky", "transform": rect((0, 0), (0, 0), (0, 0), (1, 1)),
         "components": [image("white", [0.17, 0.23, 0.33, 1], raycast=False)]},
        {"name": "Glow", "transform": rect((0, 230), (900, 900)),
         "components": [{"type": "Image", "sprite": "Img/UI/ui#sunburst", "color": [1, 1, 1, 0.18],
                         "raycastTarget": False}]},
    ]


def welcome():
    box = {"name": "Card", "transform": rect((0, 250), (520, 300)),
           "components": [image("card", raycast=False)],
           "children": [
               label("Title", "文字解谜物语", 64, (0, 50), (480, 90), "#5A3A1EFF", shadow=False),
               label("Subtitle", "Tolq Story Puzzle", 34, (0, -30), (480, 50), "#8A6A4AFF", shadow=False),
               label("Tagline", "点一点，拖一拖，找出真相  ·  Tap, drag, find the truth", 20, (0, -95),
                     (500, 40), "#8A6A4AFF", shadow=False)]}
    buttons = [
        button("StoryModeBtn", "btn_green", "故事模式  Story", (0, -40)),
        button("PuzzleModeBtn", "btn_orange", "闯关模式  Levels", (0, -160)),
        button("SignBtn", "btn_blue", "每日签到  Daily", (0, -280)),
    ]
    gear = {"name": "SetUpBtn", "transform": rect((-60, -60), (84, 84), (1, 1), (1, 1)),
            "components": [image("round_blue"), {"type": "TQButtonScale"}],
            "children": [{"name": "Icon", "transform": rect((0, 0), (52, 52)),
                          "components": [{"type": "Image", "sprite": "Img/UI/ui#icon_gear",
                                          "raycastTarget": False}]}]}
    version = label("Version", "v0.1", 18, (0, 40), (200, 30), "#FFFFFF88", shadow=False)
    version["transform"] = rect((0, 40), (200, 30), (0.5, 0), (0.5, 0))
    return {"objects": [camera(), canvas(background() + [box] + buttons + [gear, version])]}


def tutorial():
    hint = {"name": "Hint", "transform": rect((0, 0), (540, 360)),
            "components": [image("panel", raycast=False)],
            "children": [
                label("Title", "教程  Tutorial", 48, (0, 110), (480, 70), "#5A3A1EFF", shadow=False),
                label("Body", "点击场景中的物品拾取，拖到目标上使用。", 24, (0, 20), (500, 50), "#6A4A2AFF", shadow=False),
                label("BodyEn", "Tap things to pick them up; drag them onto a target.", 20, (0, -25), (480, 40),
                      "#8A6A4AFF", shadow=False),
                button("OkBtn", "btn_green", "知道了  OK", (0, -110), (260, 84))]}
    return {"objects": [camera(), canvas(background() + [hint])]}


def main():
    for name, scene in (("Welcome", welcome()), ("Level0", tutorial())):
        path = os.path.join(OUT, name + ".scene.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(scene, f, ensure_ascii=False, indent=1)
            f.write("\n")
        print("wrote", path)


if __name__ == "__main__":
    main()
