"""Story, dialogue and energy panels."""
from uikit import *  # noqa: F401,F403


# Bottom-anchored pieces rise above a notch's bottom inset and above a shown ad banner.
ABOVE_BANNER = {"type": "TQLayoutSafeArea"}


def say_panel():
    bubble = button("NextBtn", "bubble", rect((0, 196), (600, 280), (0.5, 0)), None, None, scale=1.02,
                    extra=[ABOVE_BANNER], children=[
        node("SayText", stretch((34, 34, 34, 58)), [text("……", 30, BROWN, "UpperLeft")]),
        node("ContinueText", rect((-30, 22), (220, 34), (1, 0), pivot=(1, 0)),
             [text(tr("SayPanel.continue", "点击继续 ▼", "Tap to continue ▼"), 22, [0.35, 0.23, 0.13, 0.7], "LowerRight")]),
    ])
    chars = node("Charactars", rect((0, 340), (600, 360), (0.5, 0), pivot=(0.5, 0)), [ABOVE_BANNER], [
        node(f"Charactar{i}", rect((x, 0), (220, 340), (0.5, 0), pivot=(0.5, 0)), [image(raycast=False)], active=False)
        for i, x in ((0, -190), (1, 0), (2, 190))])
    return view_root("SayPanel", "SayPanel", [
        node("otherBtn", stretch(), [image("white", [0, 0, 0, 0.25], sliced=True), {"type": "TQButtonScale", "scale": 1}]),
        chars, bubble], {
        "otherBtn": btn_ref("otherBtn"), "NextBtn": btn_ref("NextBtn"), "SayText": text_ref("NextBtn/SayText"),
        "CharactarsImg": [ref(f"Charactars/Charactar{i}", "Image") for i in range(3)],
        "ContinueText": ref("NextBtn/ContinueText")})


def story_panel():
    # A light page: lines come in their own colours, and a light line darkens it (the code does).
    b = node("Box", rect((0, 220), (600, 320), (0.5, 0)), [image("panel", sliced=True), ABOVE_BANNER], [
        node("Tag", rect((0, 150), (200, 56)), [image("tag", sliced=True, raycast=False)], [
            node("Title", stretch(), [text(tr("StoryPanel.title", "旁白", "Narrator"), 28, BROWN)])]),
        node("storyText", stretch((44, 60, 44, 84)), [text("……", 30, BROWN, "MiddleCenter")]),
        round_button("PreBtn", "round_blue", (-236, -118), 76, "icon_left"),
        round_button("NextBtn", "round_blue", (236, -118), 76, "icon_right"),
    ])
    return view_root("StoryPanel", "StoryPanel", [mask(0.3), b], {
        "PreBtn": btn_ref("Box/PreBtn"), "NextBtn": btn_ref("Box/NextBtn"), "storyText": text_ref("Box/storyText")})


def energy_panel():
    # A light pill under the HUD's top bar: the number shows black, red or green on it.
    pill = node("Energy", rect((-20, -150), (214, 66), (1, 1), pivot=(1, 1)), [image("tag", sliced=True)], [
        node("Bolt", rect((34, 2), (50, 50), (0, 0.5)), [image("icon_bolt", raycast=False)]),
        node("energyNum", rect((-8, 0), (100, 56)), [text("150", 32, BROWN)]),
        round_button("AddEnergyBtn", "round_green", (-32, 2), 54, "icon_plus", anchor=(1, 0.5)),
        # Energy has no refill time, so the game leaves this label empty.
        node("LastTime", rect((0, -20), (140, 30), (0.5, 0), pivot=(0.5, 1)), [text("", 22, [1, 1, 1, 0.85])]),
    ])
    safe = node("SafeArea", stretch(), [{"type": "TQLayoutSafeArea"}], [pill])
    return view_root("EnergyPanel", "EnergyPanel", [safe], {
        "energyNum": text_ref("SafeArea/Energy/energyNum"), "AddEnergyBtn": btn_ref("SafeArea/Energy/AddEnergyBtn"),
        "LastTime": text_ref("SafeArea/Energy/LastTime")})


def energy_ads_panel():
    b = box((520, 600), tr("EnergyAdsPanel.title", "体力不足", "Out of energy"), [
        round_button("CloseBtn", "round_red", (226, 266), 72, "icon_close", extra=[{"type": "TQUICloseView"}]),
        node("Badge", rect((0, 140), (124, 130)), [image("round_orange", raycast=False)], [
            node("Icon", rect((0, 5), (80, 80)), [image("icon_bolt", raycast=False)])]),
        round_button("addBtn", "round_green", (76, 96), 52, "icon_plus"),
        plain_text("Line", tr("EnergyAdsPanel.line", "体力不够啦！\n观看视频即可补充体力", "Not enough energy!\nWatch a video to refill it"), 28, rect((0, 8), (440, 100))),
        button("AdsBtn", "btn_green", rect((0, -138), (400, 100)), tr("EnergyAdsPanel.ads", "看视频领体力", "Watch for energy"), "icon_video", 32),
    ])
    return view_root("EnergyAdsPanel", "EnergyAdsPanel", [mask(), b], {
        "AdsBtn": btn_ref("Box/AdsBtn"), "CloseBtn": btn_ref("Box/CloseBtn"), "addBtn": btn_ref("Box/addBtn")})


PANELS = {
    "SayPanel": say_panel,
    "StoryPanel": story_panel,
    "EnergyPanel": energy_panel,
    "EnergyAdsPanel": energy_ads_panel,
}
