"""End-of-level panels: win and lose."""
from uikit import *  # noqa: F401,F403


# The rectangle ad is 300x250 dp, about 600x500 at the 720-wide reference: the boxes leave it that
# room between the end text and the buttons, so it never covers them.
BOX = (640, 1010)
AD = (600, 500)


def stars(lit):
    s = "star" if lit else "star_empty"
    return node("Stars", rect((0, 385), (360, 130)), [], [
        node("Left", rect((-112, -8), (92, 92)), [image(s, raycast=False)]),
        node("Middle", rect((0, 8), (120, 120)), [image(s, raycast=False)]),
        node("Right", rect((112, -8), (92, 92)), [image(s, raycast=False)]),
    ])


def ads_box(pos):
    return node("AdsBox", rect(pos, AD), [image("well", sliced=True, raycast=False)], [
        node("Hint", stretch(), [text(tr("GameEnd.ads", "精彩推荐", "You may also like"), 24, [0.55, 0.42, 0.3, 0.6])])])


# The end text has three lines between the stars and the ad box: a story's English ending runs
# that long.


def game_win_panel():
    b = box(BOX, tr("GameWinPanel.title", "过关啦！", "Level clear!"), [
        stars(True),
        plain_text("endText", tr("GameWinPanel.endText", "恭喜你完成了本关！", "Well done, you solved it!"), 28, rect((0, 276), (560, 110))),
        ads_box((0, -30)),
        button("NextBtn", "btn_green", rect((0, -405), (300, 96)), tr("GameWinPanel.next", "下一关", "Next"), "icon_right", 36, icon_after=True),
    ], pos=(0, 10))
    return view_root("GameWinPanel", "GameWinPanel", [
        mask(), node("Glow", rect((0, 380), (620, 620)), [image("sunburst", raycast=False)]), b], {
        "NextBtn": btn_ref("Box/NextBtn"), "AdsBox": ref("Box/AdsBox", "RectTransform"),
        "endText": text_ref("Box/endText"), "audioClip": "Audio/win"})


def game_lose_panel():
    b = box(BOX, tr("GameLosePanel.title", "挑战失败", "Not this time"), [
        stars(False),
        plain_text("EndText", tr("GameLosePanel.EndText", "差一点就成功了，再试一次吧！", "So close! Give it another try!"), 28, rect((0, 276), (560, 110))),
        ads_box((0, -30)),
        button("HomeBtn", "btn_blue", rect((-140, -405), (250, 96)), tr("GameLosePanel.home", "主页", "Home"), "icon_home", 34),
        button("ResetBtn", "btn_orange", rect((140, -405), (250, 96)), tr("GameLosePanel.reset", "重玩", "Replay"), "icon_replay", 34),
    ], pos=(0, 10))
    return view_root("GameLosePanel", "GameLosePanel", [mask(), b], {
        "HomeBtn": btn_ref("Box/HomeBtn"), "ResetBtn": btn_ref("Box/ResetBtn"),
        "AdsBox": ref("Box/AdsBox", "RectTransform"), "EndText": text_ref("Box/EndText"), "audioClip": "Audio/lose"})


PANELS = {
    "GameWinPanel": game_win_panel,
    "GameLosePanel": game_lose_panel,
}
