#!/usr/bin/env python3
"""Draws the settings editor's icon, of the launcher's family (its navy rounded square, white and
yellow), into PNG files, with nothing but the standard library: three rows of a list, the middle
one selected in yellow, and an arrow that moves a row up. 32 and 16 pixels for the executable's
resources, and 48 to 256 more for the desktop's icon theme when installed."""
import struct
import sys
import zlib


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def inside_rounded(x, y, size, radius):
    cx = min(max(x, radius), size - 1 - radius)
    cy = min(max(y, radius), size - 1 - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def draw(size):
    navy, white, yellow = (40, 70, 140, 255), (245, 245, 245, 255), (255, 255, 0, 255)
    margin = max(2, size // 8)
    row_height = max(2, size // 8)
    gap = max(1, size // 10)
    list_right = margin + (size - 2 * margin) * 5 // 8
    top = (size - (3 * row_height + 2 * gap)) // 2
    arrow_left, arrow_right = list_right + max(1, size // 16), size - margin
    arrow_mid = (arrow_left + arrow_right - 1) / 2
    arrow_top, arrow_bottom = top, top + 3 * row_height + 2 * gap
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            colour = (0, 0, 0, 0)
            if inside_rounded(x, y, size, max(2, size // 6)):
                colour = navy
                for r in range(3):
                    row_top = top + r * (row_height + gap)
                    if margin <= x < list_right and row_top <= y < row_top + row_height:
                        colour = yellow if r == 1 else white
                half = (arrow_right - arrow_left) / 2
                head_bottom = arrow_top + half
                if arrow_top <= y < head_bottom and abs(x - arrow_mid) <= (y - arrow_top):
                    colour = white
                shaft = max(0.5, half / 3)
                if head_bottom <= y < arrow_bottom and abs(x - arrow_mid) <= shaft:
                    colour = white
            row.extend(colour)
        rows.append(row)
    return png(size, size, rows)


if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    for size in (256, 128, 64, 48, 32, 16):
        with open(f"{folder}/tapcel_setting_{size}.png", "wb") as out:
            out.write(draw(size))
