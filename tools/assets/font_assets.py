"""The engine's pixel font: the TrueType file and its glyph sheet."""
import pixelfont as pf
import pngwrite
import ttf

PIXEL = 128              # font units per pixel
UNITS_PER_EM = 8 * PIXEL  # so that an 8 px size draws one font pixel per screen pixel
FIRST, LAST = 32, 126

SHEET_W, SHEET_H = 314, 25


def _cells_up(pixels):
    # row r sits with its bottom at (4 - r) pixels above the baseline
    return {(x, pf.CAP_ROWS - 1 - r) for (x, r) in pixels}


def _scaled(contours):
    return [[(x * PIXEL, y * PIXEL) for (x, y) in c] for c in contours]


def build_ttf():
    top, rows = pf.NOTDEF
    notdef = {(x, top + y) for y, r in enumerate(rows) for x, c in enumerate(r) if c == "#"}
    glyphs = [(_scaled(ttf.trace_contours(_cells_up(notdef))), (len(rows[0]) + 1) * PIXEL)]
    for code in range(FIRST, LAST + 1):
        ch = chr(code)
        contours = ttf.trace_contours(_cells_up(pf.pixels(ch)))
        glyphs.append((_scaled(contours), pf.advance(ch) * PIXEL))
    names = {
        0: "Pixel font of the Kestrune engine, drawn for it",
        1: "04b03",
        2: "Regular",
        3: "04b03 Regular 1.000",
        4: "04b03",
        5: "Version 1.000",
        6: "04b03",
    }
    return ttf.build(glyphs, FIRST, UNITS_PER_EM, pf.ASCENT_ROWS * PIXEL, pf.DESCENT_ROWS * PIXEL,
                     4 * PIXEL, pf.CAP_ROWS * PIXEL, names)


def build_sheet():
    """Printable characters in two rows, white on transparency, one pixel per font pixel."""
    px = [(0, 0, 0, 0)] * (SHEET_W * SHEET_H)
    chars = [chr(c) for c in range(FIRST, LAST + 1)]
    per_row = (len(chars) + 1) // 2
    for k, ch in enumerate(chars):
        row, col = divmod(k, per_row)
        cell_x = 1 + (col * 13) // 2     # 6.5 px per cell: 48 cells fill 313 px
        width = pf.advance(ch) - 1
        ox = cell_x + max(0, (6 - width) // 2)
        oy = 2 + row * 12
        for (x, y) in pf.pixels(ch):
            px[(oy + y) * SHEET_W + ox + x] = (255, 255, 255, 255)
    return pngwrite.encode_rgba(SHEET_W, SHEET_H, px)


def generate(root):
    pngwrite.write(root + "/assets/font/04B_03__.ttf", build_ttf())
    pngwrite.write(root + "/assets/font/04B_03__.ttf.png", build_sheet())
