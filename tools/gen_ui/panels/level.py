"""In-level panels: the HUD, the guide and the tip panels."""
from uikit import *  # noqa: F401,F403


def game_ui():
    top = node("TopBar", rect((0, -18), (0, 100), (0, 1), (1, 1), (0.5, 1)), [], [
        round_button("MenuBtn", "round_orange", (64, 0), 84, "icon_gear", anchor=(0, 0.5)),
        # The room between the gear and the story button; a long English name takes two lines.
        node("LevelName", rect((-40, 0), (280, 76)), [image("capsule", sliced=True, raycast=False)], [
            node("LevelTxt", stretch((16, 2, 16, 2)), [text("", 26, WHITE)])]),
        round_button("StoryBtn", "round_blue", (-168, 0), 84, "icon_book", anchor=(1, 0.5), caption=tr("GameUI.story", "剧情", "Story")),
        round_button("TipBtn", "round_green", (-64, 0), 84, "icon_bulb", anchor=(1, 0.5), caption=tr("GameUI.tip", "提示", "Hint")),
    ])
    stage = node("StageBtnBox", rect((0, -40), (0, 120), (0, 0.5), (1, 0.5)), [], [
        round_button("PreStageBtn", "round_blue", (66, 0), 92, "icon_left", anchor=(0, 0.5)),
        round_button("NextStageBtn", "round_blue", (-66, 0), 92, "icon_right", anchor=(1, 0.5)),
    ])
    safe = node("SafeArea", stretch(), [{"type": "TQLayoutSafeArea"}], [top, stage, bag_row()])
    return view_root("GameUI", "GameUI", [safe], {
        "TipBtn": btn_ref("SafeArea/TopBar/TipBtn"), "StoryBtn": btn_ref("SafeArea/TopBar/StoryBtn"),
        "MenuBtn": btn_ref("SafeArea/TopBar/MenuBtn"), "StageBtnBox": ref("SafeArea/StageBtnBox"),
        "PreStageBtn": btn_ref("SafeArea/StageBtnBox/PreStageBtn"),
        "NextStageBtn": btn_ref("SafeArea/StageBtnBox/NextStageBtn"),
        "LevelTxt": text_ref("SafeArea/TopBar/LevelName/LevelTxt"),
        "TipLight": ATLAS + "round_green", "Default": ATLAS + "round_blue"})


def bag_row():
    """The bag along the bottom edge: slots are made by BagPanel under Content, left to right.

    Only the slots take touches (they scroll the row themselves): the well lets taps through to
    the scene, which matters when the row rises above an ad banner over the props behind it."""
    content = node("Content", rect((0, 0), (0, 128), (0, 0.5), (0, 0.5), (0, 0.5)))
    return node("Bag", rect((0, 24), (-48, 140), (0, 0), (1, 0), (0.5, 0)), [
        image("well", sliced=True, raycast=False), {"type": "RectMask2D"},
        {"type": "ScrollRect", "horizontal": True, "vertical": False,
         "content": ref("SafeArea/Bag/Content", "RectTransform"),
         "viewport": ref("SafeArea/Bag", "RectTransform")},
        {"type": "BagPanel", "m_Content": ref("SafeArea/Bag/Content", "RectTransform"),
         "m_SlotStep": 124, "m_Padding": 14}], [content])


def bag_slot():
    """One bag slot: the item's picture and, for piles of two or more, a count badge."""
    num = node("Num", rect((-8, -4), (48, 36), (1, 1), pivot=(1, 1)), [text("2", 28, "#C0392B", "UpperRight")],
               active=False)
    return {"root": node("BagSlot", rect((0, 0), (112, 112), (0, 0.5)), [
        image("card", sliced=True), {"type": "ScrollRectDragComponent"},
        {"type": "BagItem", "m_Image": ref("Icon", "Image"), "m_NumTxt": ref("Num", "Text")}], [
        node("Icon", rect((0, 0), (84, 84)), [image(raycast=False)]), num])}


def guide_step(i, y, icon, sprite, line):
    return node(f"Step{i}", rect((0, y), (460, 110)), [image("well", sliced=True, raycast=False)], [
        node("Badge", rect((-170, 0), (84, 88)), [image(sprite, raycast=False)], [
            node("Icon", rect((0, 4), (52, 52)), [image(icon, raycast=False)])]),
        node("Line", rect((50, 0), (330, 96)), [text(line, 26, BROWN, "MiddleLeft")]),
    ])


def guide_panel():
    b = box((540, 720), tr("GuidePanel.title", "玩法说明", "How to play"), [
        guide_step(1, 186, "icon_help", "round_orange", tr("GuidePanel.step1", "点击可疑之处，寻找线索", "Tap anything odd to find clues")),
        guide_step(2, 60, "icon_plus", "round_blue", tr("GuidePanel.step2", "把物品拖到正确的位置", "Drag items to the right place")),
        guide_step(3, -66, "icon_bulb", "round_green", tr("GuidePanel.step3", "卡关时点提示看答案", "Stuck? Tap Hint for the answer")),
        button("OkBtn", "btn_green", rect((0, -236), (300, 96)), tr("GuidePanel.ok", "知道了", "Got it"), None, 36,
               extra=[{"type": "TQUICloseView"}]),
    ])
    return view_root("GuidePanel", "GuidePanel", [mask(), b])


def tip_guid_panel():
    b = box((520, 620), tr("TipGuidPanel.title", "提示", "Hint"), [
        close_button((226, 276)),
        node("Badge", rect((0, 150), (120, 126)), [image("round_green", raycast=False)], [
            node("Icon", rect((0, 5), (76, 76)), [image("icon_bulb", raycast=False)])]),
        plain_text("Line", tr("TipGuidPanel.line", "观看一段短视频，\n即可获得本关的答案提示", "Watch a short video\nto see a hint for this level"), 28, rect((0, 20), (440, 100))),
        button("AdsBtn", "btn_green", rect((0, -110), (320, 96)), tr("TipGuidPanel.ads", "看视频", "Watch video"), "icon_video", 34),
        button("GetAnswerBtn", "btn_purple", rect((0, -222), (320, 96)), tr("TipGuidPanel.answer", "查看答案", "See answer"), "icon_bulb", 34),
    ])
    return view_root("TipGuidPanel", "TipGuidPanel", [mask(), b], {
        "AdsBtn": btn_ref("Box/AdsBtn"), "GetAnswerBtn": btn_ref("Box/GetAnswerBtn")})


PANELS = {
    "GameUI": game_ui,
    "GuidePanel": guide_panel,
    "TipGuidPanel": tip_guid_panel,
    "BagSlot": bag_slot,
}
