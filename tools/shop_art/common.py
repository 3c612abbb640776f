"""Shared drawing pieces of the shop's item art: colours, outlines and small emblems.

Every function returns SVG markup (a string) drawn in the caller's coordinates."""

import math

# Item colours: each a fill and the darker outline that goes with it.
COLOURS = {
    "pink": "#FF6F91", "sky": "#5EC8F2", "sun": "#FFC933", "green": "#4CC26A",
    "purple": "#9B6BE0", "orange": "#FF8A3D", "red": "#F25C54", "teal": "#2EC4B6",
    "blue": "#4A7BE0", "berry": "#E04FB0", "white": "#FFFFFF", "night": "#3A3A5A",
    "gold": "#E8B422", "mint": "#9BE8C8", "lilac": "#C9A8F5", "brown": "#A0683C",
    "peach": "#FFB88A", "silver": "#C8D0DC", "lemon": "#FFF07A", "rose": "#FFB3C7",
}


def hexrgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def shade(c, k):
    """c darkened (k < 1) or lightened towards white (k > 1)."""
    r, g, b = hexrgb(c)
    if k <= 1:
        r, g, b = (int(v * k) for v in (r, g, b))
    else:
        t = k - 1
        r, g, b = (int(v + (255 - v) * t) for v in (r, g, b))
    return "#%02X%02X%02X" % (max(0, min(255, r)), max(0, min(255, g)), max(0, min(255, b)))


def line(c):
    """The soft outline of a fill: the same hue, much darker."""
    if c.upper() in ("#FFFFFF", "#FFF07A", "#C8D0DC"):
        return "#8A8AA0"
    return shade(c, 0.55)


def col(name):
    return COLOURS.get(name, name)


def style(fill, w=3.5):
    fill = col(fill)
    return f'fill="{fill}" stroke="{line(fill)}" stroke-width="{w}" stroke-linejoin="round" stroke-linecap="round"'


def f(v):
    return ("%.1f" % v).rstrip("0").rstrip(".")


def star_path(cx, cy, r, points=5, inner=0.45, rot=-90):
    pts = []
    for i in range(points * 2):
        rr = r if i % 2 == 0 else r * inner
        a = math.radians(rot + i * 180 / points)
        pts.append(f"{f(cx + rr * math.cos(a))} {f(cy + rr * math.sin(a))}")
    return "M" + " L".join(pts) + " Z"


def heart_path(cx, cy, s):
    # a heart of width about 2s, its point at the bottom
    return (f"M{f(cx)} {f(cy + s * 0.9)} C{f(cx - s * 1.3)} {f(cy + s * 0.1)} {f(cx - s * 0.9)} {f(cy - s * 0.95)} "
            f"{f(cx)} {f(cy - s * 0.35)} C{f(cx + s * 0.9)} {f(cy - s * 0.95)} {f(cx + s * 1.3)} {f(cy + s * 0.1)} "
            f"{f(cx)} {f(cy + s * 0.9)} Z")


def emblem(kind, cx, cy, s, fill, w=2.5):
    """A small motif of size about 2s: the part of an item that makes its shape its own."""
    fill = col(fill)
    st = style(fill, w)
    if kind == "star":
        return f'<path d="{star_path(cx, cy, s)}" {st}/>'
    if kind == "heart":
        return f'<path d="{heart_path(cx, cy, s)}" {st}/>'
    if kind == "flower":
        out = []
        for i in range(5):
            a = math.radians(i * 72 - 90)
            out.append(f'<circle cx="{f(cx + s * 0.62 * math.cos(a))}" cy="{f(cy + s * 0.62 * math.sin(a))}" r="{f(s * 0.45)}" {st}/>')
        out.append(f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(s * 0.38)}" {style("#FFC933", w)}/>')
        return "".join(out)
    if kind == "dots":
        return "".join(f'<circle cx="{f(cx + dx * s)}" cy="{f(cy + dy * s)}" r="{f(s * 0.34)}" {st}/>'
                       for dx, dy in ((-0.6, 0.3), (0.6, 0.3), (0, -0.55)))
    if kind == "moon":
        # a crescent: round on the left, its inner edge a flatter arc back to the top
        return (f'<path d="M{f(cx + s * 0.3)} {f(cy - s)} A{f(s)} {f(s)} 0 1 0 {f(cx + s * 0.3)} {f(cy + s)} '
                f'A{f(s * 1.3)} {f(s * 1.3)} 0 0 1 {f(cx + s * 0.3)} {f(cy - s)} Z" {st}/>')
    if kind == "gem":
        return (f'<path d="M{f(cx - s)} {f(cy - s * 0.3)} L{f(cx - s * 0.5)} {f(cy - s * 0.85)} L{f(cx + s * 0.5)} {f(cy - s * 0.85)} '
                f'L{f(cx + s)} {f(cy - s * 0.3)} L{f(cx)} {f(cy + s)} Z" {st}/>'
                f'<path d="M{f(cx - s)} {f(cy - s * 0.3)} H{f(cx + s)}" fill="none" stroke="{line(fill)}" stroke-width="{w}"/>'
                f'<circle cx="{f(cx - s * 0.35)}" cy="{f(cy - s * 0.5)}" r="{f(s * 0.15)}" fill="#FFFFFF"/>')
    if kind == "clover":
        out = [f'<circle cx="{f(cx + dx * s * 0.5)}" cy="{f(cy + dy * s * 0.5)}" r="{f(s * 0.5)}" {st}/>'
               for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0))]
        out.append(f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(s * 0.3)}" fill="{shade(fill, 0.8)}"/>')
        return "".join(out)
    if kind == "bolt":
        return (f'<path d="M{f(cx + s * 0.2)} {f(cy - s)} L{f(cx - s * 0.6)} {f(cy + s * 0.15)} L{f(cx - s * 0.05)} {f(cy + s * 0.15)} '
                f'L{f(cx - s * 0.3)} {f(cy + s)} L{f(cx + s * 0.6)} {f(cy - s * 0.2)} L{f(cx + s * 0.05)} {f(cy - s * 0.2)} Z" {st}/>')
    if kind == "sun":
        rays = "".join(
            f'<path d="M{f(cx + s * 0.7 * math.cos(math.radians(a)))} {f(cy + s * 0.7 * math.sin(math.radians(a)))} '
            f'L{f(cx + s * 1.05 * math.cos(math.radians(a)))} {f(cy + s * 1.05 * math.sin(math.radians(a)))}" '
            f'stroke="{line(fill)}" stroke-width="{w + 1}" stroke-linecap="round"/>' for a in range(0, 360, 45))
        return rays + f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(s * 0.55)}" {st}/>'
    if kind == "drop":
        return (f'<path d="M{f(cx)} {f(cy - s)} C{f(cx + s * 0.4)} {f(cy - s * 0.3)} {f(cx + s * 0.8)} {f(cy + s * 0.1)} '
                f'{f(cx + s * 0.8)} {f(cy + s * 0.4)} A{f(s * 0.8)} {f(s * 0.6)} 0 0 1 {f(cx - s * 0.8)} {f(cy + s * 0.4)} '
                f'C{f(cx - s * 0.8)} {f(cy + s * 0.1)} {f(cx - s * 0.4)} {f(cy - s * 0.3)} {f(cx)} {f(cy - s)} Z" {st}/>')
    if kind == "note":
        return (f'<ellipse cx="{f(cx - s * 0.3)}" cy="{f(cy + s * 0.6)}" rx="{f(s * 0.42)}" ry="{f(s * 0.32)}" {st}/>'
                f'<path d="M{f(cx + s * 0.1)} {f(cy + s * 0.55)} V{f(cy - s)} Q{f(cx + s * 0.5)} {f(cy - s * 0.6)} {f(cx + s * 0.8)} {f(cy - s * 0.3)}" '
                f'fill="none" stroke="{line(fill)}" stroke-width="{w + 1.5}" stroke-linecap="round"/>')
    if kind == "bow":
        return (f'<path d="M{f(cx)} {f(cy)} L{f(cx - s)} {f(cy - s * 0.6)} L{f(cx - s)} {f(cy + s * 0.6)} Z" {st}/>'
                f'<path d="M{f(cx)} {f(cy)} L{f(cx + s)} {f(cy - s * 0.6)} L{f(cx + s)} {f(cy + s * 0.6)} Z" {st}/>'
                f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(s * 0.3)}" {st}/>')
    if kind == "paw":
        out = [f'<ellipse cx="{f(cx)}" cy="{f(cy + s * 0.3)}" rx="{f(s * 0.55)}" ry="{f(s * 0.45)}" {st}/>']
        for dx, dy in ((-0.7, -0.3), (-0.25, -0.75), (0.25, -0.75), (0.7, -0.3)):
            out.append(f'<circle cx="{f(cx + dx * s)}" cy="{f(cy + dy * s)}" r="{f(s * 0.22)}" {st}/>')
        return "".join(out)
    if kind == "snow":
        out = []
        for a in (0, 60, 120):
            r = math.radians(a)
            out.append(f'<path d="M{f(cx - s * math.cos(r))} {f(cy - s * math.sin(r))} L{f(cx + s * math.cos(r))} {f(cy + s * math.sin(r))}" '
                       f'stroke="{line(fill)}" stroke-width="{w + 2.5}" stroke-linecap="round"/>'
                       f'<path d="M{f(cx - s * math.cos(r))} {f(cy - s * math.sin(r))} L{f(cx + s * math.cos(r))} {f(cy + s * math.sin(r))}" '
                       f'stroke="{fill}" stroke-width="{w}" stroke-linecap="round"/>')
        return "".join(out)
    raise ValueError(kind)


EMBLEMS = ["star", "heart", "flower", "dots", "moon", "gem", "clover", "bolt", "sun", "drop", "note", "bow", "paw", "snow"]


def svg_doc(width, height, body, defs="", comment=""):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<!-- {comment}\n     Made by tools/make_shop_art.py: change the script, not this file. -->\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="0 0 {width} {height}">\n'
            f'  <defs>{defs}</defs>\n{body}</svg>\n')
