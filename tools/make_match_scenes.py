#!/usr/bin/env python3
"""Writes the match scenes "Multiplayer" (league match) and "Singleplayer" (solo match) and the
compact mark row prefab (assets/scenes/Multiplayer.json, assets/scenes/Singleplayer.json,
assets/prefabs/MarkRow.json).

Both scenes use the board, keyboard and panel look of the tutorial (make_tutorial_scene.py, whose
helpers and palette this script imports): a header with the players and the clock on top, the
board, the hint bar with prices and the keyboard below, and every panel of the match screen.
Run it after changing the layout; the files it writes are committed.
"""
import asset_root
import make_meta_screens
import make_tutorial_scene as t
from make_menu_scene import avatar_view
from make_tutorial_scene import (ACCENT, BACKGROUND, DANGER, FILL, GOLD, KEY_GENERAL, PANEL, SCRIM, SURFACE, TEXT_DIM,
                                 TEXT_PRIMARY, TILE_CORRECT, TILE_ENTER, TILE_FREE, TILE_INCLUDED,
                                 TILE_WRONG, animator, bottom_button, call, card_panel, clock, image,
                                 node, rect, text, time_bar, top)

CONTROLLER = "Canvas_MultiPlayer"
HEADER_HEIGHT = 250
MARK = 14        # one square of a compact mark row
MARK_GAP = 3
MARK_PITCH = 17  # rows of the header's lists: each copy goes its own height + 3 below the last


def mark_row_prefab():
    """Five small squares that take a mark's colour and never show a letter."""
    looks = [("ImageEnter", TILE_ENTER), ("ImageWrong", TILE_WRONG), ("ImageIncluded", TILE_INCLUDED),
             ("ImageCorrect", TILE_CORRECT)]
    cells = []
    for i in range(5):
        x = (2 - i) * (MARK + MARK_GAP)  # the first letter at the right
        frame = {"type": "WordFrame", "fields": {n: f"Mark{i}/{n}" for n, _ in looks}}
        children = [node(n, FILL, [image(c, 3)], active=False) for n, c in looks]
        cells.append(node(f"Mark{i}", rect(position=(x, 0), size=(MARK, MARK)), [image(TILE_FREE, 3), frame], children))
    element = {"type": "IndicatorElement", "fields": {"elements": [f"Mark{i}" for i in range(5)]}}
    width = 5 * MARK + 4 * MARK_GAP
    return {"prefab": "MarkRow", "root": node("MarkRow", rect(size=(width, MARK)), [element], cells)}


def avatar(name, r, parent):
    """The menu's avatar view (picture of the catalogue and its frames) under `parent`."""
    return avatar_view(name, r, f"{parent}/{name}")


def compact_header(canvas, solo):
    obj_name = "UI_Header_Singleplayer" if solo else "UI_Header_Multiplayer"
    base = f"{canvas}/{obj_name}"
    children = [
        clock("Clock", top(16, (170, 64))),
        time_bar("TimeBar", top(100, (660, 10))),
        avatar("OwnPlayerAvatar", top(14, (72, 72), x=300), base),
        node("OwnPlayerName", top(18, (200, 36), x=160), [text("", 28, TEXT_PRIMARY, bold=True, wrap=False)]),
    ]
    fields = {"OwnPlayerName": f"{base}/OwnPlayerName", "OwnPlayerAvatar": f"{base}/OwnPlayerAvatar",
              "Min": f"{base}/Clock/Min", "Sec": f"{base}/Clock/Sec", "TimeMask": f"{base}/TimeBar/Fill"}
    if solo:
        children += [
            node("LevelLabel", top(56, (120, 30), x=210), [text("سطح", 22, TEXT_DIM, wrap=False)]),
            node("PlayerLevel", top(56, (60, 30), x=130), [text("", 24, TEXT_PRIMARY, bold=True, wrap=False)]),
            node("CoinIcon", top(30, (34, 34), x=-300), [image(GOLD, 17)]),
            node("Coin", top(24, (150, 46), x=-200), [text("", 32, GOLD, bold=True, wrap=False)]),
            node("Hint", top(130, (660, 40)), [text("کلمه را پیش از تمام شدن زمان پیدا کن", 24, TEXT_DIM, wrap=False)]),
        ]
        fields.update({"PlayerLevel": f"{base}/PlayerLevel", "Coin": f"{base}/Coin"})
        height = 180
    else:
        children += [
            node("OwnPlayerTrys", top(56, (200, 30), x=160), [text("0", 22, TEXT_DIM, wrap=False)]),
            avatar("RivalPlayerAvatar", top(14, (72, 72), x=-300), base),
            node("RivalPlayerName", top(18, (200, 36), x=-160), [text("", 28, TEXT_PRIMARY, bold=True, wrap=False)]),
            node("RivalPlayerTrys", top(56, (200, 30), x=-160), [text("0", 22, TEXT_DIM, wrap=False)]),
            # The rival's avatar and name open the rival's profile.
            node("OpenRivalStats", top(10, (290, 80), x=-200),
                 [image("#00000000", 0, raycast=True),
                  {"type": "Button", "fields": {"onClick": [call(canvas, CONTROLLER, "OpenUI_OtherPlayerStats")]}}]),
            node("OwnList", top(120, (84, 10 * MARK_PITCH), x=200)),
            node("RivalList", top(120, (84, 10 * MARK_PITCH), x=-200)),
            node("Template", top(0, (84, MARK)), children=[{"prefab": "MarkRow", "name": "MarkRow", "rect": top(0, (84, MARK))}],
                 active=False),
            # Tapping the header opens the expanded view with both players' rows.
            node("OpenExtended", top(120, (300, 120)),
                 [image("#00000000", 0, raycast=True),
                  {"type": "Button", "fields": {"onClick": [call(canvas, CONTROLLER, "OpenUI_Header_MultiplayerExtended")]}}],
                 [node("Label", FILL, [text("ردیف‌های هر دو بازیکن", 22, TEXT_DIM)])]),
        ]
        fields.update({"OwnPlayerTrys": f"{base}/OwnPlayerTrys", "RivalPlayerName": f"{base}/RivalPlayerName",
                       "RivalPlayerAvatar": f"{base}/RivalPlayerAvatar", "RivalPlayerTrys": f"{base}/RivalPlayerTrys",
                       "IndicatorElement": f"{base}/Template/MarkRow", "OwnList": f"{base}/OwnList",
                       "RivalList": f"{base}/RivalList"})
        height = HEADER_HEIGHT
    exit_button = node("ExitButton", top(130 if not solo else 128, (96, 44), x=-300 if solo else 0),
                       [image(KEY_GENERAL, 14, raycast=True),
                        {"type": "Button", "fields": {"onClick": [call(canvas, CONTROLLER, "BackBtn")]}}],
                       [node("Label", FILL, [text("خروج", 22, TEXT_PRIMARY, wrap=False)])])
    if solo:
        children.append(exit_button)
    else:
        exit_button["rect"] = top(200, (96, 40))
        children.append(exit_button)
    header = node(obj_name, top(0, (720, height)),
                  [image(SURFACE, 0), {"type": "UI_Header_Multiplayer", "fields": fields}], children)
    return header, height


def extended_header(canvas):
    base = f"{canvas}/UI_Header_MultiplayerExtended"
    card = f"{base}/Card"
    fields = {"OwnPlayerName": f"{card}/OwnPlayerName", "OwnPlayerLevel": f"{card}/OwnPlayerLevel",
              "OwnPlayerAvatar": f"{card}/OwnPlayerAvatar", "RivalPlayerName": f"{card}/RivalPlayerName",
              "RivalPlayerLevel": f"{card}/RivalPlayerLevel", "RtlText_CoinNumber": f"{card}/RtlText_CoinNumber",
              "RivalPlayerAvatar": f"{card}/RivalPlayerAvatar", "IndicatorElement": f"{card}/Template/MarkRow",
              "OwnList": f"{card}/OwnList", "RivalList": f"{card}/RivalList",
              "Min": f"{card}/Clock/Min", "Sec": f"{card}/Clock/Sec", "TimeMask": f"{card}/TimeBar/Fill"}
    card_children = [
        node("Title", top(28, (540, 60)), [text("وضعیت مسابقه", 40, TEXT_PRIMARY, bold=True, wrap=False)]),
        clock("Clock", top(96, (170, 60))),
        time_bar("TimeBar", top(166, (560, 10))),
        avatar("OwnPlayerAvatar", top(196, (88, 88), x=180), card),
        node("OwnPlayerName", top(290, (250, 40), x=180), [text("", 30, TEXT_PRIMARY, bold=True, wrap=False)]),
        node("OwnPlayerLevel", top(332, (250, 30), x=180), [text("", 24, TEXT_DIM, wrap=False)]),
        avatar("RivalPlayerAvatar", top(196, (88, 88), x=-180), card),
        node("RivalPlayerName", top(290, (250, 40), x=-180), [text("", 30, TEXT_PRIMARY, bold=True, wrap=False)]),
        node("RivalPlayerLevel", top(332, (250, 30), x=-180), [text("", 24, TEXT_DIM, wrap=False)]),
        node("OwnList", top(380, (120, 10 * 24), x=180)),
        node("RivalList", top(380, (120, 10 * 24), x=-180)),
        node("CoinIcon", top(642, (30, 30), x=70), [image(GOLD, 15)]),
        node("RtlText_CoinNumber", top(636, (160, 42), x=-20), [text("", 30, GOLD, bold=True, wrap=False)]),
        node("Template", top(0, (120, MARK)), children=[{"prefab": "MarkRow", "name": "MarkRow", "rect": top(0, (84, MARK))}],
             active=False),
        bottom_button("CloseButton", "بستن", KEY_GENERAL, [call(canvas, CONTROLLER, "CloseUI_Header_MultiplayerExtended")]),
    ]
    card_node = node("Card", rect(size=(640, 820)), [image(PANEL, 24, raycast=True)], card_children)
    return node("UI_Header_MultiplayerExtended", FILL,
                [image(SCRIM, 0, raycast=True), animator(), {"type": "UI_Header_MultiplayerExtended", "fields": fields}],
                [card_node], active=False)


def captioned(name, caption, y, x):
    """A number with its caption before it (to its right, in Persian order)."""
    return [node(f"{name}Caption", top(y, (100, 30), x=x + 40), [text(caption, 22, TEXT_DIM, wrap=False)]),
            node(name, top(y, (80, 30), x=x - 40), [text("", 24, TEXT_PRIMARY, bold=True, wrap=False)])]


def result_panel(canvas, name, title, subtitle, title_color, buttons, solo, show_answer=True, win=False,
                 rival_tries=True, stats=False):
    card = f"{canvas}/{name}/Card"
    extra = [node("Subtitle", top(104, (560, 44)), [text(subtitle, 28, TEXT_DIM, wrap=False)])]
    if stats:
        # A final result links to the statistics of its kind, the last match's bar highlighted.
        extra.append(t.button_instance("StatsButton", top(30, (120, 56), x=-232), "آمار", KEY_GENERAL,
                                       [make_meta_screens.on(f"{canvas}/UI_Statistics", "StatsPanel", "Open", 1 if solo else 0)],
                                       size=26))
    fields = {"OwnPlayerName": f"{card}/OwnPlayerName", "OwnPlayerAvatar": f"{card}/OwnPlayerAvatar",
              "OwnTryNumber": f"{card}/OwnTryNumber", "OwnLevel": f"{card}/OwnLevel"}
    if show_answer:
        extra += [node("AnswerLabel", top(156, (540, 36)), [text("کلمه:", 26, TEXT_DIM, wrap=False)]),
                  node("AnswerWord", top(192, (540, 80)), [text("", 60, TILE_CORRECT if win else TILE_INCLUDED,
                                                                 bold=True, wrap=False)])]
        fields["AnswerWord"] = f"{card}/AnswerWord"
    else:
        extra += [node("Keep", top(170, (540, 80)), [text("هنوز وقت داری؛ می‌توانی کلمه را پیدا کنی", 28, TEXT_PRIMARY)])]
    own_x = 0 if solo else 150
    extra += [
        avatar("OwnPlayerAvatar", top(290, (80, 80), x=own_x), card),
        node("OwnPlayerName", top(376, (240, 36), x=own_x), [text("", 28, TEXT_PRIMARY, bold=True, wrap=False)]),
        *captioned("OwnLevel", "سطح", 414, own_x),
        *captioned("OwnTryNumber", "حدس", 446, own_x),
    ]
    if not solo:
        extra += [
            avatar("RivalPlayerAvatar", top(290, (80, 80), x=-150), card),
            node("RivalPlayerName", top(376, (240, 36), x=-150), [text("", 28, TEXT_PRIMARY, bold=True, wrap=False)]),
            *captioned("RivalLevel", "سطح", 414, -150),
            *captioned("RivalTryNumber", "حدس", 446, -150),
        ]
        fields.update({"RivalPlayerName": f"{card}/RivalPlayerName", "RivalPlayerAvatar": f"{card}/RivalPlayerAvatar",
                       "RivalLevel": f"{card}/RivalLevel", "RivalTryNumber": f"{card}/RivalTryNumber"})
    height = 640
    if win:
        slider = {"type": "Slider", "fields": {"value": 0, "minValue": 0, "maxValue": 1}}
        fill = {"type": "Image", "fields": {"color": ACCENT, "cornerRadius": 8, "raycastTarget": False}}
        extra += [
            node("CoinIcon", top(492, (32, 32), x=60), [image(GOLD, 16)]),
            node("RtlText_CoinNumber", top(486, (160, 44), x=-30), [text("", 34, GOLD, bold=True, wrap=False)]),
            node("RtlText_LevelNumberNow", top(546, (60, 30), x=-260), [text("", 24, TEXT_PRIMARY, bold=True, wrap=False)]),
            node("ExperienceBar", top(550, (440, 20)), [image(TILE_FREE, 8), slider],
                 [node("Fill", FILL, [fill])]),
            node("RtlText_LevelNumberNext", top(546, (60, 30), x=260), [text("", 24, TEXT_PRIMARY, bold=True, wrap=False)]),
            # Below the bar, clear of the answer: the new level pops where the bar's labels are.
            node("Text_CurrentLevelEffect", top(580, (200, 64)),
                 [text("", 52, GOLD, bold=True, wrap=False), animator(),
                  {"type": "AudioSource", "fields": {"clip": "board_correct"}}], active=False),
        ]
        fields.update({"RtlText_CoinNumber": f"{card}/RtlText_CoinNumber", "slider": f"{card}/ExperienceBar",
                       "RtlText_LevelNumberNow": f"{card}/RtlText_LevelNumberNow",
                       "RtlText_LevelNumberNext": f"{card}/RtlText_LevelNumberNext",
                       "Text_CurrentLevelEffect": f"{card}/Text_CurrentLevelEffect"})
        result_fields_extra = {"Dur": 1.2}  # seconds a stage of the bar fills: long enough to follow
        height = 780
    if win:
        fields.update(result_fields_extra)
    result = {"type": "Result", "fields": fields}
    panel = card_panel(name, title, "", buttons, title_color, height=height, extra=extra, components=[result])
    return panel


def menu_button(canvas, x=0):
    return bottom_button("MenuButton", "منوی اصلی", ACCENT, [call(canvas, CONTROLLER, "MainMenuOpen")], x=x)


def share_button(canvas, x):
    return bottom_button("ShareButton", "اشتراک", KEY_GENERAL, [call(canvas, CONTROLLER, "ShareResult")], x=x)


def result_panels(canvas, solo):
    def two(first):
        return [first, share_button(canvas, -140)]
    menu = lambda: menu_button(canvas, 140)  # noqa: E731
    panels = [
        result_panel(canvas, "UI_ResultWin", "بردی!", "کلمه را پیدا کردی", GOLD, two(menu()), solo, win=True,
                     stats=True),
        result_panel(canvas, "UI_ResultLose", "باختی", "این بار نشد", DANGER, two(menu()), solo, stats=True),
        result_panel(canvas, "UI_ResultLose2", "باختی", "حریف زودتر کلمه را پیدا کرد", DANGER,
                     [bottom_button("GuessOnButton", "ادامهٔ حدس", ACCENT, [call(canvas, CONTROLLER, "BackBtn")], x=140),
                      bottom_button("MenuButton", "منوی اصلی", KEY_GENERAL, [call(canvas, CONTROLLER, "MainMenuOpen")], x=-140)],
                     solo, show_answer=False),
        result_panel(canvas, "UI_ResultDraw", "مساوی", "هیچ‌کدام زودتر نرسیدید", TEXT_PRIMARY, two(menu()), solo,
                     stats=True),
        result_panel(canvas, "UI_ResultNoMoreTries", "حدس‌ها تمام شد", "منتظر نتیجهٔ حریف بمان", TEXT_PRIMARY,
                     [bottom_button("WaitButton", "منتظر می‌مانم", ACCENT, [call(canvas, CONTROLLER, "WatingModeEnableNoMoreTy")], x=140),
                      bottom_button("MenuButton", "منوی اصلی", KEY_GENERAL, [call(canvas, CONTROLLER, "MainMenuOpen")], x=-140)],
                     solo),
        result_panel(canvas, "UI_ResultFindWord", "پیدا کردی!", "منتظر نتیجهٔ حریف بمان", TILE_CORRECT,
                     [bottom_button("WaitButton", "منتظر می‌مانم", ACCENT, [call(canvas, CONTROLLER, "WatingModeEnable")], x=140),
                      bottom_button("MenuButton", "منوی اصلی", KEY_GENERAL, [call(canvas, CONTROLLER, "MainMenuOpen")], x=-140)],
                     solo, win=False),
    ]
    if not solo:
        panels.append(result_panel(canvas, "UI_ResultLoseFindWord", "پیدا کردی", "بعد از باخت، کلمه را پیدا کردی",
                                   TILE_CORRECT, two(menu()), solo, stats=True))
    return panels


def ability_panel(canvas, name, title, enough):
    card = f"{canvas}/{name}/Card"
    sections = [
        node("WrongWords", top(110, (540, 100)), [text("سه حرف که در کلمه نیستند روی صفحه‌کلید خاکستری می‌شوند.", 28, TEXT_PRIMARY)], active=False),
        node("IncludedWords", top(110, (540, 100)), [text("حرف‌هایی از کلمه روی صفحه‌کلید زرد می‌شوند.", 28, TEXT_PRIMARY)], active=False),
        node("CorrectWords", top(110, (540, 100)), [text("یک حرف درست در جای خودش نشان داده می‌شود.", 28, TEXT_PRIMARY)], active=False),
    ]
    prices = [
        node("NeedLabel", top(226, (220, 36), x=130), [text("قیمت", 26, TEXT_DIM, wrap=False)]),
        node("RtlTextPriceNumber_Need", top(262, (220, 50), x=130), [text("", 38, GOLD, bold=True, wrap=False)]),
        node("HaveLabel", top(226, (220, 36), x=-130), [text("سکه‌های تو", 26, TEXT_DIM, wrap=False)]),
        node("RtlTextPriceNumber_Have", top(262, (220, 50), x=-130), [text("", 38, TEXT_PRIMARY, bold=True, wrap=False)]),
    ]
    fields = {"WrongWords": f"{card}/WrongWords", "IncludedWords": f"{card}/IncludedWords",
              "CorrectWords": f"{card}/CorrectWords", "RtlTextPriceNumber_Need": f"{card}/RtlTextPriceNumber_Need",
              "RtlTextPriceNumber_Have": f"{card}/RtlTextPriceNumber_Have"}
    component = {"type": "UI_Panel_ability", "fields": fields}
    if enough:
        buttons = [bottom_button("OkButton", "بخر", ACCENT, [call(f"{canvas}/{name}", "UI_Panel_ability", "OKBtn")], x=140),
                   bottom_button("CloseButton", "بستن", KEY_GENERAL, [call(f"{canvas}/{name}", "UI_Panel_ability", "Close")], x=-140)]
    else:
        buttons = [bottom_button("ShopButton", "فروشگاه", GOLD, [call(canvas, CONTROLLER, "OpenUI_Shop")], x=140,
                                 label_color=BACKGROUND),
                   bottom_button("CloseButton", "بستن", KEY_GENERAL, [call(f"{canvas}/{name}", "UI_Panel_ability", "Close")], x=-140)]
    return card_panel(name, title, "", buttons, height=460, extra=sections + prices, components=[component])


def notice_panels(canvas, solo):
    back = [call(canvas, CONTROLLER, "BackBtn")]
    notification = node("UI_MatchNotification", FILL, [image(SCRIM, 0, raycast=True)], [
        node("Card", rect(size=(600, 360)), [image(PANEL, 24, raycast=True)], [
            node("NotifWin", top(40, (540, 120)), [text("در مسابقهٔ قبلی‌ات بردی!", 34, GOLD, bold=True)], active=False),
            node("NotifLoss", top(40, (540, 120)), [text("مسابقهٔ قبلی‌ات را باختی", 34, DANGER, bold=True)], active=False),
            node("NotifDraw", top(40, (540, 120)), [text("مسابقهٔ قبلی‌ات مساوی شد", 34, TEXT_PRIMARY, bold=True)], active=False),
            bottom_button("CloseButton", "باشه", ACCENT, [call(canvas, CONTROLLER, "CloseUI_MatchNotification")]),
        ])], active=False)
    return [
        node("UI_WrongWord", top(HEADER_HEIGHT + 180, (520, 80)), [image(DANGER, 18)],
             [node("Label", FILL, [text("این کلمه در فهرست نیست", 30, TEXT_PRIMARY, bold=True, wrap=False)])],
             active=False),
        *([hard_mode_notice(canvas)] if solo else []),
        # A guess or hint request that could not leave (the link is closed): the row stays typed.
        node("UI_NotSent", top(HEADER_HEIGHT + 180, (600, 110)), [image(DANGER, 18)], [
            node("NotSentGuess", FILL, [text("حدس فرستاده نشد. اتصال برقرار نیست؛ دوباره بفرست.", 28, TEXT_PRIMARY,
                                             bold=True)], active=False),
            node("NotSentHint", FILL, [text("کمک درخواست نشد. اتصال برقرار نیست؛ دوباره بخواه.", 28, TEXT_PRIMARY,
                                            bold=True)], active=False),
        ], active=False),
        notification,
        card_panel("UI_PanelExitMatch", "از مسابقه بیرون می‌روی؟", "اگر بروی، این مسابقه را از دست می‌دهی.",
                   [bottom_button("YesButton", "خروج", DANGER, [call(canvas, CONTROLLER, "MainMenuOpen")], x=140),
                    bottom_button("NoButton", "ادامه", ACCENT, back, x=-140)], height=460),
        # The menu's own screens: the rival's profile (league matches only) and the shop's packages.
        *([] if solo else [make_meta_screens.other_player(parent=canvas, back=back)]),
        make_meta_screens.shop(parent=canvas, back=back, avatars=False),
        make_meta_screens.statistics(parent=canvas, back=back),
        card_panel("UI_Panel_GeneralError", "خطا", "مشکلی پیش آمد. دوباره تلاش کن.",
                   [bottom_button("CloseButton", "بستن", KEY_GENERAL, back)], height=420),
        card_panel("UI_Panel_NoConnection", "اتصال برقرار نیست", "اتصال اینترنت را بررسی کن.",
                   [bottom_button("RetryButton", "دوباره", ACCENT, [call(canvas, CONTROLLER, "OpenLoading")])], height=420),
        node("UI_Loading", FILL, [image(SCRIM, 0, raycast=True), {"type": "LoadingPanel", "fields": {}}],
             [node("Card", rect(size=(300, 120)), [image(PANEL, 24)],
                   [node("Label", FILL, [text("صبر کن…", 32, TEXT_PRIMARY, wrap=False)])])], active=False),
    ]


def hard_mode_notice(canvas):
    """A guess refused in hard mode: the letter (and its place) the server named."""
    path = f"{canvas}/UI_HardMode"
    return node("UI_HardMode", top(HEADER_HEIGHT + 180, (640, 110)),
                [image(GOLD, 18), {"type": "HardModeNotice", "fields": {"Label": f"{path}/Label", "Seconds": 5}}],
                [node("Label", FILL, [text("", 28, BACKGROUND, bold=True)])], active=False)


def scene(solo):
    canvas = "Canvas_Singleplayer" if solo else "Canvas_Multiplayer"
    header, header_height = compact_header(canvas, solo)
    board_y = header_height + 14
    hint_y = 694
    board_height = hint_y - 14 - board_y
    actions = {"CorrectWords": ("GameHandler", "CorrectBtn"), "IncludedWords": ("GameHandler", "IncludedBtn"),
               "WrongWords": ("GameHandler", "WrongBtn")}
    hint_bar_node, _ = t.hint_bar(canvas, actions, price_label="", y=hint_y)
    # A coin beside each price: the price texts hold the bare number.
    for child in hint_bar_node["children"]:
        if child["name"].startswith("Button_Ability_"):
            price = child["children"][1]
            price["rect"] = rect((0.5, 1), pivot=(0.5, 1), position=(-14, -6), size=(120, 28))
            child["children"].append(node("Coin", rect((0.5, 1), pivot=(0.5, 1), position=(50, -10), size=(20, 20)),
                                          [image(GOLD, 10)]))
    children = [
        header,
        t.board(canvas, y=board_y, height=board_height),
        hint_bar_node,
        t.keyboard(canvas, submit=[call("GameHandler", "GameHandler", "submit")]),
        *([] if solo else [extended_header(canvas)]),
        *result_panels(canvas, solo),
        ability_panel(canvas, "UI_Panel_ability", "کمک بخری؟", True),
        ability_panel(canvas, "UI_Panel_abilityNoCoin", "سکه کافی نیست", False),
        *notice_panels(canvas, solo),
        node("EnterAnim", FILL, [animator()], [node("ImageBackEnter", FILL, [image(BACKGROUND, 0)])]),
        node("UI_SceneChange", FILL, [image(BACKGROUND, 0, raycast=True)],
             [node("ExitAnim", FILL, [animator()],
                   [node("Label", rect(size=(600, 60)), [text("در حال رفتن…", 32, TEXT_DIM, wrap=False)])],
                   active=False)]),
    ]
    names = ["UI_Shop", "UI_WrongWord", "UI_NotSent", "UI_MatchNotification", "UI_ResultWin", "UI_ResultLose2",
             "UI_ResultLose", "UI_ResultDraw", "UI_Panel_ability", "UI_Panel_abilityNoCoin",
             "UI_PanelExitMatch", "UI_ResultNoMoreTries", "UI_ResultFindWord", "UI_Loading",
             "UI_Panel_GeneralError", "UI_Panel_NoConnection", "UI_SceneChange", "EnterAnim"]
    fields = {n: f"{canvas}/{n}" for n in names}
    fields.update({
        "UI_Header_Multiplayer": f"{canvas}/{header['name']}",
        "NotSentGuess": f"{canvas}/UI_NotSent/NotSentGuess",
        "NotSentHint": f"{canvas}/UI_NotSent/NotSentHint",
        "NotifWin": f"{canvas}/UI_MatchNotification/Card/NotifWin",
        "NotifLoss": f"{canvas}/UI_MatchNotification/Card/NotifLoss",
        "NotifDraw": f"{canvas}/UI_MatchNotification/Card/NotifDraw",
        "ExitAnim": f"{canvas}/UI_SceneChange/ExitAnim",
        "AnimTime": 0.3,
    })
    if not solo:
        fields["UI_OtherPlayerStats"] = f"{canvas}/UI_OtherPlayerStats"
        fields["UI_Header_MultiplayerExtended"] = f"{canvas}/UI_Header_MultiplayerExtended"
        fields["UI_ResultLoseFindWord"] = f"{canvas}/UI_ResultLoseFindWord"
    controller = {"type": CONTROLLER, "fields": fields}
    root = node(canvas, FILL, [image(BACKGROUND, 0), controller, t.KEYBOARD_FOCUS], children)

    game_handler = t.game_handler_node(canvas)
    objects = [root, game_handler]
    if solo:
        # What the share text says of the daily word and hard mode, from the server.
        objects.append(node("MatchMarks", FILL, [{"type": "MatchMarks", "fields": {}}]))
    return {"scene": "Singleplayer" if solo else "Multiplayer", "objects": objects}


def main(assets=asset_root.COMMITTED):
    t.write(assets / "prefabs" / "MarkRow.json", mark_row_prefab())
    t.write(assets / "scenes" / "Multiplayer.json", scene(solo=False))
    t.write(assets / "scenes" / "Singleplayer.json", scene(solo=True))


if __name__ == "__main__":
    main(asset_root.from_args(__doc__))
