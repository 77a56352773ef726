#!/usr/bin/env python3
"""Writes the scene "Tutorial" and the board prefabs (assets/scenes/Tutorial.json,
assets/prefabs/Board*.json, assets/prefabs/Tutorial*.json).

The scene is content; this script keeps its many repeated parts (ten rows of five cells, 32 keys)
consistent. Run it from anywhere after changing the layout; the files it writes are committed.
The keyboard rows must match src/game/board/keyboard_layout.cpp (a test compares them).
"""
import json

import asset_root


# The shared palette (normal values; the window front end maps them for high contrast).
BACKGROUND = "#14161F"
SURFACE = "#1D2130"
PANEL = "#262B3D"
SCRIM = "#000000B0"
TILE_FREE = "#2A3045"
TILE_ENTER = "#3E4766"
TILE_CORRECT = "#3A9558"
TILE_INCLUDED = "#E2B53E"
TILE_WRONG = "#4A4F5E"
KEY_GENERAL = "#3B4257"
KEY_UNUSED = "#66708C"      # a key not yet marked
KEY_RULED_OUT = "#161821"   # a key whose letter is not in the word
TEXT_PRIMARY = "#F2F4F8"
TEXT_DIM = "#9AA3B5"
ACCENT = "#5B7CFA"
ACCENT_DISABLED = "#3A3F52"
DANGER = "#E0565B"
GOLD = "#F4C542"
CLEAR = "#00000000"

# On every screen's canvas: Tab, Shift+Tab and the up and down arrows move a focus ring over the
# controls in view, Enter presses the focused one.
KEYBOARD_FOCUS = {"type": "KeyboardFocus", "fields": {}}

KEYBOARD_ROWS = [
    ["ض", "ص", "ث", "ق", "ف", "غ", "ع", "ه", "خ", "ح", "ج"],
    ["ش", "س", "ی", "ب", "ل", "ا", "ت", "ن", "م", "ک", "گ"],
    ["ظ", "ط", "ژ", "ز", "ر", "ذ", "د", "پ", "و", "چ"],
]
BOARD_ROWS = 10
CELL = 96
CELL_GAP = 12
ROW_PITCH = 108
KEY_W, KEY_H, KEY_PITCH = 58, 92, 63.6

CANVAS = "Canvas_Tutorial"
HANDLER = "TotorialsHandler"


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), position=(0, 0), size=(100, 100)):
    return {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
            "pivot": list(pivot), "position": list(position), "size": list(size)}


FILL = rect((0, 0), (1, 1), size=(0, 0))


def top(y, size, x=0):
    """A rectangle hanging from the parent's top edge, centred horizontally (plus x)."""
    return rect((0.5, 0), pivot=(0.5, 0), position=(x, y), size=size)


def image(color, radius=0, raycast=False):
    return {"type": "Image", "fields": {"color": color, "cornerRadius": radius, "raycastTarget": raycast}}


def text(value, size=36, color=TEXT_PRIMARY, bold=False, wrap=True, rtl=True):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "color": color, "alignment": 1,
                                         "rtl": rtl, "bold": bold, "wrap": wrap}}


def node(name, r, components=(), children=(), active=True):
    out = {"name": name, "active": active, "rect": r}
    if components:
        out["components"] = list(components)
    if children:
        out["children"] = list(children)
    return out


def call(target, component, method):
    return {"target": target, "component": component, "method": method}


def button_instance(name, r, label, color, on_click, label_color=TEXT_PRIMARY, active=True, size=34, primary=False):
    """An instance of the TutorialButton prefab. The primary button of a panel with several is the
    one Enter presses."""
    overrides = [
        {"path": "", "component": "Image", "fields": {"color": color}},
        {"path": "Label", "component": "Text", "fields": {"text": label, "color": label_color, "fontSize": size}},
    ]
    if on_click is not None:
        overrides.append({"path": "", "component": "Button", "fields": {"onClick": on_click}})
    out = {"prefab": "TutorialButton", "name": name, "active": active, "rect": r, "overrides": overrides}
    if primary:
        out["components"] = [{"type": "PrimaryButton", "fields": {}}]
    return out


def clock(name, r, size=44):
    """Minutes and seconds of the match clock, digits read left to right: M : S."""
    return node(name, r, [image(PANEL, 18)], [
        node("Min", rect((0, 0), (0.45, 1), size=(0, 0)), [text("", size, TEXT_PRIMARY, bold=True, wrap=False, rtl=False)]),
        node("Colon", rect((0.45, 0), (0.55, 1), size=(0, 0)), [text(":", size, TEXT_DIM, bold=True, wrap=False, rtl=False)]),
        node("Sec", rect((0.55, 0), (1, 1), size=(0, 0)), [text("", size, TEXT_PRIMARY, bold=True, wrap=False, rtl=False)]),
    ])


def time_bar(name, r):
    """The draining time bar: full for a whole match, empty when the time is up."""
    fill = {"type": "Image", "fields": {"color": ACCENT, "cornerRadius": 5, "raycastTarget": False,
                                        "fillMethod": 1, "fillAmount": 1}}
    return node(name, r, [image(TILE_FREE, 5)], [node("Fill", FILL, [fill])])


# --- prefabs -----------------------------------------------------------------------------------

def cell_prefab():
    looks = [("ImageEnter", TILE_ENTER), ("ImageWrong", TILE_WRONG), ("ImageIncluded", TILE_INCLUDED),
             ("ImageCorrect", TILE_CORRECT)]
    children = [node("Free", FILL, [image(TILE_FREE, 10)])]
    children += [node(n, FILL, [image(c, 10)], active=False) for n, c in looks]
    children.append(node("HintLetter", FILL, [text("", 44, TEXT_DIM)], active=False))
    children.append(node("Letter", FILL, [text("", 48, TEXT_PRIMARY, bold=True)]))
    frame = {"type": "WordFrame", "fields": {
        "ImageEnter": "ImageEnter", "ImageWrong": "ImageWrong", "ImageIncluded": "ImageIncluded",
        "ImageCorrect": "ImageCorrect", "RtlText_WordCurrectHint": "HintLetter", "character": "Letter"}}
    return {"prefab": "BoardCell", "root": node("Cell", rect(size=(CELL, CELL)), [frame], children)}


def row_prefab():
    # The first letter is at the right: Persian reads right to left.
    cells = []
    for i in range(5):
        x = (2 - i) * (CELL + CELL_GAP)
        cells.append({"prefab": "BoardCell", "name": f"Cell{i}", "rect": rect(position=(x, 0), size=(CELL, CELL))})
    element = {"type": "WordElement", "fields": {
        "WordFrames": [f"Cell{i}" for i in range(5)], "ActiveIndex": 0, "Color": TEXT_DIM}}
    width = 5 * CELL + 4 * CELL_GAP
    return {"prefab": "BoardRow", "root": node("Row", rect(size=(width, CELL)), [element], cells)}


def key_prefab():
    # A ruled-out key is far darker than an unused one (more than 3:1 in both palettes): a letter
    # not in the word recedes, and the two never look alike (the cells keep tile.wrong, which
    # reads well on the board's surface).
    looks = [("General", KEY_UNUSED, True), ("Correct", TILE_CORRECT, False),
             ("Included", TILE_INCLUDED, False), ("Wrong", KEY_RULED_OUT, False)]
    children = [node(n, FILL, [image(c, 8)], active=a) for n, c, a in looks]
    children.append(node("Label", FILL, [text("", 34, TEXT_PRIMARY, bold=True, wrap=False)]))
    key = {"type": "KeyboardKey", "fields": {
        "KeyWord": "Label", "Button_General": "General", "Button_Correct": "Correct",
        "Button_Included": "Included", "Button_Wrong": "Wrong", "KeyWOrd": ""}}
    button = {"type": "Button", "fields": {"onClick": [call("", "KeyboardKey", "KeySelected")]}}
    # The root's clear image is the key's touch area.
    return {"prefab": "BoardKey", "root": node("Key", rect(size=(KEY_W, KEY_H)),
                                                [image(CLEAR, 8, raycast=True), button, key], children)}


def button_prefab():
    return {"prefab": "TutorialButton", "root": node(
        "Button", rect(size=(260, 84)), [image(ACCENT, 18, raycast=True), {"type": "Button", "fields": {}}],
        [node("Label", FILL, [text("", 34, TEXT_PRIMARY, bold=True, wrap=False)])])}


# --- the scene ---------------------------------------------------------------------------------

def board(canvas=CANVAS, y=120, height=560):
    rows = [{"prefab": "BoardRow", "name": f"Row{i}", "rect": top(10 + i * ROW_PITCH, (5 * CELL + 4 * CELL_GAP, CELL))}
            for i in range(BOARD_ROWS)]
    content_height = 20 + BOARD_ROWS * ROW_PITCH - CELL_GAP
    content = node("Content", top(0, (600, content_height)), children=rows)
    scroll = {"type": "ScrollView", "fields": {
        "content": f"{canvas}/Board/WordList/Content", "horizontal": False, "vertical": True,
        "normalizedPosition": [0, 1]}}
    word_list = node("WordList", FILL, [image(CLEAR, 0, raycast=True), scroll], [content])
    return node("Board", top(y, (600, height)), [image(SURFACE, 24)], [word_list])


HINTS = [("CorrectWords", "یک حرف درست", 220), ("IncludedWords", "حرف‌های موجود", 0),
         ("WrongWords", "حرف‌های غلط", -220)]
PRICE_TEXTS = {"CorrectWords": "CorrectHintPrice", "IncludedWords": "InCludedHintPrice",
               "WrongWords": "WrongHintPrice"}


def hint_bar(canvas=CANVAS, actions=None, price_label="رایگان", y=694):
    """The three hint buttons, right to left: one correct letter, letters in the word, letters
    not in it. Each gives way to its used-up image once its hint has been shown. `actions` maps
    a hint to the (component, method) its button calls; the tutorial's hints are free."""
    actions = actions or {"CorrectWords": (HANDLER, "HintGreen"), "IncludedWords": (HANDLER, "HintYellow"),
                          "WrongWords": (HANDLER, "HintRed")}
    children = []
    for key, label, x in HINTS:
        component, method = actions[key]
        target = canvas if component != "GameHandler" else "GameHandler"
        children.append(node(f"Button_Ability_{key}", rect(position=(x, 0), size=(208, 76)),
                             [image(PANEL, 18, raycast=True),
                              {"type": "Button", "fields": {"onClick": [call(target, component, method)]}}],
                             [node("Label", rect((0.5, 0), pivot=(0.5, 0), position=(0, 6), size=(200, 40)),
                                   [text(label, 26, TEXT_PRIMARY, bold=True, wrap=False)]),
                              node(PRICE_TEXTS[key], rect((0.5, 1), pivot=(0.5, 1), position=(0, -6), size=(200, 28)),
                                   [text(price_label, 22, GOLD, wrap=False)])]))
        children.append(node(f"Image_Notactive_{key}", rect(position=(x, 0), size=(208, 76)),
                             [image(ACCENT_DISABLED, 18)],
                             [node("Label", rect((0.5, 0), pivot=(0.5, 0), position=(0, 6), size=(200, 40)),
                                   [text(label, 26, TEXT_DIM, wrap=False)]),
                              node("Used", rect((0.5, 1), pivot=(0.5, 1), position=(0, -6), size=(200, 28)),
                                   [text("استفاده شد", 22, TEXT_DIM, wrap=False)])], active=False))
    return node("HintBar", top(y, (680, 80)), children=children), f"{canvas}/HintBar"


def keyboard(canvas=CANVAS, submit=None):
    base = f"{canvas}/Keyboard"
    submit = submit or [call(canvas, HANDLER, "Submit")]
    rows = []
    for r, letters in enumerate(KEYBOARD_ROWS):
        keys = []
        for j, letter in enumerate(letters):
            x = ((len(letters) - 1) / 2 - j) * KEY_PITCH  # the first key at the right
            keys.append({"prefab": "BoardKey", "name": f"Key{j}", "rect": rect(position=(round(x, 1), 0), size=(KEY_W, KEY_H)),
                         "overrides": [{"path": "", "component": "KeyboardKey", "fields": {"KeyWOrd": letter}},
                                       {"path": "Label", "component": "Text", "fields": {"text": letter}}]})
        rows.append(node(f"Row{r + 1}", top(22 + r * 102, (700, KEY_H)), children=keys))
    controls = node("Controls", top(22 + 3 * 102, (700, 92)), children=[
        button_instance("Submit", rect(position=(175, 0), size=(330, 88)), "ثبت", ACCENT,
                        submit, active=False),
        button_instance("SubmitDisabled", rect(position=(175, 0), size=(330, 88)), "ثبت", ACCENT_DISABLED,
                        None, label_color=TEXT_DIM),
        button_instance("Delete", rect(position=(-175, 0), size=(330, 88)), "حذف", KEY_GENERAL,
                        [call(base, "UI_Keyboard", "Remove")]),
    ])
    hb = f"{canvas}/HintBar"
    ui_keyboard = {"type": "UI_Keyboard", "fields": {
        "Button_Submitte": f"{base}/Controls/Submit",
        "Button_Submitte_NotActive": f"{base}/Controls/SubmitDisabled",
        "Image_Notactive_WrongWords": f"{hb}/Image_Notactive_WrongWords",
        "Image_Notactive_IncludedWords": f"{hb}/Image_Notactive_IncludedWords",
        "Image_Notactive_CorrectWords": f"{hb}/Image_Notactive_CorrectWords",
        "Button_Ability_WrongWords": f"{hb}/Button_Ability_WrongWords",
        "Button_Ability_CorrectWords": f"{hb}/Button_Ability_CorrectWords",
        "Button_Ability_IncludedWords": f"{hb}/Button_Ability_IncludedWords",
        "CorrectHintPrice": f"{hb}/Button_Ability_CorrectWords/CorrectHintPrice",
        "InCludedHintPrice": f"{hb}/Button_Ability_IncludedWords/InCludedHintPrice",
        "WrongHintPrice": f"{hb}/Button_Ability_WrongWords/WrongHintPrice",
        "GH": "GameHandler"}}
    return node("Keyboard", rect((0, 1), (1, 1), pivot=(0.5, 1), position=(0, 0), size=(0, 490)),
                [image(SURFACE, 24, raycast=True), ui_keyboard], rows + [controls])


def animator():
    return {"type": "Animator", "fields": {}}


def card_panel(name, title, body, buttons, title_color=TEXT_PRIMARY, height=520, extra=(), components=(), active=False,
               high_contrast_body=None):
    """A full-screen scrim with a rounded card: title, body text, then the buttons. A body with a
    high-contrast wording switches with the window's palette (PaletteText)."""
    card_children = [node("Title", top(36, (540, 70)), [text(title, 46, title_color, bold=True, wrap=False)])]
    if body:
        body_components = [text(body, 30, TEXT_PRIMARY)]
        if high_contrast_body:
            body_components.append({"type": "PaletteText", "fields": {"normalText": body,
                                                                      "highContrastText": high_contrast_body}})
        card_children.append(node("Body", top(120, (520, height - 250)), body_components))
    card_children += list(extra) + list(buttons)
    card = node("Card", rect(size=(620, height)), [image(PANEL, 24, raycast=True)], card_children)
    return node(name, FILL, [image(SCRIM, 0, raycast=True), animator(), *components], [card], active=active)


def bottom_button(name, label, color, on_click, x=0, label_color=TEXT_PRIMARY, primary=False):
    return button_instance(name, rect((0.5, 1), pivot=(0.5, 1), position=(x, -36), size=(260, 84)),
                           label, color, on_click, label_color, primary=primary)


def tutorial_panels():
    back = [call(CANVAS, HANDLER, "BackBtn")]
    # The second and third instructions name the marks' colours, which differ in high contrast
    # (assets/theme/palette.json): the normal and the high-contrast wording, or one text for both.
    def marks_text(correct, included):
        return (f"{correct}: حرف درست در جای درست. {included}: این حرف در کلمه هست، اما جای دیگری. "
                "خاکستری: این حرف در کلمه نیست. کلیدهای صفحه‌کلید هم رنگ می‌گیرند؛ کلید حرفی که در "
                "کلمه نیست تیره می‌شود.")

    def closer_text(correct, included):
        return (f"با هر حدس به جواب نزدیک‌تر می‌شوی. حرف‌های {correct} را سر جایشان نگه دار، حرف‌های "
                f"{included} را جابه‌جا کن و حرف‌های خاکستری را کنار بگذار.")

    texts = [
        ("UI_Tutorials01", "خوش آمدی!",
         ("یک کلمهٔ پنج‌حرفی پنهان است. با صفحه‌کلید پایین یک کلمهٔ پنج‌حرفی بنویس و «ثبت» را بزن. ده بار فرصت داری.",
          None)),
        ("UI_Tutorials02", "رنگ‌ها را ببین", (marks_text("سبز", "زرد"), marks_text("نارنجی", "آبی"))),
        ("UI_Tutorials03", "نزدیک‌تر شدی", (closer_text("سبز", "زرد"), closer_text("نارنجی", "آبی"))),
    ]
    panels = [card_panel(n, t, b, [bottom_button("OkButton", "فهمیدم", ACCENT, back)], height=620,
                         high_contrast_body=hc)
              for n, t, (b, hc) in texts]
    # The container only groups the three panels and blocks nothing by itself. It is shown from
    # the start: panel 02 may open (after a quick first guess) before panel 01 has shown it.
    return node("UI_Tutorials", FILL, children=panels)


def result_panel(name, title, subtitle, title_color, answer_color):
    prefix = f"{CANVAS}/{name}"
    extra = [
        node("Subtitle", top(112, (540, 50)), [text(subtitle, 30, TEXT_DIM, wrap=False)]),
        node("AnswerLabel", top(180, (540, 44)), [text("کلمه:", 28, TEXT_DIM, wrap=False)]),
        node("AnswerWord", top(228, (540, 90)), [text("", 64, answer_color, bold=True, wrap=False)]),
    ]
    buttons = [
        bottom_button("ContinueButton", "ادامه", ACCENT, [call(CANVAS, HANDLER, "OpenLoading")], x=140, primary=True),
        bottom_button("AgainButton", "یک بار دیگر", KEY_GENERAL, [call(CANVAS, HANDLER, "ResetScene")], x=-140),
    ]
    result = {"type": "Result", "fields": {"AnswerWord": f"{prefix}/Card/AnswerWord"}}
    return card_panel(name, title, "", buttons, title_color, height=480, extra=extra, components=[result])


def small_panel(name, title, body, buttons):
    return card_panel(name, title, body, buttons, height=460)


def game_handler_node(canvas):
    """The board's controller, with the board sounds and the physical keyboard."""
    rows = [f"{canvas}/Board/WordList/Content/Row{i}" for i in range(BOARD_ROWS)]
    return node("GameHandler", rect(size=(0, 0)), [
        {"type": "AudioSource", "fields": {"volume": 1}},
        {"type": "GameHandler", "fields": {
            "wordlist": f"{canvas}/Board/WordList",
            "WordList": rows,
            "KeyBoardRows": [f"{canvas}/Keyboard/Row{r + 1}" for r in range(len(KEYBOARD_ROWS))],
            "UI_Keyboard": f"{canvas}/Keyboard",
            "keySelectedClip": "board_key", "RemoveKeyClip": "board_remove",
            "IncludedAbilityClip": "board_included_hint", "CorrectClip": "board_correct",
            "WrongAbilityClip": "board_wrong_hint", "SubmitClip": "board_submit",
            "AudioSource": "GameHandler", "speed": 5}},
        {"type": "KeyboardTyping", "fields": {"GameHandler": "GameHandler", "UI_Keyboard": f"{canvas}/Keyboard"}},
    ])


def scene():
    hint_bar_node, _ = hint_bar()
    back = [call(CANVAS, HANDLER, "BackBtn")]
    canvas_children = [
        node("Header", top(0, (720, 112)),
             [{"type": "UI_Header_Multiplayer", "fields": {
                 "Min": f"{CANVAS}/Header/Clock/Min", "Sec": f"{CANVAS}/Header/Clock/Sec",
                 "TimeMask": f"{CANVAS}/Header/TimeBar/Fill"}}],
             children=[
                 node("Title", top(14, (360, 56), x=140), [text("آموزش", 44, TEXT_PRIMARY, bold=True, wrap=False)]),
                 node("Subtitle", top(62, (440, 32), x=120), [text("کلمهٔ پنج‌حرفی را در ده حدس پیدا کن", 22, TEXT_DIM, wrap=False)]),
                 clock("Clock", top(18, (180, 64), x=-230)),
                 time_bar("TimeBar", top(100, (660, 8))),
             ]),
        board(),
        hint_bar_node,
        keyboard(),
        tutorial_panels(),
        result_panel("UI_ResultWinSingleplayer", "آفرین!", "کلمه را درست حدس زدی", GOLD, TILE_CORRECT),
        result_panel("UI_ResultLoseSingleplayer", "این بار نشد", "ده حدس تمام شد", DANGER, TILE_INCLUDED),
        node("UI_WrongWord", top(600, (520, 80)), [image(DANGER, 18)],
             [node("Label", FILL, [text("این کلمه پذیرفته نشد", 30, TEXT_PRIMARY, bold=True, wrap=False)])],
             active=False),
        small_panel("UI_Panel_ability", "کمک", "کمک‌ها در آموزش رایگان هستند.",
                    [bottom_button("CloseButton", "بستن", KEY_GENERAL, back)]),
        small_panel("UI_Panel_abilityNoCoin", "سکه کافی نیست", "برای این کمک سکهٔ کافی نداری.",
                    [bottom_button("CloseButton", "بستن", KEY_GENERAL, back)]),
        small_panel("UI_PanelExitMatch", "خروج از آموزش؟", "می‌توانی هر وقت خواستی دوباره بازی کنی.",
                    [bottom_button("YesButton", "خروج", DANGER, [call(CANVAS, HANDLER, "OpenLoading")], x=140),
                     bottom_button("NoButton", "ادامه", ACCENT, back, x=-140, primary=True)]),
        node("EnterAnim", FILL, [animator()], [node("ImageBackEnter", FILL, [image(BACKGROUND, 0)])], active=False),
        node("UI_SceneChange", FILL, [image(BACKGROUND, 0, raycast=True)],
             [node("ExitAnim", FILL, [animator()],
                   [node("Label", rect(size=(600, 60)), [text("در حال رفتن…", 32, TEXT_DIM, wrap=False)])],
                   active=False)],
             active=False),
    ]
    handler = {"type": HANDLER, "fields": {
        "AnswerWordsFile": "tutorial_answers.txt",
        "UI_ResultWinSingleplayer": f"{CANVAS}/UI_ResultWinSingleplayer",
        "UI_ResultLoseSingleplayer": f"{CANVAS}/UI_ResultLoseSingleplayer",
        "UI_Panel_ability": f"{CANVAS}/UI_Panel_ability",
        "UI_Panel_abilityNoCoin": f"{CANVAS}/UI_Panel_abilityNoCoin",
        "UI_PanelExitMatch": f"{CANVAS}/UI_PanelExitMatch",
        "UI_WrongWord": f"{CANVAS}/UI_WrongWord",
        "UI_Tutorials": f"{CANVAS}/UI_Tutorials",
        "UI_Tutorials01": f"{CANVAS}/UI_Tutorials/UI_Tutorials01",
        "UI_Tutorials02": f"{CANVAS}/UI_Tutorials/UI_Tutorials02",
        "UI_Tutorials03": f"{CANVAS}/UI_Tutorials/UI_Tutorials03",
        "UI_SceneChange": f"{CANVAS}/UI_SceneChange",
        "ExitAnim": f"{CANVAS}/UI_SceneChange/ExitAnim",
        "EnterAnim": f"{CANVAS}/EnterAnim",
        "ImageBackEnter": f"{CANVAS}/EnterAnim/ImageBackEnter",
        "GameHandler": "GameHandler"}}
    canvas = node(CANVAS, FILL, [image(BACKGROUND, 0), handler, KEYBOARD_FOCUS], canvas_children)

    game_handler = game_handler_node(CANVAS)
    return {"scene": "Tutorial", "objects": [canvas, game_handler]}


def write(path, document):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(document, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")


def main(assets=asset_root.COMMITTED):
    write(assets / "prefabs" / "BoardCell.json", cell_prefab())
    write(assets / "prefabs" / "BoardRow.json", row_prefab())
    write(assets / "prefabs" / "BoardKey.json", key_prefab())
    write(assets / "prefabs" / "TutorialButton.json", button_prefab())
    write(assets / "scenes" / "Tutorial.json", scene())


if __name__ == "__main__":
    main(asset_root.from_args(__doc__))
