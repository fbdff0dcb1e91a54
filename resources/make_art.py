#!/usr/bin/env python3
"""Draws the program's icon (32x32, 16 colours) and the maker's logo (34x30, 24-bit).

The art is ours, drawn in code so it can be redrawn at any time: a pressure gauge for the
icon, a "Z" on navy for the logo. Writes mudatron.png, logo.png and mudatron.ico here, and
the icon in the desktop's usual sizes under icons/ (scaled by whole pixels, so it stays crisp).
"""
import math
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent

# The sixteen colours of the classic palette.
BLACK, NAVY, GREEN, TEAL = (0, 0, 0), (0, 0, 128), (0, 128, 0), (0, 128, 128)
MAROON, PURPLE, OLIVE, SILVER = (128, 0, 0), (128, 0, 128), (128, 128, 0), (192, 192, 192)
GREY, BLUE, LIME, AQUA = (128, 128, 128), (0, 0, 255), (0, 255, 0), (0, 255, 255)
RED, FUCHSIA, YELLOW, WHITE = (255, 0, 0), (255, 0, 255), (255, 255, 0), (255, 255, 255)


def png(pixels, width, height, alpha=None):
    raw = b""
    for y in range(height):
        raw += b"\0"
        for x in range(width):
            r, g, b = pixels[y][x]
            raw += bytes((r, g, b)) if alpha is None else bytes((r, g, b, alpha[y][x]))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    colour_type = 2 if alpha is None else 6
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def icon():
    size = 32
    pixels = [[WHITE] * size for _ in range(size)]
    alpha = [[0] * size for _ in range(size)]
    c = 15.5
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - c, y - c)
            if d <= 15.5:
                alpha[y][x] = 255
                pixels[y][x] = NAVY if d > 13.5 else WHITE
                angle = math.degrees(math.atan2(c - y, x - c))
                if 10 <= d <= 12.5 and -45 <= angle <= 225:
                    pixels[y][x] = LIME if angle > 90 else (YELLOW if angle > 0 else RED)
    # Tick marks every 30 degrees on the scale.
    for step in range(10):
        a = math.radians(225 - step * 30)
        for r in (8.5, 9.5):
            x, y = round(c + r * math.cos(a)), round(c - r * math.sin(a))
            pixels[y][x] = BLACK
    # The needle, pointing a little past the middle of the scale.
    a = math.radians(60)
    for i in range(0, 22):
        r = i * 0.5
        x, y = round(c + r * math.cos(a)), round(c - r * math.sin(a))
        pixels[y][x] = MAROON
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            pixels[int(c) + dy][int(c) + dx] = BLACK
    # Digits window at the bottom of the dial.
    for y in range(21, 26):
        for x in range(11, 21):
            pixels[y][x] = TEAL if y in (21, 25) or x in (11, 20) else AQUA
    return pixels, alpha, size


def logo():
    width, height = 34, 30
    pixels = [[NAVY] * width for _ in range(height)]
    for y in range(height):
        for x in range(width):
            t = y / (height - 1)
            pixels[y][x] = (0, int(40 * t), int(110 + 60 * t))
    # A bold "Z": top bar, diagonal, bottom bar.
    for x in range(7, 27):
        for y in (5, 6, 7, 21, 22, 23):
            pixels[y][x] = WHITE
    for y in range(8, 21):
        x = round(26 - (y - 7) * 19 / 14)
        for dx in range(-2, 2):
            pixels[y][x + dx] = WHITE
    # A green signal trace along the bottom edge.
    for x in range(2, 32):
        y = 27 - (1 if (x // 4) % 2 else 0)
        pixels[y][x] = LIME
    return pixels, width, height


def scaled(pixels, alpha, size, target):
    out = [[pixels[y * size // target][x * size // target] for x in range(target)]
           for y in range(target)]
    out_alpha = [[alpha[y * size // target][x * size // target] for x in range(target)]
                 for y in range(target)]
    return out, out_alpha


def ico(png_data, size):
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 16, 0, 1, 32, len(png_data), 6 + 16)
    return header + entry + png_data


if __name__ == "__main__":
    pixels, alpha, size = icon()
    icon_png = png(pixels, size, size, alpha)
    (HERE / "mudatron.png").write_bytes(icon_png)
    (HERE / "mudatron.ico").write_bytes(ico(icon_png, size))
    (HERE / "icons").mkdir(exist_ok=True)
    for target in (16, 24, 32, 48, 64, 128, 192, 256, 512):
        big, big_alpha = scaled(pixels, alpha, size, target)
        (HERE / "icons" / f"{target}.png").write_bytes(png(big, target, target, big_alpha))
    logo_pixels, width, height = logo()
    (HERE / "logo.png").write_bytes(png(logo_pixels, width, height))
