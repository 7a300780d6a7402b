#!/usr/bin/env python3
"""Draws the game's icon, the school's front under its evening sky, at the sizes desktops use.

The colours are the scene kit's own (the walls, the trim, the grass, the sky of the School), so
the icon is the school a player walks up to. Written as plain PNGs with nothing but the standard
library, byte for byte the same on every run; the outputs are committed in packaging/icons/.

  tools/icons/draw.py            writes packaging/icons/kokoro-<N>.png
  tools/icons/draw.py --check    fails if a committed icon is not what this draws
"""
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools", "scenes"))
import kit  # noqa: E402  (the scene kit's colours)

SIZES = [16, 24, 32, 48, 64, 128, 256]
OUT = os.path.join(ROOT, "packaging", "icons")

SKY_TOP = [0.34, 0.56, 0.88]      # the School's sky, as its scene sets it
SKY_HORIZON = [0.98, 0.86, 0.78]
GLASS = [0.55, 0.72, 0.9]


def rgb(c):
    return tuple(c[:3])


# The picture in a unit square (x right, y down), painted in order: each entry is a test of a
# point and its colour, or a function of the point for the sky's gradient.
def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 < r * r


def roof(x0, x1, y_base, y_top):
    # A low gable over the middle block.
    mid, half = (x0 + x1) / 2, (x1 - x0) / 2
    return lambda x, y: x0 <= x < x1 and y < y_base and y >= y_top + (y_base - y_top) * abs(x - mid) / half


def hand(cx, cy, dx, dy, w):
    # A clock hand: the points within w of the segment from the centre to (cx+dx, cy+dy).
    def inside(x, y):
        px, py = x - cx, y - cy
        t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
        ex, ey = px - t * dx, py - t * dy
        return ex * ex + ey * ey < w * w
    return inside


def rounded(r):
    # The icon's tile: a square with rounded corners, transparent outside.
    def inside(x, y):
        cx = min(max(x, r), 1 - r)
        cy = min(max(y, r), 1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 < r * r
    return inside


def picture():
    shapes = []
    shapes.append((rect(0, 0.68, 1, 1), rgb(kit.GRASS)))
    shapes.append((rect(0, 0.8, 1, 1), rgb(kit.GRAVEL)))
    # The two wings and the taller middle block with its clock.
    shapes.append((rect(0.1, 0.4, 0.9, 0.82), rgb(kit.WALL)))
    shapes.append((rect(0.1, 0.36, 0.9, 0.42), rgb(kit.WALL_TRIM)))
    shapes.append((roof(0.3, 0.7, 0.26, 0.1), rgb(kit.WALL_TRIM)))
    shapes.append((rect(0.33, 0.24, 0.67, 0.82), rgb(kit.WALL)))
    for x in (0.15, 0.23, 0.71, 0.79):
        for y in (0.47, 0.62):
            shapes.append((rect(x, y, x + 0.06, y + 0.08), GLASS))
    shapes.append((rect(0.43, 0.62, 0.57, 0.82), rgb(kit.WOOD)))  # the front door
    shapes.append((rect(0.495, 0.62, 0.505, 0.82), rgb(kit.WALL_TRIM)))
    shapes.append((disc(0.5, 0.43, 0.1), rgb(kit.WALL_TRIM)))
    shapes.append((disc(0.5, 0.43, 0.085), rgb(kit.WHITE)))
    shapes.append((hand(0.5, 0.43, 0.0, -0.065, 0.012), rgb(kit.NAVY)))
    shapes.append((hand(0.5, 0.43, 0.045, 0.02, 0.012), rgb(kit.NAVY)))
    # A cherry tree by the gate, in the game's pink.
    shapes.append((rect(0.83, 0.58, 0.87, 0.84), rgb(kit.EARTH)))
    for cx, cy, r in ((0.85, 0.5, 0.12), (0.76, 0.56, 0.08), (0.93, 0.58, 0.08)):
        shapes.append((disc(cx, cy, r), rgb(kit.PINK)))
    return shapes


def colour_at(shapes, x, y):
    t = min(max(y / 0.7, 0), 1)
    c = tuple(SKY_TOP[i] + (SKY_HORIZON[i] - SKY_TOP[i]) * t for i in range(3))
    for inside, colour in shapes:
        if inside(x, y):
            c = colour
    return c


def draw(size):
    shapes = picture()
    tile = rounded(0.16)
    n = 4 if size <= 64 else 3  # samples a side, to smooth the edges
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(n):
                for sx in range(n):
                    x = (px + (sx + 0.5) / n) / size
                    y = (py + (sy + 0.5) / n) / size
                    if not tile(x, y):
                        continue
                    c = colour_at(shapes, x, y)
                    r += c[0]
                    g += c[1]
                    b += c[2]
                    a += 1
            if a:
                row += bytes([round(r / a * 255), round(g / a * 255), round(b / a * 255), round(a / (n * n) * 255)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return png(size, size, b"".join(rows))


def png(w, h, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    check = "--check" in sys.argv[1:]
    wrong = []
    os.makedirs(OUT, exist_ok=True)
    for size in SIZES:
        path = os.path.join(OUT, "kokoro-%d.png" % size)
        data = draw(size)
        if check:
            if not os.path.exists(path) or open(path, "rb").read() != data:
                wrong.append(path)
        else:
            with open(path, "wb") as f:
                f.write(data)
    if wrong:
        print("icons: not what tools/icons/draw.py draws (run it and commit): " + " ".join(wrong), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
