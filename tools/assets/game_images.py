"""The game's pictures: the starfield backdrop, the player and the planet disc."""
import math

import pngwrite
from raster import (Canvas, Rng, ValueNoise, box, circle, clamp, fbm, hexrgb, mix, mix3,
                    polyline, union)


# ---- starfield: 256 x 256, opaque, tiles seamlessly ------------------------

BG = 256


def starfield():
    # octave k is sampled at 3 * 2^k lattice cells per tile and repeats after exactly
    # that many, so the clouds wrap around the tile's edges
    octaves = [3, 6, 12, 24, 48]
    neb_a = [ValueNoise(101 + k, period=p) for k, p in enumerate(octaves)]
    neb_b = [ValueNoise(201 + k, period=p) for k, p in enumerate(octaves)]
    base = (0.016, 0.020, 0.055)
    violet = hexrgb(0x3B1F5C)
    teal = hexrgb(0x123E5C)
    img = []
    for y in range(BG):
        for x in range(BG):
            u, v = x / BG, y / BG
            a = fbm(neb_a, u, v, octaves[0])
            b = fbm(neb_b, u, v, octaves[0])
            ta = clamp((a - 0.45) * 2.2) ** 2 * 0.55
            tb = clamp((b - 0.48) * 2.4) ** 2 * 0.45
            r = base[0] + violet[0] * ta + teal[0] * tb
            g = base[1] + violet[1] * ta + teal[1] * tb
            bl = base[2] + violet[2] * ta + teal[2] * tb
            img.append([r, g, bl])

    def splat(cx, cy, sigma, colour, power):
        reach = int(math.ceil(sigma * 3.5))
        for dy in range(-reach, reach + 1):
            for dx in range(-reach, reach + 1):
                px, py = int(math.floor(cx)) + dx, int(math.floor(cy)) + dy
                ddx, ddy = px + 0.5 - cx, py + 0.5 - cy
                w = power * math.exp(-(ddx * ddx + ddy * ddy) / (2 * sigma * sigma))
                if w < 1e-3:
                    continue
                p = img[(py % BG) * BG + (px % BG)]
                for i in range(3):
                    p[i] += colour[i] * w

    tints = [(1.0, 1.0, 1.0), (0.75, 0.85, 1.0), (1.0, 0.92, 0.75), (1.0, 0.8, 0.7)]
    rng = Rng(20240611)
    for _ in range(260):           # faint dust
        splat(rng.uniform(0, BG), rng.uniform(0, BG), 0.45,
              tints[int(rng.random() * 4)], rng.uniform(0.15, 0.55))
    for _ in range(45):            # ordinary stars
        splat(rng.uniform(0, BG), rng.uniform(0, BG), 0.6,
              tints[int(rng.random() * 4)], rng.uniform(0.6, 1.0))
    for _ in range(7):             # bright stars with a halo and four spikes
        cx, cy = rng.uniform(0, BG), rng.uniform(0, BG)
        tint = tints[int(rng.random() * 3)]
        splat(cx, cy, 0.75, tint, 1.4)
        splat(cx, cy, 2.6, tint, 0.12)
        for k in range(1, 6):
            fade = 0.35 * (1 - k / 6.0)
            for (sx, sy) in ((k, 0), (-k, 0), (0, k), (0, -k)):
                splat(cx + sx, cy + sy, 0.45, tint, fade)
    out = []
    for r, g, b in img:
        # soft shoulder so the brightest cores do not clip hard
        out.append(tuple(int(round(255 * (1 - math.exp(-2.2 * c)) / (1 - math.exp(-2.2))))
                         if c < 1 else 255 for c in (r, g, b)) + (255,))
    return pngwrite.encode_rgba(BG, BG, out)


# ---- player: 20 x 20, feet on the left edge, face looking toward +x -------------
# The game turns the picture so that its left side faces the planet underfoot;
# "up" for the character is therefore +x, and its own left-right runs along y.

def player():
    size = 20
    c = Canvas(size, size)
    skin = hexrgb(0x86DE5A)
    skin_dark = hexrgb(0x4E9E34)
    line = hexrgb(0x1F3D18)
    cx, cy, r = 10.6, 10.0, 7.9
    # feet first, so the body overlaps them
    feet = union(box(0.4, 3.6, 5.2, 8.2, 2.0), box(0.4, 11.8, 5.2, 16.4, 2.0))
    c.fill(lambda x, y: feet(x, y) - 0.0, line)
    c.fill(union(box(1.3, 4.5, 5.0, 7.3, 1.4), box(1.3, 12.7, 5.0, 15.5, 1.4)), skin_dark)
    c.fill(circle(cx, cy, r + 1.0), line)
    # light comes from the character's upper left: image +x and -y

    def shade(x, y):
        nx, ny = (x - cx) / r, (y - cy) / r
        d = clamp(0.5 + 0.55 * (nx * 0.7 - ny * 0.7))
        return mix3(skin_dark, skin, d)
    c.fill(circle(cx, cy, r), shade)
    c.fill(circle(cx + 3.6, cy - 3.4, 1.7), (0.93, 1.0, 0.85), alpha=0.7)   # shine
    for ey in (6.7, 13.3):
        c.fill(circle(13.0, ey, 2.3), line)
        c.fill(circle(13.0, ey, 1.75), (1.0, 1.0, 1.0))
        c.fill(circle(13.6, ey, 0.95), line)
    c.fill(polyline([(9.8, 7.6), (8.4, 9.0), (8.4, 11.0), (9.8, 12.4)], 0.55), line)  # smile
    return pngwrite.encode_rgba(size, size, c.rgba8())


# ---- planet: 400 x 400, a rock disc of radius 200, transparent outside ----------

PL = 400
RADIUS = 200.0


def planet():
    n = PL
    ctr = n / 2.0
    rng = Rng(77031)
    rough = [ValueNoise(301 + k) for k in range(5)]
    tone = [ValueNoise(401 + k) for k in range(4)]

    # surface point on the visible hemisphere for every pixel inside the disc
    height = [0.0] * (n * n)
    albedo = [0.0] * (n * n)
    sphere = [None] * (n * n)
    for y in range(n):
        for x in range(n):
            u = (x + 0.5 - ctr) / RADIUS
            v = (y + 0.5 - ctr) / RADIUS
            rr = u * u + v * v
            if rr > 1.03:
                continue
            z = math.sqrt(max(0.0, 1.0 - rr))
            sphere[y * n + x] = (u, v, z)
            # roughness eases off toward the rim, where it would only show as streaks
            height[y * n + x] = 30.0 * math.sqrt(z) * fbm(rough, u + 5, v + 3, 7.0)
            albedo[y * n + x] = 0.5 + 1.5 * (fbm(tone, u + 11, v + 7, 2.0) - 0.5)

    craters = []
    for i in range(40):
        size = rng.random() ** 2.2
        rho = 0.035 + 0.22 * size
        # direction on the visible side, kept a little away from the very rim
        while True:
            a, b = rng.uniform(-1, 1), rng.uniform(-1, 1)
            if a * a + b * b < 0.93:
                break
        craters.append((a, b, math.sqrt(1 - a * a - b * b), rho))
    craters.sort(key=lambda c: -c[3])
    for (a, b, cz, rho) in craters:
        depth = 5.0 + 120.0 * rho
        rim = depth * 0.22
        reach = rho * 1.45
        px0, py0 = ctr + a * RADIUS, ctr + b * RADIUS
        half = reach * RADIUS + 3
        for y in range(max(0, int(py0 - half)), min(n, int(py0 + half) + 1)):
            for x in range(max(0, int(px0 - half)), min(n, int(px0 + half) + 1)):
                s = sphere[y * n + x]
                if s is None:
                    continue
                dot = clamp(s[0] * a + s[1] * b + s[2] * cz, -1.0, 1.0)
                t = math.acos(dot) / rho
                if t > 1.45:
                    continue
                h = depth * (t * t - 1.0) if t < 1.0 else 0.0
                h += rim * math.exp(-((t - 1.0) / 0.22) ** 2)
                k = y * n + x
                height[k] = height[k] + h
                if t < 0.95:
                    albedo[k] -= 0.10 * (1 - t)

    light = (-0.55, -0.62, 0.56)
    ll = math.sqrt(sum(c * c for c in light))
    light = tuple(c / ll for c in light)
    dark_rock = hexrgb(0x4F4640)
    mid_rock = hexrgb(0x8C7F72)
    pale_rock = hexrgb(0xB9AA98)
    out = []
    for y in range(n):
        for x in range(n):
            k = y * n + x
            s = sphere[k]
            dist = math.hypot(x + 0.5 - ctr, y + 0.5 - ctr)
            cov = clamp(RADIUS - dist + 0.5)
            if s is None or cov <= 0:
                out.append((0, 0, 0, 0))
                continue
            u, v, z = s

            def hgt(xx, yy):
                xx = min(n - 1, max(0, xx))
                yy = min(n - 1, max(0, yy))
                return height[yy * n + xx] if sphere[yy * n + xx] is not None else height[k]
            hx = (hgt(x + 1, y) - hgt(x - 1, y)) * 0.5
            hy = (hgt(x, y + 1) - hgt(x, y - 1)) * 0.5
            nx, ny, nz = u * 0.9 - hx * 0.5, v * 0.9 - hy * 0.5, max(z, 0.05) + 0.05
            nl = math.sqrt(nx * nx + ny * ny + nz * nz)
            diffuse = max(0.0, (nx * light[0] + ny * light[1] + nz * light[2]) / nl)
            shade = 0.30 + 0.95 * diffuse
            shade *= 0.72 + 0.28 * min(1.0, z * 1.6)       # darker toward the limb
            t = clamp(albedo[k])
            base = mix3(dark_rock, mid_rock, clamp(t * 1.6)) if t < 0.625 else \
                mix3(mid_rock, pale_rock, clamp((t - 0.625) * 2.6))
            col = [clamp(ch * shade) for ch in base]
            # a faint warm rim light keeps the silhouette readable on the dark sky
            rim = clamp((dist - (RADIUS - 5.0)) / 5.0) * 0.18
            col = [mix(ch, 1.0, rim * w) for ch, w in zip(col, (0.9, 0.75, 0.6))]
            out.append((int(round(col[0] * 255)), int(round(col[1] * 255)),
                        int(round(col[2] * 255)), int(round(cov * 255))))
    return pngwrite.encode_rgba(PL, PL, out)


def generate(root):
    pngwrite.write(root + "/game/files/graphics/bg1.png", starfield())
    pngwrite.write(root + "/game/files/graphics/player.png", player())
    pngwrite.write(root + "/game/files/graphics/planet.png", planet())
