#!/usr/bin/env python3
"""Generates the shipped cover-model meshes (DirectX .x text files) in data/.

Run from anywhere:  python3 tools/make_models.py [output folder]

Conventions of every file written here (the scene draws in Direct3D's frame):
  * left-handed: x right, y up, z away from the default camera (which sits at
    z = -250 looking towards +z);
  * front faces are wound clockwise as seen from outside, normals point outwards;
  * texture v = 0 is the top row of the picture; every textured face maps the
    whole picture so that it reads left to right, top at the top, seen from
    outside;
  * one Mesh per file, no frames, materials written inline; a face's material
    index is its part number, so each file has exactly one material per part.

Units are the scene's: the box and book models are 100 high and centred on
the origin, which is what the default camera at z = -250 frames.
"""

import math
import os
import sys


# --------------------------------------------------------------------------
# Small vector helpers
# --------------------------------------------------------------------------

def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def norm(a):
    length = math.sqrt(dot(a, a))
    return (a[0] / length, a[1] / length, a[2] / length) if length > 0 else (0.0, 0.0, 0.0)


def lerp(a, b, t):
    return a + (b - a) * t


# --------------------------------------------------------------------------
# Materials
# --------------------------------------------------------------------------

class Material:
    def __init__(self, diffuse, power=0.0, specular=(0.0, 0.0, 0.0), emissive=(0.0, 0.0, 0.0)):
        self.diffuse = diffuse  # r, g, b, a in 0..1
        self.power = power
        self.specular = specular
        self.emissive = emissive


# Paper and print: textured parts are modulated by white so the picture shows as is.
PRINT = Material((1.0, 1.0, 1.0, 1.0), 12.0, (0.25, 0.25, 0.25))
MATTE = Material((1.0, 1.0, 1.0, 1.0), 4.0, (0.08, 0.08, 0.08))
RING = Material((0.05, 0.05, 0.05, 1.0), 25.0, (0.4, 0.4, 0.4))
BOX_INSIDE = Material((0.30, 0.27, 0.24, 1.0), 2.0, (0.02, 0.02, 0.02))
# The CD case is drawn with these file materials instead of the scene's model
# material. The file format has no ambient colour, so a little emission stands in
# for it; otherwise faces turned from the light would go black.
CD_PRINT = Material((1.0, 1.0, 1.0, 1.0), 12.0, (0.25, 0.25, 0.25), (0.28, 0.28, 0.28))
CD_CLEAR = Material((0.86, 0.90, 0.95, 0.22), 60.0, (0.9, 0.9, 0.9), (0.25, 0.26, 0.28))
CD_TRAY = Material((0.13, 0.13, 0.14, 1.0), 30.0, (0.45, 0.45, 0.45), (0.05, 0.05, 0.055))
CD_DISC = Material((1.0, 1.0, 1.0, 1.0), 40.0, (0.6, 0.6, 0.6), (0.3, 0.3, 0.3))


# --------------------------------------------------------------------------
# Mesh builder
# --------------------------------------------------------------------------

class Mesh:
    """Triangles with per-corner position, normal and uv, grouped by part."""

    def __init__(self, name, materials):
        self.name = name
        # One material per part. Identical materials are made to differ by a hair
        # in specular power, so that a loader that merges duplicate materials
        # cannot fold two parts into one.
        self.materials = [Material(m.diffuse, m.power + 0.01 * i, m.specular, m.emissive)
                          for i, m in enumerate(materials)]
        self.vertices = []   # (position, normal, (u, v))
        self.triangles = []  # (a, b, c, part)

    def vertex(self, p, n, uv):
        self.vertices.append((p, norm(n), uv))
        return len(self.vertices) - 1

    def triangle(self, part, a, b, c):
        """a, b, c are vertex indices, clockwise seen from the side the normals face."""
        assert 0 <= part < len(self.materials)
        self.triangles.append((a, b, c, part))

    def quad(self, part, corners, uvs, normals=None):
        """corners: four points clockwise seen from outside (e.g. top-left, top-right,
        bottom-right, bottom-left). normals: one per corner, or the flat normal."""
        if normals is None:
            n = cross(sub(corners[1], corners[0]), sub(corners[2], corners[0]))
            if dot(n, n) == 0:
                n = cross(sub(corners[2], corners[0]), sub(corners[3], corners[0]))
            normals = [n] * 4
        idx = [self.vertex(corners[i], normals[i], uvs[i]) for i in range(4)]
        for a, b, c in ((0, 1, 2), (0, 2, 3)):
            area = cross(sub(corners[b], corners[a]), sub(corners[c], corners[a]))
            if dot(area, area) > 1e-12:  # a quad that narrows to a triangle
                self.triangle(part, idx[a], idx[b], idx[c])

    def polygon(self, part, points, uvs, normal):
        """Convex polygon, points clockwise seen from outside; fanned from point 0."""
        idx = [self.vertex(points[i], normal, uvs[i]) for i in range(len(points))]
        for i in range(1, len(points) - 1):
            self.triangle(part, idx[0], idx[i], idx[i + 1])

    def transformed(self, fn_point, fn_normal):
        """Applies a rigid, handedness-keeping transform to every vertex."""
        self.vertices = [(fn_point(p), norm(fn_normal(n)), uv) for (p, n, uv) in self.vertices]

    def check(self):
        """Every part must be present, and every flat-ish triangle must face its normals."""
        used = {t[3] for t in self.triangles}
        missing = set(range(len(self.materials))) - used
        assert not missing, f"{self.name}: parts without faces: {sorted(missing)}"
        for a, b, c, part in self.triangles:
            pa, pb, pc = (self.vertices[i][0] for i in (a, b, c))
            face = cross(sub(pb, pa), sub(pc, pa))
            avg = add(add(self.vertices[a][1], self.vertices[b][1]), self.vertices[c][1])
            assert dot(face, avg) > 0, f"{self.name}: triangle of part {part} wound against its normals"

    def write(self, path):
        self.check()
        f = []
        w = f.append
        w("xof 0303txt 0032\n")
        w(f"// {os.path.basename(path)}: generated by tools/make_models.py, do not edit by hand.\n\n")
        w(f"Mesh {self.name} {{\n")
        n = len(self.vertices)
        w(f" {n};\n")
        for i, (p, _, _) in enumerate(self.vertices):
            w(f" {p[0]:.4f};{p[1]:.4f};{p[2]:.4f};{';' if i == n - 1 else ','}\n")
        t = len(self.triangles)
        w(f" {t};\n")
        for i, (a, b, c, _) in enumerate(self.triangles):
            w(f" 3;{a},{b},{c};{';' if i == t - 1 else ','}\n")
        w(" MeshNormals {\n")
        w(f"  {n};\n")
        for i, (_, nn, _) in enumerate(self.vertices):
            w(f"  {nn[0]:.5f};{nn[1]:.5f};{nn[2]:.5f};{';' if i == n - 1 else ','}\n")
        w(f"  {t};\n")
        for i, (a, b, c, _) in enumerate(self.triangles):
            w(f"  3;{a},{b},{c};{';' if i == t - 1 else ','}\n")
        w(" }\n")
        w(" MeshTextureCoords {\n")
        w(f"  {n};\n")
        for i, (_, _, uv) in enumerate(self.vertices):
            w(f"  {uv[0]:.5f};{uv[1]:.5f};{';' if i == n - 1 else ','}\n")
        w(" }\n")
        w(" MeshMaterialList {\n")
        w(f"  {len(self.materials)};\n")
        w(f"  {t};\n")
        for i, (_, _, _, part) in enumerate(self.triangles):
            w(f"  {part}{';' if i == t - 1 else ','}\n")
        for m in self.materials:
            d, s, e = m.diffuse, m.specular, m.emissive
            w("  Material {\n")
            w(f"   {d[0]:.4f};{d[1]:.4f};{d[2]:.4f};{d[3]:.4f};;\n")
            w(f"   {m.power:.4f};\n")
            w(f"   {s[0]:.4f};{s[1]:.4f};{s[2]:.4f};;\n")
            w(f"   {e[0]:.4f};{e[1]:.4f};{e[2]:.4f};;\n")
            w("  }\n")
        w(" }\n")
        w("}\n")
        with open(path, "w", newline="\n") as out:
            out.write("".join(f))


# --------------------------------------------------------------------------
# Axis-aligned box faces with picture mapping
# --------------------------------------------------------------------------
# For each face the four corners are listed top-left, top-right, bottom-right,
# bottom-left as seen from outside, with "up" chosen as the picture's top.

def box_face_corners(lo, hi, face):
    x0, y0, z0 = lo
    x1, y1, z1 = hi
    if face == "front":   # z = z0, seen from -z: right is +x, up is +y
        return [(x0, y1, z0), (x1, y1, z0), (x1, y0, z0), (x0, y0, z0)]
    if face == "back":    # z = z1, seen from +z: right is -x
        return [(x1, y1, z1), (x0, y1, z1), (x0, y0, z1), (x1, y0, z1)]
    if face == "left":    # x = x0, seen from -x: right is -z
        return [(x0, y1, z1), (x0, y1, z0), (x0, y0, z0), (x0, y0, z1)]
    if face == "right":   # x = x1, seen from +x: right is +z
        return [(x1, y1, z0), (x1, y1, z1), (x1, y0, z1), (x1, y0, z0)]
    if face == "top":     # y = y1, seen from above with the front nearest: up is +z
        return [(x0, y1, z1), (x1, y1, z1), (x1, y1, z0), (x0, y1, z0)]
    if face == "bottom":  # y = y0, seen from below with the front at the top: up is -z
        return [(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)]
    raise ValueError(face)


FULL_UV = [(0.0, 0.0), (1.0, 0.0), (1.0, 1.0), (0.0, 1.0)]


def uv_rect(u0, v0, u1, v1):
    return [(u0, v0), (u1, v0), (u1, v1), (u0, v1)]


def box(mesh, lo, hi, parts, uvs=None):
    """parts: face name -> part number (faces not named are left out).
    uvs: face name -> four uvs (default: the full picture)."""
    for face, part in parts.items():
        mesh.quad(part, box_face_corners(lo, hi, face), (uvs or {}).get(face, FULL_UV))


# --------------------------------------------------------------------------
# Models
# --------------------------------------------------------------------------

def make_box():
    """Box.x: a 100-unit cube. Parts 0/4 narrow sides (left/right), 2/5 front/back,
    1/3 top/bottom. The scale sliders turn it into the product's proportions
    (0.875 x 1 x 0.25 for the default software box); a printed carton has crisp
    edges, so the cube is kept plain."""
    mesh = Mesh("Box", [PRINT] * 6)
    h = 50.0
    box(mesh, (-h, -h, -h), (h, h, h),
        {"left": 0, "top": 1, "front": 2, "bottom": 3, "right": 4, "back": 5})
    return mesh


def curve_strip(mesh, part, profile, y0, y1, u_of, v_top, v_bottom):
    """A vertical strip along a 2D profile in the x-z plane.
    profile: list of ((x, z), (nx, nz)), points ordered left to right as seen
    from outside, with the outward normal at each. u_of(i) gives u at point i."""
    for i in range(len(profile) - 1):
        (pa, na), (pb, nb) = profile[i], profile[i + 1]
        corners = [(pa[0], y1, pa[1]), (pb[0], y1, pb[1]), (pb[0], y0, pb[1]), (pa[0], y0, pa[1])]
        normals = [(na[0], 0, na[1]), (nb[0], 0, nb[1]), (nb[0], 0, nb[1]), (na[0], 0, na[1])]
        uvs = [(u_of(i), v_top), (u_of(i + 1), v_top), (u_of(i + 1), v_bottom), (u_of(i), v_bottom)]
        mesh.quad(part, corners, uvs, normals)


def grooved_board_face(mesh, part, xs, x1, y0, y1, z, side, groove):
    """Outer face of a board at depth z (side -1: faces -z, +1: faces +z), running
    from the spine joint xs to the fore-edge x1, with the pressed hinge groove
    (start, width, depth) that runs down a hard cover beside its spine. The
    picture spans the whole face, spine side on the left seen from outside."""
    g0, gw, gd = groove
    xs_ = [xs, xs + g0, xs + g0 + gw / 2, xs + g0 + gw, x1]
    dz = [0.0, 0.0, gd, 0.0, 0.0]
    for i in range(len(xs_) - 1):
        xa, xb = xs_[i], xs_[i + 1]
        za, zb = z - side * dz[i], z - side * dz[i + 1]
        pts = [(xa, y1, za), (xb, y1, zb), (xb, y0, zb), (xa, y0, za)]
        # Flat normal of the strip, turned to the outside.
        n = norm(cross((0.0, 1.0, 0.0), (xb - xa, 0.0, zb - za)))
        if n[2] * side < 0:
            n = scale(n, -1)
        ua, ub = (xa - xs) / (x1 - xs), (xb - xs) / (x1 - xs)
        if side > 0:  # seen from +z the spine is on the right
            ua, ub = 1 - ua, 1 - ub
        orient(mesh, part, pts, [(ua, 0.0), (ub, 0.0), (ub, 1.0), (ua, 1.0)], [n] * 4)


def hardcover_book(name, width, height, depth, board, overhang, bulge, materials,
                   spine_part=0, front_part=1, pages_part=2, back_part=3, groove=(2.5, 3.0, 0.9)):
    """A hard-cover book in the canonical frame: spine at -x, front cover at -z,
    centred on the origin, outer size width x height x depth.
    board: thickness of the boards (z); overhang: how far boards stand out beyond
    the page block; bulge: how far the rounded spine stands out beyond the boards."""
    mesh = Mesh(name, materials)
    x0, x1 = -width / 2, width / 2
    y0, y1 = -height / 2, height / 2
    z0, z1 = -depth / 2, depth / 2
    xs = x0 + bulge  # where the boards meet the spine

    # Rounded spine: a shallow arc from the back board (z1) to the front board (z0),
    # left to right as seen from outside (-x).
    steps = 12
    profile = []
    for i in range(steps + 1):
        t = i / steps
        s = 2 * t - 1                    # -1 .. 1
        z = lerp(z1, z0, t)
        x = x0 + bulge * s * s
        # Outward normal: perpendicular to the arc's tangent (dx, dz), on the -x side.
        tangent = (bulge * 4 * s, z0 - z1)
        cand = (tangent[1], -tangent[0])
        if cand[0] > 0:
            cand = (-cand[0], -cand[1])
        n = norm((cand[0], 0.0, cand[1]))
        profile.append(((x, z), (n[0], n[2])))
    curve_strip(mesh, spine_part, profile, y0, y1, lambda i: i / steps, 0.0, 1.0)

    # Spine end caps (the head and tail of the spine): the area between the arc and
    # the line x = xs, coloured by the spine picture's top and bottom rows.
    top_pts = [(x, y1, z) for (x, z), _ in profile]         # from z1 to z0
    cap = [(xs, y1, z1)] + top_pts[1:-1] + [(xs, y1, z0)]
    for i in range(len(cap) - 1):
        a, b = cap[i], cap[i + 1]
        c = (xs, y1, (z0 + z1) / 2)
        tri = [c, a, b]
        if cross(sub(tri[1], tri[0]), sub(tri[2], tri[0]))[1] < 0:
            tri = [c, b, a]
        idx = [mesh.vertex(p, (0, 1, 0), ((p[2] - z1) / (z0 - z1), 0.0)) for p in tri]
        mesh.triangle(spine_part, *idx)
        bot = [(p[0], y0, p[2]) for p in tri]
        bot = [bot[0], bot[2], bot[1]]
        idx = [mesh.vertex(p, (0, -1, 0), ((p[2] - z1) / (z0 - z1), 1.0)) for p in bot]
        mesh.triangle(spine_part, *idx)

    # Boards: front (z0..z0+board) and back (z1-board..z1), from xs to x1.
    front_lo, front_hi = (xs, y0, z0), (x1, y1, z0 + board)
    back_lo, back_hi = (xs, y0, z1 - board), (x1, y1, z1)
    # Outer faces carry the full picture; the edges and the inner side take the
    # picture's border so the print seems to wrap around the board.
    grooved_board_face(mesh, front_part, xs, x1, y0, y1, z0, -1.0, groove)
    grooved_board_face(mesh, back_part, xs, x1, y0, y1, z1, 1.0, groove)
    box(mesh, front_lo, front_hi, {"top": front_part, "bottom": front_part, "right": front_part,
                                   "back": front_part},
        {"top": uv_rect(0.0, 0.0, 1.0, 0.0), "bottom": uv_rect(0.0, 1.0, 1.0, 1.0),
         "right": uv_rect(1.0, 0.0, 1.0, 1.0), "back": uv_rect(1.0, 0.0, 1.0, 1.0)})
    box(mesh, back_lo, back_hi, {"top": back_part, "bottom": back_part, "right": back_part,
                                 "front": back_part},
        {"top": uv_rect(1.0, 0.0, 0.0, 0.0), "bottom": uv_rect(1.0, 1.0, 0.0, 1.0),
         "right": uv_rect(0.0, 0.0, 0.0, 1.0), "front": uv_rect(0.0, 0.0, 0.0, 1.0)})

    # Page block: between the boards, set back from the board edges by the overhang.
    p_lo = (xs, y0 + overhang, z0 + board)
    p_hi = (x1 - overhang, y1 - overhang, z1 - board)
    page_faces(mesh, pages_part, p_lo, p_hi, hollow=bulge * 0.6)
    return mesh


def page_faces(mesh, part, lo, hi, hollow=0.0):
    """Top, bottom and fore-edge (+x) of a page block. The page texture has
    horizontal lines, so u runs along the sheets and v across the thickness.
    hollow: how far the middle of the fore-edge lies back from its ends; a book
    with a rounded spine has a fore-edge hollowed to match."""
    x0, y0, z0 = lo
    x1, y1, z1 = hi
    steps = 10 if hollow > 0 else 1

    def edge(i):
        t = i / steps
        s = 2 * t - 1
        z = lerp(z0, z1, t)
        x = x1 - hollow * (1 - s * s)
        slope = hollow * 2 * s * 2 / (z1 - z0)  # dx/dz
        return x, z, norm((1.0, 0.0, -slope))

    def u_of(x):
        return (x - x0) / (x1 - x0)

    def v_of(z):
        return (z1 - z) / (z1 - z0)

    for i in range(steps):
        xa, za, na = edge(i)
        xb, zb, nb = edge(i + 1)
        # fore-edge, seen from +x: sheets run vertically (y), stacked along z; the
        # picture is turned a quarter so its lines follow the sheets.
        orient(mesh, part, [(xa, y1, za), (xb, y1, zb), (xb, y0, zb), (xa, y0, za)],
               [(0.0, v_of(za)), (0.0, v_of(zb)), (1.0, v_of(zb)), (1.0, v_of(za))], [na, nb, nb, na])
        # head (y = y1) and tail (y = y0): sheets run along x, stacked along z.
        orient_up(mesh, part, [(x0, y1, zb), (xb, y1, zb), (xa, y1, za), (x0, y1, za)],
                  [(0.0, v_of(zb)), (u_of(xb), v_of(zb)), (u_of(xa), v_of(za)), (0.0, v_of(za))], (0, 1, 0))
        orient_up(mesh, part, [(x0, y0, za), (xa, y0, za), (xb, y0, zb), (x0, y0, zb)],
                  [(0.0, 1 - v_of(za)), (u_of(xa), 1 - v_of(za)), (u_of(xb), 1 - v_of(zb)), (0.0, 1 - v_of(zb))],
                  (0, -1, 0))


def make_bookcover1():
    """bookcover-1.x: hard-cover book, 100 x 100 x 50 before scaling (ScaleX 0.875 and
    ScaleZ 0.5 make it 87.5 x 100 x 25, the proportions of the spine picture)."""
    return hardcover_book("BookCover", 100.0, 100.0, 50.0, board=3.2, overhang=2.2, bulge=3.0,
                          materials=[PRINT, PRINT, MATTE, PRINT])


def make_bookcover2():
    """bookcover-2.x: paperback / magazine, 100 x 100 x 5 before scaling: the thin book,
    the report and the magazine differ only by ScaleZ. The cover is flush with
    the pages, as on a trimmed paperback."""
    mesh = Mesh("Paperback", [PRINT, PRINT, MATTE, PRINT])
    lo, hi = (-50.0, -50.0, -2.5), (50.0, 50.0, 2.5)
    c = 0.25  # cover card thickness
    box(mesh, lo, hi, {"left": 0, "front": 1, "back": 3})
    # Card edges around the page block: thin strips of cover print.
    x0, y0, z0 = lo
    x1, y1, z1 = hi
    box(mesh, (x0, y0, z0), (x1, y1, z0 + c), {"top": 1, "bottom": 1, "right": 1},
        {"top": uv_rect(0.0, 0.0, 1.0, 0.0), "bottom": uv_rect(0.0, 1.0, 1.0, 1.0),
         "right": uv_rect(1.0, 0.0, 1.0, 1.0)})
    box(mesh, (x0, y0, z1 - c), (x1, y1, z1), {"top": 3, "bottom": 3, "right": 3},
        {"top": uv_rect(1.0, 0.0, 0.0, 0.0), "bottom": uv_rect(1.0, 1.0, 0.0, 1.0),
         "right": uv_rect(0.0, 0.0, 0.0, 1.0)})
    page_faces(mesh, 2, (x0, y0, z0 + c), (x1, y1, z1 - c))
    return mesh


def torus(mesh, part, major, minor, segments, sides, uv=(0.5, 0.5)):
    """A ring lying in the x-z plane (axis along y), centred on the origin."""
    def point(i, j):
        a = 2 * math.pi * i / segments
        b = 2 * math.pi * j / sides
        centre = (major * math.cos(a), 0.0, major * math.sin(a))
        out = (math.cos(a) * math.cos(b), math.sin(b), math.sin(a) * math.cos(b))
        return add(centre, scale(out, minor)), out
    for i in range(segments):
        for j in range(sides):
            quad = [point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1)]
            pts = [q[0] for q in quad]
            ns = [q[1] for q in quad]
            f = cross(sub(pts[1], pts[0]), sub(pts[2], pts[0]))
            if dot(f, add(ns[0], ns[2])) < 0:
                pts.reverse()
                ns.reverse()
            mesh.quad(part, pts, [uv] * 4, ns)


def make_ring_binding():
    """ring-binding.x (shipped as specialreport.x, see data/CMakeLists.txt): one
    loop of the ring binding. The frame places it at the
    spine edge (x = -51 of a 100-wide cover) every 3 units, so the loop is about
    2 units thick and wide enough to pass around a 5-unit cover."""
    mesh = Mesh("BindingRing", [RING])
    # Each ring is a few pixels across in a picture and is drawn some 60 times a frame
    # (twice with the mirror image): a light mesh keeps the frame fast.
    torus(mesh, 0, major=4.6, minor=0.9, segments=16, sides=6)
    return mesh


# CD jewel case -------------------------------------------------------------
# The case lies flat: x across (its top edge is at -x once the model is turned
# by -90 degrees about z), y through the thickness with the lid on top (+y), z
# from the hinge (-z) to the opening side (+z). The frame hinges the lid about
# the line y = 3, z = -54 and slides the disc out along +z.

CASE_X = 48.5        # half width across the hinge direction
CASE_Z = 55.0        # half length from hinge to opening
BASE_Y0, BASE_Y1 = -4.0, 0.0
LID_OFFSET = (0.0, 3.0, 1.0)  # lid mesh -> case frame when closed (angle 0)
DISC_R = 46.5
DISC_HOLE = 5.8
DISC_T = 0.9


def make_cd_base():
    """CDbase.x: parts 0 clear shell, 1 and 2 spine inlays (hinge side, opening side),
    3 the dark tray, 4 the back inlay under the tray (front picture)."""
    mesh = Mesh("CDBase", [CD_CLEAR, CD_PRINT, CD_PRINT, CD_TRAY, CD_PRINT])
    x, z = CASE_X, CASE_Z
    w = 0.8   # wall thickness
    y0, y1 = BASE_Y0, BASE_Y1
    # Back inlay: the bottom face, seen from below (up is -x, right is -z).
    inlay_x, inlay_z = x - 2.0, z - 3.5
    mesh.quad(4, [(-inlay_x, y0, inlay_z), (-inlay_x, y0, -inlay_z), (inlay_x, y0, -inlay_z), (inlay_x, y0, inlay_z)],
              FULL_UV)
    # Clear frame around the inlay on the bottom.
    frame_bottom(mesh, 0, x, z, inlay_x, inlay_z, y0)
    # Spine inlays behind the clear end walls: hinge side (z = -z) and opening side.
    sx = x - 2.5
    # Hinge side, seen from -z: up is -x, right is +y.
    mesh.quad(1, [(-sx, y0, -z), (-sx, y1, -z), (sx, y1, -z), (sx, y0, -z)], FULL_UV)
    # Opening side, seen from +z: up is -x, right is -y.
    mesh.quad(2, [(-sx, y1, z), (-sx, y0, z), (sx, y0, z), (sx, y1, z)], FULL_UV)
    # Clear walls: the long walls at x = +-x, and the strips of the end walls
    # beside the spine inlays.
    box(mesh, (-x, y0, -z), (x, y1, z), {"left": 0, "right": 0})
    for zs, face in ((-z, "front"), (z, "back")):
        box(mesh, (-x, y0, zs - 0.01 if zs < 0 else zs - w), (-sx, y1, zs + w if zs < 0 else zs + 0.01),
            {face: 0})
        box(mesh, (sx, y0, zs - 0.01 if zs < 0 else zs - w), (x, y1, zs + w if zs < 0 else zs + 0.01),
            {face: 0})
    # Rim on top of the walls.
    box(mesh, (-x, y1 - 0.01, -z), (-x + w, y1, z), {"top": 0})
    box(mesh, (x - w, y1 - 0.01, -z), (x, y1, z), {"top": 0})
    # The dark tray sits inside the walls with its top a little below the rim,
    # a shallow well for the disc and a raised hub that holds it.
    tray(mesh, 3, x - w, z - w, y1 - 0.6)
    return mesh


def frame_bottom(mesh, part, x, z, ix, iz, y):
    """A flat frame on the plane y (facing -y) between the outer rectangle
    (+-x, +-z) and the inner one (+-ix, +-iz)."""
    n = (0.0, -1.0, 0.0)
    def quad(xa, za, xb, zb):
        # seen from below: up is -x, right is -z; corners tl, tr, br, bl
        mesh.quad(part, [(xa, y, zb), (xa, y, za), (xb, y, za), (xb, y, zb)], [(0.5, 0.5)] * 4, [n] * 4)
    quad(-x, -z, -ix, z)   # strip at -x
    quad(ix, -z, x, z)     # strip at +x
    quad(-ix, -z, ix, -iz)  # strip at -z
    quad(-ix, iz, ix, z)   # strip at +z


def tray(mesh, part, hx, hz, top):
    uv = [(0.5, 0.5)] * 4
    # Tray top with a round well: annulus between the well's rim and the tray
    # outline, built as a polar grid clipped to the rectangle.
    well_r = DISC_R + 0.6
    well_depth = 0.5
    hub_r, hub_h = 7.2, 1.6
    segs = 48
    # Outer rectangle to circle: for each angle, a quad between the circle point
    # and the rectangle point in the same direction.
    def rect_point(a):
        c, s = math.cos(a), math.sin(a)
        t = min(hx / abs(c) if abs(c) > 1e-9 else 1e9, hz / abs(s) if abs(s) > 1e-9 else 1e9)
        return (c * t, s * t)
    up = (0.0, 1.0, 0.0)
    angles = [2 * math.pi * i / segs for i in range(segs)]
    # Make sure the rectangle's corners are hit exactly.
    corners = [math.atan2(hz, hx), math.atan2(hz, -hx), math.atan2(-hz, -hx) + 2 * math.pi,
               math.atan2(-hz, hx) + 2 * math.pi]
    angles = sorted(set(angles + corners))
    angles.append(angles[0] + 2 * math.pi)
    for i in range(len(angles) - 1):
        a0, a1 = angles[i], angles[i + 1]
        r0, r1 = rect_point(a0), rect_point(a1)
        c0 = (well_r * math.cos(a0), well_r * math.sin(a0))
        c1 = (well_r * math.cos(a1), well_r * math.sin(a1))
        pts = [(c0[0], top, c0[1]), (r0[0], top, r0[1]), (r1[0], top, r1[1]), (c1[0], top, c1[1])]
        orient_up(mesh, part, pts, uv, up)
        # Wall of the well (facing the centre).
        w0 = (c0[0], top - well_depth, c0[1])
        w1 = (c1[0], top - well_depth, c1[1])
        n0 = (-math.cos(a0), 0.0, -math.sin(a0))
        n1 = (-math.cos(a1), 0.0, -math.sin(a1))
        wall = [(c0[0], top, c0[1]), (c1[0], top, c1[1]), w1, w0]
        orient(mesh, part, wall, uv, [n0, n1, n1, n0])
        # Floor of the well, from the hub to the wall.
        h0 = (hub_r * math.cos(a0), top - well_depth, hub_r * math.sin(a0))
        h1 = (hub_r * math.cos(a1), top - well_depth, hub_r * math.sin(a1))
        orient_up(mesh, part, [h0, w0, w1, h1], uv, up)
        # Hub: a short cylinder with a domed top ring of teeth (kept as a flat cap).
        ht = top - well_depth + hub_h
        hh0 = (h0[0], ht, h0[2])
        hh1 = (h1[0], ht, h1[2])
        m0 = (math.cos(a0), 0.0, math.sin(a0))
        m1 = (math.cos(a1), 0.0, math.sin(a1))
        orient(mesh, part, [hh0, hh1, h1, h0], uv, [m0, m1, m1, m0])
        centre = (0.0, ht, 0.0)
        tri = [centre, hh0, hh1]
        f = cross(sub(tri[1], tri[0]), sub(tri[2], tri[0]))
        if f[1] < 0:
            tri = [centre, hh1, hh0]
        idx = [mesh.vertex(p, up, (0.5, 0.5)) for p in tri]
        mesh.triangle(part, *idx)
    # Tray sides down to the base floor.
    box(mesh, (-hx, BASE_Y0 + 0.4, -hz), (hx, top, hz), {"left": part, "right": part, "front": part, "back": part})


def orient(mesh, part, pts, uvs, normals):
    """Adds the quad, reversing its order if needed so that it winds clockwise
    around its normals."""
    f = cross(sub(pts[1], pts[0]), sub(pts[2], pts[0]))
    if dot(f, add(normals[0], normals[2])) < 0:
        pts = list(reversed(pts))
        uvs = list(reversed(uvs))
        normals = list(reversed(normals))
    mesh.quad(part, pts, uvs, normals)


def orient_up(mesh, part, pts, uvs, n):
    orient(mesh, part, pts, uvs, [n] * 4)


def make_cd_cap():
    """CDCap.x: the lid. Part 0 clear plastic (plate frame and flanges), part 1 the
    booklet (front picture) set into the plate, readable from outside when the lid
    is closed and from inside when it is open. Modelled in the case frame and
    moved by the hinge offset the frame adds back."""
    mesh = Mesh("CDLid", [CD_CLEAR, CD_PRINT])
    x, z = CASE_X, CASE_Z
    top, under = 4.0, 3.2
    w = 0.8
    # Booklet: 120 mm square in a 125 x 142 mm case.
    bx = x - 2.0
    bz0, bz1 = z - 3.0 - 2 * bx, z - 3.0
    # Outside, seen from above: up is -x, right is +z.
    mesh.quad(1, [(-bx, top, bz0), (-bx, top, bz1), (bx, top, bz1), (bx, top, bz0)], FULL_UV)
    # Inside, seen from below: up is -x, right is -z.
    mesh.quad(1, [(-bx, under, bz1), (-bx, under, bz0), (bx, under, bz0), (bx, under, bz1)], FULL_UV)
    # Clear plate around the booklet, both sides.
    uv = [(0.5, 0.5)] * 4
    for y, n in ((top, (0, 1, 0)), (under, (0, -1, 0))):
        for lo, hi in (((-x, -z), (-bx, z)), ((bx, -z), (x, z)), ((-bx, -z), (bx, bz0)), ((-bx, bz1), (bx, z))):
            orient_up(mesh, 0, [(lo[0], y, lo[1]), (lo[0], y, hi[1]), (hi[0], y, hi[1]), (hi[0], y, lo[1])], uv, n)
    # Plate edge at the hinge.
    box(mesh, (-x, under, -z), (x, top, -z + w), {"front": 0})
    # Flanges down the two long sides and the opening side, covering the base's rim.
    # A hair of clearance keeps their inner faces off the base's outer faces, which
    # would otherwise fight for the same depth.
    fy0 = BASE_Y1 - 0.6
    c = 0.1
    box(mesh, (-x - c - w, fy0, -z), (-x - c, top, z + c + w), {"left": 0, "right": 0, "bottom": 0, "front": 0, "top": 0})
    box(mesh, (x + c, fy0, -z), (x + c + w, top, z + c + w), {"left": 0, "right": 0, "bottom": 0, "front": 0, "top": 0})
    box(mesh, (-x - c, fy0, z + c), (x + c, top, z + c + w), {"front": 0, "back": 0, "bottom": 0})
    off = LID_OFFSET
    mesh.transformed(lambda p: sub(p, off), lambda n: n)
    return mesh


def make_cd():
    """CD.x: the disc, centred on the origin, lying in the x-z plane. The label
    picture maps onto the top (read with -x up, the case's top edge), the same
    picture mirrored onto the underside; the rim takes the picture's edge."""
    mesh = Mesh("Disc", [CD_DISC])
    r, hole, t = DISC_R, DISC_HOLE, DISC_T
    segs = 64
    # The label is mapped flat, so rings only add vertices for the lighting.
    rings = [hole, 17.0, 32.0, r]
    yt, yb = t / 2, -t / 2

    def uv_top(px, pz):
        return ((pz + r) / (2 * r), (px + r) / (2 * r))

    def uv_bottom(px, pz):
        return ((r - pz) / (2 * r), (px + r) / (2 * r))

    for i in range(segs):
        a0 = 2 * math.pi * i / segs
        a1 = 2 * math.pi * (i + 1) / segs
        for k in range(len(rings) - 1):
            ra, rb = rings[k], rings[k + 1]
            pts = [(ra * math.cos(a0), ra * math.sin(a0)), (rb * math.cos(a0), rb * math.sin(a0)),
                   (rb * math.cos(a1), rb * math.sin(a1)), (ra * math.cos(a1), ra * math.sin(a1))]
            top = [(p[0], yt, p[1]) for p in pts]
            orient_up(mesh, 0, top, [uv_top(p[0], p[1]) for p in pts], (0, 1, 0))
            bot = [(p[0], yb, p[1]) for p in pts]
            orient_up(mesh, 0, bot, [uv_bottom(p[0], p[1]) for p in pts], (0, -1, 0))
        # Outer rim and the wall of the hole.
        for rr, sign in ((r, 1.0), (hole, -1.0)):
            p0 = (rr * math.cos(a0), rr * math.sin(a0))
            p1 = (rr * math.cos(a1), rr * math.sin(a1))
            quad = [(p0[0], yt, p0[1]), (p1[0], yt, p1[1]), (p1[0], yb, p1[1]), (p0[0], yb, p0[1])]
            ns = [(sign * math.cos(a0), 0, sign * math.sin(a0)), (sign * math.cos(a1), 0, sign * math.sin(a1))]
            uvs = [uv_top(p0[0] * 0.99, p0[1] * 0.99), uv_top(p1[0] * 0.99, p1[1] * 0.99)]
            orient(mesh, 0, quad, [uvs[0], uvs[1], uvs[1], uvs[0]], [ns[0], ns[1], ns[1], ns[0]])
    return mesh


# Books in a box -------------------------------------------------------------
# The box is a 100-unit cube centred on the origin, open at +x (where the books'
# spines show), its back at -x. Books stand side by side along z: book m sits at
# z = 25 m - 63 and is pulled out along +x by its position slider; its own frame
# has the corner of the box at the origin, so it spans x 0..100, y -100..0.

SLIP_WALL = 1.0


def make_books_box():
    """Box-Books_in_a_box.x: parts 0 the open side and the inside (untextured),
    1/4 top/bottom, 2/3 the large sides (z = -50 / +50), 5 the back (x = -50)."""
    mesh = Mesh("BookBox", [BOX_INSIDE, MATTE, MATTE, MATTE, MATTE, MATTE])
    h, w = 50.0, SLIP_WALL
    lo, hi = (-h, -h, -h), (h, h, h)
    box(mesh, lo, hi, {"front": 2, "back": 3, "left": 5})
    # Top and bottom read upright seen from the open side, where the camera looks
    # from: the top's picture has its top edge at the back of the box.
    mesh.quad(1, [(-h, h, -h), (-h, h, h), (h, h, h), (h, h, -h)], FULL_UV)
    mesh.quad(4, [(h, -h, -h), (h, -h, h), (-h, -h, h), (-h, -h, -h)], FULL_UV)
    # The open side: the wall ends (a rectangular frame facing +x) and the inside.
    ilo, ihi = (-h + w, -h + w, -h + w), (h, h - w, h - w)
    n = (1.0, 0.0, 0.0)
    uv = [(0.5, 0.5)] * 4
    for a, b in (((-h, -h), (h, -h + w)), ((-h, h - w), (h, h)),
                 ((-h, -h + w), (-h + w, h - w)), ((h - w, -h + w), (h, h - w))):
        # rectangle in (y, z) at x = h
        orient_up(mesh, 0, [(h, a[0], a[1]), (h, a[0], b[1]), (h, b[0], b[1]), (h, b[0], a[1])], uv, n)
    # Inside faces look inwards: reuse the box faces and reverse them.
    inner = Mesh("tmp", [BOX_INSIDE])
    box(inner, ilo, ihi, {"top": 0, "bottom": 0, "front": 0, "back": 0, "left": 0})
    for (a, b, c, _) in inner.triangles:
        va, vb, vc = (inner.vertices[i] for i in (a, b, c))
        idx = [mesh.vertex(v[0], scale(v[1], -1), v[2]) for v in (va, vc, vb)]
        mesh.triangle(0, *idx)
    return mesh


def make_box_book():
    """Book-Books_in_a_box.x: a hard-cover book, parts 0/1 front/back, 2 page edges,
    3 spine; spine at +x facing out of the box, front cover at +z."""
    gap = 0.6
    width = 100.0 - SLIP_WALL - 2 * gap          # from the back wall to the opening
    height = 100.0 - 2 * SLIP_WALL - 2 * gap
    depth = 23.0
    mesh = hardcover_book("BoxBook", width, height, depth, board=1.6, overhang=1.6, bulge=2.0,
                          materials=[PRINT, PRINT, MATTE, PRINT],
                          spine_part=3, front_part=0, pages_part=2, back_part=1)
    # Canonical frame has the spine at -x and the front at -z: turn it half round
    # about y (spine to +x, front to +z), then move it into the box corner frame.
    cx = 100.0 - gap - width / 2
    # Standing on the floor of the box (the inside of its bottom wall, y = -100 + SLIP_WALL
    # in this frame), so no light shows between a book's foot and the box.
    cy = -(100.0 - SLIP_WALL) + height / 2
    cz = 0.5      # the frame's z = 25 m - 63 puts slot centres half a unit off
    mesh.transformed(lambda p: (-p[0] + cx, p[1] + cy, -p[2] + cz), lambda n: (-n[0], n[1], -n[2]))
    return mesh


MODELS = {
    "Box.x": make_box,
    "bookcover-1.x": make_bookcover1,
    "bookcover-2.x": make_bookcover2,
    "ring-binding.x": make_ring_binding,
    "CDbase.x": make_cd_base,
    "CDCap.x": make_cd_cap,
    "CD.x": make_cd,
    "Box-Books_in_a_box.x": make_books_box,
    "Book-Books_in_a_box.x": make_box_book,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data")
    os.makedirs(out, exist_ok=True)
    for name, fn in MODELS.items():
        mesh = fn()
        mesh.write(os.path.join(out, name))
        print(f"{name}: {len(mesh.vertices)} vertices, {len(mesh.triangles)} triangles, "
              f"{len(mesh.materials)} materials")


if __name__ == "__main__":
    main()
