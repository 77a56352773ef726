#!/usr/bin/env python3
"""Writes the persistent match-link object's template (assets/prefabs/socket.json) and the first,
plain forms of the two match scenes (assets/scenes/Singleplayer.json, Multiplayer.json): each a
screen object with a title and the board of the tutorial's look, and the "GameHandler" that fills
it. The match screens (header, keyboard, panels) replace these scenes when they come.

Run it from anywhere; the files it writes are committed.
"""
import make_tutorial_scene as looks

ASSETS = looks.ASSETS


def socket_prefab():
    return {"prefab": "socket", "root": looks.node("socket", looks.rect(size=(0, 0)), [
        {"type": "SocketHandler", "fields": {}},
        {"type": "WebsocktResposeAction", "fields": {}},
    ])}


def match_scene(scene_name, canvas, title):
    looks.CANVAS = canvas  # the board's paths name the screen object
    heading = looks.node("Header", looks.top(0, (720, 112)), children=[
        looks.node("Title", looks.top(30, (600, 56)), [looks.text(title, 44, looks.TEXT_PRIMARY, bold=True, wrap=False)]),
    ])
    screen = looks.node(canvas, looks.FILL, [looks.image(looks.BACKGROUND, 0)], [heading, looks.board()])
    rows = [f"{canvas}/Board/WordList/Content/Row{i}" for i in range(looks.BOARD_ROWS)]
    game_handler = looks.node("GameHandler", looks.rect(size=(0, 0)), [
        {"type": "AudioSource", "fields": {"volume": 1}},
        {"type": "GameHandler", "fields": {
            "wordlist": f"{canvas}/Board/WordList", "WordList": rows,
            "CorrectClip": "board_correct", "SubmitClip": "board_submit",
            "AudioSource": "GameHandler", "speed": 5}},
    ])
    return {"scene": scene_name, "objects": [screen, game_handler]}


def main():
    looks.write(ASSETS / "prefabs" / "socket.json", socket_prefab())
    looks.write(ASSETS / "scenes" / "Singleplayer.json", match_scene("Singleplayer", "Canvas_Singleplayer", "بازی تک‌نفره"))
    looks.write(ASSETS / "scenes" / "Multiplayer.json", match_scene("Multiplayer", "Canvas_Multiplayer", "بازی با حریف"))


if __name__ == "__main__":
    main()
