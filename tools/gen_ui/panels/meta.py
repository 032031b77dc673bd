"""Meta-game panels: settings, rating, sign-in and the win animation."""
from uikit import *  # noqa: F401,F403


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
        plain_text("VolumeLabel", tr("SetUpPanel.volume", "音量", "Volume"), 26, rect((58, 46), (300, 34))),
        slider,
    ])
    b = box((540, 660), tr("SetUpPanel.title", "设置", "Settings"), [
        close_button((236, 296)),
        sound,
        button("ReplayBtn", "btn_orange", rect((-118, 24), (220, 92)), tr("SetUpPanel.replay", "重玩", "Replay"), "icon_replay", 32),
        button("HomeBtn", "btn_blue", rect((118, 24), (220, 92)), tr("SetUpPanel.home", "主页", "Home"), "icon_home", 32),
        button("HelpBtn", "btn_green", rect((-118, -96), (220, 92)), tr("SetUpPanel.help", "帮助", "Help"), "icon_help", 32),
        button("AnswerBtn", "btn_purple", rect((118, -96), (220, 92)), tr("SetUpPanel.answer", "答案", "Answer"), "icon_bulb", 32),
        plain_text("Hint", tr("SetUpPanel.hint", "音量调到最低即为静音", "Slide the volume to the left end to mute"), 22, rect((0, -220), (440, 40)), [0.35, 0.23, 0.13, 0.7]),
    ])
    return view_root("SetUpPanel", "SetUpPanel", [mask(), b], {
        "Box": ref("Box", "RectTransform"), "SoundToggle": ref("Box/SoundRow/SoundBtn/SoundToggle", "TQButtonToggle"),
        "SoundSlider": ref("Box/SoundRow/SoundSlider", "Slider"), "ReplayBtn": btn_ref("Box/ReplayBtn"),
        "HomeBtn": btn_ref("Box/HomeBtn"), "HelpBtn": btn_ref("Box/HelpBtn"), "AnswerBtn": btn_ref("Box/AnswerBtn")})


def pingfen_panel():
    b = box((500, 580), tr("PingfenPanel.title", "评分", "Rating"), [
        close_button((216, 256)),
        node("Star", rect((0, 110), (230, 230)), [image("star", raycast=False)]),
        plain_text("grade", "S", 96, rect((0, 96), (220, 130)), "#FFFFFF"),
        plain_text("timeLabel", tr("PingfenPanel.timeLabel", "用时", "Time"), 32, rect((-110, -54), (180, 50)),
                   align="MiddleRight"),
        plain_text("time", "00:35", 32, rect((100, -54), (200, 50)), align="MiddleLeft"),
        button("OkBtn", "btn_green", rect((0, -188), (280, 96)), tr("PingfenPanel.ok", "确定", "OK"), None, 36, extra=[{"type": "TQUICloseView"}]),
    ])
    return view_root("PingfenPanel", "PingfenPanel", [mask(), b], {
        "time": text_ref("Box/time"), "grade": text_ref("Box/grade")})


def sign_item():
    return node("item", rect((0, 0), (120, 150)), [image("card", sliced=True, raycast=False), {
        "type": "SignItem", "PassObj": ref("Box/item/PassObj"), "img": ref("Box/item/img", "Image"),
        "SignObj": ref("Box/item/SignObj"), "tlObj": ref("Box/item/tlObj"), "tlNum": text_ref("Box/item/tlObj/tlNum"),
        "dayNum": text_ref("Box/item/dayNum")}], [
        # The well greys for days still to come, so it stays behind the bolt only: the day and
        # the reward are drawn on the card and stay readable on every day.
        node("img", stretch((8, 42, 8, 50)), [image("well", sliced=True, raycast=False)]),
        node("dayNum", rect((0, 52), (110, 34)), [text("", 24, BROWN)]),
        node("tlObj", rect((0, -6), (100, 80)), [], [
            node("Bolt", rect((0, 10), (54, 54)), [image("icon_bolt", raycast=False)]),
            node("tlNum", rect((0, -30), (100, 30)), [text("+10", 24, "#E07A12")]),
        ], active=False),
        node("SignObj", stretch((-6, -6, -6, -6)), [image("card_glow", sliced=True, raycast=False)], active=False),
        node("PassObj", rect((0, -4), (86, 86)), [image("stamp_check", raycast=False)], active=False),
    ], active=False)


def sign_panel():
    content = node("content", rect((0, 40), (540, 312)), [{
        "type": "GridLayoutGroup", "cellSize": [120, 150], "spacing": [12, 12], "childAlignment": 1,  # UpperCenter
        "constraint": "FixedColumnCount", "constraintCount": 4}], [])
    b = box((590, 640), tr("SignPanel.title", "每日签到", "Daily sign-in"), [
        close_button((260, 276)),
        plain_text("Hint", tr("SignPanel.hint", "每天签到领取体力，连续七天好礼不断", "Sign in daily for energy: seven days of gifts"), 24, rect((0, 230), (520, 40)), [0.35, 0.23, 0.13, 0.8]),
        content,
        sign_item(),
        button("SignBtn", "btn_green", rect((0, -228), (300, 96)), tr("SignPanel.sign", "签到", "Sign in"), "icon_check", 36),
    ])
    return view_root("SignPanel", "SignPanel", [mask(), b], {
        "content": ref("Box/content", "RectTransform"), "item": ref("Box/item"), "SignBtn": btn_ref("Box/SignBtn")})


def gw_anim_panel():
    doc = view_root("gwAnimPanel", "gwAnimPanel", [
        mask(0.45),
        node("Glow", rect((0, 60), (700, 700)), [image("sunburst", raycast=False)]),
        node("Stars", rect((0, 150), (420, 160)), [], [
            node("Left", rect((-130, -14), (110, 110)), [image("star", raycast=False)]),
            node("Middle", rect((0, 14), (150, 150)), [image("star", raycast=False)]),
            node("Right", rect((130, -14), (110, 110)), [image("star", raycast=False)]),
        ]),
        label("Title", tr("gwAnimPanel.title", "恭喜过关！", "Level clear!"), 72, rect((0, -40), (600, 110)), color="#FFE45C"),
        label("Sub", tr("gwAnimPanel.sub", "你真是太厉害了！", "You are brilliant!"), 32, rect((0, -118), (500, 50))),
    ])
    # The story manager shows this panel for the right choice of a level without an "s" in its id
    # and leaves the win panel to the level; the celebration hands over to it by itself, so a
    # level author needs no machine of their own for it. Each show restarts the machine.
    doc["root"]["components"].append({"type": "StateMachine", "fsmName": "Celebrate", "fsm": {
        "comment": "A moment of stars, then the shake and the win panel.", "startState": "Stars",
        "states": [{"name": "Stars", "actions": [{"type": "Wait", "time": 0.6}], "transitions": {"FINISHED": "Win"}},
                   {"name": "Win", "actions": [{"type": "EXGW"}]}]}})
    return doc


PANELS = {
    "SetUpPanel": set_up_panel,
    "PingfenPanel": pingfen_panel,
    "SignPanel": sign_panel,
    "gwAnimPanel": gw_anim_panel,
}
