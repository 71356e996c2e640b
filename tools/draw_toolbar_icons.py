#!/usr/bin/env python3
"""Draws the main window's toolbar pictures: one 24 x 24 RGBA PNG per button, named by
the button's key (the zoom button's picture is "Mag").

Standard library only. Writes into data/toolbar/ unless another folder is given; run
again after changing a drawing and commit the result.

    python3 tools/draw_toolbar_icons.py [folder]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_icon import inside as inside_polygon, png  # noqa: E402  (shared with the window icon)

SIZE = 24
SUPERSAMPLE = 4

INK = (40, 40, 48)
BLUE = (40, 110, 220)
LIGHT = (150, 200, 255)
PAPER = (250, 250, 250)
YELLOW = (240, 200, 60)
RED = (210, 50, 40)
GREEN = (40, 150, 70)


# Shapes, in 0..24 pixel units, y downwards. Each is a test (x, y) -> inside and a colour.
def poly(points, colour):
    return (lambda x, y: inside_polygon(points, x, y)), colour


def rect(x0, y0, x1, y1, colour):
    return poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], colour)


def line(x0, y0, x1, y1, width, colour):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1.0

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside, colour


def disc(cx, cy, r, colour):
    return (lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r), colour


def ring(cx, cy, r, width, colour):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        return abs(d - r) <= width / 2
    return inside, colour


def frame(x0, y0, x1, y1, width, colour):
    return [line(x0, y0, x1, y0, width, colour), line(x1, y0, x1, y1, width, colour),
            line(x1, y1, x0, y1, width, colour), line(x0, y1, x0, y0, width, colour)]


def page(x0, y0, x1, y1):
    return [rect(x0, y0, x1, y1, PAPER)] + frame(x0, y0, x1, y1, 1.2, INK)


def dashed(x0, y0, x1, y1, colour):
    shapes = []
    for a, b, horizontal in ((x0, x1, y0), (x0, x1, y1)):
        x = a
        while x < b:
            shapes.append(line(x, horizontal, min(x + 2, b), horizontal, 1.2, colour))
            x += 4
    for a, b, vertical in ((y0, y1, x0), (y0, y1, x1)):
        y = a
        while y < b:
            shapes.append(line(vertical, y, vertical, min(y + 2, b), 1.2, colour))
            y += 4
    return shapes


def arrow_curve(right):
    # A curved arrow: an arc and a head, mirrored for redo.
    sign = 1 if right else -1
    cx = 12
    shapes = []
    for i in range(12):
        a0 = math.pi * (0.15 + 0.7 * i / 12)
        a1 = math.pi * (0.15 + 0.7 * (i + 1) / 12)
        shapes.append(line(cx - sign * 7 * math.cos(a0), 15 - 7 * math.sin(a0),
                           cx - sign * 7 * math.cos(a1), 15 - 7 * math.sin(a1), 2.2, BLUE))
    tip_x = cx + sign * 7 * math.cos(math.pi * 0.15)
    shapes.append(poly([(tip_x - sign * 4, 13), (tip_x + sign * 3, 13), (tip_x + sign * 1, 19)], BLUE))
    return shapes


def scissors():
    return [line(7, 4, 15, 16, 1.8, INK), line(17, 4, 9, 16, 1.8, INK),
            ring(7, 18, 3, 1.6, RED), ring(17, 18, 3, 1.6, RED)]


ICONS = {
    "New": page(5, 3, 19, 21) + [poly([(14, 3), (19, 3), (19, 8)], LIGHT)],
    "Open": [poly([(2, 7), (9, 7), (11, 9), (21, 9), (21, 20), (2, 20)], YELLOW),
             poly([(5, 12), (23, 12), (20, 20), (2, 20)], (250, 220, 110))] + frame(2, 7, 21, 20, 1.0, INK),
    "Save": [rect(3, 3, 21, 21, BLUE), rect(7, 3, 17, 10, PAPER), rect(6, 14, 18, 21, LIGHT),
             rect(14, 4, 16, 9, INK)],
    "Cut": scissors(),
    "Copy": page(3, 3, 14, 16) + page(9, 8, 20, 21),
    "Paste": [rect(4, 5, 18, 21, YELLOW), rect(8, 3, 14, 7, INK)] + page(10, 9, 21, 22),
    "PasteFromFile": [rect(3, 5, 15, 20, YELLOW), rect(6, 3, 12, 7, INK),
                      rect(11, 10, 22, 22, BLUE), rect(13, 10, 20, 15, PAPER)],
    "Undo": arrow_curve(False),
    "Redo": arrow_curve(True),
    "Pointer": [poly([(7, 3), (7, 20), (11, 16), (14, 22), (16, 21), (13, 15), (18, 15)], PAPER),
                line(7, 3, 7, 20, 1.2, INK), line(7, 20, 11, 16, 1.2, INK), line(11, 16, 14, 22, 1.2, INK),
                line(14, 22, 16, 21, 1.2, INK), line(16, 21, 13, 15, 1.2, INK), line(13, 15, 18, 15, 1.2, INK),
                line(18, 15, 7, 3, 1.2, INK)],
    "Select": dashed(3, 5, 21, 19, INK),
    "FreeSelect": [line(4 + 8 * (1 + math.cos(a / 8)), 12 + 7 * math.sin(a / 8),
                        4 + 8 * (1 + math.cos((a + 1) / 8)), 12 + 7 * math.sin((a + 1) / 8), 1.2, INK)
                   for a in range(0, 50, 2)],
    "Pen": [line(5, 19, 18, 6, 3.2, BLUE), poly([(3, 21), (4, 17), (7, 20)], INK), line(16, 4, 20, 8, 3.2, RED)],
    "Eraser": [poly([(3, 15), (12, 6), (20, 14), (11, 23)], (240, 150, 170)),
               poly([(3, 15), (7, 11), (15, 19), (11, 23)], PAPER), line(3, 15, 11, 23, 1.0, INK)],
    "Flood": [poly([(4, 11), (12, 3), (20, 11), (12, 19)], PAPER), line(4, 11, 12, 3, 1.2, INK),
              line(12, 3, 20, 11, 1.2, INK), line(20, 11, 12, 19, 1.2, INK), line(12, 19, 4, 11, 1.2, INK),
              poly([(19, 13), (22, 18), (20, 21), (17, 18)], BLUE)],
    "Line": [line(4, 20, 20, 4, 2.0, INK)],
    "PolyLine": [line(3, 18, 9, 6, 1.8, INK), line(9, 6, 15, 16, 1.8, INK), line(15, 16, 21, 5, 1.8, INK)]
    + [disc(x, y, 1.8, BLUE) for x, y in ((3, 18), (9, 6), (15, 16), (21, 5))],
    "Shapes": [rect(3, 3, 13, 13, LIGHT)] + frame(3, 3, 13, 13, 1.2, INK)
    + [disc(15, 15, 6.5, YELLOW), ring(15, 15, 6.5, 1.2, INK)],
    "ColorWand": [line(4, 20, 15, 9, 2.6, INK)] + [line(18 + 4 * math.cos(a * math.pi / 4), 6 + 4 * math.sin(a * math.pi / 4),
                                                        18, 6, 1.2, (230, 120, 200)) for a in range(8)],
    "ColorPick": [line(5, 19, 14, 10, 2.4, INK), poly([(13, 7), (17, 11), (21, 7), (17, 3)], GREEN),
                  disc(4, 20, 2, RED)],
    "Mag": [disc(10, 10, 6, LIGHT), ring(10, 10, 6, 2.0, INK), line(14.5, 14.5, 21, 21, 3.0, INK)],
    "Text": [line(6, 4, 18, 4, 2.6, INK), line(12, 4, 12, 20, 2.6, INK), line(9, 20, 15, 20, 2.0, INK)],
}


def flatten(shapes):
    for shape in shapes:
        if isinstance(shape, list):
            yield from flatten(shape)
        else:
            yield shape


def render(shapes):
    shapes = list(flatten(shapes))
    rows = []
    n = SUPERSAMPLE
    for py in range(SIZE):
        row = bytearray([0])
        for px in range(SIZE):
            r = g = b = a = 0.0
            for sy in range(n):
                for sx in range(n):
                    x, y = px + (sx + 0.5) / n, py + (sy + 0.5) / n
                    sample = None
                    for inside, colour in shapes:
                        if inside(x, y):
                            sample = colour
                    if sample is not None:
                        r, g, b, a = r + sample[0], g + sample[1], b + sample[2], a + 1.0
            if a > 0:
                row += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / (n * n))))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "data/toolbar"
    os.makedirs(folder, exist_ok=True)
    for name, shapes in ICONS.items():
        with open(os.path.join(folder, name + ".png"), "wb") as f:
            f.write(png(SIZE, render(shapes)))


if __name__ == "__main__":
    main()
