"""The debug console's 20 x 20 button pictograms: white on transparency."""
import math

import pngwrite
from raster import (Canvas, box, circle, intersect, outline, polygon, rotated, segment,
                    subtract, union)

WHITE = (1.0, 1.0, 1.0)
SIZE = 20


def _canvas_png(shape, erase=None):
    c = Canvas(SIZE, SIZE)
    c.fill(shape, WHITE)
    if erase is not None:
        c.erase(erase)
    return pngwrite.encode_rgba(SIZE, SIZE, c.rgba8())


def play():
    tri = polygon([(6.5, 5.0), (15.5, 10.0), (6.5, 15.0)])
    return _canvas_png(lambda x, y: tri(x, y) - 0.9)


def pause():
    return _canvas_png(union(box(5, 4, 8.5, 16, 0.8), box(11.5, 4, 15, 16, 0.8)))


def step():
    shaft = box(3, 8.5, 12, 11.5, 0.6)
    head = polygon([(11.5, 5.0), (16.5, 10.0), (11.5, 15.0)])
    return _canvas_png(union(shaft, lambda x, y: head(x, y) - 0.7))


def debug():
    # a spanner lying from bottom-left to top-right, open jaw at the top
    handle = segment(5.0, 15.0, 11.0, 9.0, 1.9)
    head = circle(13.3, 6.7, 4.6)
    jaw = rotated(box(12.0, -6.0, 14.6, 7.3, 0.4), math.radians(45), 13.3, 6.7)
    tail = circle(4.6, 15.4, 2.6)
    shape = subtract(union(handle, head, tail), jaw, circle(4.6, 15.4, 1.0))
    return _canvas_png(shape)


def _eye_lens():
    # two overlapping circles give an almond from x = 2 to 18, 10 px tall
    k, r = 3.9, 8.9
    return intersect(circle(10, 10 + k, r), circle(10, 10 - k, r))


def visible():
    lens = _eye_lens()
    rim = outline(lens, 0.8)
    iris = circle(10, 10, 3.3)
    pupil = circle(10, 10, 1.3)
    return _canvas_png(union(rim, subtract(iris, pupil)))


def hidden():
    # the lower lid of the almond, lifted so the picture stays centred, with lashes
    k, r, lift = 3.9, 8.9, 3.0
    cy = 10 - k - lift
    lid = intersect(outline(circle(10, cy, r), 0.85), lambda x, y: (cy + 3.8) - y)
    lashes = []
    for a in (62, 90, 118):
        t = math.radians(a)
        x0, y0 = 10 + r * math.cos(t), cy + r * math.sin(t)
        x1, y1 = 10 + (r + 3.0) * math.cos(t), cy + (r + 3.0) * math.sin(t)
        lashes.append(segment(x0, y0, x1, y1, 0.75))
    return _canvas_png(union(lid, *lashes))


OUTPUT_ROWS = [
    "....................",
    "....................",
    "..################..",
    "..#.#.#.##########..",
    "..################..",
    "..#..............#..",
    "..#..............#..",
    "..#.#............#..",
    "..#..#...........#..",
    "..#...#..........#..",
    "..#..#...........#..",
    "..#.#...####.....#..",
    "..#..............#..",
    "..#..............#..",
    "..#..............#..",
    "..#..............#..",
    "..#..............#..",
    "..################..",
    "....................",
    "....................",
]


def output():
    """A terminal window with a prompt, as a two-colour palette image."""
    palette = [(0, 0, 0, 0), (255, 255, 255, 255)]
    indices = [1 if ch == "#" else 0 for row in OUTPUT_ROWS for ch in row]
    return pngwrite.encode_palette(SIZE, SIZE, indices, palette)


BUTTONS = {
    "console_debug": debug,
    "console_hidden": hidden,
    "console_output": output,
    "console_pause": pause,
    "console_play": play,
    "console_step": step,
    "console_visible": visible,
}


def generate(root):
    for name, make in BUTTONS.items():
        pngwrite.write("%s/assets/graphics/debug/%s.png" % (root, name), make())
