#!/usr/bin/env python3
"""Writes the scene "MainMenu" (assets/scenes/MainMenu.json).

The menu is content, laid out here in the tutorial's visual language (make_tutorial_scene.py: the
same palette, cards, buttons and type sizes) so its repeated parts (three league cards, the
meta screens, the avatar frames) stay consistent. Run it from anywhere after changing the
layout; the file it writes is committed. Every colour is a palette colour, so the window's
high-contrast setting covers the whole menu.
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import asset_root  # noqa: E402
import make_tutorial_scene as t  # noqa: E402
import make_meta_screens  # noqa: E402

from make_tutorial_scene import (ACCENT, BACKGROUND, CLEAR, DANGER, FILL, GOLD, KEY_GENERAL, PANEL, SCRIM,  # noqa: E402
                                 SURFACE, TEXT_DIM, TEXT_PRIMARY, TILE_CORRECT, animator, call, image, node, rect,
                                 text, top)

CANVAS = "Canvas_MainMenu"
HANDLER = "MainMenuHandler"
SAFE = f"{CANVAS}/SafeArea"
LEAGUE_COLOURS = ["#7B4F34", "#56627A", "#8A6A1E"]  # palette: league.bronze, league.silver, league.gold
LEAGUE_NAMES = ["لیگ برنزی", "لیگ نقره‌ای", "لیگ طلایی"]
CARD_W, CARD_H, CARD_PITCH = 480, 560, 560
VIEW_H = 600
ANIM_TIME = 0.25


def menu_call(method, arg=None):
    c = call(CANVAS, HANDLER, method)
    if arg is not None:
        c["arg"] = arg
    return c


def button(name, r, label, color, on_click, label_color=TEXT_PRIMARY, size=32, active=True):
    return t.button_instance(name, r, label, color, on_click, label_color, active, size)


def sprite_image(sprite, raycast=False):
    return {"type": "Image", "fields": {"color": "#FFFFFF", "sprite": sprite, "raycastTarget": raycast}}


def avatar_view(name, r, base):
    """An Avatar view: the picture and, around it, the six frames (the general one shown)."""
    frames = [("ImageFrame1st", "frame_rank1"), ("ImageFrame2st", "frame_rank2"), ("ImageFrame3st", "frame_rank3"),
              ("ImageFrameWin", "frame_win"), ("ImageFrameLose", "frame_lose"), ("ImageFrameGeneral", "frame_general")]
    children = [node("Picture", FILL, [sprite_image("avatar_00")])]
    children += [node(n, FILL, [sprite_image(s)], active=(n == "ImageFrameGeneral")) for n, s in frames]
    fields = {"ImageAvatar": f"{base}/Picture"}
    fields.update({n: f"{base}/{n}" for n, _ in frames})
    return node(name, r, [{"type": "Avatar", "fields": fields}], children)


# --- the top bar ---------------------------------------------------------------------------------

def header():
    base = f"{SAFE}/UI_Header"
    right = dict(anchor_min=(1, 0.5), pivot=(1, 0.5))
    left = dict(anchor_min=(0, 0.5), pivot=(0, 0.5))
    children = [
        avatar_view("Avatar", rect(position=(-24, 0), size=(100, 100), **right), f"{base}/Avatar"),
        node("RtlText_Name", rect(position=(-140, -20), size=(300, 50), **right),
             [text("", 34, TEXT_PRIMARY, bold=True, wrap=False) | {}]),
        node("LevelLabel", rect(position=(-140, 24), size=(70, 40), **right), [text("سطح", 26, TEXT_DIM, wrap=False)]),
        node("RtlText_Level", rect(position=(-218, 24), size=(150, 40), **right),
             [text("", 26, GOLD, bold=True, wrap=False, rtl=False)]),
        node("Gold", rect(position=(20, 0), size=(200, 72), **left), [image(PANEL, 18)], [
            node("Coin", rect((0, 0.5), pivot=(0, 0.5), position=(12, 0), size=(44, 44)), [image(GOLD, 22)]),
            node("RtlText_CoinNumber", rect((0, 0.5), pivot=(0, 0.5), position=(62, 0), size=(126, 60)),
                 [text("0", 34, GOLD, bold=True, wrap=False, rtl=False)]),
        ]),
        button("ButtonCoinshop", rect(position=(228, 0), size=(64, 64), **left), "+", t.TILE_CORRECT,
               [menu_call("OpenUI_Shop")], size=40),
        button("Button_Mute", rect(position=(300, 0), size=(88, 64), **left), "صدا", KEY_GENERAL,
               [menu_call("mute")], size=24),
        button("Button_Unmute", rect(position=(300, 0), size=(88, 64), **left), "بی‌صدا", t.ACCENT_DISABLED,
               [menu_call("unmute")], label_color=TEXT_DIM, size=24, active=False),
    ]
    # Names and level are right-aligned beside the avatar.
    for child in children:
        if child["name"] in ("RtlText_Name", "LevelLabel", "RtlText_Level"):
            child["components"][0]["fields"]["alignment"] = 2
    hdr = {"type": "Header", "fields": {
        "TextCoinNumber": f"{base}/Gold/RtlText_CoinNumber", "PlayerName": f"{base}/RtlText_Name",
        "avatar": f"{base}/Avatar", "ButtonCoinshop": f"{base}/ButtonCoinshop", "Level": f"{base}/RtlText_Level"}}
    return node("UI_Header", rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 140)), [image(SURFACE, 0), animator(), hdr],
                children)


# --- the league cards ----------------------------------------------------------------------------

def stat_row(name, label, y, color=TEXT_PRIMARY, value_name=None):
    """A line of a card: the label at the right, the value at the left."""
    return node(name, top(y, (420, 48)), children=[
        node("Label", rect((1, 0.5), pivot=(1, 0.5), size=(220, 48)), [text(label, 28, TEXT_DIM, wrap=False) | {}]),
        node(value_name or "Value", rect((0, 0.5), pivot=(0, 0.5), size=(200, 48)),
             [text("-", 32, color, bold=True, wrap=False, rtl=False)]),
    ])


def league_card(i):
    rows = [stat_row("Reward", "جایزهٔ برنده", 150, GOLD), stat_row("Score", "امتیاز برنده", 204),
            stat_row("Entrance", "ورودی", 258, GOLD), stat_row("Time", "زمان مسابقه", 312),
            stat_row("Hints", "قیمت کمک‌ها", 366, TEXT_DIM)]
    for row in rows:
        row["children"][0]["components"][0]["fields"]["alignment"] = 2
        row["children"][1]["components"][0]["fields"]["alignment"] = 0
    children = [
        node("LeagueEffects", rect(size=(CARD_W + 24, CARD_H + 24)), [image(ACCENT, 36)], active=(i == 0)),
        node("Face", FILL, [image(LEAGUE_COLOURS[i], 28, raycast=True)]),
        node("Badge", top(22, (72, 72)), [image(GOLD if i == 2 else PANEL, 36)],
             [node("Number", FILL, [text(str(i + 1), 38, TEXT_PRIMARY if i != 2 else BACKGROUND, bold=True,
                                         wrap=False, rtl=False)])]),
        node("Title", top(96, (440, 56)), [text(LEAGUE_NAMES[i], 40, TEXT_PRIMARY, bold=True, wrap=False)]),
        *rows,
        button("PlayButton", rect((0.5, 1), pivot=(0.5, 1), position=(0, -28), size=(360, 88)), "شروع مسابقه", ACCENT,
               [menu_call("StartMatchReq", i)], size=34),
    ]
    x = CARD_PITCH * i + 360
    return node(f"League{i}", rect((0, 0.5), pivot=(0.5, 0.5), position=(x, 0), size=(CARD_W, CARD_H)),
                children=children)


def league_selector():
    base = f"{SAFE}/MainPanel/Leagues"
    cards = [league_card(i) for i in range(3)]
    content = node("Content", rect((0, 0), (0, 1), pivot=(0, 0.5), size=(720 + 2 * CARD_PITCH, 0)), children=cards)
    scroll = {"type": "ScrollView", "fields": {"content": f"{base}/Content", "horizontal": True, "vertical": False,
                                               "normalizedPosition": [0, 0.5], "paged": True}}
    card = lambda i, part: f"{base}/Content/League{i}/{part}"  # noqa: E731
    swip = {"type": "SwipMenu", "fields": {
        "LeagueCards": [f"{base}/Content/League{i}" for i in range(3)],
        "LeagueEffects": [card(i, "LeagueEffects") for i in range(3)],
        "Rewards": [card(i, "Reward/Value") for i in range(3)],
        "Entrances": [card(i, "Entrance/Value") for i in range(3)],
        "RewardScoreNumbers": [card(i, "Score/Value") for i in range(3)],
        "Times": [card(i, "Time/Value") for i in range(3)],
        "HintPrices": [card(i, "Hints/Value") for i in range(3)],
        "speed": 20}}
    return node("Leagues", rect((0, 0), (1, 0), pivot=(0.5, 0), position=(0, 110), size=(0, VIEW_H)),
                [image(CLEAR, 0, raycast=True), scroll, swip], [content])


def main_panel():
    bar = f"{SAFE}/MainPanel/BottomBar"
    entries = [("Button_Profile", "پروفایل", [menu_call("OpenUI_PlayerStats")]),
               ("Button_Leaderboards", "رتبه‌ها", [menu_call("reqLeaderBoard")]),
               ("Button_Results", "نتایج", [menu_call("HistoriReq")]),
               ("Button_Shop", "فروشگاه", [menu_call("OpenUI_Shop")])]
    buttons = []
    for k, (name, label, action) in enumerate(entries):
        x = 255 - k * 170  # right to left
        buttons.append(button(name, rect(position=(x, 0), size=(156, 96)), label, PANEL, action, size=28))
    badge = node("ImageNotification", rect(position=(255 - 2 * 170 + 62, -38), size=(30, 30)), [image(DANGER, 15)],
                 active=False)
    children = [
        node("Title", top(34, (640, 60)), [text("یک لیگ انتخاب کن", 38, TEXT_PRIMARY, bold=True, wrap=False)]),
        league_selector(),
        node("SwipeHint", top(726, (640, 36)), [text("برای دیدن لیگ‌های دیگر بکش", 24, TEXT_DIM, wrap=False)]),
        # Over the swipe hint while the match link is not open: a start pressed now waits for it.
        node("LinkState", top(716, (660, 60)), [image(SURFACE, 20)], [
            node("LinkConnecting", FILL, [text("در حال اتصال به سرور بازی…", 26, TEXT_PRIMARY, wrap=False)],
                 active=False),
            node("LinkNoServer", FILL, [text("اتصال به سرور بازی برقرار نیست؛ دوباره تلاش می‌کنیم", 26, DANGER,
                                             wrap=False)], active=False),
            node("LinkNoNetwork", FILL, [text("اینترنت در دسترس نیست", 26, DANGER, wrap=False)], active=False),
        ], active=False),
        button("Button_Single", top(790, (460, 92)), "بازی تک‌نفره", KEY_GENERAL, [menu_call("StartSingle")], size=34),
        button("Button_Daily", top(894, (460, 84)), "واژهٔ روز", t.TILE_CORRECT,
               [call(f"{SAFE}/UI_Daily", "DailyPanel", "StartDaily")], size=32),
        node("BottomBar", rect((0, 1), (1, 1), pivot=(0.5, 1), position=(0, -24), size=(0, 110)), [image(SURFACE, 24)],
             buttons + [badge]),
        button("Button_Exit", rect((0, 0), pivot=(0, 0), position=(20, 20), size=(110, 56)), "خروج", PANEL,
               [menu_call("OpenUI_PanelExit")], label_color=TEXT_DIM, size=26),
    ]
    return node("MainPanel", rect((0, 0), (1, 1), pivot=(0.5, 0.5), position=(0, 70), size=(0, -140)),
                [animator()], children), f"{bar}/ImageNotification"


# --- panels ---------------------------------------------------------------------------------------

def card_panel(name, title, body, buttons, title_color=TEXT_PRIMARY, height=480, extra=(), components=(),
               animated=True):
    panel = t.card_panel(name, title, body, buttons, title_color, height, extra, components)
    if not animated:
        panel["components"] = [c for c in panel["components"] if c["type"] != "Animator"]
    return panel


def back_button(label="بستن", color=KEY_GENERAL, x=0):
    return t.bottom_button("CloseButton", label, color, [menu_call("BackBtn")], x=x)


def matchmaking():
    base = f"{SAFE}/UI_Matchmaking"
    leagues = [node(f"MatchMaking{i}", top(120, (520, 60)), [text(LEAGUE_NAMES[i], 34, GOLD, bold=True, wrap=False)],
                    active=False) for i in range(3)]
    extra = leagues + [
        node("Searching", top(200, (520, 60)), [text("در جستجوی حریف…", 32, TEXT_PRIMARY, wrap=False)]),
        node("Spinner", top(280, (60, 60)), [image(ACCENT, 30)]),
    ]
    cancel = t.bottom_button("CancelButton", "انصراف", DANGER, [menu_call("Cancel")])
    # Not animated: it is pushed without open flags, and the server's confirmation closes it at once.
    return card_panel("UI_Matchmaking", "جستجوی حریف", "", [cancel], height=500, extra=extra, animated=False), \
        [f"{base}/Card/MatchMaking{i}" for i in range(3)]


def match_notification():
    variants = [("NotifWin", "بردی! نتیجهٔ مسابقه رسید", TILE_CORRECT), ("NotifLoss", "این مسابقه را باختی", DANGER),
                ("NotifDraw", "مسابقه مساوی شد", GOLD)]
    children = [node(n, FILL, [image(c, 20)], [node("Label", rect((1, 0.5), pivot=(1, 0.5), position=(-24, 0),
                                                                    size=(420, 60)),
                                                             [text(label, 30, BACKGROUND, bold=True, wrap=False)])],
                     active=False) for n, label, c in variants]
    children.append(button("ResultsButton", rect((0, 0.5), pivot=(0, 0.5), position=(16, 0), size=(150, 64)), "دیدن",
                           PANEL, [menu_call("CloseUI_MatchNotification"), menu_call("HistoriReq")], size=28))
    return node("UI_MatchNotification", top(150, (660, 96)), [image(CLEAR, 20, raycast=True)], children, active=False)


def panels():
    back = [menu_call("BackBtn")]
    no_coin = card_panel("UI_PanelNoCoin", "سکه کافی نیست", "برای این کار سکهٔ بیشتری لازم داری؛ از فروشگاه سکهٔ رایگان بگیر.",
                         [t.bottom_button("ShopButton", "فروشگاه", ACCENT, [menu_call("OpenUI_Shop")], x=140),
                          back_button(x=-140)], title_color=GOLD, height=460)
    error = card_panel("UI_Panel_GeneralError", "خطا", "پاسخی از سرور نرسید. دوباره امتحان کن.",
                       [t.bottom_button("OkButton", "باشه", ACCENT, back)], title_color=DANGER, height=440,
                       animated=False)
    no_connection = card_panel("UI_Panel_NoConnection", "اتصال برقرار نیست", "اتصال اینترنت را بررسی کن.",
                               [t.bottom_button("RetryButton", "تلاش دوباره", ACCENT, [menu_call("OpenLoading")])],
                               title_color=DANGER, height=440, animated=False)
    exit_panel = card_panel("UI_PanelExit", "خروج از بازی؟", "هر وقت خواستی برگرد؛ سکه‌هایت سر جایشان می‌مانند.",
                            [t.bottom_button("YesButton", "خروج", DANGER, [menu_call("QuitGame")], x=140),
                             t.bottom_button("NoButton", "ماندن", ACCENT, back, x=-140)], height=460)
    return [
        *make_meta_screens.meta_panels(),
        no_coin, error, no_connection, exit_panel, link_notice(),
    ]


def link_notice():
    """Shown over everything when a link (sign-in, news, rating) cannot be opened: the address, to
    open by hand. Not a panel of the stack: the panel that offered the link may be closing."""
    base = f"{SAFE}/UI_LinkNotice"
    body = node("Body", top(120, (520, 120)),
                [text("مرورگری برای باز کردن این نشانی پیدا نشد. آن را در مرورگر بنویس:", 30, TEXT_PRIMARY)])
    address = node("Address", top(250, (560, 110)), [text("", 26, ACCENT, rtl=False)])
    ok = t.bottom_button("OkButton", "باشه", ACCENT, [call(base, "LinkNotice", "Close")])
    return card_panel("UI_LinkNotice", "پیوند باز نشد", "", [ok], title_color=GOLD, height=500, extra=[body, address],
                      animated=False,
                      components=[{"type": "LinkNotice", "fields": {"Address": f"{base}/Card/Address"}}])


def scene():
    main, badge_path = main_panel()
    match_panel, match_league_paths = matchmaking()
    safe_children = [main, header(), match_notification(), match_panel] + panels()
    loading = node("UI_Loading", FILL, [image(SCRIM, 0, raycast=True), {"type": "LoadingPanel", "fields": {}}],
                   [node("Box", rect(size=(420, 220)), [image(PANEL, 24)],
                         [node("RtlText_Wait", FILL, [text("لطفاً صبر کنید…", 36, TEXT_PRIMARY, wrap=False)])])],
                   active=False)
    cover = node("UI_SceneChange", FILL, [image(BACKGROUND, 0, raycast=True)],
                 [node("ExitAnim", FILL, [animator()],
                       [node("Label", rect(size=(600, 60)), [text("در حال رفتن…", 32, TEXT_DIM, wrap=False)])],
                       active=False)])
    enter = node("EnterAnim", FILL, [animator()], [node("ImageBackEnter", FILL, [image(BACKGROUND, 0)])])
    p = lambda name: f"{SAFE}/{name}"  # noqa: E731
    handler = {"type": HANDLER, "fields": {
        "socketObject": "socket",
        "UI_Shop": p("UI_Shop"), "MainPanel": p("MainPanel"), "UI_Matchmaking": p("UI_Matchmaking"),
        "UI_SceneChange": f"{CANVAS}/UI_SceneChange", "ExitAnim": f"{CANVAS}/UI_SceneChange/ExitAnim",
        "EnterAnim": f"{CANVAS}/EnterAnim", "UI_Loading": f"{CANVAS}/UI_Loading",
        "UI_MatchNotification": p("UI_MatchNotification"),
        "NotifWin": p("UI_MatchNotification/NotifWin"), "NotifLoss": p("UI_MatchNotification/NotifLoss"),
        "NotifDraw": p("UI_MatchNotification/NotifDraw"),
        "UI_PlayerStats": p("UI_PlayerStats"), "UI_Header": p("UI_Header"), "UI_Leaderboards": p("UI_Leaderboards"),
        "UI_Results": p("UI_Results"), "UI_PanelBuyAvatar": p("UI_PanelBuyAvatar"),
        "UI_OtherPlayerStats": p("UI_OtherPlayerStats"), "UI_PanelNoCoin": p("UI_PanelNoCoin"),
        "UI_Panel_GeneralError": p("UI_Panel_GeneralError"), "UI_Panel_NoConnection": p("UI_Panel_NoConnection"),
        "UI_PanelExit": p("UI_PanelExit"), "ImageNotification": badge_path, "UI_PanelNews": p("UI_PanelNews"),
        "UI_PanelRating": p("UI_PanelRating"), "UI_AccountRecover": p("UI_AccountRecover"), "AnimTime": ANIM_TIME,
        "Button_Mute": p("UI_Header/Button_Mute"), "Button_Unmute": p("UI_Header/Button_Unmute"),
        "MatchMakingPanels": match_league_paths,
        "LinkState": p("MainPanel/LinkState"), "LinkConnecting": p("MainPanel/LinkState/LinkConnecting"),
        "LinkNoServer": p("MainPanel/LinkState/LinkNoServer"),
        "LinkNoNetwork": p("MainPanel/LinkState/LinkNoNetwork")}}
    canvas = node(CANVAS, FILL, [image(BACKGROUND, 0), handler, t.KEYBOARD_FOCUS],
                  [node("SafeArea", FILL, [{"type": "SafeArea", "fields": {}}], safe_children), loading, cover, enter])
    # The advert manager of this screen: the interstitial and rewarded placements.
    adverts = node("AdAdmin", FILL, [{"type": "AdAdmin", "fields": {"Agency": ["local", "local-second", "local-third"]}},
                                     {"type": "VideoAds", "fields": {}}])
    return {"scene": "MainMenu", "objects": [canvas, adverts]}


def main(assets=asset_root.COMMITTED):
    t.write(assets / "scenes" / "MainMenu.json", scene())


if __name__ == "__main__":
    main(asset_root.from_args(__doc__))
