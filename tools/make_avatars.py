#!/usr/bin/env python3
"""Draws the avatar pictures of the catalogue (assets/sprites/avatar_NN.png) and the frame rings
(assets/sprites/frame_*.png).

Each avatar is a round badge: a coloured background, a face in one of four skin tones, hair or a
hat in one of several shapes, and eyes and a mouth. Sixteen combinations, drawn with 3x3
supersampling and written as RGBA PNG with the standard library only. Run it after changing a
shape; the files it writes are committed.
"""
import math
import struct
import zlib

import asset_root

SIZE = 128
SAMPLES = 3


def hex_rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


BACKGROUNDS = ["#5B7CFA", "#4CAF6A", "#E2B53E", "#E0565B", "#8E6CE0", "#3BB6C4", "#F08A4B", "#6E7891"]
SKINS = ["#F3D2B3", "#DDAA7E", "#B07A52", "#7A5238"]
HAIRS = ["#2B2118", "#6B3E1E", "#C9A253", "#1E2433", "#A33B2E"]
WHITE = hex_rgb("#F2F4F8")
DARK = hex_rgb("#1D2130")

# (background, skin, hair colour, hair shape, eyes, mouth)
AVATARS = [
    (0, 0, 0, "short", "dots", "smile"), (1, 1, 1, "long", "dots", "smile"),
    (2, 2, 3, "cap", "dots", "grin"), (3, 0, 2, "bun", "happy", "smile"),
    (4, 3, 0, "short", "happy", "grin"), (5, 1, 4, "spiky", "dots", "smile"),
    (6, 2, 1, "long", "happy", "o"), (7, 0, 3, "cap", "dots", "smile"),
    (0, 3, 1, "bun", "dots", "grin"), (1, 2, 2, "spiky", "happy", "smile"),
    (2, 0, 4, "long", "dots", "o"), (3, 1, 0, "crown", "happy", "grin"),
    (4, 2, 2, "crown", "dots", "smile"), (5, 3, 3, "long", "happy", "smile"),
    (6, 0, 1, "spiky", "dots", "grin"), (7, 1, 4, "crown", "happy", "o"),
]


def inside_circle(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def inside_ellipse(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def avatar_layers(look):
    """The shapes of one avatar, back to front, as (test, colour)."""
    bg, skin, hair, shape, eyes, mouth = look
    bg_c = hex_rgb(BACKGROUNDS[bg])
    skin_c = hex_rgb(SKINS[skin])
    hair_c = hex_rgb(HAIRS[hair])
    layers = [(lambda x, y: inside_circle(x, y, 64, 64, 63), bg_c)]
    # Shoulders.
    layers.append((lambda x, y: inside_ellipse(x, y, 64, 128, 44, 30) and inside_circle(x, y, 64, 64, 63),
                   tuple(max(0, c - 40) for c in bg_c)))
    if shape == "long":
        layers.append((lambda x, y: inside_ellipse(x, y, 64, 66, 36, 40) and y < 104, hair_c))
    if shape == "bun":
        layers.append((lambda x, y: inside_circle(x, y, 64, 22, 13), hair_c))
    layers.append((lambda x, y: inside_ellipse(x, y, 64, 86, 11, 14), skin_c))  # neck
    layers.append((lambda x, y: inside_ellipse(x, y, 64, 62, 27, 31), skin_c))  # face
    if shape in ("short", "long", "bun"):
        layers.append((lambda x, y: inside_ellipse(x, y, 64, 48, 29, 22) and y < 48 + (6 if abs(x - 64) > 16 else -2), hair_c))
    if shape == "spiky":
        def spikes(x, y):
            if y > 46 or not inside_ellipse(x, y, 64, 52, 30, 28):
                return False
            phase = (x - 34) / 60 * 5
            peak = 22 + 10 * abs((phase % 1) - 0.5) * 2
            return y >= peak
        layers.append((spikes, hair_c))
    if shape == "cap":
        layers.append((lambda x, y: inside_ellipse(x, y, 64, 44, 30, 18) and y < 46, hair_c))
        # The brim, reaching out to the right of the crown.
        layers.append((lambda x, y: 40 <= y <= 47 and 40 <= x <= 100, tuple(min(255, c + 50) for c in hair_c)))
    if shape == "crown":
        gold = hex_rgb("#F4C542")
        def crown(x, y):
            if not (42 <= x <= 86 and 20 <= y <= 40):
                return False
            if y >= 32:
                return True
            # three points
            for px in (44, 64, 84):
                if abs(x - px) <= (y - 20) * 0.6:
                    return True
            return False
        layers.append((crown, gold))
    # Eyes.
    if eyes == "dots":
        for ex in (53, 75):
            layers.append((lambda x, y, ex=ex: inside_circle(x, y, ex, 62, 3.6), DARK))
    else:
        for ex in (53, 75):
            layers.append((lambda x, y, ex=ex: 2.0 <= math.hypot(x - ex, y - 65) <= 5.0 and y < 64, DARK))
    # Cheeks.
    for cx in (47, 81):
        layers.append((lambda x, y, cx=cx: inside_ellipse(x, y, cx, 72, 5, 3), (235, 140, 130)))
    # Mouth.
    if mouth == "smile":
        layers.append((lambda x, y: 8.0 <= math.hypot(x - 64, y - 70) <= 10.5 and y > 74, DARK))
    elif mouth == "grin":
        layers.append((lambda x, y: inside_ellipse(x, y, 64, 76, 9, 6) and y > 75, DARK))
        layers.append((lambda x, y: inside_ellipse(x, y, 64, 76, 7, 4) and 75 < y < 78, WHITE))
    else:
        layers.append((lambda x, y: inside_ellipse(x, y, 64, 79, 4, 5), DARK))
    return layers


def ring_layers(colour, width=7, notch=None):
    c = hex_rgb(colour)
    layers = [(lambda x, y: 63 - width <= math.hypot(x - 64, y - 64) <= 63, c)]
    if notch:
        n = hex_rgb(notch)
        layers.append((lambda x, y: 63 - width + 2 <= math.hypot(x - 64, y - 64) <= 61 and y > 100, n))
    return layers


def render(layers):
    rows = []
    step = 1.0 / SAMPLES
    for py in range(SIZE):
        row = bytearray([0])  # PNG filter byte
        for px in range(SIZE):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) * step
                    y = py + (sy + 0.5) * step
                    colour = None
                    for test, c in layers:
                        if test(x, y):
                            colour = c
                    if colour is not None:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        a += 1
            n = SAMPLES * SAMPLES
            if a:
                row += bytes([round(r / a), round(g / a), round(b / a), round(255 * a / n)])
            else:
                row += bytes([0, 0, 0, 0])
        rows.append(bytes(row))
    return b"".join(rows)


def write_png(path, raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    path.write_bytes(png)


def main(assets=asset_root.COMMITTED):
    out = assets / "sprites"
    out.mkdir(parents=True, exist_ok=True)
    for i, look in enumerate(AVATARS):
        write_png(out / f"avatar_{i:02d}.png", render(avatar_layers(look)))
    frames = {"frame_general": ("#3E4766", None), "frame_win": ("#4CAF6A", None), "frame_lose": ("#E0565B", None),
              "frame_rank1": ("#F4C542", "#FFF1B8"), "frame_rank2": ("#C7CEDB", "#FFFFFF"),
              "frame_rank3": ("#C8864B", "#F1C9A0")}
    for name, (colour, notch) in frames.items():
        write_png(out / f"{name}.png", render(ring_layers(colour, 8 if notch else 6, notch)))


if __name__ == "__main__":
    main(asset_root.from_args(__doc__))
