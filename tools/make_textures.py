#!/usr/bin/env python3
"""Generates the shipped textures in data/: Pages.bmp (page edges), CDCover.bmp
(the disc's label) and Wood.bmp (the tileable floor).

Run from anywhere:  python3 tools/make_textures.py [output folder]

Plain Python (standard library only); the output is deterministic, so running it
again reproduces the committed files byte for byte.
"""

import math
import os
import random
import struct
import sys


def write_bmp(path, width, height, pixel):
    """24-bit uncompressed BMP; pixel(x, y) -> (r, g, b) with y = 0 the top row."""
    row_size = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):  # BMP rows run bottom-up
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((clamp(b), clamp(g), clamp(r)))
        row += b"\0" * (row_size - len(row))
        data += row
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def clamp(v):
    return max(0, min(255, int(round(v))))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def smoothstep(e0, e1, x):
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


class PeriodicNoise:
    """Value noise on a lattice that wraps around, so anything built from it tiles."""

    def __init__(self, seed, cells_x, cells_y):
        rng = random.Random(seed)
        self.cx, self.cy = cells_x, cells_y
        self.values = [[rng.random() for _ in range(cells_x)] for _ in range(cells_y)]

    def __call__(self, u, v):
        """u, v in 0..1 (wrapping); result in 0..1."""
        x = (u % 1.0) * self.cx
        y = (v % 1.0) * self.cy
        x0, y0 = int(x) % self.cx, int(y) % self.cy
        x1, y1 = (x0 + 1) % self.cx, (y0 + 1) % self.cy
        fx, fy = x - int(x), y - int(y)
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        a = self.values[y0][x0] + (self.values[y0][x1] - self.values[y0][x0]) * sx
        b = self.values[y1][x0] + (self.values[y1][x1] - self.values[y1][x0]) * sx
        return a + (b - a) * sy


def fractal(noises, u, v):
    total, weight, amp = 0.0, 0.0, 1.0
    for n in noises:
        total += n(u, v) * amp
        weight += amp
        amp *= 0.5
    return total / weight


# ----------------------------------------------------------------------------
# Pages.bmp: page edges seen from outside. Sheets run along u (horizontal lines),
# stacked along v; some sheets stand a little proud and catch more light, the
# gaps between them are darker, and the paper has a faint warm tint.
# ----------------------------------------------------------------------------

def make_pages(path, size=256):
    rng = random.Random(7)
    paper = (241, 238, 229)
    shade = (205, 199, 186)
    # One brightness per row: runs of 1-3 pixel sheets with darker seams.
    rows = []
    while len(rows) < size:
        sheet = rng.choice((1, 1, 2, 2, 2, 3))
        level = rng.uniform(0.85, 1.0)
        rows.extend([level] * sheet)
        rows.append(rng.uniform(0.35, 0.7))  # seam
    rows = rows[:size]
    along = PeriodicNoise(11, 16, 1)
    speck = random.Random(3)
    specks = [[speck.random() for _ in range(size)] for _ in range(size)]

    def pixel(x, y):
        t = rows[y] * (0.94 + 0.06 * along(x / size, 0.0)) + (specks[y][x] - 0.5) * 0.04
        return mix(shade, paper, max(0.0, min(1.0, t)))

    write_bmp(path, size, size, pixel)


# ----------------------------------------------------------------------------
# CDCover.bmp: the disc seen from its label side, filling the square. From the
# centre out: the hole, the clear hub, a mirror band, the printed label and a
# thin silver rim. The silver parts carry a rainbow sheen that changes with
# the angle, as a pressed disc does under a lamp.
# ----------------------------------------------------------------------------

HOLE = 0.125        # hole radius / disc radius (15 mm hole of a 120 mm disc)
HUB = 0.28          # clear plastic hub
MIRROR = 0.38       # mirror band inside the label
RIM = 0.975         # silver rim outside the label


def rainbow(angle, radius):
    """Soft spectral colour that sweeps twice around the disc."""
    h = (2 * angle / (2 * math.pi) + radius * 0.6) % 1.0
    r = 0.5 + 0.5 * math.cos(2 * math.pi * (h + 0.0))
    g = 0.5 + 0.5 * math.cos(2 * math.pi * (h - 1 / 3))
    b = 0.5 + 0.5 * math.cos(2 * math.pi * (h - 2 / 3))
    return (r * 255, g * 255, b * 255)


def silver(angle, radius, strength):
    base = 190 + 40 * math.cos(4 * angle + 0.7)  # two bright lobes like a light's reflex
    grey = (base, base, base + 6)
    return mix(grey, rainbow(angle, radius), strength)


def make_cd_label(path, size=512):
    c = (size - 1) / 2
    label_top = (22, 48, 92)      # deep blue
    label_bottom = (10, 120, 140)  # teal
    accent = (240, 180, 60)

    def pixel(x, y):
        dx, dy = (x - c) / c, (y - c) / c
        r = math.hypot(dx, dy)
        a = math.atan2(dy, dx)
        if r > 1.0:
            return (90, 90, 95)  # outside the disc: never drawn
        if r < HOLE:
            return (20, 20, 22)  # the hole (geometry has a hole too)
        if r < HUB:
            # Clear hub: faint grey with a moulded ring.
            ring = 1.0 - abs((r - (HOLE + HUB) / 2) / ((HUB - HOLE) / 2))
            g = 150 + 40 * ring
            return mix((g, g, g + 4), rainbow(a, r), 0.08)
        if r < MIRROR:
            return silver(a, r, 0.35 * smoothstep(HUB, MIRROR, r) + 0.1)
        if r > RIM:
            return silver(a, r, 0.3)
        # Printed label: vertical gradient, concentric fine rings, a bright arc
        # and a soft vignette towards the edges of the label.
        t = (dy + 1) / 2
        col = mix(label_top, label_bottom, t)
        fine = 0.5 + 0.5 * math.sin(r * 180)
        col = mix(col, (255, 255, 255), 0.04 * fine)
        arc = math.exp(-((r - 0.68) / 0.025) ** 2) * smoothstep(-2.6, -1.2, a) * (1 - smoothstep(-0.4, 0.6, a))
        col = mix(col, accent, 0.85 * arc)
        glow = math.exp(-((dx + 0.25) ** 2 + (dy + 0.45) ** 2) / 0.12)
        col = mix(col, (120, 200, 230), 0.35 * glow)
        edge = smoothstep(RIM - 0.02, RIM, r) + (1 - smoothstep(MIRROR, MIRROR + 0.02, r))
        return mix(col, silver(a, r, 0.3), min(1.0, edge))

    write_bmp(path, size, size, pixel)


# ----------------------------------------------------------------------------
# Wood.bmp: tileable light oak floor boards. Grain runs along x; the picture
# holds two boards (a seam every half tile along y), and every quantity is built
# from periodic noise, so the picture repeats seamlessly across the floor.
# ----------------------------------------------------------------------------

def make_wood(path, size=512):
    light = (205, 165, 118)
    dark = (128, 84, 48)
    # Long gentle waves along the boards, and fine fibres: few cells along x,
    # many along y, so every feature is stretched along the grain.
    warp = [PeriodicNoise(21 + i, 2 * 2 ** i, 3 * 2 ** i) for i in range(3)]
    fibres = [PeriodicNoise(31 + i, 3 * 2 ** i, 96 * 2 ** i) for i in range(3)]
    streaks = PeriodicNoise(51, 2, 24)
    tone = PeriodicNoise(41, 3, 2)
    boards = 2

    def pixel(x, y):
        u, v = x / size, y / size
        # Seams lie a quarter board away from the tile's edge, so that the edge
        # falls inside a board and the grain runs on across it.
        shifted = (v + 0.5 / boards) % 1.0
        board = int(shifted * boards) % boards
        # Growth rings: lines along x, bent by low-frequency noise.
        bend = fractal(warp, u + 0.41 * board, v)
        rings = v * 30 + bend * 2.2
        ring = (0.5 + 0.5 * math.sin(2 * math.pi * rings)) ** 2.5
        fibre = fractal(fibres, u + 0.5 * board, v)
        streak = smoothstep(0.55, 0.85, streaks(u + 0.3 * board, v))
        t = 0.45 * ring + 0.35 * fibre + 0.25 * streak
        t += (tone(u, v) - 0.5) * 0.2 + (0.07 if board else -0.03)
        col = mix(light, dark, max(0.0, min(1.0, t)))
        # Seams between boards: a darker groove with a faint bevel highlight.
        pos = (shifted * boards) % 1.0
        d = min(pos, 1.0 - pos) * size / boards  # pixels from the nearest seam
        if d < 1.0:
            col = mix(col, (70, 45, 26), 0.7)
        elif d < 2.5 and pos < 0.5:
            col = mix(col, (225, 195, 155), 0.15)
        return col

    write_bmp(path, size, size, pixel)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data")
    os.makedirs(out, exist_ok=True)
    make_pages(os.path.join(out, "Pages.bmp"))
    make_cd_label(os.path.join(out, "CDCover.bmp"))
    make_wood(os.path.join(out, "Wood.bmp"))


if __name__ == "__main__":
    main()
