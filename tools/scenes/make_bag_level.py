#!/usr/bin/env python3
"""Writes the cabin level (Scenes/Level_b1), a two-stage item level: in the greenhouse the player
takes the watering can, waters the dry pot, and takes the key that the flower uncovers; back in
the living room the key opens the door (win). Poking the wasp nest loses.

Stage 1 is the living room at x = 0, stage 2 the greenhouse one stage interval (8.55) to the right.
Also writes its layout scripts, tests/e2e/scripts/bag_level_view_<screen>.tolq.
Run from the repository root: python3 tools/scenes/make_bag_level.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gen_level"))
from znkit import SCREENS, ambience_machine, merge_table, stage_transition, view_script, win_action  # noqa: E402

OUT = os.path.join("assets", "Resources", "Scenes", "Level_b1.scene.json")
ART = "Img/Level/room#"
STAGE = 8.55
KEY, CAN = 101, 102
# The win panel's line: SayTextVoCfg ids 93000-93099 are this level's.
WIN_LINE = 93001
WIN_TEXT = {"zh-cn": "花一开，门也开了。欢迎回到林间小屋。",
            "en": "One thirsty flower, one hidden key, and the cabin is yours again."}
AMBIENCE = "amb_park"  # wind in the trees and birds round the cabin


def sprite(name, picture, pos, order=0, scale=None, collider=None, components=(), active=True):
    o = {"name": name, "transform": {"position": list(pos)},
         "components": [{"type": "SpriteRenderer", "sprite": ART + picture, "sortingOrder": order}]}
    if scale:
        o["transform"]["scale"] = [scale, scale, 1]
    if collider:
        o["components"].append({"type": "BoxCollider2D", "size": list(collider)})
    o["components"].extend(components)
    if not active:
        o["active"] = False
    return o


def machine(name, comment, states, start, variables=None, events=None):
    fsm = {"comment": comment, "startState": start, "states": states}
    if variables:
        fsm["variables"] = variables
    if events:
        fsm["events"] = events
    return {"type": "StateMachine", "fsmName": name, "fsm": fsm}


def ref(path):
    return {"ref": path}


def main():
    camera = {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
              "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 5,
                              "backgroundColor": "#3B2A1EFF"},
                             {"type": "TQ2DRaycaster"}]}
    level = {"name": "Level", "components": [
        {"type": "EXItemAtlases", "m_Atlases": ["Img/Level/room"]},
        {"type": "EXStageTransitionFsm"},
        {"type": "LevelScene", "m_TotalStage": 2, "m_CurStage": 1},
        stage_transition(),
        ambience_machine(AMBIENCE)]}

    room1 = sprite("LivingRoom", "room1", (0, 0, 5), -10, scale=2)
    room2 = sprite("Greenhouse", "room2", (STAGE, 0, 5), -10, scale=2)

    door = sprite("Door", "door", (-1.2, -1.25, 0), 1, collider=(1.9, 3.1), components=[machine(
        "Door", "Locked until the key is dropped on it; then it opens and the level is won.", [
            {"name": "Locked", "actions": [{"type": "EXItemDrop", "isDeleteItem": True, "Event": "Unlock"}],
             "transitions": {"Unlock": "Open"}},
            {"name": "Open", "actions": [
                {"type": "SetActive", "target": ref("DoorOpen"), "active": True},
                {"type": "EXAudioIDPlay", "audioID": "right"},
                {"type": "Wait", "time": 0.8}],
             "transitions": {"FINISHED": "Won"}},
            {"name": "Won", "actions": [win_action(WIN_LINE)]}], "Locked")])
    # Drawn over the closed door, which keeps its machine running to the win.
    door_open = sprite("DoorOpen", "door_open", (-1.2, -1.25, 0), 2, active=False)

    can = sprite("WateringCan", "can", (STAGE + 1.9, -0.73, 0), 2, collider=(1.3, 1.1), components=[machine(
        "Can", "Tapped: into the bag, and gone from the shelf.", [
            {"name": "Wait", "actions": [{"type": "EXPickUpItem", "ItemID": CAN, "PickUpEvent": "Taken"}],
             "transitions": {"Taken": "Taken"}},
            {"name": "Taken", "actions": [{"type": "EXAudioIDPlay", "audioID": "pickup"},
                                          {"type": "EXDestroySelf"}]}], "Wait")])
    # The pot stands clear of the previous-stage button at the left edge, its flower too.
    pot = sprite("Pot", "pot", (STAGE - 1.3, -1.73, 0), 2, collider=(1.7, 2.3), components=[machine(
        "Pot", "Dry until watered; then it blooms and the key shows.", [
            {"name": "Dry", "actions": [{"type": "EXItemDrop", "isDeleteItem": True, "Event": "Watered"}],
             "transitions": {"Watered": "Bloom"}},
            {"name": "Bloom", "actions": [
                {"type": "SetActive", "target": ref("PotBloom"), "active": True},
                {"type": "SetActive", "target": ref("Key"), "active": True},
                {"type": "EXAudioIDPlay", "audioID": "ding"},
                {"type": "SetActive", "target": "owner", "active": False}]}], "Dry")])
    pot_bloom = sprite("PotBloom", "pot_bloom", (STAGE - 1.3, -1.73, 0), 2, active=False)
    key = sprite("Key", "key", (STAGE - 0.3, -2.45, 0), 3, collider=(1.1, 1.1), active=False, components=[machine(
        "Key", "Tapped: into the bag.", [
            {"name": "Wait", "actions": [{"type": "EXPickUpItem", "ItemID": KEY, "PickUpEvent": "Taken"}],
             "transitions": {"Taken": "Taken"}},
            {"name": "Taken", "actions": [{"type": "EXAudioIDPlay", "audioID": "pickup"},
                                          {"type": "EXDestroySelf"}]}], "Wait")])
    nest = sprite("WaspNest", "nest", (STAGE + 1.6, 3.2, 0), 2, collider=(1.2, 1.6), components=[machine(
        "Nest", "Poked: the wasps come out and the level is lost.", [
            {"name": "Hanging", "actions": [{"type": "EXClickEvent", "EventTarget": "self", "Event": "Poked"}],
             "transitions": {"Poked": "Angry"}},
            {"name": "Angry", "actions": [{"type": "EXAudioIDPlay", "audioID": "wrong"},
                                          {"type": "Wait", "time": 0.5}],
             "transitions": {"FINISHED": "Lost"}},
            {"name": "Lost", "actions": [{"type": "EXGameLose"}]}], "Hanging")])

    doc = {"objects": [camera, level, room1, room2, door, door_open, can, pot, pot_bloom, key, nest]}
    with open(OUT, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")
    print("make_bag_level: wrote", OUT)
    line = {"SayID": WIN_LINE, "Color": "green", "LangTxt": WIN_TEXT}
    print("make_bag_level: wrote", merge_table("SayTextVoCfg", "SayID", [line], lambda v: 93000 <= v <= 93099))
    # Its layout on every screen: the things of each room in view, clear of the HUD.
    things = [door, door_open, can, pot, pot_bloom, key, nest]
    by_stage = [[o["name"] for o in things if round(o["transform"]["position"][0] / STAGE) == i] for i in (0, 1)]
    opening = ["wait-scene Level_b1", "wait-object TQUICanvas/GuidePanel 30", "tap TQUICanvas/GuidePanel/Box/OkBtn",
               "wait 5"]
    for screen in SCREENS:
        print("make_bag_level: wrote", view_script("bag_level", "The cabin level", "Level_b1", screen, opening, by_stage))


if __name__ == "__main__":
    main()
