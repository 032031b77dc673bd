#!/usr/bin/env python3
"""Writes the tutorial level "Level0": the cabin's first room with a key on the floor, a locked
door and a wasp nest. Tapping the key puts it in the bag; dragging it from the bag onto the door
opens the door and wins; poking the nest loses. Texts go to Configs/UIText/level0.json, its layout
scripts (its things in view on every screen) to tests/e2e/scripts/level0_view_<screen>.tolq.

    python3 tools/gen_level/level0.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gen_ui"))

from uikit import lang_text, take_texts, tr, write_texts  # noqa: E402
from znkit import SCREENS, view_script  # noqa: E402

OUT = os.path.join("assets", "Resources", "Scenes", "Level0.scene.json")
ATLAS = "Img/Level/room"
PPU = 100  # pixels per unit of the atlas
KEY_ID = 101  # "key" in Configs/BagItemCfg.json, used on "Door"


def sprite(name, pic, pos, scale=1.0, order=0, children=(), collider=False, active=True, more=()):
    w, h = SIZES[pic]
    comps = [{"type": "SpriteRenderer", "sprite": f"{ATLAS}#{pic}", "sortingOrder": order}]
    if collider:
        comps.append({"type": "BoxCollider2D", "size": [w / PPU, h / PPU]})
    comps += list(more)
    o = {"name": name, "transform": {"position": list(pos), "scale": [scale, scale, 1]},
         "components": comps, "children": list(children)}
    if not active:
        o["active"] = False
    return o


def machine(name, states, start, events=()):
    return {"type": "StateMachine", "fsmName": name,
            "fsm": {"startState": start, "events": list(events), "states": states}}


def rect(pos, size, amin=(0.5, 0.5), amax=None):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "pivot": [0.5, 0.5], "anchoredPosition": list(pos), "sizeDelta": list(size)}


def hint_canvas():
    """The tutorial's instruction, on a ribbon under the HUD's top bar."""
    label = lang_text(tr("Level0.hint", "点一下钥匙把它放进背包，再把它从背包拖到门上。小心马蜂窝！",
                         "Tap the key to put it in your bag, then drag it from the bag onto the door. Mind the wasp nest!"))
    label[0].update({"fontSize": 28, "color": "#FFF6E0FF", "alignment": "MiddleCenter",
                     "raycastTarget": False})
    ribbon = {"name": "Hint", "transform": rect((0, -210), (600, 120), (0.5, 1), (0.5, 1)),
              "components": [{"type": "Image", "sprite": "Img/UI/ui#white", "imageType": "Sliced",
                              "color": [0.16, 0.1, 0.06, 0.72], "raycastTarget": False}],
              "children": [{"name": "Text", "transform": rect((0, 0), (-40, -16), (0, 0), (1, 1)),
                            "components": label}]}
    return {"name": "Canvas", "transform": {"type": "RectTransform"},
            "components": [
                {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "planeDistance": 20,
                 "worldCamera": {"ref": "Main Camera", "component": "Camera"}},
                {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                 "referenceResolution": [720, 1280], "screenMatchMode": "MatchWidthOrHeight",
                 "matchWidthOrHeight": 0},
                # Fits like the director's camera, so the ribbon keeps its place over the room.
                {"type": "TQCanvasMatch"}],
            "children": [{"name": "SafeArea", "transform": rect((0, 0), (0, 0), (0, 0), (1, 1)),
                          "components": [{"type": "TQLayoutSafeArea"}], "children": [ribbon]}]}


def level0():
    cam = {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
           "components": [{"type": "Camera", "orthographic": True, "backgroundColor": "#2A1E17FF"}]}
    level = {"name": "Level", "components": [
        {"type": "LevelScene", "m_TotalStage": 1, "m_CurStage": 1},
        {"type": "EXItemAtlases", "m_Atlases": [ATLAS]}]}
    # The room picture is drawn at half size.
    room = sprite("Room", "room1", (0, 0, 0), 2.0, order=-10)
    key = sprite("Key", "key", (-1.7, -2.75, 0), 1.0, order=2, collider=True, more=[machine("KeyFsm", [
        {"name": "OnFloor", "actions": [
            {"type": "EXPickUpItem", "ItemID": KEY_ID, "PickUpEvent": "Taken"}],
         "transitions": {"Taken": "InBag"}},
        {"name": "InBag", "actions": [{"type": "EXDestroySelf", "target": "owner"}]},
    ], "OnFloor", ["Taken"])])
    door = sprite("Door", "door", (1.45, -0.9, 0), 1.25, order=1, collider=True, children=[
        sprite("Open", "door_open", (0, 0, 0), 1.0, order=2, active=False)], more=[machine("DoorFsm", [
            {"name": "Locked", "actions": [
                {"type": "EXItemDrop", "target": "owner", "Event": "Unlocked"}],
             "transitions": {"Unlocked": "Opening"}},
            {"name": "Opening", "actions": [
                {"type": "SetActive", "target": {"ref": "Door/Open"}, "active": True},
                {"type": "EXAudioIDPlay", "audioID": "right"},
                {"type": "Wait", "time": 0.8}],
             "transitions": {"FINISHED": "Won"}},
            {"name": "Won", "actions": [{"type": "EXGameWin"}]},
        ], "Locked", ["Unlocked"])])
    nest = sprite("Nest", "nest", (-2.35, 1.25, 0), 1.0, order=1, collider=True, more=[machine("NestFsm", [
        {"name": "Hanging", "actions": [{"type": "EXClickEvent", "EventTarget": "self", "Event": "Poked"}],
         "transitions": {"Poked": "Stung"}},
        {"name": "Stung", "actions": [
            {"type": "EXTouchBan", "IsGlobal": False, "Ban": True},
            {"type": "EXAudioIDPlay", "audioID": "wrong"},
            {"type": "Wait", "time": 0.6}],
         "transitions": {"FINISHED": "Lost"}},
        {"name": "Lost", "actions": [{"type": "EXGameLose"}]},
    ], "Hanging", ["Poked"])])
    return {"objects": [cam, level, room, key, door, nest, hint_canvas()]}


def load_sizes():
    path = os.path.join("assets", "Resources", ATLAS + ".atlas.json")
    with open(path, encoding="utf-8") as f:
        return {k: v["rect"][2:] for k, v in json.load(f)["sprites"].items()}


SIZES = {}


def main():
    SIZES.update(load_sizes())
    with open(OUT, "w", encoding="utf-8") as f:
        json.dump(level0(), f, ensure_ascii=False, indent=1)
        f.write("\n")
    print("wrote", OUT)
    print("wrote", write_texts(take_texts(), "assets", "level0"))
    opening = ["wait-scene Level0", "wait-object TQUICanvas/GuidePanel 30", "tap TQUICanvas/GuidePanel/Box/OkBtn",
               "wait 10"]
    for screen in SCREENS:
        print("wrote", view_script("level0", "The tutorial", "Level0", screen, opening, [["Key", "Door", "Nest"]]))


if __name__ == "__main__":
    main()
