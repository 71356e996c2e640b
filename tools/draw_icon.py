#!/usr/bin/env python3
"""Draws the program's window icon: a product box seen from above and to the left,
its front carrying a light "V", on a transparent background.

Standard library only. Writes a 256 x 256 RGBA PNG (default data/vantrel.png); run
again after changing the drawing and commit the result.

    python3 tools/draw_icon.py [output.png] [size]
"""
import struct
import sys
import zlib

SUPERSAMPLE = 4  # samples per pixel along each axis, for smooth edges

# The drawing in a 0..1 square, y downwards. Each shape: polygon, colour at its top
# edge and at its bottom edge (a vertical gradient), drawn in order.
TOP = [(0.16, 0.30), (0.50, 0.12), (0.86, 0.26), (0.52, 0.44)]
FRONT = [(0.16, 0.30), (0.52, 0.44), (0.52, 0.92), (0.16, 0.76)]
SIDE = [(0.52, 0.44), (0.86, 0.26), (0.86, 0.72), (0.52, 0.92)]
# A "V" on the front face, drawn as two strokes following the face's slant.
def _front_point(u, v):
    """Point on the front face: u across (0 left .. 1 right), v down (0 top .. 1 bottom)."""
    (x0, y0), (x1, y1), (x2, y2), (x3, y3) = FRONT
    top = (x0 + (x1 - x0) * u, y0 + (y1 - y0) * u)
    bottom = (x3 + (x2 - x3) * u, y3 + (y2 - y3) * u)
    return (top[0] + (bottom[0] - top[0]) * v, top[1] + (bottom[1] - top[1]) * v)

def _stroke(u0, v0, u1, v1, half_width):
    return [_front_point(u0 - half_width, v0), _front_point(u0 + half_width, v0),
            _front_point(u1 + half_width, v1), _front_point(u1 - half_width, v1)]

V_LEFT = _stroke(0.22, 0.22, 0.50, 0.80, 0.08)
V_RIGHT = _stroke(0.78, 0.22, 0.50, 0.80, 0.08)

SHAPES = [
    (TOP, (150, 200, 255), (110, 170, 245)),
    (FRONT, (40, 110, 220), (20, 70, 170)),
    (SIDE, (25, 75, 170), (12, 45, 115)),
    (V_LEFT, (255, 255, 255), (230, 238, 255)),
    (V_RIGHT, (255, 255, 255), (230, 238, 255)),
]


def inside(polygon, x, y):
    """Even-odd rule."""
    result = False
    n = len(polygon)
    for i in range(n):
        (xa, ya), (xb, yb) = polygon[i], polygon[(i + 1) % n]
        if (ya > y) != (yb > y) and x < xa + (y - ya) * (xb - xa) / (yb - ya):
            result = not result
    return result


def colour_at(y, polygon, top, bottom):
    ys = [p[1] for p in polygon]
    t = (y - min(ys)) / ((max(ys) - min(ys)) or 1.0)
    t = min(max(t, 0.0), 1.0)
    return tuple(a + (b - a) * t for a, b in zip(top, bottom))


def render(size):
    rows = []
    n = SUPERSAMPLE
    for py in range(size):
        row = bytearray([0])  # PNG filter type 0 for this row
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(n):
                for sx in range(n):
                    x = (px + (sx + 0.5) / n) / size
                    y = (py + (sy + 0.5) / n) / size
                    sample = None
                    for polygon, top, bottom in SHAPES:
                        if inside(polygon, x, y):
                            sample = colour_at(y, polygon, top, bottom)
                    if sample is not None:
                        r += sample[0]
                        g += sample[1]
                        b += sample[2]
                        a += 1.0
            if a > 0:
                # Colours averaged over the covered samples only, alpha by coverage.
                row += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / (n * n))))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9))
            + chunk(b"IEND", b""))


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else "data/vantrel.png"
    size = int(sys.argv[2]) if len(sys.argv) > 2 else 256
    with open(output, "wb") as f:
        f.write(png(size, render(size)))


if __name__ == "__main__":
    main()
