#!/usr/bin/env python3
"""Draws the launcher's application icon (a 3 x 3 grid with the centre cell in yellow) into PNG
files, with nothing but the standard library: 48, 32 and 16 pixels for the executable's
resources, and 64, 128 and 256 more for the desktop's icon theme when installed."""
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
    navy, white, yellow, grey = (40, 70, 140, 255), (245, 245, 245, 255), (255, 255, 0, 255), (200, 200, 200, 255)
    margin = max(1, size // 8)
    gap = max(1, size // 16)
    cell = (size - 2 * margin - 2 * gap) // 3
    start = (size - (3 * cell + 2 * gap)) // 2
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            colour = (0, 0, 0, 0)
            if inside_rounded(x, y, size, max(2, size // 6)):
                colour = navy
                for r in range(3):
                    for c in range(3):
                        left, top = start + c * (cell + gap), start + r * (cell + gap)
                        if left <= x < left + cell and top <= y < top + cell:
                            colour = yellow if (r, c) == (1, 1) else white
                            if size >= 32 and (x == left + cell - 1 or y == top + cell - 1) and (r, c) != (1, 1):
                                colour = grey
            row.extend(colour)
        rows.append(row)
    return png(size, size, rows)


if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    for size in (256, 128, 64, 48, 32, 16):
        with open(f"{folder}/tapcel_es_{size}.png", "wb") as out:
            out.write(draw(size))
