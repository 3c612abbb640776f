"""A small layered synthesiser for the game's effects.

An effect is a list of layers mixed into one mono buffer. Each layer is a
tone, a bell (inharmonic partials), a filtered noise or a voice (a pulse
source through formant resonators), shaped by an amplitude envelope and
optionally repeated ("hits") or scattered at random (seeded) times. All
contours are lists of [seconds, value] points; frequencies glide on a log
scale, amplitudes linearly.
"""
import math
import random
from array import array

RATE = 44100
TWO_PI = 2 * math.pi
EDGE_S = 0.002


class Contour:
    """Piecewise contour over time; a plain number is a constant."""

    def __init__(self, points, log=False):
        if isinstance(points, (int, float)):
            points = [[0, points]]
        self.pts = [(float(t), float(v)) for t, v in points]
        self.log = log
        if log:
            self.pts = [(t, math.log(v)) for t, v in self.pts]
        self.constant = len(self.pts) == 1

    def at(self, t):
        pts = self.pts
        if t <= pts[0][0]:
            v = pts[0][1]
        elif t >= pts[-1][0]:
            v = pts[-1][1]
        else:
            for (t0, v0), (t1, v1) in zip(pts, pts[1:]):
                if t <= t1:
                    v = v0 + (v1 - v0) * (t - t0) / (t1 - t0) if t1 > t0 else v1
                    break
        return math.exp(v) if self.log else v

    def render(self, n, step=1):
        """Values for n samples, evaluated every `step` samples and held."""
        if self.constant:
            v = self.at(0)
            return [v] * n
        out = []
        for i in range(0, n, step):
            v = self.at(i / RATE)
            out.extend([v] * min(step, n - i))
        return out


def envelope(layer, n):
    env = Contour(layer.get("env", [[0, 1]])).render(n, 8)
    tau = layer.get("decay")
    if tau:
        k = math.exp(-1 / (tau * RATE))
        g = 1.0
        for i in range(n):
            env[i] *= g
            g *= k
    trem = layer.get("tremolo")
    if trem:
        rate, depth = trem
        w = TWO_PI * rate / RATE
        for i in range(n):
            env[i] *= 1 - depth * (0.5 - 0.5 * math.cos(w * i))
    return env


def _blep(t, dt):
    if t < dt:
        t /= dt
        return t + t - t * t - 1
    if t > 1 - dt:
        t = (t - 1) / dt
        return t * t + t + t + 1
    return 0.0


def oscillator(wave, freqs, vibrato=None, jitter=0.0, rng=None):
    n = len(freqs)
    out = [0.0] * n
    phase = 0.0
    vib_rate, vib_depth = vibrato if vibrato else (0, 0)
    drift = 0.0
    for i in range(n):
        f = freqs[i]
        if vib_depth:
            f *= 2 ** (vib_depth / 12 * math.sin(TWO_PI * vib_rate * i / RATE))
        if jitter:
            drift = drift * 0.999 + rng.uniform(-1, 1) * jitter * 0.001
            f *= 1 + drift
        dt = f / RATE
        if wave == "sine":
            out[i] = math.sin(TWO_PI * phase)
        elif wave == "triangle":
            out[i] = 1 - 4 * abs(phase - 0.5)
        elif wave == "saw":
            out[i] = 2 * phase - 1 - _blep(phase, dt)
        elif wave == "square":
            s = 1.0 if phase < 0.5 else -1.0
            out[i] = s + _blep(phase, dt) - _blep((phase + 0.5) % 1, dt)
        else:
            raise ValueError(f"unknown wave {wave}")
        phase += dt
        phase -= math.floor(phase)
    return out


def biquad(x, kind, freqs, q):
    """RBJ biquad; coefficients follow the frequency contour every 16 samples."""
    n = len(x)
    out = [0.0] * n
    x1 = x2 = y1 = y2 = 0.0
    b0 = b1 = b2 = a1 = a2 = 0.0
    last_f = None
    for i in range(n):
        if i % 16 == 0 and freqs[i] != last_f:
            last_f = f = min(freqs[i], RATE * 0.45)
            w = TWO_PI * f / RATE
            cw, alpha = math.cos(w), math.sin(w) / (2 * q)
            a0 = 1 + alpha
            if kind == "lowpass":
                b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
            elif kind == "highpass":
                b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
            elif kind == "bandpass":
                b0, b1, b2 = alpha, 0.0, -alpha
            else:
                raise ValueError(f"unknown filter {kind}")
            b0, b1, b2, a1, a2 = b0 / a0, b1 / a0, b2 / a0, -2 * cw / a0, (1 - alpha) / a0
        xi = x[i]
        y = b0 * xi + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, xi, y1, y
        out[i] = y
    return out


def apply_filter(x, filters, n):
    if not filters:
        return x
    for f in filters if isinstance(filters, list) else [filters]:
        freqs = Contour(f["freq"], log=True).render(n, 16)
        x = biquad(x, f["type"], freqs, f.get("q", 0.707))
        for _ in range(f.get("order", 1) - 1):
            x = biquad(x, f["type"], freqs, f.get("q", 0.707))
    return x


def noise(n, rng, colour="white"):
    if colour == "white":
        return [rng.uniform(-1, 1) for _ in range(n)]
    # Brown-ish noise: soft and warm, for wind and rubbing.
    out = [0.0] * n
    y = 0.0
    for i in range(n):
        y = y * 0.985 + rng.uniform(-1, 1) * 0.15
        out[i] = y
    return out


def render_layer(layer, rng, pitch=1.0):
    n = int(layer["dur"] * RATE)
    kind = layer["type"]
    if kind == "tone":
        freqs = [f * pitch for f in Contour(layer["freq"], log=True).render(n, 4)]
        x = oscillator(layer.get("wave", "sine"), freqs, layer.get("vibrato"))
        for ratio, amp in layer.get("harmonics", []):
            h = oscillator("sine", [f * ratio for f in freqs], layer.get("vibrato"))
            x = [a + amp * b for a, b in zip(x, h)]
    elif kind == "bell":
        base = Contour(layer["freq"], log=True).at(0) * pitch
        x = [0.0] * n
        for ratio, amp, tau in layer["partials"]:
            f = base * ratio
            if f >= RATE * 0.45:
                continue
            k = math.exp(-1 / (tau * RATE))
            w = TWO_PI * f / RATE
            g = amp
            ph = rng.uniform(0, TWO_PI) if layer.get("random_phase") else 0.0
            for i in range(n):
                x[i] += g * math.sin(w * i + ph)
                g *= k
    elif kind == "noise":
        x = noise(n, rng, layer.get("colour", "white"))
    elif kind == "voice":
        freqs = [f * pitch for f in Contour(layer["freq"], log=True).render(n, 4)]
        src = oscillator("saw", freqs, layer.get("vibrato"), layer.get("jitter", 0), rng)
        breath = layer.get("breath", 0)
        if breath:
            src = [s + breath * rng.uniform(-1, 1) for s in src]
        x = [0.0] * n
        for fm in layer["formants"]:
            band = biquad(src, "bandpass", Contour(fm["freq"], log=True).render(n, 16), fm.get("q", 5))
            g = fm.get("gain", 1)
            x = [a + g * b for a, b in zip(x, band)]
    else:
        raise ValueError(f"unknown layer type {kind}")
    x = apply_filter(x, layer.get("filter"), n)
    env = envelope(layer, n)
    # Every layer eases in and out over a couple of milliseconds: a layer
    # that starts or stops mid-wave would otherwise click.
    edge = min(int(EDGE_S * RATE), n // 2)
    for i in range(edge):
        w = i / edge
        env[i] *= w
        env[n - 1 - i] *= w
    g = layer.get("gain", 1.0)
    return [a * e * g for a, e in zip(x, env)]


def mix_into(out, x, at):
    start = int(at * RATE)
    end = min(len(out), start + len(x))
    for i in range(start, end):
        out[i] += x[i - start]


def render(effect, seed):
    """Mono float buffer of one effect description."""
    rng = random.Random(seed)
    total = int(effect["length"] * RATE)
    out = [0.0] * total
    for layer in effect["layers"]:
        start = layer.get("start", 0)
        if "hits" in layer:
            for hit in layer["hits"]:
                x = render_layer(layer, rng, hit.get("pitch", 1.0))
                g = hit.get("gain", 1.0)
                mix_into(out, [v * g for v in x], start + hit["at"])
        elif "scatter" in layer:
            sc = layer["scatter"]
            for _ in range(sc["count"]):
                at = rng.uniform(sc["from"], sc["to"])
                ratio = rng.choice(sc["pitches"])
                lo, hi = sc.get("gain", [1, 1])
                x = render_layer(layer, rng, ratio)
                g = rng.uniform(lo, hi)
                mix_into(out, [v * g for v in x], start + at)
        else:
            mix_into(out, render_layer(layer, rng), start)
    return array("f", out)
