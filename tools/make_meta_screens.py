"""The meta screens of the scene "MainMenu": leaderboards, recent results, the profiles, news,
rating, the shop and the avatar purchase. make_menu_scene.py places them; each screen is one
function here, in the tutorial's visual language and palette (so high contrast covers them)."""
import make_tutorial_scene as t
from make_tutorial_scene import (ACCENT, BACKGROUND, CLEAR, DANGER, FILL, GOLD, KEY_GENERAL, PANEL, SURFACE,
                                 TEXT_DIM, TEXT_PRIMARY, TILE_CORRECT, TILE_FREE, TILE_INCLUDED, TILE_WRONG, animator,
                                 call, image, node, rect, text, top)

CANVAS = "Canvas_MainMenu"
SAFE = f"{CANVAS}/SafeArea"
RIGHT = dict(anchor_min=(1, 0.5), pivot=(1, 0.5))
LEFT = dict(anchor_min=(0, 0.5), pivot=(0, 0.5))


def on(target, component, method, arg=None):
    c = call(target, component, method)
    if arg is not None:
        c["arg"] = arg
    return c


def menu_call(method, arg=None):
    return on(CANVAS, "MainMenuHandler", method, arg)


def button(name, r, caption, color, on_click, label_color=TEXT_PRIMARY, size=30, active=True):
    import make_menu_scene as m
    return m.button(name, r, caption, color, on_click, label_color, size, active)


def label(name, r, value, size=30, color=TEXT_PRIMARY, bold=False, align=1, rtl=True):
    component = text(value, size, color, bold=bold, wrap=False, rtl=rtl)
    component["fields"]["alignment"] = align
    return node(name, r, [component])


def avatar(name, r, base):
    import make_menu_scene as m
    return m.avatar_view(name, r, base)


def screen(name, title, children, components=(), animated=True, top_y=150, back=None):
    """A full-screen panel below the header: title, content and a close control at the bottom
    (the menu's back unless `back` names another)."""
    comps = ([animator()] if animated else []) + list(components)
    # A screen that keeps the header leaves it in view (and tappable) above its backdrop.
    backdrop_top = 0 if top_y < 140 else 140
    backdrop = node("Backdrop", rect((0, 0), (1, 1), pivot=(0.5, 1), position=(0, 0), size=(0, -backdrop_top)),
                    [image(BACKGROUND, 0, raycast=True)])
    kids = [backdrop, label("Title", top(top_y, (640, 64)), title, 44, TEXT_PRIMARY, bold=True)] + list(children)
    kids.append(button("CloseButton", rect((0.5, 1), pivot=(0.5, 1), position=(0, -24), size=(260, 80)), "بازگشت",
                       KEY_GENERAL, back or [menu_call("BackBtn")]))
    return node(name, FILL, comps, kids, active=False)


def tabs(base, labels, handler, method, y):
    """Tab controls, right to left; each has an "Active" and an "Inactive" look."""
    out, active, inactive = [], [], []
    for i, caption in enumerate(labels):
        x = 150 - i * 300
        name = f"Tab{i}"
        out.append(node(name, top(y, (280, 72), x), [image(CLEAR, 18, raycast=True),
                                                      {"type": "Button", "fields": {"onClick": [
                                                          on(handler, "", method, i)]}}], [
            node("Active", FILL, [image(ACCENT, 18)], [label("Label", FILL, caption, 30, TEXT_PRIMARY, True)]),
            node("Inactive", FILL, [image(PANEL, 18)], [label("Label", FILL, caption, 30, TEXT_DIM)],
                 active=False),
        ]))
        active.append(f"{base}/{name}/Active")
        inactive.append(f"{base}/{name}/Inactive")
    return out, active, inactive


def scroll_list(name, base, r, content_width, active=True):
    view = f"{base}/{name}"
    return node(name, r, [image(SURFACE, 20, raycast=True),
                          {"type": "ScrollView", "fields": {"content": f"{view}/Content", "horizontal": False,
                                                            "vertical": True, "normalizedPosition": [0, 1]}},
                          {"type": "ControlList", "fields": {}}],
                [node("Content", top(0, (content_width, 300)))], active=active), f"{view}/Content"


# --- leaderboards --------------------------------------------------------------------------------

RANK_COLOURS = [GOLD, "#56627A", "#7B4F34"]  # palette: gold, league.silver, league.bronze


def leaderboard_row(name, base, r, decorated, background=PANEL, active=True):
    children = [node("Back", FILL, [image(background, 18)])]
    fields = {}
    if decorated:
        for k, n in enumerate(("1st", "2nd", "3rd")):
            children.append(node(f"ImageBack{n}", FILL, [image(RANK_COLOURS[k], 18)], [
                label(f"ChampionRewardText{k + 1}", rect((0, 0.5), pivot=(0, 0.5), position=(20, 0), size=(120, 44)),
                      "0", 26, BACKGROUND if k == 0 else TEXT_PRIMARY, True, 0, False)], active=False))
            fields[f"ImageBack{n}"] = f"{base}/ImageBack{n}"
            fields[f"ChampionRewardText{k + 1}"] = f"{base}/ImageBack{n}/ChampionRewardText{k + 1}"
    children += [
        label("Rank", rect(position=(-16, 0), size=(70, 60), **RIGHT), "", 34, GOLD, True, 1, False),
        avatar("Avatar", rect(position=(-96, 0), size=(84, 84), **RIGHT), f"{base}/Avatar"),
        label("Name", rect(position=(-196, -18), size=(260, 44), **RIGHT), "", 30, TEXT_PRIMARY, True, 2),
        label("LevelLabel", rect(position=(-196, 22), size=(60, 34), **RIGHT), "سطح", 22, TEXT_DIM, False, 2),
        label("Level", rect(position=(-262, 22), size=(80, 34), **RIGHT), "", 22, TEXT_DIM, True, 2, False),
        label("ScoreNumber", rect(position=(150, 0), size=(150, 50), **LEFT), "", 30, TEXT_PRIMARY, True, 0, False),
    ]
    fields.update({"Name": f"{base}/Name", "Rank": f"{base}/Rank", "ScoreNumber": f"{base}/ScoreNumber",
                   "Level": f"{base}/Level", "Avatar": f"{base}/Avatar", "Userid": ""})
    comps = [image(CLEAR, 18, raycast=True), {"type": "LeaderboardBtn", "fields": fields},
             {"type": "Button", "fields": {"onClick": [on(base, "LeaderboardBtn", "getuserprofile")]}}]
    return node(name, r, comps, children, active=active)


def leaderboards():
    base = f"{SAFE}/UI_Leaderboards"
    tab_nodes, active, inactive = tabs(base, ["همهٔ دوران", "این هفته"], base, "ChangeTabs", 224)
    row_rect = top(6, (640, 108))
    all_list, all_content = scroll_list("AllTimeList", base, top(312, (680, 640)), 680, active=False)
    week_list, week_content = scroll_list("WeeklyList", base, top(312, (680, 640)), 680)
    own_rect = top(968, (680, 108))
    own_all = leaderboard_row("OwnAllTime", f"{base}/OwnAllTime", own_rect, False, TILE_WRONG, active=False)
    own_week = leaderboard_row("OwnWeekly", f"{base}/OwnWeekly", own_rect, False, TILE_WRONG)
    templates = [leaderboard_row("AllTimeRowTemplate", f"{base}/AllTimeRowTemplate", row_rect, True, active=False),
                 leaderboard_row("WeeklyRowTemplate", f"{base}/WeeklyRowTemplate", row_rect, True, active=False)]
    component = {"type": "LeaderBoard", "fields": {
        "BestScoreUserLeaderboardParent": all_content, "BestScoreUserList": f"{base}/AllTimeList",
        "BetScoreUserBtn": f"{base}/AllTimeRowTemplate", "ButtonPlayersScore": f"{base}/OwnAllTime",
        "BestWeeklyScoreUserLeaderboardParent": week_content, "BestWeeklyScoreUserList": f"{base}/WeeklyList",
        "BetWeekyScoreUserBtn": f"{base}/WeeklyRowTemplate", "ButtonWeeklyPlayersScore": f"{base}/OwnWeekly",
        # ChangeTabs shows entry k of each list for tab k: DeTbs[k] is the other tab's inactive look.
        "Tbs": active, "DeTbs": inactive[::-1], "Listobj": [f"{base}/AllTimeList", f"{base}/WeeklyList"],
        "Player": [f"{base}/OwnAllTime", f"{base}/OwnWeekly"]}}
    # Tab 0's looks start as not selected: the menu opens on the weekly board.
    tab_nodes[0]["children"][0]["active"], tab_nodes[0]["children"][1]["active"] = False, True
    tab_nodes[1]["children"][0]["active"], tab_nodes[1]["children"][1]["active"] = True, False
    daily_board = button("Button_DailyBoard", top(1090, (320, 64)), "برندگان واژهٔ روز", KEY_GENERAL,
                         [on(f"{SAFE}/UI_DailyLeaderboard", "DailyBoardPanel", "Open")], size=26)
    # Opened without open flags, so it carries no animation controller.
    return screen("UI_Leaderboards", "جدول رتبه‌ها",
                  tab_nodes + [all_list, week_list, own_all, own_week] + templates + [daily_board], [component],
                  animated=False)


# --- recent results -----------------------------------------------------------------------------

def result_row(name, base):
    looks = [("ImageBackWin", TILE_CORRECT, "بردی"), ("ImageBackLose", DANGER, "باختی"),
             ("ImageBackDraw", TILE_INCLUDED, "مساوی")]
    children = [node("Back", FILL, [image(PANEL, 18)])]
    for n, colour, caption in looks:
        children.append(node(n, rect((0, 0), (0, 1), pivot=(0, 0.5), size=(150, 0)), [image(colour, 18)],
                             [label("Label", FILL, caption, 30, BACKGROUND, True)], active=False))
    children += [
        avatar("GeneralAvatar", rect(position=(-16, 0), size=(104, 104), **RIGHT), f"{base}/GeneralAvatar"),
        label("RtlText_Playername", rect(position=(-136, -24), size=(300, 48), **RIGHT), "", 30, TEXT_PRIMARY, True, 2),
        label("LevelLabel", rect(position=(-136, 26), size=(60, 36), **RIGHT), "سطح", 24, TEXT_DIM, False, 2),
        label("RtlText_LevelNumber", rect(position=(-200, 26), size=(80, 36), **RIGHT), "", 24, TEXT_DIM, True, 2,
              False),
        label("AnswerLabel", rect(position=(-290, 26), size=(80, 36), **RIGHT), "جواب", 24, TEXT_DIM, False, 2),
        label("RtlText_AnswerWord", rect(position=(170, 26), size=(130, 40), **LEFT), "", 30, GOLD, True, 0),
    ]
    fields = {n: f"{base}/{n}" for n in ("ImageBackDraw", "ImageBackWin", "ImageBackLose", "RtlText_AnswerWord",
                                         "GeneralAvatar", "RtlText_Playername", "RtlText_LevelNumber")}
    fields["userid"] = ""
    return node(name, top(6, (640, 136)), [{"type": "ResultElement", "fields": fields}], children, active=False)


def results():
    base = f"{SAFE}/UI_Results"
    view, content = scroll_list("ResultList", base, top(230, (680, 820)), 680)
    component = {"type": "UI_Results", "fields": {"ResultParent": content, "ResultList": f"{base}/ResultList",
                                                  "ResultBtn": f"{base}/ResultRowTemplate"}}
    return screen("UI_Results", "نتایج اخیر", [view, result_row("ResultRowTemplate", f"{base}/ResultRowTemplate")],
                  [component])


# --- profiles -----------------------------------------------------------------------------------

def hard_mode_control(path, r):
    """The profile's hard-mode switch: the server's setting, its "on" look over the plain one."""
    name = path.rsplit("/", 1)[1]
    note = path.rsplit("/", 1)[0] + "/HardModeNote"
    return node(name, r, [image(KEY_GENERAL, 18, raycast=True),
                          {"type": "Button", "fields": {"onClick": [on(path, "HardModeSetting", "Toggle")]}},
                          {"type": "HardModeSetting", "fields": {"Label": f"{path}/Label", "OnLook": f"{path}/On",
                                                                 "Note": note}}], [
        node("On", FILL, [image(GOLD, 18)], active=False),
        label("Label", FILL, "حالت سخت: …", 26, TEXT_PRIMARY, True),
    ])


def statistics(parent=SAFE, back=None):
    """The player's statistics: league and solo apart, from the server; ten bars of the wins by
    rows used, the last match's bar in the highlight colour."""
    base = f"{parent}/UI_Statistics"
    body = f"{base}/Body"
    tab_nodes, looks = [], {}
    for i, (kind, caption) in enumerate((("League", "لیگ"), ("Solo", "تک‌نفره"))):
        name = f"Tab{kind}"
        tab_nodes.append(node(name, top(130, (280, 72), 150 - i * 300), [
            image(CLEAR, 18, raycast=True),
            {"type": "Button", "fields": {"onClick": [on(base, "StatsPanel", "ShowKind", i)]}}], [
            node("Active", FILL, [image(ACCENT, 18)], [label("Label", FILL, caption, 30, TEXT_PRIMARY, True)],
                 active=(i == 0)),
            node("Inactive", FILL, [image(PANEL, 18)], [label("Label", FILL, caption, 30, TEXT_DIM)],
                 active=(i != 0)),
        ]))
        looks[f"{kind}Active"] = f"{base}/{name}/Active"
        looks[f"{kind}Inactive"] = f"{base}/{name}/Inactive"
    figures = [("Played", "بازی‌ها", 230, 220, TEXT_PRIMARY), ("Wins", "بردها", 230, 0, TILE_CORRECT),
               ("WinRate", "درصد برد", 230, -220, TILE_CORRECT), ("CurrentStreak", "برد پیاپی اکنون", 360, 110, GOLD),
               ("BestStreak", "بهترین برد پیاپی", 360, -110, GOLD)]
    children = [stat(f"{n}Box", caption, y, n, colour, x=x, width=200) for n, caption, y, x, colour in figures]
    children.append(label("DistributionTitle", top(490, (640, 44)), "بردها با چند حدس", 28, TEXT_DIM, True))
    bars, last_bars, counts = [], [], []
    for i in range(10):
        row = f"Row{i + 1}"
        y = 546 + i * 54
        bar_rect = rect((1, 0.5), pivot=(1, 0.5), position=(-70, 0), size=(12, 38))
        children.append(node(row, top(y, (620, 46)), [], [
            label("Rows", rect((1, 0.5), pivot=(1, 0.5), size=(56, 46)), str(i + 1), 28, TEXT_PRIMARY, True, 1, False),
            node("Bar", bar_rect, [image(KEY_GENERAL, 8)]),
            node("LastBar", bar_rect, [image(TILE_CORRECT, 8)], active=False),
            label("Count", rect((0, 0.5), pivot=(0, 0.5), size=(120, 46)), "0", 26, TEXT_PRIMARY, True, 0, False),
        ]))
        bars.append(f"{body}/{row}/Bar")
        last_bars.append(f"{body}/{row}/LastBar")
        counts.append(f"{body}/{row}/Count")
    fields = {n: f"{body}/{n}Box/{n}" for n, *_ in figures}
    fields.update(looks)
    fields.update({"Bars": bars, "LastBars": last_bars, "Counts": counts, "Message": f"{base}/Message",
                   "Body": body, "BarWidth": 420, "BarMinWidth": 12})
    kids = tab_nodes + [node("Body", FILL, [], children, active=False),
                        label("Message", top(600, (600, 60)), "", 30, TEXT_DIM)]
    return screen("UI_Statistics", "آمار من", kids, [{"type": "StatsPanel", "fields": fields}], top_y=40, back=back)


def stat(name, caption, y, value_name, colour=TEXT_PRIMARY, x=0, width=300):
    return node(name, top(y, (width, 110), x), [image(PANEL, 20)], [
        label("Caption", top(10, (width - 20, 36)), caption, 24, TEXT_DIM),
        label(value_name, top(50, (width - 20, 52)), "-", 38, colour, True, 1, False),
    ])


def profile():
    base = f"{SAFE}/UI_PlayerStats"
    children = [
        avatar("Avatar", top(120, (220, 220)), f"{base}/Avatar"),
        button("Button_AvatarShop", top(350, (240, 60)), "تغییر آواتار", KEY_GENERAL,
               [on(base, "UI_State", "OpenAvatarShop")], size=26),
        node("PlayerName", top(430, (440, 80), 60), [image(PANEL, 18, raycast=True), {"type": "InputField", "fields": {
            "placeholder": "نام نمایشی", "characterLimit": 20,
            "onValueChanged": [on(base, "UI_State", "ChangeInput")]}}]),
        button("Button_Registername", top(430, (150, 80), -250), "ثبت", TILE_CORRECT,
               [on(base, "UI_State", "ChangeDisplayName")], size=30, active=False),
        label("FriendCodeLabel", top(522, (300, 40), 150), "کد دوستی", 26, TEXT_DIM, False, 2),
        label("RtlText_FriendCode", top(522, (300, 40), -150), "", 28, GOLD, True, 0, False),
        stat("Games", "بازی‌ها", 580, "RtlText_PlayNumber", x=160),
        stat("WinRate", "درصد برد", 580, "RtlText_WinrateNumber", TILE_CORRECT, x=-160),
        label("LevelNowLabel", top(720, (200, 40), 220), "سطح", 26, TEXT_DIM, False, 2),
        label("RtlText_LevelNumberNow", top(760, (120, 56), 260), "-", 40, GOLD, True, 1, False),
        label("RtlText_LevelNumberNext", top(760, (120, 56), -260), "-", 40, TEXT_DIM, True, 1, False),
        node("slider", top(780, (380, 24)), [image(PANEL, 12), {"type": "Slider", "fields": {}}]),
        button("Button_Login", top(860, (440, 84)), "ورود به حساب", ACCENT, [on(base, "UI_State", "LoginBtn")],
               size=30),
        node("ImageRegistered", top(860, (440, 84)), [image(TILE_CORRECT, 20)],
             [label("Label", FILL, "حساب تو متصل است", 30, BACKGROUND, True)], active=False),
        button("Button_Recover", top(960, (440, 84)), "انتقال حساب به دستگاه دیگر", KEY_GENERAL,
               [menu_call("OpenUI_AccountRecover")], size=28),
        button("Button_Stats", top(1060, (300, 72), 165), "آمار بازی‌ها", ACCENT,
               [on(f"{SAFE}/UI_Statistics", "StatsPanel", "Open", 0)], size=28),
        hard_mode_control(f"{base}/HardMode", top(1060, (300, 72), -165)),
        label("HardModeNote", top(1136, (660, 34)), "", 22, TEXT_DIM),
    ]
    names = ["RtlText_LevelNumberNow", "RtlText_LevelNumberNext", "Button_Login", "ImageRegistered",
             "Button_Registername", "slider", "RtlText_FriendCode"]
    fields = {n: f"{base}/{n}" for n in names}
    fields.update({"PlayerName": f"{base}/PlayerName", "avatar": f"{base}/Avatar",
                   "RtlText_PlayNumber": f"{base}/Games/RtlText_PlayNumber",
                   "RtlText_WinrateNumber": f"{base}/WinRate/RtlText_WinrateNumber"})
    return screen("UI_PlayerStats", "پروفایل من", children, [{"type": "UI_State", "fields": fields}], top_y=40)


def account_recover():
    """Moving the account between devices: this account's code for the other device, and a code
    from another device, whose account is offered before it is taken."""
    base = f"{SAFE}/UI_AccountRecover"
    card = f"{base}/Card"
    found = f"{card}/Found"
    extra = [
        label("OwnLabel", top(110, (560, 44)), "کد این حساب برای دستگاه دیگر (تا یک روز):", 26, TEXT_DIM),
        label("OwnCode", top(156, (560, 56)), "…", 36, GOLD, True, 1, False),
        label("OtherLabel", top(236, (560, 44)), "کد حساب دستگاه دیگر را داری؟", 26, TEXT_DIM),
        node("CodeField", top(288, (360, 76), 90), [image(SURFACE, 18, raycast=True), {"type": "InputField", "fields": {
            "placeholder": "۱۶ رقم", "characterLimit": 24}}]),
        button("FindButton", top(288, (170, 76), -190), "پیدا کن", ACCENT,
               [on(base, "AccountRecoverPanel", "Find")], size=28),
        label("Message", top(380, (560, 44)), "", 26, DANGER),
        node("Found", top(380, (560, 150)), [image(SURFACE, 18)], [
            label("RtlTextName", top(14, (360, 50), 90), "", 32, TEXT_PRIMARY, True),
            label("Level", top(14, (140, 50), -200), "", 32, GOLD, True, 1, False),
            button("OkButton", top(76, (400, 64)), "این حساب را بردار", TILE_CORRECT,
                   [on(base, "AccountRecoverPanel", "OkBtn")], label_color=BACKGROUND, size=26),
        ], active=False),
    ]
    fields = {"RtlTextName": f"{found}/RtlTextName", "Level": f"{found}/Level", "OwnCode": f"{card}/OwnCode",
              "CodeField": f"{card}/CodeField", "Found": found, "Message": f"{card}/Message"}
    back = t.bottom_button("CloseButton", "بستن", KEY_GENERAL, [menu_call("BackBtn")])
    return t.card_panel("UI_AccountRecover", "انتقال حساب", "", [back], height=680, extra=extra,
                        components=[{"type": "AccountRecoverPanel", "fields": fields}])


def other_player(parent=SAFE, back=None):
    """Another player's profile: in the menu from a leaderboard or result row, in a league match
    the rival's, opened from the header."""
    base = f"{parent}/UI_OtherPlayerStats/Card"
    extra = [
        avatar("Avatar", top(120, (180, 180)), f"{base}/Avatar"),
        label("PlayerName", top(316, (520, 56)), "", 36, TEXT_PRIMARY, True),
        stat("Games", "بازی‌ها", 390, "RtlText_PlayNumber", x=190, width=170),
        stat("WinRate", "درصد برد", 390, "RtlText_WinrateNumber", TILE_CORRECT, width=170),
        stat("Level", "سطح", 390, "RtlText_LevelNumberNow", GOLD, x=-190, width=170),
    ]
    fields = {"PlayerName": f"{base}/PlayerName", "Avatar": f"{base}/Avatar",
              "RtlText_PlayNumber": f"{base}/Games/RtlText_PlayNumber",
              "RtlText_WinrateNumber": f"{base}/WinRate/RtlText_WinrateNumber",
              "RtlText_LevelNumberNow": f"{base}/Level/RtlText_LevelNumberNow"}
    close = t.bottom_button("CloseButton", "بستن", KEY_GENERAL, back or [menu_call("BackBtn")])
    return t.card_panel("UI_OtherPlayerStats", "پروفایل بازیکن", "", [close], height=640, extra=extra,
                        components=[{"type": "UI_OtherPlayerStats", "fields": fields}])


def news():
    base = f"{SAFE}/UI_PanelNews"
    card = f"{base}/Card"
    extra = [label("Body", top(120, (540, 240)), "", 30, TEXT_PRIMARY)]
    extra[0]["components"][0]["fields"]["wrap"] = True
    buttons = [t.bottom_button("LinkBtn", "بیشتر بخوان", ACCENT, [on(base, "NewsPanel", "LinkBtnClick")], x=140),
               t.bottom_button("Okbtn", "باشه", KEY_GENERAL, [on(base, "NewsPanel", "OkBtnClick")], x=-140)]
    fields = {"Body": f"{card}/Body", "LinkBtn": f"{card}/LinkBtn", "Okbtn": f"{card}/Okbtn"}
    return t.card_panel("UI_PanelNews", "خبر تازه", "", buttons, height=520, extra=extra,
                        components=[{"type": "NewsPanel", "fields": fields}])


def rating():
    base = f"{SAFE}/UI_PanelRating"
    digits = "۱۲۳۴۵"
    stars = [button(f"Rate{v}", top(250, (96, 96), 220 - (v - 1) * 110), digits[v - 1],
                    GOLD if v >= 4 else KEY_GENERAL, [on(base, "RateSystem", "RateBtn", v)],
                    label_color=BACKGROUND if v >= 4 else TEXT_PRIMARY, size=40) for v in range(5, 0, -1)]
    body = label("Body", top(130, (540, 90)), "از بازی راضی هستی؟ از ۱ تا ۵ امتیاز بده.", 30, TEXT_PRIMARY)
    later = t.bottom_button("LaterButton", "بعداً", KEY_GENERAL, [menu_call("BackBtn")])
    return t.card_panel("UI_PanelRating", "امتیاز بده", "", [later], height=520, extra=[body] + stars,
                        components=[{"type": "RateSystem", "fields": {}}])


# --- shop ---------------------------------------------------------------------------------------

PACKAGE_GOLD = [5000, 25000, 120000, 200000]


def package_row(i, base, shop_path):
    row = f"{base}/Package{i}"
    return node(f"Package{i}", top(30 + i * 170, (640, 150)), [image(PANEL, 20), {"type": "ShopItems", "fields": {
        "RtlText_CoinNumber": f"{row}/RtlText_CoinNumber", "RtlText_PriceNumber": f"{row}/RtlText_PriceNumber"}}], [
        node("Coin", rect(position=(-24, 0), size=(64, 64), **RIGHT), [image(GOLD, 32)]),
        label("RtlText_CoinNumber", rect(position=(-100, -22), size=(220, 56), **RIGHT), str(PACKAGE_GOLD[i]), 38,
              GOLD, True, 2, False),
        label("CoinLabel", rect(position=(-100, 30), size=(220, 40), **RIGHT), "سکه", 24, TEXT_DIM, False, 2),
        label("RtlText_PriceNumber", rect(position=(240, 0), size=(110, 56), **LEFT), "0/5", 32, TEXT_PRIMARY,
              True, 1, False),
        button("WatchButton", rect(position=(20, 0), size=(210, 84), **LEFT), "دیدن تبلیغ", ACCENT,
               [on(shop_path, "Shop", "protecut", i)], size=28),
    ])


def avatar_item(base):
    fields = {"AvatarPlace": f"{base}/AvatarPlace", "AvatarPrice": f"{base}/AvatarPrice",
              "ImageSelect": f"{base}/ImageSelect", "ImageSelected": f"{base}/ImageSelected", "shop": ""}
    return node("AvatarItemTemplate", rect((0.5, 0), pivot=(0.5, 0), position=(165, 20), size=(300, 420)),
                [image(PANEL, 24, raycast=True), {"type": "Button_AvatarShopItem", "fields": fields},
                 {"type": "Button", "fields": {"onClick": [on(base, "Button_AvatarShopItem", "SelectBtn")]}}], [
        node("AvatarPlace", top(24, (250, 250)), [{"type": "Image", "fields": {"color": "#FFFFFF",
                                                                             "sprite": "avatar_01",
                                                                             "raycastTarget": False}}]),
        node("AvatarPrice", top(300, (220, 72)), [image(GOLD, 20), text("0", 32, BACKGROUND, bold=True, wrap=False,
                                                                        rtl=False)]),
        node("ImageSelect", top(300, (220, 72)), [image(ACCENT, 20)], [label("Label", FILL, "انتخاب", 30)],
             active=False),
        node("ImageSelected", top(300, (220, 72)), [image(TILE_CORRECT, 20)],
             [label("Label", FILL, "آواتار تو", 30, BACKGROUND, True)], active=False),
    ], active=False)


def shop(parent=SAFE, back=None, avatars=True):
    """The shop: the advert-reward packages and, in the menu, the avatar tab. A match screen has
    the packages only (choosing and buying avatars belong to the menu's profile)."""
    base = f"{parent}/UI_Shop"
    coins = f"{base}/Coins"
    packages = node("Coins", top(320, (680, 720)), [], [package_row(i, coins, base) for i in range(4)])
    items = [f"{coins}/Package{i}" for i in range(4)]
    # Shown for a few seconds when the server refuses a claim for its daily limit.
    daily_limit = node("DailyLimit", top(1050, (660, 90)), [image(DANGER, 18)],
                       [label("Label", FILL, "سقف جایزه‌های امروز پر شده است؛ فردا دوباره سر بزن.", 26, TEXT_PRIMARY, True)],
                       active=False)
    fields = {"Panels": [coins], "ShopItems": items, "DailyLimitNotice": f"{base}/DailyLimit"}
    children = [packages]
    if avatars:
        tab_nodes, active, inactive = tabs(base, ["سکهٔ رایگان", "آواتارها"], base, "EnablePanel", 224)
        avatars_list, content = scroll_list("Avatars", base, top(320, (680, 720)), 680, active=False)
        template = avatar_item(f"{base}/AvatarItemTemplate")
        fields = {"Button_AvatarShopItem": f"{base}/AvatarItemTemplate", "list": content, "TabsActive": active,
                  "TabsDeActive": inactive, "Panels": [coins, f"{base}/Avatars"], "ShopItems": items,
                  "DailyLimitNotice": f"{base}/DailyLimit"}
        children = tab_nodes + [packages, avatars_list, template]
    else:
        children.insert(0, label("Subtitle", top(230, (600, 60)), "با دیدن تبلیغ سکهٔ رایگان بگیر", 28, TEXT_DIM))
    children.append(daily_limit)
    return screen("UI_Shop", "فروشگاه", children, [{"type": "Shop", "fields": fields}], back=back)


def buy_avatar():
    base = f"{SAFE}/UI_PanelBuyAvatar"
    buttons = [t.bottom_button("BuyButton", "بخر", TILE_CORRECT, [on(base, "UI_PanelBuyAvatar", "SetAvatar")], x=140),
               t.bottom_button("CancelButton", "نه", KEY_GENERAL, [menu_call("BackBtn")], x=-140)]
    return t.card_panel("UI_PanelBuyAvatar", "خرید آواتار", "این آواتار را با سکه‌هایت می‌خری؟", buttons,
                        title_color=GOLD, height=460, components=[{"type": "UI_PanelBuyAvatar", "fields": {}}])


# --- the day's word --------------------------------------------------------------------------------

DAILY_CELL, DAILY_PITCH = 54, 60


def daily():
    """The day's word once played: the finished board from the server, the outcome, the answer and
    the countdown to the next word; the day's winners from here."""
    base = f"{SAFE}/UI_Daily"
    body = f"{base}/Body"
    rows, cells = [], []
    for r in range(10):
        row_cells = []
        for c in range(5):
            x = (2 - c) * DAILY_PITCH  # the first letter at the right
            name = f"Cell{c + 1}"
            row_cells.append(node(name, rect((0.5, 0.5), pivot=(0.5, 0.5), position=(x, 0),
                                             size=(DAILY_CELL, DAILY_CELL)), [image(TILE_FREE, 8)], [
                node("Wrong", FILL, [image(TILE_WRONG, 8)], active=False),
                node("Included", FILL, [image(TILE_INCLUDED, 8)], active=False),
                node("Correct", FILL, [image(TILE_CORRECT, 8)], active=False),
                node("Letter", FILL, [text("", 30, TEXT_PRIMARY, bold=True, wrap=False)]),
            ]))
            cells.append(f"{body}/Board/Row{r + 1}/{name}")
        rows.append(node(f"Row{r + 1}", top(r * DAILY_PITCH, (5 * DAILY_PITCH, DAILY_CELL)), [], row_cells))
    children = [
        label("DayTitle", top(120, (640, 50)), "", 32, GOLD, True),
        label("Outcome", top(176, (640, 44)), "", 28, TEXT_PRIMARY),
        node("Board", top(236, (5 * DAILY_PITCH, 10 * DAILY_PITCH)), [], rows),
        label("Answer", top(850, (640, 48)), "", 32, TILE_CORRECT, True),
        label("Countdown", top(906, (640, 44)), "", 28, TEXT_DIM),
        button("Button_DailyBoard", top(970, (360, 76)), "برندگان امروز", ACCENT,
               [on(base, "DailyPanel", "OpenBoard")], size=28),
    ]
    fields = {"Cells": cells, "DayTitle": f"{body}/DayTitle", "Outcome": f"{body}/Outcome",
              "Answer": f"{body}/Answer", "Countdown": f"{body}/Countdown", "Message": f"{base}/Message",
              "Body": body, "DailyLeaderboard": f"{SAFE}/UI_DailyLeaderboard"}
    kids = [node("Body", FILL, [], children, active=False), label("Message", top(600, (600, 60)), "", 30, TEXT_DIM)]
    return screen("UI_Daily", "واژهٔ روز", kids, [{"type": "DailyPanel", "fields": fields}], top_y=40)


def daily_row(name, r, base, background=PANEL, active=True):
    return node(name, r, [image(background, 18)], [
        label("Rank", rect(position=(-16, 0), size=(70, 60), **RIGHT), "", 32, GOLD, True, 1, False),
        avatar("Avatar", rect(position=(-96, 0), size=(80, 80), **RIGHT), f"{base}/Avatar"),
        label("Name", rect(position=(-190, 0), size=(230, 50), **RIGHT), "", 28, TEXT_PRIMARY, True, 2),
        label("Rows", rect(position=(130, 0), size=(120, 50), **LEFT), "", 28, TILE_CORRECT, True, 1),
        label("Time", rect(position=(16, 0), size=(110, 50), **LEFT), "", 28, TEXT_PRIMARY, True, 1, False),
    ], active=active)


def daily_leaderboard():
    """The day's winners: fewest rows first, then least time, the player's own row below."""
    base = f"{SAFE}/UI_DailyLeaderboard"
    view, content = scroll_list("DailyList", base, top(230, (680, 720)), 680)
    own = daily_row("OwnRow", top(968, (680, 100)), f"{base}/OwnRow", TILE_WRONG, active=False)
    template = daily_row("RowTemplate", top(6, (640, 100)), f"{base}/RowTemplate", active=False)
    fields = {"Content": content, "RowTemplate": f"{base}/RowTemplate", "OwnRow": f"{base}/OwnRow",
              "Title": f"{base}/Title", "Message": f"{base}/Message", "RowPitch": 108}
    kids = [view, own, template, label("Message", top(560, (600, 60)), "", 30, TEXT_DIM)]
    return screen("UI_DailyLeaderboard", "برندگان واژهٔ روز", kids, [{"type": "DailyBoardPanel", "fields": fields}])


def meta_panels():
    return [shop(), profile(), leaderboards(), results(), buy_avatar(), other_player(), news(), rating(),
            account_recover(), statistics(), daily(), daily_leaderboard()]
