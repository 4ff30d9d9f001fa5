"""The engine logo: a factory, two gears and the engine's name.

The preloader cuts the 274 x 362 picture into five tiles and reassembles
them (the gears turn, the building pulses), so every part lives in its own
rectangle:
  top text line (0, 0, 274, 58), name (0, 65, 274, 80),
  building (0, 165, 114, 190), large gear (115, 164, 134, 136),
  small gear (123, 305, 56, 56).
The console logo is the assembled picture, drawn faint and dark.
"""
import math

import pixelfont as pf
import pngwrite
from raster import (Canvas, box, circle, hexrgb, intersect, placed, polygon, polyline, ring,
                    subtract, union)

ORANGE = hexrgb(0xCB6325)
DARK = hexrgb(0x7A3412)
LIGHT = hexrgb(0xF09A5C)

W, H = 274, 362
TOP = (0, 0, 274, 58)
NAME = (0, 65, 274, 80)
BUILDING = (0, 165, 114, 190)
BIG_GEAR = (115, 164, 134, 136)
SMALL_GEAR = (123, 305, 56, 56)

NAME_TEXT = "KESTRUNE"
# the preloader lays the tiles out on a 260 px wide surface: text is centred on its middle
AXIS = 130
TOP_TEXT = "MADE WITH"


# ---- parts, each in its own tile coordinates -------------------------------

def gear(cx, cy, outer, root, teeth, hub, holes=0, hole_r=0.0, hole_at=0.0):
    step = 2 * math.pi / teeth
    w_root, w_tip = step * root * 0.55, step * root * 0.30
    tooth = polygon([(root - 3, -w_root / 2), (outer - 1, -w_tip / 2 + 1),
                     (outer - 1, w_tip / 2 - 1), (root - 3, w_root / 2)])

    def teeth_sdf(x, y):
        dx, dy = x - cx, y - cy
        k = round(math.atan2(dy, dx) / step)
        c, s = math.cos(-k * step), math.sin(-k * step)
        return tooth(dx * c - dy * s, dx * s + dy * c) - 1.0

    cuts = [circle(cx, cy, hub)]
    for i in range(holes):
        a = (i + 0.5) * 2 * math.pi / holes
        cuts.append(circle(cx + hole_at * math.cos(a), cy + hole_at * math.sin(a), hole_r))
    return subtract(union(circle(cx, cy, root), teeth_sdf), *cuts)


def draw_big_gear(c, f):
    cx, cy = 67, 68
    body = gear(cx, cy, 66, 53, 12, 11, holes=6, hole_r=9.5, hole_at=33)
    c.fill(f(body), ORANGE)
    c.fill(f(ring(cx, cy, 47.5, 1.6)), DARK)
    c.fill(f(ring(cx, cy, 16.5, 2.2)), DARK)
    c.fill(f(intersect(ring(cx, cy, 33, 13.0), body)), LIGHT, alpha=0.18)


def draw_small_gear(c, f):
    cx, cy = 28, 28
    body = gear(cx, cy, 27, 20.5, 9, 5.5)
    c.fill(f(body), ORANGE)
    c.fill(f(ring(cx, cy, 9.5, 1.6)), DARK)


WINDOW = (60, 115, 23.0)   # round window through which the small gear shows


def draw_building(c, f):
    # smoke above the chimney
    for (x, y, r, a) in ((30, 22, 7.5, 0.55), (41, 12, 6.0, 0.40), (53, 6, 4.5, 0.28)):
        c.fill(f(circle(x, y, r)), ORANGE, alpha=a)
    chimney = union(box(13, 34, 31, 92), box(10, 29, 34, 37, 1.0))
    roof_teeth = []
    for i in range(3):
        x0 = 38 + i * 24
        roof_teeth.append(polygon([(x0, 87), (x0 + 24, 63), (x0 + 24, 87)]))
    hall = union(box(4, 86, 110, 190), chimney, *roof_teeth)
    wx, wy, wr = WINDOW
    c.fill(f(subtract(hall, circle(wx, wy, wr))), ORANGE)
    # details
    c.fill(f(box(13, 44, 31, 48)), DARK)
    for i in range(3):
        x0 = 38 + i * 24
        c.fill(f(box(x0 + 19, 68, x0 + 22, 86)), DARK)     # roof glazing
    c.fill(f(ring(wx, wy, wr + 2.5, 2.5)), DARK)
    c.fill(f(box(80, 154, 101, 190, 1.0)), DARK)                  # door
    c.fill(f(box(89.5, 154, 91.5, 190)), ORANGE, alpha=0.6)
    for (x0, y0) in ((10, 100), (10, 126), (90, 100), (90, 126)):
        c.fill(f(box(x0, y0, x0 + 13, y0 + 14, 0.8)), DARK)
    for x0 in (12, 32, 52):
        c.fill(f(box(x0, 156, x0 + 12, 170, 0.8)), DARK)
    c.fill(f(box(4, 184, 110, 186)), DARK)
    c.fill(f(box(4, 86, 110, 88)), LIGHT, alpha=0.5)


def _stroke_letters(text, height, stroke, letter_w, gap):
    """Bold geometric capitals as stroked polylines; returns (sdf, width)."""
    h = stroke / 2.0
    shapes = []
    x = 0.0
    for ch in text:
        w = letter_w - (4 if ch == "E" else 0)
        L, R, T, B, M = x + h, x + w - h, h, height - h, height / 2.0
        C = (L + R) / 2
        rr = min(9.0, (R - L) / 2)
        if ch == "K":
            lines = [[(L, T), (L, B)], [(R, T), (L + 2, M), (R, B)]]
        elif ch == "E":
            lines = [[(R, T), (L, T), (L, B), (R, B)], [(L, M), (R - 3, M)]]
        elif ch == "T":
            lines = [[(L, T), (R, T)], [(C, T), (C, B)]]
        elif ch == "N":
            lines = [[(L, B), (L, T), (R, B), (R, T)]]
        elif ch == "S":
            lines = [_rounded([(R, T), (L, T), (L, M), (R, M), (R, B), (L, B)], rr)]
        elif ch == "R":
            lines = [_rounded([(L, B), (L, T), (R, T), (R, M), (L, M)], rr),
                     [(C - 1, M), (R, B)]]
        elif ch == "U":
            lines = [_rounded([(L, T), (L, B), (R, B), (R, T)], rr)]
        elif ch == "A":
            lines = [[(L, B), (C, T), (R, B)], [((L + C) / 2 + 1, M + 6), ((R + C) / 2 - 1, M + 6)]]
        else:
            raise ValueError("no stroke letter for " + ch)
        for pts in lines:
            shapes.append(polyline(pts, h))
        x += w + gap
    return union(*shapes), x - gap


def _rounded(pts, r):
    """Rounds the inner corners of a polyline, r pixels back from each corner."""
    out = [pts[0]]
    for a, b, c in zip(pts, pts[1:], pts[2:]):
        lu = math.hypot(a[0] - b[0], a[1] - b[1])
        lv = math.hypot(c[0] - b[0], c[1] - b[1])
        ux, uy = (a[0] - b[0]) / lu, (a[1] - b[1]) / lu
        vx, vy = (c[0] - b[0]) / lv, (c[1] - b[1]) / lv
        p0 = (b[0] + ux * r, b[1] + uy * r)
        p1 = (b[0] + vx * r, b[1] + vy * r)
        for i in range(9):
            t = i / 8.0
            # quadratic Bezier with the corner as control point
            out.append(((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * b[0] + t * t * p1[0],
                        (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * b[1] + t * t * p1[1]))
    out.append(pts[-1])
    return out


def draw_name(c, f):
    sdf, width = _stroke_letters(NAME_TEXT, 62, 11, 29, 5)
    ox, oy = AXIS - width / 2.0, 9
    c.fill(f(placed(sdf, ox, oy)), ORANGE)


def draw_top_text(c, f, scale=6):
    width = pf.text_width(TOP_TEXT) * scale
    ox = AXIS - width // 2
    oy = (58 - pf.CAP_ROWS * scale) // 2
    pen = 0
    blocks = []
    for ch in TOP_TEXT:
        for (x, y) in pf.pixels(ch):
            bx, by = ox + (pen + x) * scale, oy + y * scale
            blocks.append(box(bx, by, bx + scale, by + scale))
        pen += pf.advance(ch)
    c.fill(f(union(*blocks)), ORANGE)


# ---- assembly ----------------------------------------------------------------

def _part(c, rect, draw, ox=None, oy=None, scale=1.0):
    """Draws a part whose own origin is the rect's corner, at (ox, oy) on canvas c."""
    x, y, w, h = rect
    ox = x if ox is None else ox
    oy = y if oy is None else oy
    bbox = (ox - 1, oy - 1, ox + w * scale + 1, oy + h * scale + 1)

    class Clipped:
        def fill(self, shape, colour, alpha=1.0):
            c.fill(shape, colour, alpha, bbox)

    draw(Clipped(), lambda s: placed(s, ox, oy, scale))


def engine_logo():
    c = Canvas(W, H)
    _part(c, TOP, draw_top_text)
    _part(c, NAME, draw_name)
    _part(c, BUILDING, draw_building)
    _part(c, BIG_GEAR, draw_big_gear)
    _part(c, SMALL_GEAR, draw_small_gear)
    return c


# where the preloader puts each tile (top-left corners, relative to its surface)
ASSEMBLY = [(BIG_GEAR, draw_big_gear, 80 - 67, 190 - 68),
            (SMALL_GEAR, draw_small_gear, 190 - 28, 185 - 28),
            (BUILDING, draw_building, 187 - 57, 260 - 190),
            (NAME, draw_name, 0, 260)]


def console_logo():
    """The assembled logo (without the top line), dark with partial alpha."""
    size = 256
    x0, y0, x1, y1 = 0, 66, 274, 342
    scale = (size - 12) / float(max(x1 - x0, y1 - y0))
    offx = (size - (x1 - x0) * scale) / 2.0 - x0 * scale
    offy = (size - (y1 - y0) * scale) / 2.0 - y0 * scale
    c = Canvas(size, size)
    for rect, draw, ax, ay in ASSEMBLY:
        _part(c, rect, draw, offx + ax * scale, offy + ay * scale, scale)
    out = []
    for (r, g, b, a) in c.rgba8():
        if a == 0:
            out.append((0, 0, 0, 0))
            continue
        lum = (0.299 * r + 0.587 * g + 0.114 * b) / 255.0
        out.append((0, 0, 0, int(round(a * (0.12 + 0.45 * lum)))))
    return pngwrite.encode_rgba(size, size, out)


def assembled_preview():
    """The picture the preloader shows at rest (for checking the layout by eye)."""
    c = Canvas(274, 342, background=(0.2, 0.2, 0.2))
    _part(c, TOP, draw_top_text, 0, 0)
    for rect, draw, ax, ay in ASSEMBLY:
        _part(c, rect, draw, ax, ay)
    return pngwrite.encode_rgba(274, 342, c.rgba8())


def generate(root):
    c = engine_logo()
    pngwrite.write(root + "/assets/graphics/preloader/kestrune.png",
                   pngwrite.encode_rgba(W, H, c.rgba8()))
    pngwrite.write(root + "/assets/graphics/debug/console_logo.png", console_logo())
