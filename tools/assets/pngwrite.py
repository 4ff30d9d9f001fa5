"""Minimal PNG encoder (truecolour+alpha and palette) on zlib and struct.

Output is byte-for-byte deterministic: fixed compression level, a fixed
per-row filter choice, no time or text chunks.
"""
import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _filter_rows(raw_rows, bpp):
    """Picks, per row, the filter with the smallest sum of absolute byte values."""
    out = bytearray()
    prev = bytes(len(raw_rows[0]))
    for row in raw_rows:
        n = len(row)
        cands = []
        cands.append((0, bytes(row)))
        sub = bytearray(n)
        up = bytearray(n)
        avg = bytearray(n)
        pae = bytearray(n)
        for i in range(n):
            a = row[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            x = row[i]
            sub[i] = (x - a) & 0xFF
            up[i] = (x - b) & 0xFF
            avg[i] = (x - ((a + b) >> 1)) & 0xFF
            pae[i] = (x - _paeth(a, b, c)) & 0xFF
        cands += [(1, bytes(sub)), (2, bytes(up)), (3, bytes(avg)), (4, bytes(pae))]

        def cost(item):
            return sum(v if v < 128 else 256 - v for v in item[1])

        ftype, data = min(cands, key=cost)
        out.append(ftype)
        out += data
        prev = row
    return bytes(out)


def _png(width, height, colour_type, bit_depth, raw_rows, bpp, extra_chunks=()):
    if width <= 0 or height <= 0 or len(raw_rows) != height:
        raise ValueError("bad image size")
    ihdr = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0)
    parts = [b"\x89PNG\r\n\x1a\n", _chunk(b"IHDR", ihdr)]
    for kind, data in extra_chunks:
        parts.append(_chunk(kind, data))
    parts.append(_chunk(b"IDAT", zlib.compress(_filter_rows(raw_rows, bpp), 9)))
    parts.append(_chunk(b"IEND", b""))
    return b"".join(parts)


def encode_rgba(width, height, pixels):
    """pixels: flat sequence of (r, g, b, a) tuples, 0..255, row-major."""
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            r, g, b, a = pixels[y * width + x]
            row += bytes((r, g, b, a))
        rows.append(bytes(row))
    return _png(width, height, 6, 8, rows, 4)


def encode_palette(width, height, indices, palette):
    """indices: flat row-major palette indices; palette: list of (r, g, b, a).

    Writes an 8-bit palette image with a tRNS chunk for the entries' alpha.
    """
    if not 1 <= len(palette) <= 256:
        raise ValueError("palette size")
    plte = b"".join(bytes(p[:3]) for p in palette)
    alphas = [p[3] for p in palette]
    while alphas and alphas[-1] == 255:
        alphas.pop()
    chunks = [(b"PLTE", plte)]
    if alphas:
        chunks.append((b"tRNS", bytes(alphas)))
    rows = [bytes(indices[y * width:(y + 1) * width]) for y in range(height)]
    return _png(width, height, 3, 8, rows, 1, chunks)


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)
