"""Anti-aliased 2-D drawing from signed distance functions.

A shape is a function (x, y) -> signed distance in pixels (negative inside).
Pixel coverage is clamp(0.5 - d): exact for straight edges, close enough for
curves at these sizes. The canvas keeps premultiplied floating-point RGBA.
"""
import math


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(a, b, t):
    return a + (b - a) * t


def mix3(c0, c1, t):
    return (mix(c0[0], c1[0], t), mix(c0[1], c1[1], t), mix(c0[2], c1[2], t))


def hexrgb(v):
    return (((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0)


# ---- primitives -----------------------------------------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, half_width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half_width


def box(x0, y0, x1, y1, radius=0.0):
    cx, cy = (x0 + x1) * 0.5, (y0 + y1) * 0.5
    hx, hy = (x1 - x0) * 0.5 - radius, (y1 - y0) * 0.5 - radius

    def f(x, y):
        qx = abs(x - cx) - hx
        qy = abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius
    return f


def segment(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy

    def f(x, y):
        px, py = x - ax, y - ay
        t = 0.0 if ll == 0 else clamp((px * dx + py * dy) / ll)
        return math.hypot(px - dx * t, py - dy * t) - r
    return f


def polyline(points, r):
    return union(*[segment(a[0], a[1], b[0], b[1], r) for a, b in zip(points, points[1:])])


def polygon(points):
    """Exact signed distance to a simple polygon (even-odd inside test)."""
    pts = list(points)
    n = len(pts)

    def f(x, y):
        d = float("inf")
        inside = False
        j = n - 1
        for i in range(n):
            xi, yi = pts[i]
            xj, yj = pts[j]
            ex, ey = xj - xi, yj - yi
            wx, wy = x - xi, y - yi
            ll = ex * ex + ey * ey
            t = clamp((wx * ex + wy * ey) / ll) if ll else 0.0
            d = min(d, math.hypot(wx - ex * t, wy - ey * t))
            if (yi > y) != (yj > y):
                xc = xi + (y - yi) * ex / ey
                if x < xc:
                    inside = not inside
            j = i
        return -d if inside else d
    return f


def arc_points(cx, cy, r, a0, a1, steps):
    return [(cx + r * math.cos(a0 + (a1 - a0) * i / steps),
             cy + r * math.sin(a0 + (a1 - a0) * i / steps)) for i in range(steps + 1)]


# ---- combinators -----------------------------------------------------------

def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def intersect(*fs):
    return lambda x, y: max(f(x, y) for f in fs)


def subtract(a, *bs):
    return lambda x, y: max(a(x, y), max(-b(x, y) for b in bs))


def outline(f, half_width):
    return lambda x, y: abs(f(x, y)) - half_width


def rotated(f, angle, cx, cy):
    c, s = math.cos(-angle), math.sin(-angle)

    def g(x, y):
        dx, dy = x - cx, y - cy
        return f(cx + dx * c - dy * s, cy + dx * s + dy * c)
    return g


def placed(f, ox, oy, scale=1.0):
    """Draws shape f (in its own units) scaled by `scale` with its origin at (ox, oy)."""
    return lambda x, y: f((x - ox) / scale, (y - oy) / scale) * scale


# ---- canvas ----------------------------------------------------------------

class Canvas:
    def __init__(self, width, height, background=None):
        self.w, self.h = width, height
        n = width * height
        if background is None:
            self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(n)]
        else:
            r, g, b = background
            self.px = [[r, g, b, 1.0] for _ in range(n)]

    def _range(self, bbox):
        if bbox is None:
            return 0, 0, self.w, self.h
        x0, y0, x1, y1 = bbox
        return (max(0, int(math.floor(x0))), max(0, int(math.floor(y0))),
                min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1))))

    def fill(self, shape, colour, alpha=1.0, bbox=None):
        """Composites colour (rgb tuple or function (x, y) -> rgb) over the shape."""
        x0, y0, x1, y1 = self._range(bbox)
        shade = colour if callable(colour) else None
        for y in range(y0, y1):
            cy = y + 0.5
            for x in range(x0, x1):
                cx = x + 0.5
                cov = clamp(0.5 - shape(cx, cy))
                if cov <= 0.0:
                    continue
                sa = cov * alpha
                r, g, b = shade(cx, cy) if shade else colour
                p = self.px[y * self.w + x]
                k = 1.0 - sa
                p[0] = r * sa + p[0] * k
                p[1] = g * sa + p[1] * k
                p[2] = b * sa + p[2] * k
                p[3] = sa + p[3] * k

    def erase(self, shape, bbox=None):
        x0, y0, x1, y1 = self._range(bbox)
        for y in range(y0, y1):
            for x in range(x0, x1):
                cov = clamp(0.5 - shape(x + 0.5, y + 0.5))
                if cov > 0.0:
                    p = self.px[y * self.w + x]
                    k = 1.0 - cov
                    for i in range(4):
                        p[i] *= k

    def blit(self, other, ox, oy):
        """Composites another canvas over this one at an integer offset."""
        for y in range(other.h):
            ty = y + oy
            if not 0 <= ty < self.h:
                continue
            for x in range(other.w):
                tx = x + ox
                if not 0 <= tx < self.w:
                    continue
                s = other.px[y * other.w + x]
                if s[3] <= 0.0:
                    continue
                p = self.px[ty * self.w + tx]
                k = 1.0 - s[3]
                for i in range(4):
                    p[i] = s[i] + p[i] * k

    def rgba8(self):
        out = []
        for r, g, b, a in self.px:
            if a <= 1e-6:
                out.append((0, 0, 0, 0))
                continue
            a8 = int(round(clamp(a) * 255))
            if a8 == 0:
                out.append((0, 0, 0, 0))
                continue
            out.append((int(round(clamp(r / a) * 255)), int(round(clamp(g / a) * 255)),
                        int(round(clamp(b / a) * 255)), a8))
        return out


class Rng:
    """xorshift32: deterministic across Python versions."""

    def __init__(self, seed):
        self.s = (seed & 0xFFFFFFFF) or 0x9E3779B9

    def next(self):
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.s = s
        return s

    def random(self):
        return self.next() / 4294967296.0

    def uniform(self, a, b):
        return a + (b - a) * self.random()


class ValueNoise:
    """Smooth value noise on an integer lattice, optionally periodic."""

    def __init__(self, seed, period=None):
        self.period = period
        rng = Rng(seed)
        self.table = [rng.random() for _ in range(4096)]

    def _lat(self, i, j):
        if self.period:
            i %= self.period
            j %= self.period
        return self.table[(i * 73856093 ^ j * 19349663) & 4095]

    def __call__(self, x, y):
        i, j = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - i, y - j
        ux = fx * fx * (3 - 2 * fx)
        uy = fy * fy * (3 - 2 * fy)
        a = self._lat(i, j)
        b = self._lat(i + 1, j)
        c = self._lat(i, j + 1)
        d = self._lat(i + 1, j + 1)
        return mix(mix(a, b, ux), mix(c, d, ux), uy)


def fbm(noises, x, y, base_freq):
    """Sum of octaves; noises[k] is sampled at base_freq * 2^k."""
    total, amp, norm, f = 0.0, 1.0, 0.0, base_freq
    for n in noises:
        total += amp * n(x * f, y * f)
        norm += amp
        amp *= 0.5
        f *= 2
    return total / norm
