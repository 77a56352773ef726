#!/usr/bin/env python3
"""Writes the template of the persistent match-link object "socket" (assets/prefabs/socket.json):
its SocketHandler and WebsocktResposeAction. The match scenes are make_match_scenes.py's.

Run it through make_assets.py (or on its own, with --out DIR for another assets tree); the file it
writes is committed.
"""
import asset_root
import make_tutorial_scene as looks


def socket_prefab():
    return {"prefab": "socket", "root": looks.node("socket", looks.rect(size=(0, 0)), [
        {"type": "SocketHandler", "fields": {}},
        {"type": "WebsocktResposeAction", "fields": {}},
    ])}


def main(assets=asset_root.COMMITTED):
    looks.write(assets / "prefabs" / "socket.json", socket_prefab())


if __name__ == "__main__":
    main(asset_root.from_args(__doc__))
