#!/usr/bin/env python3
"""Writes the meta-game's scenes: the welcome hub and the four selection scenes (two story modes
with paged chapter cards, two ZN modes with a level list and a grade panel). Their texts go to the
UI text table Configs/UIText/meta_scenes.json.

Run from the repository root: python3 tools/scenes/meta_scenes.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gen_ui"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from uikit import (ATLAS, WHITE, button, image, label, node, plain_text, rect,  # noqa: E402
                   ref, round_button, stretch, take_texts, text_ref, tr, write_texts)
from scenekit import camera, canvas  # noqa: E402

OUT = os.path.join("assets", "Resources", "Scenes")

# Game modes, as the scenes store them.
GSZHANV, GSZHANAN, ZHANV, ZHANAN = 0, 1, 2, 3


def calls(method, arg=None):
    c = {"type": "SceneButtonCall", "m_Method": method}
    if arg is not None:
        c["m_Arg"] = arg
    return c


def background(tint=(0.17, 0.23, 0.33, 1)):
    return [
        node("Sky", stretch(), [image("white", list(tint), sliced=True, raycast=False)]),
        node("Glow", rect((0, 230), (900, 900)), [image("sunburst", [1, 1, 1, 0.18], raycast=False)]),
    ]


def safe_area(children):
    """Everything a player touches sits inside the device's safe area."""
    return node("Safe", stretch(), [{"type": "TQLayoutSafeArea"}], children)


def top_bar(title_key, extra=()):
    """Home at the top left, the screen's title in the middle, optional buttons at the right."""
    home = round_button("HomeBtn", "round_orange", (60, -60), 84, "icon_home", anchor=(0, 1),
                        extra=[calls("onClickHome")])
    title = label("Title", title_key, 40, rect((0, -60), (400, 70), (0.5, 1)))
    return [home, title] + list(extra)


def write(name, scene):
    path = os.path.join(OUT, name + ".scene.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(scene, f, ensure_ascii=False, indent=1)
        f.write("\n")
    print("wrote", path)


# ---- Welcome

def welcome():
    card = node("Card", rect((0, -150), (520, 220), (0.5, 1)), [image("card", sliced=True, raycast=False)], [
        label("Title", tr("Welcome.title", "文字解谜物语", "Tolq Story Puzzle"), 60, rect((0, 30), (480, 90)),
              color="#5A3A1E", shadow=False),
        label("Tagline", tr("Welcome.tagline", "点一点，拖一拖，找出真相", "Tap, drag, find the truth"), 28,
              rect((0, -56), (480, 50)), color="#8A6A4A", shadow=False),
    ])
    modes = [
        ("TutorialBtn", "btn_blue", tr("Welcome.tutorial", "新手教程", "Tutorial"), "icon_help", "ClickLV0"),
        ("StoryBtn", "btn_green", tr("Welcome.story", "故事·她的篇章", "Story: her chapters"), "icon_book",
         "ClickStory"),
        ("StoryHeBtn", "btn_green", tr("Welcome.storyHe", "故事·他的篇章", "Story: his chapters"), "icon_book",
         "ClickStoryzhanan"),
        ("PuzzleBtn", "btn_orange", tr("Welcome.puzzle", "推理·她的谜题", "Puzzles: hers"), "icon_bulb",
         "ClickZN"),
        ("PuzzleHeBtn", "btn_orange", tr("Welcome.puzzleHe", "推理·他的谜题", "Puzzles: his"), "icon_bulb",
         "ClickZNan"),
    ]
    buttons = [button(name, sprite, rect((0, 176 - 88 * i), (420, 76)), caption, icon, 32,
                      extra=[calls(method)])
               for i, (name, sprite, caption, icon, method) in enumerate(modes)]
    group = node("Modes", rect((0, -60), (440, 440)), [], buttons)
    sign = button("SignBtn", "btn_purple", rect((0, 84), (300, 84), (0.5, 0)),
                  tr("Welcome.sign", "每日签到", "Daily sign-in"), "icon_check", 32, extra=[calls("ClickQD")])
    version = plain_text("Version", "v0.2", 18, rect((0, 24), (200, 26), (0.5, 0)), [1, 1, 1, 0.5])
    ui = canvas(background() + [safe_area([card, group, sign, version])], [{"type": "Welcome"}])
    return {"objects": [camera(), ui]}


# ---- Story selection: chapter cards on a page view

def level_button(i):
    """One numbered level of a card: its badge (grey while locked), its number, its pips."""
    x = (i - 1) * 84
    base = "Canvas/CardTemplate/Levels/Level%d" % i
    return node("Level%d" % i, rect((x, 10), (78, 78)), [
        image("round_blue", raycast=True),
        {"type": "NumStageItem", "m_NumTxt": text_ref(base + "/Num"), "m_Img": ref(base, "Image"),
         "m_PlanBox": ref(base + "/Plan", "RectTransform"), "M_PassImg1": ATLAS + "star",
         "M_PassImg2": ATLAS + "star_empty"}], [
        plain_text("Num", "1", 36, rect((0, 2), (70, 60)), WHITE),
        node("Plan", rect((0, -50), (84, 24)), [{"type": "HorizontalLayoutGroup", "spacing": -12,
                                                 "childAlignment": 4, "childControlWidth": False,
                                                 "childControlHeight": False}]),
    ])


def chapter_card():
    base = "Canvas/CardTemplate"
    return node("CardTemplate", rect((0, 0), (280, 560), (0, 0.5)), [
        image("card", sliced=True, raycast=False),  # the pose fades this back
        {"type": "Animator", "controller": "Anim/Card"},
        {"type": "ChapterStageItem", "m_ChapterName": text_ref(base + "/Name"),
         "m_Img": ref(base + "/Cover", "Image"),
         "m_Levels": [ref(base + "/Levels/Level%d" % i, "NumStageItem") for i in range(3)],
         "m_anim": ref(base, "Animator")}], [
        node("Cover", rect((0, 90), (240, 300)), [image("well", sliced=True), {"type": "TQButtonScale", "scale": 1.04},
                                                 calls("ClickGQ")], [
            node("Play", rect((0, 0), (110, 110)), [image("round_green", raycast=False)], [
                node("Icon", rect((6, 4), (56, 56)), [image("icon_right", raycast=False)])]),
        ]),
        plain_text("Name", "", 36, rect((0, -90), (250, 56))),
        node("Levels", rect((0, -185), (252, 110)), [], [level_button(i) for i in range(3)]),
    ], active=False)


def stage_scene(gametype, title_key):
    content = node("Content", rect((0, 0), (0, 580), (0.5, 0.5), pivot=(0, 0.5)))
    pages = node("Chapters", rect((0, -10), (0, 600), (0, 0.5), (1, 0.5)), [
        image("white", [1, 1, 1, 0], sliced=True),
        {"type": "zedPageView", "horizontal": True, "vertical": False, "movementType": "Unrestricted",
         "inertia": False, "content": ref("Canvas/Safe/Chapters/Content", "RectTransform")}], [content])
    hint = label("Hint", tr("Stage.swipe", "左右滑动选择章节，点击封面开始", "Swipe to choose a chapter, tap its cover to play"),
                 24, rect((0, 60), (600, 36), (0.5, 0)), color=[1, 1, 1, 0.8], shadow=False)
    scene = {"type": "StageScene", "m_ItemTemplate": ref("Canvas/CardTemplate", "ChapterStageItem"),
             "m_Box": ref("Canvas/Safe/Chapters/Content", "RectTransform"), "m_gametype": gametype}
    ui = canvas(background((0.2, 0.3, 0.36, 1)) + [safe_area(top_bar(title_key) + [pages, hint]), chapter_card()],
                [scene])
    return {"objects": [camera(), ui]}


# ---- ZN selection: a list of levels and the mode's grade panel

def zn_item():
    base = "Canvas/ItemTemplate"
    return node("ItemTemplate", rect((0, 0), (280, 140)), [
        image("card", sliced=True),
        {"type": "ZNStageItem", "m_NumTxt": text_ref(base + "/Name"), "m_Time": text_ref(base + "/Grade"),
         "m_Img": ref(base + "/Badge", "Image"), "m_PlanBox": ref(base + "/Plan", "RectTransform"),
         "M_PassImg1": ATLAS + "star", "M_PassImg2": ATLAS + "star_empty"}], [
        node("Badge", rect((-84, 8), (88, 88)), [image("round_blue", raycast=False)]),
        # Two lines: "The Lost Necklace" does not fit in one. Clear of the badge and the card's
        # edge by 8 on each side.
        plain_text("Name", "", 24, rect((50, 18), (164, 76))),
        plain_text("Grade", "", 32, rect((46, -42), (176, 38)), "#E07A12"),
        node("Plan", rect((-84, -50), (120, 24)), [{"type": "HorizontalLayoutGroup", "spacing": -10,
                                                   "childAlignment": 4, "childControlWidth": False,
                                                   "childControlHeight": False}]),
    ], active=False)


def zn_grade_panel():
    base = "Canvas/Grade"
    box = node("Box", rect((0, 0), (500, 520)), [image("panel", sliced=True)], [
        node("Ribbon", rect((0, 254), (440, 92)), [image("ribbon", sliced=True, raycast=False)], [
            label("Title", tr("ZN.gradeTitle", "总成绩", "Overall grade"), 40, rect((0, 10), (400, 60)))]),
        round_button("CloseBtn", "round_red", (216, 226), 72, "icon_close", extra=[calls("OnClose")]),
        node("Star", rect((0, 70), (220, 220)), [image("star", raycast=False)]),
        plain_text("PF", "", 90, rect((0, 60), (220, 120)), WHITE),
        plain_text("Time", "", 34, rect((0, -90), (400, 50))),
        node("NoPass", rect((0, -96), (440, 100)), [], [
            plain_text("Text", tr("ZN.noPass", "通关本模式的全部关卡后\n即可查看总成绩",
                                  "Pass every level of this mode\nto see the overall grade"), 28,
                       rect((0, 0), (440, 100)))]),
        button("OkBtn", "btn_green", rect((0, -206), (240, 84)), tr("ZN.ok", "好的", "OK"), None, 34,
               extra=[calls("OnClose")]),
    ])
    return node("Grade", stretch(), [
        {"type": "ZNpf", "PF": text_ref(base + "/Box/PF"), "time": text_ref(base + "/Box/Time"),
         "NoPass": ref(base + "/Box/NoPass")}], [
        node("Mask", stretch(), [image("white", [0, 0, 0, 0.6], sliced=True)]), box])


def zn_scene(gametype, title_key):
    grade_btn = round_button("GradeBtn", "round_green", (-60, -60), 84, "star", anchor=(1, 1),
                             extra=[calls("onClickPF")])
    box = node("List", rect((0, -30), (580, 500)), [{
        "type": "GridLayoutGroup", "cellSize": [280, 140], "spacing": [20, 16], "childAlignment": 1,
        "constraint": "FixedColumnCount", "constraintCount": 2}])
    hint = label("Hint", tr("ZN.hint", "通关一关，开启下一关", "Pass a level to open the next"), 24,
                 rect((0, 60), (600, 36), (0.5, 0)), color=[1, 1, 1, 0.8], shadow=False)
    scene = {"type": "ZNStageScene", "m_ItemTemplate": ref("Canvas/ItemTemplate", "ZNStageItem"),
             "m_Box": ref("Canvas/Safe/List", "RectTransform"), "m_type": gametype,
             "m_pf": ref("Canvas/Grade", "ZNpf")}
    ui = canvas(background((0.27, 0.22, 0.33, 1)) + [safe_area(top_bar(title_key, [grade_btn]) + [box, hint]),
                                                        zn_item(), zn_grade_panel()], [scene])
    return {"objects": [camera(), ui]}


# The chapter and level tables name things in Chinese only; the selection scenes show these
# translations instead (same Chinese text, keyed by record id).
NAMES = {
    "ChapterName.c1": ("初遇", "First Meeting"), "ChapterName.c2": ("秘密", "Secrets"),
    "ChapterName.c3": ("雨夜", "Rainy Night"), "ChapterName.c4": ("重逢", "Reunion"),
    "ChapterName.c5": ("抉择", "The Choice"), "ChapterName.c6": ("真相", "The Truth"),
    "ChapterName.c7": ("归途", "The Way Home"), "ChapterName.c8": ("黎明", "Dawn"),
    "LevelName.z1": ("消失的项链", "The Lost Necklace"), "LevelName.z2": ("深夜来电", "A Late Call"),
    "LevelName.z3": ("旧相册", "The Old Album"), "LevelName.z4": ("镜中人", "In the Mirror"),
    "LevelName.z5": ("错位时钟", "The Wrong Clock"), "LevelName.z6": ("最后的信", "The Last Letter"),
    "LevelName.x1": ("密室逃脱", "Locked Room"), "LevelName.x2": ("雨中脚印", "Steps in the Rain"),
    "LevelName.x3": ("断掉的琴弦", "The Broken String"), "LevelName.x4": ("第七把钥匙", "The Seventh Key"),
    "LevelName.x5": ("午夜列车", "Midnight Train"), "LevelName.x6": ("无名来信", "A Nameless Letter"),
    "LevelName.b1": ("林间小屋", "The Cabin in the Woods"),
}


def main():
    for key, (zh, en) in NAMES.items():
        tr(key, zh, en)
    write("Welcome", welcome())
    write("StageScene", stage_scene(GSZHANV, tr("Stage.titleHer", "她的篇章", "Her chapters")))
    write("GSZNanStageScene", stage_scene(GSZHANAN, tr("Stage.titleHis", "他的篇章", "His chapters")))
    write("ZNStageScene", zn_scene(ZHANV, tr("ZN.titleHer", "她的谜题", "Her puzzles")))
    write("ZNanStageScene", zn_scene(ZHANAN, tr("ZN.titleHis", "他的谜题", "His puzzles")))
    print("wrote", write_texts(take_texts(), "assets", "meta_scenes"))


if __name__ == "__main__":
    main()
