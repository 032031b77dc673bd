#!/usr/bin/env python3
"""Writes the levels of the two ZN modes (z1-z4 in "ZNStageScene", x1-x4 in "ZNanStageScene"):
item puzzles (pick up, drag onto targets, rooms side by side behind stage buttons) and story
choices (a narration, then the person or thing tapped is the choice). For each level:

- the pictures, drawn by zn_art.py into the atlas Img/Level/zn_<id> (skipped with --no-art);
- the scene Scenes/Level_<id>;
- its records in the shared tables: LevelCfg, BagItemCfg (items 301-399 and 401-499),
  AnswerCfg and TipCfg (answer ids 101-199 and 201-299), and for story levels ChapterVoCfg,
  SayVoCfg and SayTextVoCfg (ids 91000-92999); the mode tables ZhanvLevelCfg, ZhananLevelCfg
  and the names in ZhanvLevelNameCfg;
- its QA scripts tests/e2e/scripts/zn_<id>_{win,lose}_{zh,en}.tolq, and its layout scripts
  zn_<id>_view_<screen>.tolq (every thing in view, clear of the HUD, on each screen of
  znkit.SCREENS).

    python3 tools/gen_level/zn_levels.py [--no-art]   (from the repository root)
"""
import json
import math
import os
import sys
from concurrent.futures import ProcessPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "art"))
sys.path.insert(0, os.path.join(HERE, "..", "scenes"))

import znkit as k  # noqa: E402
from qakit import with_fit_checks  # noqa: E402
from znkit import STAGE, Scene, anchor, hazard, pickup, tap, talk, target, won_when_shown  # noqa: E402

SCRIPTS = k.SCRIPTS
LANGS = {"zh": ("zh-cn", "zh-CN"), "en": ("en", "en-US")}
SPEED = 0.6  # WordConfig m_Speed: seconds per ten characters of a typed line


def T(zh, en):
    return {"zh-cn": zh, "en": en}


class Level:
    """What a level is made of besides its scene: names, items, answer, tip, story, QA steps."""

    def __init__(self, lid, name, order):
        self.id, self.name, self.order = lid, name, order
        self.mode = "zhanv" if lid[0] == "z" else "zhanan"
        self.num = int(lid[1:])
        self.answer_id = (100 if lid[0] == "z" else 200) + self.num
        self.say_base = (91000 if lid[0] == "z" else 92000) + self.num * 100
        self.items, self.answers, self.tip = [], [], None
        self.story = None  # (narration lines, right hotspot, {hotspot: lines}, win, lose)
        self.win_steps, self.lose_steps = [], []
        self.build = None
        self.win_text = None  # an item level's line on the win panel (a story level's is its story's)
        self.ambience = None  # an Audio/amb_* loop under the level, or none

    def item(self, item_id, icon, target_name):
        self.items.append({"ID": item_id, "IconUrl": f"{self.id}_{icon}", "IsUse": True,
                           "UseTarget": [target_name], "IsShow": False, "ShowUrl": "",
                           "IsCanCombine": False, "CombineItemID": 0, "IsCanDecompose": False,
                           "DecomposeItemID": 0, "IsPile": False, "NumPile": 0, "Sound": "pickup",
                           "CustomPrefab": "Prefab/DragGlow", "Triggers": [target_name]})
        return item_id

    # Story ids: lines base+1.., blocks base+50 (narration), base+51.. (one per hotspot).
    def say_id(self, hotspot):
        return self.say_base + 51 + list(self.story[2]).index(hotspot)

    def right_id(self):
        return self.say_id(self.story[1])

    # An item level's win line, clear of the story lines from base+1.
    def win_line(self):
        return self.say_base + 90


LEVELS = []


def level(lid, name, order):
    def wrap(fn):
        lv = Level(lid, name, order)
        fn(lv)
        LEVELS.append(lv)
        return fn
    return wrap


# QA steps: ("tap", path), ("drag", item id, target), ("next",), ("prev",), ("wait", n),
# ("active", path), ("missing", path), ("talk", hotspot).
BAG = "TQUICanvas/GameUI/SafeArea/Bag/Content/Item"


# ---------------------------------------------------------------- Zhanv mode
@level("z1", T("消失的项链", "The Lost Necklace"), 1)
def z1(lv):
    treat = lv.item(301, "treat", "Cat")
    necklace = lv.item(302, "necklace", "JewelBox")

    def build(s):
        s.sprite("Treat", "z1_treat", (-2.1, 0.25), 3, components=[pickup(treat)])
        s.sprite("Cat", "z1_cat", (-1.6, -2.25), 2, components=[target(
            "Asleep on the necklace until she smells the treats; then she moves over to eat.",
            show=["CatAway", "Necklace"], hide=["Cat"], sound="ding")])
        s.sprite("CatAway", "z1_cat_away", (-1.6, -2.25), 2, collider=False, active=False)
        s.sprite("Necklace", "z1_necklace", (-2.15, -2.45), 4, active=False, components=[pickup(necklace)])
        s.sprite("JewelBox", "z1_box", (2.0, 1.4), 2, components=[target(
            "The necklace goes back into its box.", show=["JewelBoxFull"], hide=["JewelBox"])])
        s.sprite("JewelBoxFull", "z1_box_full", (2.0, 1.4), 3, collider=False, active=False,
                 components=[won_when_shown("The necklace is home: won.", lv.win_line())])
        s.sprite("FishBowl", "z1_bowl", (0.9, -2.2), 2, components=[hazard(
            "Tapped: the cat wakes, leaps for the goldfish, and the bowl goes over.")])
    lv.build = build
    lv.answers = [("z1_treat", T("书架上有一包小鱼干，点一下收进背包。",
                                 "There's a fish treat on the shelf. Tap it to put it in your bag.")),
                  ("z1_cat_away", T("把小鱼干拖给睡着的猫。为了吃的，猫总会挪窝。",
                                    "Drag the treat onto the sleeping cat. For food, a cat will always move.")),
                  ("z1_box_full", T("项链一直压在猫身底下！捡起来，放回梳妆台上的首饰盒。",
                                    "She was sleeping on the necklace all along. Take it and drop it into the jewellery box."))]
    lv.tip = T("谁睡得最香，谁就最可疑。", "Whoever sleeps soundest has the most to hide.")
    lv.win_text = T("项链找到了，原来一直被猫压在肚子底下。", "Found it! The cat had been keeping it warm all along.")
    lv.ambience = "amb_room"
    lv.win_steps = [("tap", "Treat"), ("drag", treat, "Cat"), ("active", "CatAway"), ("tap", "Necklace"),
                    ("drag", necklace, "JewelBox"), ("active", "JewelBoxFull")]
    lv.lose_steps = [("tap", "Treat"), ("tap", "FishBowl")]


@level("z2", T("深夜来电", "A Late Call"), 2)
def z2(lv):
    lv.story = (
        [T("凌晨两点四十七分，床头的电话亮了。", "2:47 a.m. The phone on the nightstand lights up."),
         T("陌生号码。铃声响了一遍又一遍，像是有话非说不可。", "Unknown number. It rings, and rings, as if it has something to say."),
         T("接，还是装睡？", "Answer it, or pretend to be asleep?")],
        "Phone",
        {"Phone": [T("“喂？……乖乖，是奶奶呀！我的新手机会拍照了！”", "\"Hello? Sweetheart, it's Grandma! My new phone takes pictures!\""),
                   T("“可我拍来拍去都是天花板。你教教奶奶好不好？”", "\"But all I get is the ceiling. Will you show me how?\""),
                   T("你们一直聊到天亮。奶奶的第一张自拍只有半个鼻孔，却笑得特别开心。", "You talk until dawn. Grandma's first selfie is mostly nostril, and all smile.")],
         "Blanket": [T("你把被子蒙过头。铃声停了。", "You pull the blanket over your head. The ringing stops."),
                     T("早上醒来：十四个未接来电，还有一张模糊的天花板照片。", "Morning: fourteen missed calls and a blurry photo of a ceiling.")]},
        T("奶奶学会了自拍，你学会了半夜接电话。", "Grandma learned to take a selfie. You learned to pick up."),
        T("奶奶等了一整夜。今天给她回个电话吧。", "Grandma waited up all night. Call her back today?"))

    def build(s):
        s.sprite("Blanket", "z2_blanket", (-1.45, -2.35), 2, components=[talk(
            lv.say_id("Blanket"), "Hiding under the blanket is the wrong choice.")])
        # The time the narration opens with, on the wall above the bed: low enough to stay clear
        # of the top bar on a tablet, whose view is the shortest.
        s.sprite("Clock", "z2_clock", (-1.78, 3.05), 1, collider=False)
        s.sprite("Phone", "z2_phone", (1.75, -1.9), 2, components=[talk(
            lv.right_id(), "Answering the call is the step's right choice.")],
            children=[anchor(str(lv.right_id()))])
    lv.build = build
    lv.answers = [("z2_phone", T("接起床头柜上的电话。", "Answer the phone on the nightstand."))]
    lv.tip = T("这个点打来的，不一定是坏消息。", "A call this late isn't always bad news.")
    lv.ambience = "amb_room"
    lv.win_steps = [("talk", "Phone")]
    lv.lose_steps = [("talk", "Blanket")]


@level("z3", T("旧相册", "The Old Album"), 3)
def z3(lv):
    crank = lv.item(303, "crank", "MusicBox")
    key = lv.item(304, "key", "Chest")

    def build(s):
        s.sprite("Chest", "z3_chest", (0.4, -2.0), 2, components=[target(
            "Grandma's little key opens the chest on her album.",
            show=["ChestOpen"], hide=["Chest"])])
        s.sprite("ChestOpen", "z3_chest_open", (0.4, -2.0), 3, collider=False, active=False,
                 components=[won_when_shown("The album is found: won.", lv.win_line())])
        s.sprite("Crank", "z3_crank", (0.95, -0.15), 3, components=[pickup(crank)])
        s.sprite("MusicBox", "z3_musicbox", (STAGE + 1.6, 0.3), 2, components=[target(
            "Wound up, it plays and opens; a key lies in it.",
            show=["MusicBoxOpen", "SmallKey"], hide=["MusicBox"], sound="ding")])
        s.sprite("MusicBoxOpen", "z3_musicbox_open", (STAGE + 1.6, 0.3), 2, collider=False, active=False)
        s.sprite("SmallKey", "z3_key", (STAGE + 0.5, -0.05), 3, active=False, components=[pickup(key)])
        s.sprite("Mousetrap", "z3_trap", (STAGE - 1.0, -2.6), 2, components=[hazard(
            "Tapped: snap, right on the finger.")])
    lv.build = build
    lv.answers = [("z3_crank", T("阁楼的纸箱上有一把发条摇柄，先收进背包。",
                                 "There's a winding crank on the boxes in the attic. Take it.")),
                  ("z3_musicbox_open", T("去右边奶奶的房间，把摇柄拖到八音盒上。",
                                         "Go right to Grandma's room and drag the crank onto the music box.")),
                  ("z3_chest_open", T("八音盒里藏着一把小钥匙。带回阁楼，打开木箱。",
                                      "The music box was hiding a small key. Take it back to the attic and open the chest."))]
    lv.tip = T("奶奶的秘密，都藏在她最爱的那首歌里。", "Grandma kept her secrets inside her favourite song.")
    lv.win_text = T("相册第一页，十八岁的奶奶笑得和你一模一样。", "On the first page Grandma is eighteen, and she has your smile.")
    lv.ambience = "amb_room"
    lv.win_steps = [("tap", "Crank"), ("next",), ("drag", crank, "MusicBox"), ("active", "MusicBoxOpen"),
                    ("tap", "SmallKey"), ("prev",), ("drag", key, "Chest"), ("active", "ChestOpen")]
    lv.lose_steps = [("next",), ("tap", "Mousetrap")]


@level("z4", T("镜中人", "In the Mirror"), 4)
def z4(lv):
    towel = lv.item(305, "towel", "Mirror")
    lv.story = (
        [T("洗了一个很长很长的热水澡，镜子上全是雾。", "After a very long, very hot shower, the mirror is all fog."),
         T("雾里有人画了一个笑脸。可那不是你画的。", "Someone has drawn a smiley in it. It wasn't you.")],
        "MirrorClear",
        {"MirrorClear": [T("镜子里的你开口了：“这一周，你一次都没对我笑过。”", "Your reflection speaks: \"You haven't smiled at me once this week.\""),
                         T("“方案搞砸了也好，头发剪坏了也好——笑一下，又不要钱。”", "\"Botched project, botched haircut, whatever. A smile is free.\""),
                         T("你笑了。她也笑了。好久没这么像自己了。", "You smile. She smiles back. You look like yourself again.")],
         "Door": [T("你裹着浴巾夺门而出——", "You burst out of the bathroom in a towel..."),
                  T("——正好撞进室友为你准备的生日惊喜派对。二十个人齐刷刷地看着你。", "...straight into the surprise party your flatmate threw for you. Twenty guests stare.")]},
        T("对镜子笑一笑，今天就没那么糟了。", "Smile at the mirror. The day is already better."),
        T("有些事，还是在镜子前面对比较好。", "Some things are best faced in the mirror."))

    def build(s):
        s.sprite("Towel", "z4_towel", (2.25, 1.55), 3, components=[pickup(towel)])
        s.sprite("Mirror", "z4_mirror", (0, 1.5), 2, scale=1.1, components=[target(
            "Wiped with the towel, the fog goes and the reflection is there to talk to.",
            show=["MirrorClear"], hide=["Mirror"], sound="ding")])
        s.sprite("MirrorClear", "z4_mirror_clear", (0, 1.5), 2, scale=1.1, active=False, components=[talk(
            lv.right_id(), "Talking to the reflection is the step's right choice.")],
            children=[anchor(str(lv.right_id()), 0)])
        s.sprite("Door", "z4_door", (-1.9, -1.4), 1, components=[talk(
            lv.say_id("Door"), "Running out of the door is the wrong choice.")])
    lv.build = build
    lv.answers = [("z4_towel", T("先取下右边挂钩上的毛巾。", "First take the towel from the hook on the right.")),
                  ("z4_mirror_clear", T("用毛巾擦掉镜子上的雾，再和镜子里的自己聊聊。别急着跑出门。",
                                        "Wipe the fog off the mirror with it, then talk to the girl in the glass. Don't run for the door."))]
    lv.tip = T("雾散了，才看得清自己。", "Clear the fog before you judge the face.")
    lv.win_steps = [("tap", "Towel"), ("drag", towel, "Mirror"), ("active", "MirrorClear"), ("talk", "MirrorClear")]
    lv.lose_steps = [("talk", "Door")]


@level("z5", T("错位时钟", "The Wrong Clock"), 5)
def z5(lv):
    battery = lv.item(306, "battery", "Clock")
    mitts = lv.item(307, "mitts", "Oven")

    def build(s):
        s.sprite("Clock", "z5_clock", (1.9, 2.0), 2, components=[target(
            "A new battery: the clock runs again and shows the time the cake was due.",
            show=["ClockRunning", "Smoke", "Oven"], hide=["Clock", "OvenIdle"], sound="ding")])
        s.sprite("ClockRunning", "z5_clock_run", (1.9, 2.0), 2, collider=False, active=False)
        s.sprite("Battery", "z5_battery", (1.3, -0.35), 3, components=[pickup(battery)])
        s.sprite("Mitts", "z5_mitts", (-2.3, 2.45), 3, components=[pickup(mitts)])
        s.sprite("OvenIdle", "z5_oven", (-1.4, -1.85), 1, collider=False)
        s.sprite("Oven", "z5_oven", (-1.4, -1.85), 1, active=False, components=[target(
            "Opened with the mitts once the clock has told the time.", show=["OvenOpen"], hide=["Oven", "Smoke"])])
        s.sprite("OvenOpen", "z5_oven_open", (-1.4, -1.85), 2, collider=False, active=False,
                 components=[won_when_shown("The cake is saved: won.", lv.win_line())])
        s.sprite("Smoke", "z5_smoke", (-1.3, -0.2), 4, collider=False, active=False)
        s.sprite("HotPan", "z5_pan", (-0.35, -0.2), 3, components=[hazard(
            "Tapped: the pan is hot. Ouch.")])
    lv.build = build
    lv.answers = [("z5_battery", T("厨房的钟停了。先把台面上的电池拿起来。",
                                   "The kitchen clock has stopped. Take the battery from the counter.")),
                  ("z5_clock_run", T("把电池拖到钟上。快八点了，烤箱里的蛋糕要糊了！",
                                     "Drag it onto the clock. It's nearly eight, and the cake in the oven is burning!")),
                  ("z5_oven_open", T("取下挂钩上的隔热手套，拖到烤箱上把蛋糕救出来。别碰热锅。",
                                     "Take the oven mitts from the hook and drag them onto the oven to rescue the cake. Don't touch the hot pan."))]
    lv.tip = T("钟一错，什么都跟着错。", "When the clock is wrong, everything is.")
    lv.win_text = T("八点整，蛋糕出炉，一点儿没糊。", "Eight on the dot, and the cake came out golden, not black.")
    lv.win_steps = [("tap", "Battery"), ("drag", battery, "Clock"), ("active", "ClockRunning"), ("tap", "Mitts"),
                    ("drag", mitts, "Oven"), ("active", "OvenOpen")]
    lv.lose_steps = [("tap", "HotPan")]


# ---------------------------------------------------------------- Zhanan mode
@level("x1", T("密室逃脱", "Locked Room"), 1)
def x1(lv):
    driver = lv.item(401, "screwdriver", "Vent")
    key = lv.item(402, "key", "StudyDoor")

    def build(s):
        s.sprite("StudyDoor", "x1_door", (-1.6, -1.3), 1, components=[target(
            "The key from the vent opens it: out, and won.", show=["StudyDoorOpen"], win=True,
            text=lv.win_line())])
        s.sprite("StudyDoorOpen", "x1_door_open", (-1.6, -1.3), 2, collider=False, active=False)
        s.sprite("Vent", "x1_vent", (1.0, -1.7), 1, components=[target(
            "Unscrewed, the cover drops and so does the key hidden behind it.",
            show=["VentOpen", "VentKey"], hide=["Vent"], sound="drop")])
        s.sprite("VentOpen", "x1_vent_open", (1.0, -1.7), 1, collider=False, active=False)
        s.sprite("VentKey", "x1_key", (1.7, -2.55), 3, active=False, components=[pickup(key)])
        s.sprite("Toolbox", "x1_toolbox", (STAGE + 1.4, -2.3), 2, components=[tap(
            "Tapped: the lid opens on a screwdriver.", show=["ToolboxOpen", "Screwdriver"], hide=["Toolbox"])])
        s.sprite("ToolboxOpen", "x1_toolbox_open", (STAGE + 1.4, -2.3), 2, collider=False, active=False)
        s.sprite("Screwdriver", "x1_screwdriver", (STAGE + 1.4, -1.3), 3, active=False, components=[pickup(driver)])
        s.sprite("GuardDog", "x1_dog", (STAGE - 1.5, -2.4), 2, components=[hazard(
            "Tapped: the guard dog wakes and barks the house down.")])
    lv.build = build
    lv.answers = [("x1_toolbox_open", T("去右边的储藏室，打开红色工具箱，拿走螺丝刀。",
                                        "Go right to the storeroom, open the red toolbox and take the screwdriver.")),
                  ("x1_vent_open", T("让狗继续睡。回书房，用螺丝刀拧开墙角的通风口。",
                                     "Let the dog sleep. Back in the study, unscrew the vent with it.")),
                  ("x1_door_open", T("通风口里掉出一把钥匙，用它开门。", "A key drops out of the vent. Use it on the door."))]
    lv.tip = T("出口不一定在门上，也可能在墙角。", "The way out isn't always the door. Try the corners.")
    lv.win_text = T("门开了。外面的空气，从没这么好闻过。", "The door swings open. Fresh air never smelled so good.")
    lv.win_steps = [("next",), ("tap", "Toolbox"), ("active", "Screwdriver"), ("tap", "Screwdriver"), ("prev",),
                    ("drag", driver, "Vent"), ("active", "VentOpen"), ("tap", "VentKey"),
                    ("drag", key, "StudyDoor"), ("active", "StudyDoorOpen")]
    lv.lose_steps = [("next",), ("tap", "GuardDog")]


@level("x2", T("雨中脚印", "Steps in the Rain"), 2)
def x2(lv):
    lv.story = (
        [T("雨下了一整晚。人行道上有两串小小的脚印。", "It has rained all evening. Two trails of small footprints cross the pavement."),
         T("一串通向公交站，另一串拐进了黑漆漆的小巷。", "One leads to the bus shelter. The other turns into the dark alley."),
         T("这么晚了，是谁还在外面？", "Who is still out this late?")],
        "Boy",
        {"Boy": [T("公交站里缩着一个小男孩，怀里紧紧抱着一把大人的伞。", "A little boy is huddled in the shelter, hugging a grown-up's umbrella."),
                 T("“爸爸坐八点的车回来。他早上出门忘了带伞。”", "\"Dad's bus gets in at eight. He forgot his umbrella this morning.\""),
                 T("你陪他一起等。八点整，车门打开，一个湿透的男人愣了一下，然后笑着把儿子高高举起。", "You wait with him. At eight the doors open; a soaked man stops short, then laughs and lifts his son up high.")],
         "Alley": [T("你顺着脚印拐进小巷，心怦怦直跳……", "You follow the prints into the alley, heart pounding..."),
                   T("脚印的主人是一只湿漉漉的鸭子。它瞪着你，一脸嫌弃。", "They belong to a very wet duck. It gives you a look of deep disapproval.")]},
        T("一把伞，一个爸爸，谁也没淋湿。", "One umbrella, one dad, nobody soaked."),
        T("鸭子没事。公交站的小男孩还在等。", "The duck was fine. The boy at the bus stop is still waiting."))

    def build(s):
        s.hotspot("Alley", (-1.9, -0.4), (1.2, 3.2), components=[talk(
            lv.say_id("Alley"), "The alley: the wrong trail.")])
        s.sprite("Boy", "x2_boy", (1.9, -1.75), 3, box=(2.2, 2.6), components=[talk(
            lv.right_id(), "The boy in the bus shelter is the step's right choice.")],
            children=[anchor(str(lv.right_id()), 0.3)])
    lv.build = build
    lv.answers = [("x2_boy", T("跟着通向公交站的脚印，和站里的小男孩说说话。",
                               "Follow the prints to the bus shelter and talk to the boy."))]
    lv.tip = T("小脚印，通常属于小个子。", "Small footprints usually belong to someone small.")
    lv.ambience = "amb_rain"
    lv.win_steps = [("talk", "Boy")]
    lv.lose_steps = [("talk", "Alley")]


@level("x3", T("断掉的琴弦", "The Broken String"), 3)
def x3(lv):
    broom = lv.item(403, "broom", "StringPack")
    strings = lv.item(404, "pack", "Guitar")

    def build(s):
        s.sprite("Guitar", "x3_guitar", (-2.0, -0.95), 2, scale=1.3, components=[target(
            "New strings on: the guitar is whole again.",
            show=["GuitarFixed"], hide=["Guitar"])])
        s.sprite("GuitarFixed", "x3_guitar_fixed", (-2.0, -0.95), 2, scale=1.3, collider=False, active=False,
                 components=[won_when_shown("The guitar plays again: won.", lv.win_line())])
        s.sprite("Broom", "x3_broom", (2.2, -1.35), 2, components=[pickup(broom)])
        s.sprite("StringPack", "x3_pack", (0.05, 3.0), 2, box=(1.3, 1.1), components=[target(
            "Out of reach on the wardrobe until the broom sweeps it down.",
            show=["FallenPack"], hide=["StringPack"], sound="drop")])
        s.sprite("FallenPack", "x3_pack", (-0.75, -2.55), 3, active=False, components=[pickup(strings)])
        s.sprite("Drum", "x3_drum", (0.6, -2.25), 1, components=[hazard(
            "Tapped: BOOM. The neighbours bang on the wall and the rehearsal is over.")])
    lv.build = build
    lv.answers = [("x3_broom", T("墙边有把扫帚，点一下收进背包。", "Tap the broom by the wall to take it.")),
                  ("x3_pack", T("新琴弦在衣柜顶上。把扫帚拖上去，把它扫下来。",
                                "The new strings are on top of the wardrobe. Drag the broom up there to sweep them down.")),
                  ("x3_guitar_fixed", T("捡起琴弦，拖到吉他上。千万别碰鼓，邻居会疯的。",
                                        "Pick them up and drag them onto the guitar. Leave the drum alone, or the neighbours riot."))]
    lv.tip = T("够不着的地方，就借一样长东西。", "Can't reach it? Borrow something long.")
    lv.win_text = T("换上新弦，拨第一下就是准的。", "New strings on, and the very first chord rings true.")
    lv.win_steps = [("tap", "Broom"), ("drag", broom, "StringPack"), ("active", "FallenPack"), ("tap", "FallenPack"),
                    ("drag", strings, "Guitar"), ("active", "GuitarFixed")]
    lv.lose_steps = [("tap", "Broom"), ("tap", "Drum")]


@level("x4", T("第七把钥匙", "The Seventh Key"), 4)
def x4(lv):
    lv.story = (
        [T("门厅的钥匙板上有七个挂钩，却只挂着六把钥匙。", "The key board in the hall has seven hooks and only six keys."),
         T("少的是酒窖的黄铜钥匙，今晚正要开一瓶五十年的老酒。", "The missing one is the brass key to the wine cellar, and a fifty-year-old bottle is due to be opened tonight."),
         T("门厅里有三个嫌疑人。先问谁？", "Three suspects are in the hall. Who do you ask?")],
        "Parrot",
        {"Butler": [T("管家挺直了腰：“先生，这个家的钥匙我擦了三十年，一把也没丢过。”", "The butler straightens up: \"Sir, I have polished every key in this house for thirty years. Not one has gone astray.\""),
                    T("你还是搜了他的口袋。他默默递上了辞职信。", "You search his pockets anyway. He quietly hands you his resignation.")],
         "Cook": [T("厨娘挥着木勺：“我在厨房忙了一整天，连门厅都没来过！”", "The cook waves her wooden spoon: \"I've been in the kitchen all day! I haven't set foot in the hall!\""),
                  T("你不信。今晚的晚饭只剩白面包。", "You don't believe her. Dinner tonight is plain toast.")],
         "Parrot": [T("鹦鹉歪着头：“漂亮！漂亮钥匙！”", "The parrot tilts its head: \"Pretty! Pretty key!\""),
                    T("它抬起翅膀，底下正藏着那把亮闪闪的黄铜钥匙。", "It lifts a wing. Underneath, bright as a coin, is the brass key."),
                    T("原来小偷长着羽毛。判决：没收钥匙，奖励饼干一块。", "The thief had feathers. The sentence: the key goes back, and the thief gets a cracker.")]},
        T("破案了：嫌疑人会飞，而且爱一切亮晶晶的东西。", "Case closed: the suspect can fly and loves anything shiny."),
        T("冤枉了好人，钥匙也还是没找到。", "You blamed the wrong one, and the key is still missing."))

    def build(s):
        s.sprite("Butler", "x4_butler", (-1.9, -1.4), 2, components=[talk(
            lv.say_id("Butler"), "The butler did not do it.")])
        s.sprite("Cook", "x4_cook", (-0.15, -1.4), 2, components=[talk(
            lv.say_id("Cook"), "Nor did the cook.")])
        s.sprite("Parrot", "x4_parrot", (2.3, 1.32), 2, box=(1.4, 1.8), components=[talk(
            lv.right_id(), "The parrot has the key under its wing: the step's right choice.")],
            children=[anchor(str(lv.right_id()), 0)])
    lv.build = build
    lv.answers = [("x4_parrot", T("问问栖木上的鹦鹉，它翅膀底下有东西在发光。",
                                  "Ask the parrot on its perch: something glints under its wing."))]
    lv.tip = T("这屋里，谁最喜欢亮闪闪的东西？", "Who in this house loves anything shiny?")
    lv.win_steps = [("talk", "Parrot")]
    lv.lose_steps = [("talk", "Butler")]


@level("x5", T("午夜列车", "Midnight Train"), 5)
def x5(lv):
    lv.story = (
        [T("末班车。车厢里只剩你、一个打盹的大叔，还有检票员。", "The last train. Only you, a dozing man and the conductor are left in the carriage."),
         T("列车停在一个漆黑的小站。广播一声不响，车门开了。", "The train stops at a dark little station. No announcement. The doors slide open."),
         T("这是你要下的站吗？", "Is this your stop?")],
        "Conductor",
        {"Conductor": [T("检票员看了看你的票：“还有两站。别急，我跑了四十年末班车，从没落下过一个乘客。”", "The conductor looks at your ticket: \"Two more stops. Relax. Forty years on the last train, and I've never lost a passenger.\""),
                       T("他塞给你一颗薄荷糖。车门关上，车厢的灯又亮了些。", "He slips you a mint. The doors close, and the carriage lights seem a little warmer.")],
         "Doors": [T("你跳下了车。车门在身后合上，列车开走了。", "You hop off. The doors close behind you and the train pulls away."),
                   T("站牌上写着：车辆段。你和保洁阿姨们一起过了一夜。", "The sign says DEPOT. You spend the night with the cleaning crew.")],
         "Sleeper": [T("你摇醒大叔：“请问这是哪一站？”", "You shake the dozing man awake: \"Excuse me, which stop is this?\""),
                     T("他迷迷糊糊地喊着“到了到了”，拉着你一起冲下了车。其实谁也没到。", "\"This is it!\" he mumbles, and hurries you both off the train. It was nobody's stop.")]},
        T("末班车上，总有人在等最后一位乘客。", "On the last train, someone always waits for the last passenger."),
        T("下错了站，只好等明早的头班车。", "Wrong stop. The first train is at six."))

    def build(s):
        s.sprite("Sleeper", "x5_sleeper", (-1.7, 0.75), 2, components=[talk(
            lv.say_id("Sleeper"), "The dozing man knows nothing.")])
        s.sprite("Conductor", "x5_conductor", (0.45, -1.4), 3, components=[talk(
            lv.right_id(), "Asking the conductor is the step's right choice.")],
            children=[anchor(str(lv.right_id()))])
        s.hotspot("Doors", (2.35, -0.6), (1.1, 3.6), components=[talk(
            lv.say_id("Doors"), "Getting off here is the wrong choice.")])
    lv.build = build
    lv.answers = [("x5_conductor", T("别急着下车，问问检票员。", "Don't rush off. Ask the conductor."))]
    lv.tip = T("每晚都在这趟车上的人，最清楚每一站。", "Whoever rides this train every night knows every stop.")
    lv.ambience = "amb_night_street"
    lv.win_steps = [("talk", "Conductor")]
    lv.lose_steps = [("talk", "Doors")]


# ---------------------------------------------------------------- output
def atlas_path(lv):
    return f"Img/Level/zn_{lv.id}"


def draw_atlas(lid):
    """The level's atlas, and its button picture Img/zn_<id> (the mode tables' Img)."""
    import bag_room
    import raster
    import zn_art
    pictures = zn_art.PICTURES[lid]()
    bag_room.pack(pictures, os.path.join(k.RES, "Img", "Level"), f"zn_{lid}")
    room = next(p for p in pictures if p.name == BACKGROUNDS[lid][0])
    raster.png(os.path.join(k.RES, "Img", f"zn_{lid}.png"), 96, 96, zn_art.badge(room))
    return lid


def sizes(lv):
    with open(os.path.join(k.RES, atlas_path(lv) + ".atlas.json"), encoding="utf-8") as f:
        return {n: v["rect"][2:] for n, v in json.load(f)["sprites"].items()}


def stages(lv):
    return 2 if any(s[0] == "next" for s in lv.win_steps) else 1


def backgrounds(lv, s):
    names = [n for n in s.sizes if n in BACKGROUNDS[lv.id]]
    for i, n in enumerate(BACKGROUNDS[lv.id]):
        s.objects.insert(i, {"name": f"Room{i + 1}", "transform": {"position": [i * STAGE, 0, 5], "scale": [2, 2, 1]},
                             "components": [{"type": "SpriteRenderer", "sprite": f"{s.atlas}#{n}", "sortingOrder": -10}]})
    return names


# An item level of the cabin that ends a mode's list (its own scene, record and scripts).
TAIL = {"zhanv": "b1"}

BACKGROUNDS = {"z1": ["z1_room"], "z2": ["z2_room"], "z3": ["z3_attic", "z3_granny"], "z4": ["z4_room"],
               "z5": ["z5_kitchen"], "x1": ["x1_study", "x1_store"], "x2": ["x2_street"], "x3": ["x3_room"],
               "x4": ["x4_hall"], "x5": ["x5_carriage"]}
BG_COLOUR = {"z2": "#1E2544FF", "x2": "#1E2A44FF", "x1": "#2E4A3CFF"}


def built(lv):
    s = Scene(lv.id, atlas_path(lv), sizes(lv), stages(lv), story=lv.story is not None,
              background=BG_COLOUR.get(lv.id, "#3B2A1EFF"), ambience=lv.ambience)
    lv.build(s)
    return s


def props(lv):
    """The level's things, stage by stage (index from 0): what it builds besides its rooms,
    each of which a player sees or taps at some point."""
    by_stage = [[] for _ in range(stages(lv))]
    for o in built(lv).objects:
        by_stage[round(o["transform"]["position"][0] / STAGE)].append(o["name"])
    return by_stage


def scene(lv):
    s = built(lv)
    backgrounds(lv, s)
    kind = "story choice" if lv.story and not lv.items else "item puzzle" if not lv.story else "item puzzle and story choice"
    return s.document(f"ZN level {lv.id} ({kind}), written by tools/gen_level/zn_levels.py.")


def story_records(lv):
    """Chapter, blocks and lines of a story level."""
    narration, right, talks, win, lose = lv.story
    lines, blocks = [], []
    n = [lv.say_base]

    def line(text, colour="black"):
        n[0] += 1
        lines.append({"SayID": n[0], "Color": colour, "LangTxt": text})
        return n[0]

    blocks.append({"SayID": lv.say_base + 50, "SayType": 0, "ImgPath": "", "point": 0,
                   "sayText": [line(t) for t in narration], "IsAuto": False, "IsContinue": False,
                   "nextID": 0, "endText": 0, "misleadSayId": 0})
    for spot, texts in talks.items():
        ids = [line(t) for t in texts[:-1]] + [line(texts[-1], "green" if spot == right else "red")]
        blocks.append({"SayID": lv.say_id(spot), "SayType": 1, "ImgPath": "", "point": 1, "sayText": ids,
                       "IsAuto": False, "IsContinue": True, "nextID": 0, "endText": 0, "misleadSayId": 0})
    win_id, lose_id = line(win), line(lose)
    chapter = {"ChapterID": lv.id, "Describe": [lv.say_base + 50], "NextId": [lv.right_id()],
               "WinText": [win_id], "LoseText": [lose_id], "Order": 100 + lv.answer_id}
    return chapter, blocks, lines


def tables():
    mine = {lv.id for lv in LEVELS}
    level_recs, zhanv, zhanan, names, items, answers, tips = [], [], [], [], [], [], []
    chapters, blocks, lines = [], [], []
    for mode in ("zhanv", "zhanan"):
        chain = [lv for lv in LEVELS if lv.mode == mode]
        for i, lv in enumerate(chain):
            nxt = chain[i + 1].id if i + 1 < len(chain) else TAIL.get(mode, "")
            rec = {"ID": lv.id, "Path": f"Level_{lv.id}", "Order": lv.order, "AnswerID": lv.answer_id,
                   "NextID": nxt, "LockType": 0, "Img": f"zn_{lv.id}"}
            (zhanv if mode == "zhanv" else zhanan).append(rec)
            level_recs.append(dict(rec, Order=lv.answer_id))
    # The cabin level closes her list: the level table's own record (written by
    # tools/scenes/make_bag_level.py), with the last place in the list.
    with open(os.path.join(k.RES, "Configs", "LevelCfg.json"), encoding="utf-8") as f:
        cabin = next(r for r in json.load(f) if r["ID"] == TAIL["zhanv"])
    zhanv.append(dict(cabin, Order=len(zhanv) + 1, NextID=""))
    for lv in LEVELS:
        names.append({"ID": lv.id, "Name": lv.name["zh-cn"]})
        items += lv.items
        for pic, text in lv.answers:
            answers.append({"LevelID": lv.answer_id, "TipImg": f"{atlas_path(lv)}#{pic}", "LangTxt": text})
        tips.append({"LevelID": lv.answer_id, "LangTxt": lv.tip})
        if lv.win_text:
            lines.append({"SayID": lv.win_line(), "Color": "green", "LangTxt": lv.win_text})
        if lv.story:
            c, b, t = story_records(lv)
            chapters.append(c)
            blocks += b
            lines += t
    zn_id = lambda v: isinstance(v, str) and len(v) > 1 and v[0] in "zx" and v[1:].isdigit()  # noqa: E731
    answer_range = lambda v: 101 <= v <= 199 or 201 <= v <= 299  # noqa: E731
    say_range = lambda v: 91000 <= v < 93000  # noqa: E731
    written = [
        k.merge_table("LevelCfg", "ID", level_recs, lambda v: v in mine or zn_id(v)),
        # A mode's list in the order it is played.
        k.merge_table("ZhanvLevelCfg", "ID", zhanv, lambda v: True, ordered=False),
        k.merge_table("ZhananLevelCfg", "ID", zhanan, lambda v: True, ordered=False),
        k.merge_table("ZhanvLevelNameCfg", "ID", names, zn_id),
        k.merge_table("BagItemCfg", "ID", items, lambda v: 301 <= v <= 499),
        k.merge_table("AnswerCfg", "LevelID", answers, answer_range),
        k.merge_table("TipCfg", "LevelID", tips, answer_range),
        k.merge_table("ChapterVoCfg", "ChapterID", chapters, zn_id),
        k.merge_table("SayVoCfg", "SayID", blocks, say_range),
        k.merge_table("SayTextVoCfg", "SayID", lines, say_range),
    ]
    return written


# ---- QA scripts ----
def typing_frames(text):
    return math.ceil(SPEED * len(text) / 10 * 60) + 20


def excerpt(text):
    """A piece of the line that a search finds as it stands (no quotes)."""
    t = text.strip("“”\"—…. ")
    return t[:12] if t and ord(t[0]) > 0x2E80 else " ".join(t.split()[:4])


def q(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def opening(lv, code):
    """A first run up to the level in play: the guide, then a story level's narration."""
    out = [f"wait-scene Level_{lv.id}",
           "# A first run: the guide comes first.",
           "wait-object TQUICanvas/GuidePanel 30",
           f"expect-text TQUICanvas/GameUI/SafeArea/TopBar/LevelName/LevelTxt {q(lv.name[code])}",
           "tap TQUICanvas/GuidePanel/Box/OkBtn",
           "wait 5"]
    if lv.story:
        out += ["wait-object TQUICanvas/StoryPanel 30"]
        for text in lv.story[0]:
            out += [f"expect-text TQUICanvas/StoryPanel/Box/storyText {q(excerpt(text[code]))}",
                    "tap TQUICanvas/StoryPanel/Box/NextBtn", "wait 3"]
        out += ["expect-missing TQUICanvas/StoryPanel"]
    return out


def script(lv, outcome, lang):
    code, cli = LANGS[lang]
    stem = f"zn_{lv.id}_{outcome}_{lang}"
    won = outcome == "win"
    name = lv.name[code]
    what = ("won" if won else "lost")
    out = [f"# ZN level {lv.id}, \"{name}\", {what} in {'Chinese' if lang == 'zh' else 'English'}. Written by",
           "# tools/gen_level/zn_levels.py; run with:",
           f"# tolq-game --scene Level_{lv.id} --lang {cli} --script {SCRIPTS}/{stem}.tolq"]
    out += opening(lv, code)
    if lv.ambience:
        out += [f"expect-sound {lv.ambience}"]
    out += [f"screenshot {stem}_start.png"]
    for step in (lv.win_steps if won else lv.lose_steps):
        kind = step[0]
        if kind == "tap":
            out += [f"expect-pressable {step[1]}", f"tap {step[1]}", "wait 8"]
        elif kind == "drag":
            out += [f"expect-active {BAG}{step[1]}", f"drag {BAG}{step[1]} {step[2]} 30", "wait 12",
                    f"expect-missing {BAG}{step[1]}"]
        elif kind == "next":
            out += ["tap TQUICanvas/GameUI/SafeArea/StageBtnBox/NextStageBtn", "wait 40"]
        elif kind == "prev":
            out += ["tap TQUICanvas/GameUI/SafeArea/StageBtnBox/PreStageBtn", "wait 40"]
        elif kind == "active":
            out += [f"expect-active {step[1]}"]
        elif kind == "talk":
            spot = step[1]
            out += [f"expect-pressable {spot}", f"tap {spot}", "wait 3", "wait-object TQUICanvas/SayPanel 30"]
            for i, text in enumerate(lv.story[2][spot]):
                out += [f"wait {typing_frames(text[code])}",
                        f"expect-text TQUICanvas/SayPanel/NextBtn/SayText {q(excerpt(text[code]))}"]
                if i == 0:
                    out += [f"screenshot {stem}_talk.png"]
                out += ["tap TQUICanvas/SayPanel/NextBtn", "wait 3"]
    if won:
        out += ["wait-object TQUICanvas/GameWinPanel 200", "wait 30"]
        if lv.story:
            out += [f"expect-text TQUICanvas/GameWinPanel/Box/endText {q(excerpt(lv.story[3][code]))}"]
        else:
            out += [f"expect-text TQUICanvas/GameWinPanel {q(WIN_TITLE[code])}",
                    f"expect-text TQUICanvas/GameWinPanel/Box/endText {q(excerpt(lv.win_text[code]))}"]
    else:
        out += ["wait-object TQUICanvas/GameLosePanel 120", "wait 30"]
        if lv.story:
            out += [f"expect-text TQUICanvas/GameLosePanel/Box/EndText {q(excerpt(lv.story[4][code]))}"]
        else:
            out += [f"expect-text TQUICanvas/GameLosePanel {q(LOSE_TITLE[code])}"]
    out += [f"screenshot {stem}.png"]
    if lv.ambience and not won:
        out += ["# Leaving the level ends its ambience.", "tap TQUICanvas/GameLosePanel/Box/HomeBtn",
                "wait-scene Welcome", "wait 5", f"expect-silent {lv.ambience}"]
    out += [f"log {q(stem + ': ' + what)}"]
    return k.write_script(stem, with_fit_checks(out))


def view_script(lv, screen):
    return k.view_script(f"zn_{lv.id}", f"ZN level {lv.id}", f"Level_{lv.id}", screen,
                         opening(lv, "zh-cn"), props(lv))


WIN_TITLE = {"zh-cn": "过关啦", "en": "Level clear"}
LOSE_TITLE = {"zh-cn": "挑战失败", "en": "Not this time"}


def check_levels():
    """What an author must not ship: an item level that wins with the panel's default text."""
    for lv in LEVELS:
        if not lv.story and not lv.win_text:
            sys.exit(f"zn_levels: item level {lv.id} has no win_text (the win panel's line)")
        for code in ("zh-cn", "en"):
            if lv.win_text is not None and not lv.win_text.get(code, "").strip():
                sys.exit(f"zn_levels: level {lv.id}: win_text has no \"{code}\" text")


def main():
    check_levels()
    if "--no-art" not in sys.argv:
        with ProcessPoolExecutor() as pool:
            for lid in pool.map(draw_atlas, [lv.id for lv in LEVELS]):
                pass
        # The cabin level's button picture, from its living room.
        import bag_room
        import raster
        import zn_art
        raster.png(os.path.join(k.RES, "Img", "level_b1.png"), 96, 96, zn_art.badge(bag_room.living_room()))
    for lv in LEVELS:
        path = os.path.join(k.RES, "Scenes", f"Level_{lv.id}.scene.json")
        try:
            doc = scene(lv)
        except ValueError as e:
            sys.exit(f"zn_levels: level {lv.id}: {e}")
        k.write_json(path, doc)
        print("zn_levels: wrote", path)
        for outcome in ("win", "lose"):
            for lang in LANGS:
                script(lv, outcome, lang)
        for screen in k.SCREENS:
            view_script(lv, screen)
    for p in tables():
        print("zn_levels: wrote", p)
    with open("assets/project.json", encoding="utf-8") as f:
        listed = set(json.load(f)["scenes"])
    missing = [f"Level_{lv.id}" for lv in LEVELS if f"Level_{lv.id}" not in listed]
    if missing:
        sys.exit("zn_levels: the game loads only the scenes listed in assets/project.json; add "
                 + ", ".join(missing) + " to its \"scenes\"")


if __name__ == "__main__":
    main()
