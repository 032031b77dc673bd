#!/usr/bin/env python3
"""Writes the panel prefabs under assets/Resources/Prefab/ from the layouts below.

The prefabs are ordinary scene data and may be edited by hand; this script is the quickest way
to keep thirteen panels in one visual style. Run: tools/gen_ui/gen_prefabs.py
"""
import json
import os
import re

ATLAS = "Img/UI/ui#"
BROWN = "#5A3A22"
WHITE = "#FFFFFF"
SHADOW = [0, 0, 0, 0.35]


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
        n["components"] = list(components)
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
    c = {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align}
    if not raycast:
        c["raycastTarget"] = False
    if overflow:
        c["horizontalOverflow"] = "Overflow"
    return c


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
        kids.append(node("Icon", rect((side * (w / 2 - h * 0.5 - 6), 3), (h * 0.62, h * 0.62)), [image(icon, raycast=False)]))
        kids.append(label("Label", caption, size, rect((-side * h * 0.28, 3), (w - h * 0.6, h - 10))))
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


# ---------------------------------------------------------------- the panels

def game_ui():
    top = node("TopBar", rect((0, -18), (0, 100), (0, 1), (1, 1), (0.5, 1)), [], [
        round_button("MenuBtn", "round_orange", (64, 0), 84, "icon_gear", anchor=(0, 0.5)),
        node("LevelName", rect((-20, 0), (230, 66)), [image("capsule", sliced=True, raycast=False)], [
            node("LevelTxt", stretch((16, 4, 16, 4)), [text("", 30, WHITE)])]),
        round_button("StoryBtn", "round_blue", (-168, 0), 84, "icon_book", anchor=(1, 0.5), caption="剧情"),
        round_button("TipBtn", "round_green", (-64, 0), 84, "icon_bulb", anchor=(1, 0.5), caption="提示"),
    ])
    stage = node("StageBtnBox", rect((0, -40), (0, 120), (0, 0.5), (1, 0.5)), [], [
        round_button("PreStageBtn", "round_blue", (66, 0), 92, "icon_left", anchor=(0, 0.5)),
        round_button("NextStageBtn", "round_blue", (-66, 0), 92, "icon_right", anchor=(1, 0.5)),
    ])
    safe = node("SafeArea", stretch(), [{"type": "TQLayoutSafeArea"}], [top, stage])
    return view_root("GameUI", "GameUI", [safe], {
        "TipBtn": btn_ref("SafeArea/TopBar/TipBtn"), "StoryBtn": btn_ref("SafeArea/TopBar/StoryBtn"),
        "MenuBtn": btn_ref("SafeArea/TopBar/MenuBtn"), "StageBtnBox": ref("SafeArea/StageBtnBox"),
        "PreStageBtn": btn_ref("SafeArea/StageBtnBox/PreStageBtn"),
        "NextStageBtn": btn_ref("SafeArea/StageBtnBox/NextStageBtn"),
        "LevelTxt": text_ref("SafeArea/TopBar/LevelName/LevelTxt"),
        "TipLight": ATLAS + "round_green", "Default": ATLAS + "round_blue"})


def stars(lit):
    s = "star" if lit else "star_empty"
    return node("Stars", rect((0, 190), (360, 130)), [], [
        node("Left", rect((-112, -8), (92, 92)), [image(s, raycast=False)]),
        node("Middle", rect((0, 8), (120, 120)), [image(s, raycast=False)]),
        node("Right", rect((112, -8), (92, 92)), [image(s, raycast=False)]),
    ])


def ads_box(pos):
    return node("AdsBox", rect(pos, (440, 170)), [image("well", sliced=True, raycast=False)], [
        node("Hint", stretch(), [text("精彩推荐", 24, [0.55, 0.42, 0.3, 0.6])])])


def game_win_panel():
    b = box((520, 660), "过关啦!", [
        stars(True),
        plain_text("endText", "恭喜你完成了本关!", 30, rect((0, 64), (440, 110))),
        ads_box((0, -92)),
        button("NextBtn", "btn_green", rect((0, -262), (300, 96)), "下一关", "icon_right", 36, icon_after=True),
    ], pos=(0, 10))
    return view_root("GameWinPanel", "GameWinPanel", [
        mask(), node("Glow", rect((0, 210), (620, 620)), [image("sunburst", raycast=False)]), b], {
        "NextBtn": btn_ref("Box/NextBtn"), "AdsBox": ref("Box/AdsBox", "RectTransform"),
        "endText": text_ref("Box/endText")})


def game_lose_panel():
    b = box((520, 660), "挑战失败", [
        stars(False),
        plain_text("EndText", "差一点就成功了，再试一次吧!", 30, rect((0, 64), (440, 110))),
        ads_box((0, -92)),
        button("HomeBtn", "btn_blue", rect((-124, -262), (224, 96)), "主页", "icon_home", 34),
        button("ResetBtn", "btn_orange", rect((124, -262), (224, 96)), "重玩", "icon_replay", 34),
    ], pos=(0, 10))
    return view_root("GameLosePanel", "GameLosePanel", [mask(), b], {
        "HomeBtn": btn_ref("Box/HomeBtn"), "ResetBtn": btn_ref("Box/ResetBtn"),
        "AdsBox": ref("Box/AdsBox", "RectTransform"), "EndText": text_ref("Box/EndText")})


def set_up_panel():
    slider = node("SoundSlider", rect((58, 0), (300, 30)), [{"type": "Slider", "value": 1,
                                                              "fillRect": ref("Box/SoundRow/SoundSlider/FillArea/Fill", "RectTransform"),
                                                              "handleRect": ref("Box/SoundRow/SoundSlider/HandleArea/Handle", "RectTransform")}], [
        node("Track", stretch(), [image("slider_track", sliced=True)]),
        node("FillArea", stretch((4, 0, 4, 0)), [], [
            node("Fill", stretch(), [image("slider_fill", sliced=True, raycast=False)])]),
        node("HandleArea", stretch((12, 0, 12, 0)), [], [
            node("Handle", rect((0, 0), (48, 52)), [image("slider_knob")])]),
    ])
    sound = node("SoundRow", rect((0, 168), (440, 100)), [], [
        node("SoundBtn", rect((-176, 0), (88, 92)), [image("round_blue", raycast=False)], [
            node("SoundToggle", rect((0, 4), (56, 56)),
                 [image("icon_sound_on"), {"type": "TQButtonToggle", "m_disableSp": ATLAS + "icon_sound_off"}])]),
        plain_text("VolumeLabel", "音量", 26, rect((58, 46), (300, 34))),
        slider,
    ])
    b = box((540, 660), "设置", [
        close_button((236, 296)),
        sound,
        button("ReplayBtn", "btn_orange", rect((-118, 24), (220, 92)), "重玩", "icon_replay", 32),
        button("HomeBtn", "btn_blue", rect((118, 24), (220, 92)), "主页", "icon_home", 32),
        button("HelpBtn", "btn_green", rect((-118, -96), (220, 92)), "帮助", "icon_help", 32),
        button("AnswerBtn", "btn_purple", rect((118, -96), (220, 92)), "答案", "icon_bulb", 32),
        plain_text("Hint", "音量调到最低即为静音", 22, rect((0, -220), (440, 40)), [0.35, 0.23, 0.13, 0.7]),
    ])
    return view_root("SetUpPanel", "SetUpPanel", [mask(), b], {
        "Box": ref("Box", "RectTransform"), "SoundToggle": ref("Box/SoundRow/SoundBtn/SoundToggle", "TQButtonToggle"),
        "SoundSlider": ref("Box/SoundRow/SoundSlider", "Slider"), "ReplayBtn": btn_ref("Box/ReplayBtn"),
        "HomeBtn": btn_ref("Box/HomeBtn"), "HelpBtn": btn_ref("Box/HelpBtn"), "AnswerBtn": btn_ref("Box/AnswerBtn")})


def guide_step(i, y, icon, sprite, line):
    return node(f"Step{i}", rect((0, y), (460, 110)), [image("well", sliced=True, raycast=False)], [
        node("Badge", rect((-170, 0), (84, 88)), [image(sprite, raycast=False)], [
            node("Icon", rect((0, 4), (52, 52)), [image(icon, raycast=False)])]),
        node("Line", rect((50, 0), (330, 96)), [text(line, 26, BROWN, "MiddleLeft")]),
    ])


def guide_panel():
    b = box((540, 720), "玩法说明", [
        guide_step(1, 186, "icon_bulb", "round_orange", "点击可疑之处，寻找线索"),
        guide_step(2, 60, "icon_plus", "round_blue", "把物品拖到正确的位置"),
        guide_step(3, -66, "icon_book", "round_green", "卡关时点提示看答案"),
        button("OkBtn", "btn_green", rect((0, -236), (300, 96)), "知道了", None, 36,
               extra=[{"type": "TQUICloseView"}]),
    ])
    return view_root("GuidePanel", "GuidePanel", [mask(), b])


def say_panel():
    bubble = button("NextBtn", "bubble", rect((0, 196), (600, 280), (0.5, 0)), None, None, scale=1.02, children=[
        node("SayText", stretch((34, 34, 34, 58)), [text("……", 30, BROWN, "UpperLeft")]),
        node("ContinueText", rect((-30, 22), (220, 34), (1, 0), pivot=(1, 0)),
             [text("点击继续 ▼", 22, [0.35, 0.23, 0.13, 0.7], "LowerRight")]),
    ])
    chars = node("Charactars", rect((0, 340), (600, 360), (0.5, 0), pivot=(0.5, 0)), [], [
        node(f"Charactar{i}", rect((x, 0), (220, 340), (0.5, 0), pivot=(0.5, 0)), [image(raycast=False)], active=False)
        for i, x in ((0, -190), (1, 0), (2, 190))])
    return view_root("SayPanel", "SayPanel", [
        node("otherBtn", stretch(), [image("white", [0, 0, 0, 0.25], sliced=True), {"type": "TQButtonScale", "scale": 1}]),
        chars, bubble], {
        "otherBtn": btn_ref("otherBtn"), "NextBtn": btn_ref("NextBtn"), "SayText": text_ref("NextBtn/SayText"),
        "CharactarsImg": [ref(f"Charactars/Charactar{i}", "Image") for i in range(3)],
        "ContinueText": ref("NextBtn/ContinueText")})


def story_panel():
    b = node("Box", rect((0, 220), (600, 320), (0.5, 0)), [image("panel_dark", sliced=True)], [
        node("Tag", rect((0, 150), (200, 56)), [image("tag", sliced=True, raycast=False)], [
            node("Title", stretch(), [text("旁白", 28, BROWN)])]),
        node("storyText", stretch((40, 50, 40, 80)), [text("……", 30, WHITE, "MiddleCenter")]),
        round_button("PreBtn", "round_blue", (-236, -118), 76, "icon_left"),
        round_button("NextBtn", "round_blue", (236, -118), 76, "icon_right"),
    ])
    return view_root("StoryPanel", "StoryPanel", [mask(0.3), b], {
        "PreBtn": btn_ref("Box/PreBtn"), "NextBtn": btn_ref("Box/NextBtn"), "storyText": text_ref("Box/storyText")})


def tip_guid_panel():
    b = box((520, 620), "提示", [
        close_button((226, 276)),
        node("Badge", rect((0, 150), (120, 126)), [image("round_green", raycast=False)], [
            node("Icon", rect((0, 5), (76, 76)), [image("icon_bulb", raycast=False)])]),
        plain_text("Line", "观看一段短视频，\n即可获得本关的答案提示", 28, rect((0, 20), (440, 100))),
        button("AdsBtn", "btn_green", rect((0, -110), (320, 96)), "看视频", "icon_video", 34),
        button("GetAnswerBtn", "btn_purple", rect((0, -222), (320, 96)), "查看答案", "icon_bulb", 34),
    ])
    return view_root("TipGuidPanel", "TipGuidPanel", [mask(), b], {
        "AdsBtn": btn_ref("Box/AdsBtn"), "GetAnswerBtn": btn_ref("Box/GetAnswerBtn")})


def energy_panel():
    pill = node("Energy", rect((-20, -136), (214, 66), (1, 1), pivot=(1, 1)), [image("capsule", sliced=True)], [
        node("Bolt", rect((34, 2), (50, 50), (0, 0.5)), [image("icon_bolt", raycast=False)]),
        node("energyNum", rect((-8, 0), (100, 56)), [text("150", 32, WHITE)]),
        round_button("AddEnergyBtn", "round_green", (-32, 2), 54, "icon_plus", anchor=(1, 0.5)),
        node("LastTime", rect((0, -20), (140, 30), (0.5, 0), pivot=(0.5, 1)), [text("05:00", 22, [1, 1, 1, 0.85])]),
    ])
    safe = node("SafeArea", stretch(), [{"type": "TQLayoutSafeArea"}], [pill])
    return view_root("EnergyPanel", "EnergyPanel", [safe], {
        "energyNum": text_ref("SafeArea/Energy/energyNum"), "AddEnergyBtn": btn_ref("SafeArea/Energy/AddEnergyBtn"),
        "LastTime": text_ref("SafeArea/Energy/LastTime")})


def energy_ads_panel():
    b = box((520, 600), "体力不足", [
        round_button("CloseBtn", "round_red", (226, 266), 72, "icon_close", extra=[{"type": "TQUICloseView"}]),
        node("Badge", rect((0, 140), (124, 130)), [image("round_orange", raycast=False)], [
            node("Icon", rect((0, 5), (80, 80)), [image("icon_bolt", raycast=False)])]),
        round_button("addBtn", "round_green", (76, 96), 52, "icon_plus"),
        plain_text("Line", "体力不够啦!\n观看视频即可补充体力", 28, rect((0, 8), (440, 100))),
        button("AdsBtn", "btn_green", rect((0, -138), (340, 100)), "看视频领体力", "icon_video", 32),
    ])
    return view_root("EnergyAdsPanel", "EnergyAdsPanel", [mask(), b], {
        "AdsBtn": btn_ref("Box/AdsBtn"), "CloseBtn": btn_ref("Box/CloseBtn"), "addBtn": btn_ref("Box/addBtn")})


def pingfen_panel():
    b = box((500, 580), "评分", [
        close_button((216, 256)),
        node("Star", rect((0, 110), (230, 230)), [image("star", raycast=False)]),
        label("grade", "S", 96, rect((0, 96), (220, 130)), color="#FFFFFF"),
        plain_text("time", "用时 00:35", 32, rect((0, -54), (400, 50))),
        button("OkBtn", "btn_green", rect((0, -188), (280, 96)), "确定", None, 36, extra=[{"type": "TQUICloseView"}]),
    ])
    return view_root("PingfenPanel", "PingfenPanel", [mask(), b], {
        "time": text_ref("Box/time"), "grade": text_ref("Box/grade/Text")})


def sign_item():
    return node("item", rect((0, 0), (120, 150)), [image("card", sliced=True, raycast=False)], [
        node("img", stretch((6, 6, 6, 6)), [image("well", sliced=True, raycast=False)]),
        node("dayNum", rect((0, 52), (110, 34)), [text("第1天", 24, BROWN)]),
        node("tlObj", rect((0, -6), (100, 80)), [], [
            node("Bolt", rect((0, 10), (54, 54)), [image("icon_bolt", raycast=False)]),
            node("tlNum", rect((0, -30), (100, 30)), [text("+10", 24, "#E07A12")]),
        ], active=False),
        node("SignObj", stretch((-6, -6, -6, -6)), [image("card_glow", sliced=True, raycast=False)], active=False),
        node("PassObj", rect((0, -4), (86, 86)), [image("stamp_check", raycast=False)], active=False),
    ], active=False)


def sign_panel():
    content = node("content", rect((0, 30), (540, 474)), [{
        "type": "GridLayoutGroup", "cellSize": [120, 150], "spacing": [12, 12], "childAlignment": 1,  # UpperCenter
        "constraint": "FixedColumnCount", "constraintCount": 4}], [])
    b = box((590, 780), "每日签到", [
        close_button((260, 346)),
        plain_text("Hint", "每天签到领取体力，连续七天好礼不断", 24, rect((0, 282), (520, 40)), [0.35, 0.23, 0.13, 0.8]),
        content,
        sign_item(),
        button("SignBtn", "btn_green", rect((0, -310), (300, 96)), "签到", "icon_check", 36),
    ])
    return view_root("SignPanel", "SignPanel", [mask(), b], {
        "content": ref("Box/content", "RectTransform"), "item": ref("Box/item"), "SignBtn": btn_ref("Box/SignBtn")})


def gw_anim_panel():
    return view_root("gwAnimPanel", "gwAnimPanel", [
        mask(0.45),
        node("Glow", rect((0, 60), (700, 700)), [image("sunburst", raycast=False)]),
        node("Stars", rect((0, 150), (420, 160)), [], [
            node("Left", rect((-130, -14), (110, 110)), [image("star", raycast=False)]),
            node("Middle", rect((0, 14), (150, 150)), [image("star", raycast=False)]),
            node("Right", rect((130, -14), (110, 110)), [image("star", raycast=False)]),
        ]),
        label("Title", "恭喜过关!", 72, rect((0, -40), (600, 110)), color="#FFE45C"),
        label("Sub", "你真是太厉害了", 32, rect((0, -118), (500, 50))),
    ])


PANELS = {
    "GameUI": game_ui, "GameWinPanel": game_win_panel, "GameLosePanel": game_lose_panel,
    "SetUpPanel": set_up_panel, "GuidePanel": guide_panel, "SayPanel": say_panel, "StoryPanel": story_panel,
    "TipGuidPanel": tip_guid_panel, "EnergyPanel": energy_panel, "EnergyAdsPanel": energy_ads_panel,
    "PingfenPanel": pingfen_panel, "SignPanel": sign_panel, "gwAnimPanel": gw_anim_panel,
}


def main():
    root = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(root, "..", "..", "assets", "Resources", "Prefab")
    os.makedirs(out, exist_ok=True)
    for name, make in PANELS.items():
        doc = make()
        text = json.dumps(doc, ensure_ascii=False, indent=1)
        # Short arrays of numbers on one line.
        text = re.sub(r"\[\s*(-?[\d.]+(?:,\s*-?[\d.]+)*)\s*\]",
                      lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
        with open(os.path.join(out, name + ".prefab.json"), "w", encoding="utf-8") as f:
            f.write(text + "\n")
    print(f"gen_prefabs: {len(PANELS)} panels in {os.path.normpath(out)}")


if __name__ == "__main__":
    main()
