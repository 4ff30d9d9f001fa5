"""Writes a TrueType font whose glyphs are unions of square pixels.

Outlines are traced from the pixel sets (one closed contour per boundary
loop, clockwise for ink and counter-clockwise for holes), so each glyph is a
clean polygon without overlapping squares.
"""
import struct

# 2024-01-01 00:00:00 in seconds since 1904-01-01: fixed so the output is reproducible
TIMESTAMP = 2082844800 + 1704067200


def trace_contours(pixels):
    """pixels: set of (i, j) cells, j growing upward. Returns a list of closed
    point loops in pixel units, ink clockwise (y up)."""
    edges = {}

    def add(a, b):
        edges.setdefault(a, []).append(b)

    for (i, j) in pixels:
        if (i - 1, j) not in pixels:
            add((i, j), (i, j + 1))
        if (i, j + 1) not in pixels:
            add((i, j + 1), (i + 1, j + 1))
        if (i + 1, j) not in pixels:
            add((i + 1, j + 1), (i + 1, j))
        if (i, j - 1) not in pixels:
            add((i + 1, j), (i, j))

    loops = []
    while edges:
        start = min(edges)
        loop = [start]
        prev = None
        cur = start
        while True:
            outs = edges[cur]
            if len(outs) == 1 or prev is None:
                nxt = outs[0]
            else:
                dx, dy = cur[0] - prev[0], cur[1] - prev[1]

                def turn(p):
                    ex, ey = p[0] - cur[0], p[1] - cur[1]
                    return dx * ey - dy * ex  # negative: right turn
                nxt = min(outs, key=turn)
            outs.remove(nxt)
            if not outs:
                del edges[cur]
            prev, cur = cur, nxt
            if cur == start:
                break
            loop.append(cur)
        loops.append(_drop_collinear(loop))
    return loops


def _drop_collinear(loop):
    n = len(loop)
    out = []
    for k in range(n):
        a, b, c = loop[k - 1], loop[k], loop[(k + 1) % n]
        if (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]) != 0:
            out.append(b)
    return out


def _checksum(data):
    data = data + b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def _glyph_data(contours):
    if not contours:
        return b"", None
    xs = [p[0] for c in contours for p in c]
    ys = [p[1] for c in contours for p in c]
    bbox = (min(xs), min(ys), max(xs), max(ys))
    out = struct.pack(">hhhhh", len(contours), *bbox)
    end = -1
    for c in contours:
        end += len(c)
        out += struct.pack(">H", end)
    out += struct.pack(">H", 0)  # no instructions
    flags, xb, yb = bytearray(), bytearray(), bytearray()
    px = py = 0
    for c in contours:
        for (x, y) in c:
            dx, dy = x - px, y - py
            px, py = x, y
            f = 0x01
            if dx == 0:
                f |= 0x10
            elif -255 <= dx <= 255:
                f |= 0x02 | (0x10 if dx > 0 else 0)
                xb.append(abs(dx))
            else:
                xb += struct.pack(">h", dx)
            if dy == 0:
                f |= 0x20
            elif -255 <= dy <= 255:
                f |= 0x04 | (0x20 if dy > 0 else 0)
                yb.append(abs(dy))
            else:
                yb += struct.pack(">h", dy)
            flags.append(f)
    out += bytes(flags) + bytes(xb) + bytes(yb)
    out += b"\0" * (-len(out) % 4)
    return out, bbox


def _name_table(names):
    recs = []
    strings = bytearray()
    entries = []
    for nid, text in sorted(names.items()):
        entries.append((1, 0, 0, nid, text.encode("latin-1")))
        entries.append((3, 1, 0x409, nid, text.encode("utf-16-be")))
    entries.sort(key=lambda e: e[:4])
    for plat, enc, lang, nid, data in entries:
        recs.append(struct.pack(">HHHHHH", plat, enc, lang, nid, len(data), len(strings)))
        strings += data
    head = struct.pack(">HHH", 0, len(entries), 6 + 12 * len(entries))
    return head + b"".join(recs) + bytes(strings)


def _cmap_table(first_char, last_char, first_gid):
    seg_count = 2
    end = [last_char, 0xFFFF]
    start = [first_char, 0xFFFF]
    delta = [(first_gid - first_char) & 0xFFFF, 1]
    sub = struct.pack(">HHHH", seg_count * 2, 4, 1, 0)
    sub += struct.pack(">2H", *end) + struct.pack(">H", 0) + struct.pack(">2H", *start)
    sub += struct.pack(">2H", *delta) + struct.pack(">2H", 0, 0)
    sub = struct.pack(">HHH", 4, 6 + len(sub), 0) + sub
    head = struct.pack(">HH", 0, 2)
    off = 4 + 8 * 2
    head += struct.pack(">HHI", 0, 3, off) + struct.pack(">HHI", 3, 1, off)
    return head + sub


def build(glyphs, first_char, units_per_em, ascent, descent, x_height, cap_height, names):
    """glyphs: list of (contours in font units, advance); glyph 0 is .notdef and
    glyphs 1.. map to consecutive characters from first_char."""
    glyf = bytearray()
    loca = []
    metrics = []
    boxes = []
    max_points = max_contours = 0
    for contours, adv in glyphs:
        loca.append(len(glyf))
        data, bbox = _glyph_data(contours)
        glyf += data
        boxes.append(bbox)
        metrics.append((adv, bbox[0] if bbox else 0))
        max_points = max(max_points, sum(len(c) for c in contours))
        max_contours = max(max_contours, len(contours))
    loca.append(len(glyf))
    n = len(glyphs)
    inked = [b for b in boxes if b]
    xmin = min(b[0] for b in inked)
    ymin = min(b[1] for b in inked)
    xmax = max(b[2] for b in inked)
    ymax = max(b[3] for b in inked)
    adv_max = max(a for a, _ in metrics)
    min_lsb = min(b[0] for b in inked)
    min_rsb = min(metrics[k][0] - boxes[k][2] for k in range(n) if boxes[k])
    max_extent = max(b[2] for b in inked)
    advs = [a for a, _ in metrics if a]
    avg = int(round(sum(advs) / len(advs)))
    last_char = first_char + n - 2

    head = struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5,
                       0x000B, units_per_em, TIMESTAMP, TIMESTAMP, xmin, ymin, xmax, ymax,
                       0, 8, 2, 1, 0)
    hhea = struct.pack(">Ihhh" + "H" + "hhhhhh" + "hhhh" + "hH", 0x00010000, ascent, -descent, 0,
                       adv_max, min_lsb, min_rsb, max_extent, 1, 0, 0, 0, 0, 0, 0, 0, n)
    maxp = struct.pack(">IH" + "H" * 13, 0x00010000, n, max_points, max_contours, 0, 0, 2,
                       0, 0, 0, 0, 0, 0, 0, 0)
    u = units_per_em
    os2 = struct.pack(">HhHHH" + "h" * 10 + "h", 4, avg, 400, 5, 0,
                      u * 5 // 8, u * 5 // 8, 0, u // 8, u * 5 // 8, u * 5 // 8, 0, u * 3 // 8,
                      u // 8, cap_height // 2, 0)
    os2 += bytes(10)  # panose: unclassified
    os2 += struct.pack(">IIII", 1, 0, 0, 0)
    os2 += b"KSTR"
    os2 += struct.pack(">HHHhhhHH", 0x00C0, first_char, last_char, ascent, -descent, 0,
                       ascent, descent)
    os2 += struct.pack(">II", 1, 0)
    os2 += struct.pack(">hhHHH", x_height, cap_height, 0, 32, 1)
    hmtx = b"".join(struct.pack(">Hh", a, l) for a, l in metrics)
    loca_b = b"".join(struct.pack(">I", o) for o in loca)
    post = struct.pack(">IihhIIIII", 0x00030000, 0, -u // 8, u // 8, 0, 0, 0, 0, 0)

    tables = {
        b"OS/2": os2, b"cmap": _cmap_table(first_char, last_char, 1), b"glyf": bytes(glyf),
        b"head": head, b"hhea": hhea, b"hmtx": hmtx, b"loca": loca_b, b"maxp": maxp,
        b"name": _name_table(names), b"post": post,
    }
    tags = sorted(tables)
    num = len(tags)
    es = num.bit_length() - 1
    sr = (1 << es) * 16
    out = bytearray(struct.pack(">IHHHH", 0x00010000, num, sr, es, num * 16 - sr))
    offset = 12 + 16 * num
    directory = bytearray()
    body = bytearray()
    head_off = None
    for tag in tags:
        data = tables[tag]
        if tag == b"head":
            head_off = offset
        directory += struct.pack(">4sIII", tag, _checksum(data), offset, len(data))
        padded = data + b"\0" * (-len(data) % 4)
        body += padded
        offset += len(padded)
    font = out + directory + body
    adj = (0xB1B0AFBA - _checksum(bytes(font))) & 0xFFFFFFFF
    font[head_off + 8:head_off + 12] = struct.pack(">I", adj)
    return bytes(font)
