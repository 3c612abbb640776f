"""The stable's decorations, drawn in stable.svg's coordinates (the 1280 x 800 stage): wallpapers,
floors, windows, lamps, plants and hay racks. Item 1 of each is the plain stable of stable.svg."""

from common import col, emblem, line, shade, star_path, heart_path, style

COUNTS = {1: 9, 2: 9, 3: 9, 4: 9, 5: 9, 6: 5}
ANCHORS = {1: (0, 0), 2: (0, 585), 3: (1000, 320), 4: (560, 172), 5: (1188, 780), 6: (1060, 520)}
ICON_BOX = {1: (380, 200, 620, 440), 2: (380, 600, 620, 800), 3: (846, 150, 1154, 500), 4: (440, 172, 680, 372),
            5: (1090, 560, 1286, 790), 6: (915, 400, 1205, 580)}
DEFAULT_ART = {1: "stable.svg#wall_wood", 2: "stable.svg#floor_straw", 3: "stable.svg#window_wood",
               4: "stable.svg#lamp_lantern", 5: "stable.svg#plants_pots", 6: "stable.svg#hayrack_wood"}
# What the plain stable has beside an item 1, as a part of its own (name, art, the point it stands
# on): the little cactus on the window sill moves on its own when tapped.
DEFAULT_PARTS = {5: [("cactus", "stable.svg#plants_sill", (908, 440))]}

# Categories whose buttons show a square piece of the item instead of the whole of it.
SWATCHED = (1, 2)
# The plain stable's pot plants stand in two places (one on the window sill): their button shows
# the big pot alone.
PLANTS_ICON = ('<path d="M48 88 C26 76 30 52 42 46 C42 60 44 74 48 88 Z" fill="#8ED46B" stroke="#3E6A2E" stroke-width="3"/>'
               '<path d="M48 88 C70 76 66 52 54 46 C54 60 52 74 48 88 Z" fill="#8ED46B" stroke="#3E6A2E" stroke-width="3"/>'
               '<path d="M48 88 C40 66 42 40 50 30 C58 44 58 66 48 88 Z" fill="#6CC05A" stroke="#3E6A2E" stroke-width="3"/>'
               '<circle cx="30" cy="44" r="8" fill="#FF6F91" stroke="#B8405E" stroke-width="2.5"/>'
               '<circle cx="66" cy="42" r="8" fill="#FF6F91" stroke="#B8405E" stroke-width="2.5"/>'
               '<circle cx="50" cy="24" r="8" fill="#FFFFFF" stroke="#8A8AA0" stroke-width="2.5"/>'
               '<path d="M24 84 H72 L66 112 H30 Z" fill="#E0784A" stroke="#8A3A1E" stroke-width="3.5" stroke-linejoin="round"/>'
               '<rect x="20" y="78" width="56" height="10" rx="4" fill="#E0784A" stroke="#8A3A1E" stroke-width="3"/>')


def swatch(cat, item):
    pid = f"sw_pat_{item}" if cat == 1 else f"sf_pat_{item}"
    return f'<rect x="2" y="2" width="92" height="92" rx="20" fill="url(#{pid})" stroke="#8A5A34" stroke-width="4"/>'


def default_swatch(cat):
    if cat == 1:
        return ('<rect x="2" y="2" width="92" height="92" rx="20" fill="#C98B55" stroke="#8A5A34" stroke-width="4"/>'
                '<path d="M34 4 V92 M64 4 V92" stroke="#9C6638" stroke-width="4"/>')
    return ('<rect x="2" y="2" width="92" height="92" rx="20" fill="#F2D27A" stroke="#B8912E" stroke-width="4"/>'
            '<path d="M16 30 l22 -8 M50 56 l26 6 M20 74 l20 -10 M60 24 l18 10" stroke="#D1A742" stroke-width="5" stroke-linecap="round"/>')


WALL = ("M0 0 H1280 V600 H0 Z M70 250 Q70 230 90 230 H290 Q310 230 310 250 V440 H70 Z "
        "M880 220 H1120 V420 H880 Z")


def pattern(pid, size, bg, motif):
    return (f'<pattern id="{pid}" patternUnits="userSpaceOnUse" width="{size}" height="{size}">'
            f'<rect width="{size}" height="{size}" fill="{bg}"/>{motif}</pattern>')


def wallpaper(i, bg, kind, fg):
    bg, fg = col(bg), col(fg)
    pid = f"sw_pat_{i}"
    if kind == "stripes":
        motif = f'<rect x="0" y="0" width="40" height="120" fill="{fg}" fill-opacity="0.7"/>'
    elif kind == "checks":
        motif = f'<rect width="60" height="60" fill="{fg}" fill-opacity="0.45"/><rect x="60" y="60" width="60" height="60" fill="{fg}" fill-opacity="0.45"/>'
    else:
        motif = emblem(kind, 30, 30, 16, fg) + emblem(kind, 90, 90, 12, shade(fg, 1.3))
    defs = pattern(pid, 120, bg, motif)
    body = (f'<g clip-path="url(#sw_wall)"><rect x="0" y="0" width="1280" height="600" fill="url(#{pid})"/>'
            f'<rect x="0" y="520" width="1280" height="80" fill="{shade(bg, 0.8)}"/>'
            f'<path d="M0 520 H1280" stroke="{line(bg)}" stroke-width="5"/></g>'
            f'<path d="M70 440 V250 Q70 230 90 230 H290 Q310 230 310 250 V440" fill="none" stroke="{line(bg)}" stroke-width="6"/>'
            f'<path d="M880 220 H1120 V420 H880 Z" fill="none" stroke="{line(bg)}" stroke-width="6"/>')
    return body, defs


def floor(i, bg, kind, fg):
    bg, fg = col(bg), col(fg)
    pid = f"sf_pat_{i}"
    if kind == "planks":
        motif = (f'<rect width="160" height="40" fill="{shade(bg, 0.9)}"/><path d="M0 40 H160 M80 0 V40 M0 0 H160" '
                 f'stroke="{line(bg)}" stroke-width="3"/><path d="M40 40 V80 M120 40 V80 M0 80 H160" stroke="{line(bg)}" stroke-width="3"/>')
        size = 80
        defs = (f'<pattern id="{pid}" patternUnits="userSpaceOnUse" width="160" height="80">'
                f'<rect width="160" height="80" fill="{bg}"/>{motif}</pattern>')
    else:
        size = 100
        if kind == "checks":
            motif = f'<rect width="50" height="50" fill="{fg}"/><rect x="50" y="50" width="50" height="50" fill="{fg}"/>'
        elif kind == "stones":
            motif = (f'<ellipse cx="25" cy="25" rx="22" ry="16" {style(fg, 3)}/><ellipse cx="75" cy="70" rx="20" ry="15" {style(fg, 3)}/>')
        elif kind == "rainbow":
            motif = "".join(f'<rect x="0" y="{k * 100 / 6:.1f}" width="100" height="{100 / 6 + 0.5:.1f}" fill="{c}" fill-opacity="0.85"/>'
                            for k, c in enumerate(("#F25C54", "#FF8A3D", "#FFC933", "#4CC26A", "#5EC8F2", "#9B6BE0")))
        else:
            motif = emblem(kind, 30, 30, 13, fg) + emblem(kind, 80, 78, 10, fg)
        defs = pattern(pid, size, bg, motif)
    body = (f'<rect x="0" y="585" width="1280" height="215" fill="url(#{pid})"/>'
            f'<rect x="0" y="585" width="1280" height="16" fill="{shade(bg, 0.75)}"/>')
    return body, defs


def window(kind, c, d):
    c, d = col(c), col(d)
    ln = line(c)
    out = ""
    if kind == "arch":
        out += f'<path d="M858 444 V250 C858 150 1142 150 1142 250 V444 Z M880 420 V250 C880 190 1120 190 1120 250 V420 Z" fill-rule="evenodd" {style(c, 4)}/>'
    else:
        out += f'<path d="M858 196 H1142 V444 H858 Z M880 220 V420 H1120 V220 Z" fill-rule="evenodd" {style(c, 4)}/>'
    out += f'<rect x="992" y="220" width="16" height="200" {style(c, 3)}/><rect x="880" y="312" width="240" height="16" {style(c, 3)}/>'
    out += f'<path d="M905 400 L975 240 L1000 240 L930 400 Z" fill="#FFFFFF" fill-opacity="0.35"/>'
    if kind == "curtains":
        out += f'<path d="M846 180 H920 C900 260 920 360 900 460 H846 Z" {style(d)}/><path d="M1154 180 H1080 C1100 260 1080 360 1100 460 H1154 Z" {style(d)}/>'
        out += f'<rect x="836" y="172" width="328" height="16" rx="8" {style("#8A5A34", 3)}/>'
        out += emblem("dots", 874, 300, 12, "#FFFFFF") + emblem("dots", 1126, 300, 12, "#FFFFFF")
    elif kind == "shutters":
        for x in (800, 1146):
            out += f'<rect x="{x}" y="196" width="54" height="248" rx="6" {style(d)}/>'
            out += "".join(f'<path d="M{x + 8} {y} H{x + 46}" stroke="{line(d)}" stroke-width="4"/>' for y in range(222, 440, 26))
            out += emblem("heart", x + 27, 210, 8, "#FFFFFF")
    elif kind == "flowerbox":
        out += f'<rect x="850" y="436" width="300" height="40" rx="8" {style(d)}/>'
        for k, x in enumerate(range(874, 1140, 42)):
            out += f'<path d="M{x} 436 V410" stroke="#3E6A2E" stroke-width="5"/>' + emblem("flower", x, 404, 14, ("#FF6F91", "#FFC933", "#FFFFFF")[k % 3])
    elif kind == "bunting":
        out += f'<path d="M858 200 Q1000 250 1142 200" fill="none" stroke="{line(d)}" stroke-width="4"/>'
        for k, x in enumerate(range(876, 1140, 36)):
            y = 200 + 50 * (1 - ((x - 1000) / 142) ** 2) * 0.5
            cc = ("#FF6F91", "#FFC933", "#5EC8F2", "#4CC26A")[k % 4]
            out += f'<path d="M{x - 14} {y:.0f} L{x + 14} {y:.0f} L{x} {y + 30:.0f} Z" {style(cc, 3)}/>'
    elif kind == "stars":
        for k, x in enumerate(range(870, 1140, 45)):
            out += emblem("star", x, 196 + (k % 2) * 14, 14, d)
    elif kind == "heart":
        out += f'<path d="{heart_path(1000, 168, 34)}" {style(d)}/>'
        out += f'<rect x="846" y="436" width="308" height="22" rx="6" {style(d, 3)}/>'
    elif kind == "snow":
        out += f'<path d="M858 200 C900 180 960 190 1000 186 C1050 180 1100 188 1142 200 L1142 214 C1100 204 900 204 858 214 Z" {style("#FFFFFF", 3)}/>'
        out += emblem("snow", 880, 250, 12, d) + emblem("snow", 1100, 380, 12, d)
        out += f'<rect x="846" y="436" width="308" height="22" rx="6" {style("#FFFFFF", 3)}/>'
    if kind == "arch":
        out += f'<rect x="846" y="436" width="308" height="22" rx="6" {style(d, 3)}/>' + emblem("sun", 1000, 190, 16, d)
    return out, ""


def lamp(kind, c, d):
    c, d = col(c), col(d)
    glow = f'<circle cx="560" cy="270" r="110" fill="{shade(c, 1.5)}" fill-opacity="0.35"/>'
    cord = '<path d="M560 172 V{end}" stroke="#5A3A1E" stroke-width="6" stroke-linecap="round"/>'
    if kind == "star":
        return glow + cord.format(end=212) + f'<path d="{star_path(560, 262, 54)}" {style(c)}/>' + f'<circle cx="560" cy="266" r="14" fill="#FFFFFF" fill-opacity="0.8"/>', ""
    if kind == "moon":
        return glow + cord.format(end=208) + emblem("moon", 560, 262, 52, c) + emblem("star", 596, 226, 10, d), ""
    if kind == "paper":
        return (glow + cord.format(end=200) + f'<ellipse cx="560" cy="262" rx="58" ry="62" {style(c)}/>'
                + "".join(f'<path d="M{560 - w} {262 + y} H{560 + w}" stroke="{line(c)}" stroke-width="3"/>'
                          for y, w in ((-30, 48), (0, 58), (30, 48)))
                + f'<rect x="536" y="196" width="48" height="10" rx="4" {style(d, 3)}/><rect x="536" y="318" width="48" height="10" rx="4" {style(d, 3)}/>'), ""
    if kind == "chandelier":
        out = glow + cord.format(end=232) + f'<path d="M488 252 C500 290 620 290 632 252" fill="none" stroke="{c}" stroke-width="9" stroke-linecap="round"/>'
        for x in (488, 524, 560, 596, 632):
            y = 252 if x in (488, 632) else 274
            out += (f'<rect x="{x - 7}" y="{y - 34}" width="14" height="30" rx="3" {style("#FFFFFF", 3)}/>'
                    f'<path d="M{x} {y - 52} C{x + 8} {y - 44} {x + 6} {y - 36} {x} {y - 36} C{x - 6} {y - 36} {x - 8} {y - 44} {x} {y - 52} Z" fill="#FFC933"/>'
                    f'<ellipse cx="{x}" cy="{y}" rx="14" ry="6" {style(c, 3)}/>')
        return out + emblem("gem", 560, 300, 10, d), ""
    if kind == "disco":
        out = glow + cord.format(end=212) + f'<circle cx="560" cy="262" r="50" {style(c)}/>'
        for y in (232, 252, 272, 292):
            out += f'<path d="M{560 - 46} {y} H{560 + 46}" stroke="{line(c)}" stroke-width="2.5"/>'
        for x in (530, 560, 590):
            out += f'<path d="M{x} 214 V310" stroke="{line(c)}" stroke-width="2.5"/>'
        return out + emblem("star", 540, 240, 8, "#FFFFFF") + emblem("star", 586, 282, 6, d), ""
    if kind == "tulip":
        return (glow + cord.format(end=214) + f'<path d="M510 230 L530 260 L545 226 L560 262 L575 226 L590 260 L610 230 C616 290 590 312 560 312 C530 312 504 290 510 230 Z" {style(c)}/>'
                + f'<circle cx="560" cy="320" r="10" fill="#FFF07A" stroke="{line(d)}" stroke-width="3"/>'), ""
    if kind == "cloud":
        out = glow + cord.format(end=216)
        for x, y, r in ((530, 262, 34), (572, 250, 40), (606, 272, 28), (552, 282, 30)):
            out += f'<circle cx="{x}" cy="{y}" r="{r}" {style(c)}/>'
        out += "".join(f'<circle cx="{x}" cy="{y}" r="{r - 5}" fill="{c}"/>' for x, y, r in ((530, 262, 34), (572, 250, 40), (606, 272, 28), (552, 282, 30)))
        return out + emblem("drop", 540, 330, 8, d) + emblem("drop", 580, 336, 8, d), ""
    if kind == "string":
        out = '<path d="M420 200 Q560 280 700 200" fill="none" stroke="#3E6A2E" stroke-width="5"/><path d="M560 172 V240" stroke="#5A3A1E" stroke-width="6"/>'
        for k, x in enumerate(range(436, 700, 30)):
            y = 200 + 80 * (1 - ((x - 560) / 140) ** 2) * 0.5
            cc = ("#FF6F91", "#FFC933", "#5EC8F2", "#4CC26A", "#9B6BE0")[k % 5]
            out += f'<circle cx="{x}" cy="{y + 10:.0f}" r="22" fill="{cc}" fill-opacity="0.25"/><ellipse cx="{x}" cy="{y + 14:.0f}" rx="9" ry="13" {style(cc, 3)}/>'
        return out, ""
    raise ValueError(kind)


def plant(kind, pot, c):
    pot, c = col(pot), col(c)
    out = ""
    leaf = style("#6CC05A", 3.5)
    stem = '<path d="M{x1} {y1} C{cx} {cy} {x2} {y2} {x2} {y2}" fill="none" stroke="#3E8A3A" stroke-width="7" stroke-linecap="round"/>'
    if kind == "sunflower":
        out += stem.format(x1=1188, y1=730, cx=1180, cy=660, x2=1188, y2=600)
        out += f'<path d="M1188 680 C1150 660 1140 640 1150 630 C1170 640 1184 660 1188 680 Z" {leaf}/>'
        for k in range(12):
            out += f'<ellipse cx="1188" cy="560" rx="10" ry="26" {style(c, 3)} transform="rotate({k * 30} 1188 590)"/>'
        out += f'<circle cx="1188" cy="590" r="22" {style("#8A5A34", 3)}/>'
    elif kind == "cactus":
        out += (f'<rect x="1166" y="580" width="44" height="150" rx="22" {leaf}/><path d="M1166 660 H1146 V610 C1146 596 1130 596 1130 610 V676 H1166" {leaf}/>'
                f'<path d="M1210 640 H1232 V600 C1232 586 1248 586 1248 600 V656 H1210" {leaf}/>' + emblem("flower", 1188, 578, 14, c))
    elif kind == "tulips":
        for x, h in ((1150, 610), (1188, 590), (1226, 614)):
            out += stem.format(x1=1188, y1=730, cx=x, cy=680, x2=x, y2=h + 20)
            out += f'<path d="M{x - 18} {h} L{x - 9} {h + 10} L{x} {h - 4} L{x + 9} {h + 10} L{x + 18} {h} C{x + 20} {h + 30} {x - 20} {h + 30} {x - 18} {h} Z" {style(c, 3)}/>'
    elif kind == "tree":
        out += f'<path d="M1182 730 V640 H1194 V730 Z" {style("#8A5A34", 3)}/>'
        for x, y, r in ((1188, 590, 50), (1150, 620, 34), (1226, 620, 34)):
            out += f'<circle cx="{x}" cy="{y}" r="{r}" {leaf}/>'
        out += "".join(f'<circle cx="{x}" cy="{y}" r="9" {style(c, 3)}/>' for x, y in ((1170, 580), (1206, 600), (1150, 626), (1226, 630), (1190, 616)))
    elif kind == "fern":
        for ang in (-50, -25, 0, 25, 50):
            out += (f'<path d="M1188 730 C1170 680 1170 630 1188 580 C1206 630 1206 680 1188 730 Z" {style(c, 3)} transform="rotate({ang} 1188 730)"/>'
                    f'<path d="M1188 726 V590" stroke="{line(c)}" stroke-width="3" transform="rotate({ang} 1188 730)"/>')
    elif kind == "roses":
        for x, y in ((1160, 620), (1214, 612), (1188, 584)):
            out += stem.format(x1=1188, y1=730, cx=x, cy=680, x2=x, y2=y + 10)
            out += f'<circle cx="{x}" cy="{y}" r="22" {style(c, 3)}/><path d="M{x - 10} {y} C{x - 10} {y - 12} {x + 10} {y - 12} {x + 10} {y} C{x + 10} {y + 8} {x - 4} {y + 8} {x - 2} {y - 2}" fill="none" stroke="{line(c)}" stroke-width="3"/>'
            out += f'<path d="M{x - 2} {y + 40} C{x - 30} {y + 30} {x - 30} {y + 50} {x - 2} {y + 46} Z" {leaf}/>'
    elif kind == "lavender":
        for x in (1150, 1170, 1190, 1210, 1230):
            top = 596 + abs(x - 1190) * 0.6
            out += f'<path d="M1188 730 L{x} {top + 40}" stroke="#3E8A3A" stroke-width="5"/>'
            out += "".join(f'<ellipse cx="{x}" cy="{top + k * 12}" rx="7" ry="8" {style(c, 2.5)}/>' for k in range(4))
    elif kind == "mushroom":
        out += f'<rect x="1170" y="640" width="36" height="90" rx="14" {style("#FFF6E3", 3)}/>'
        out += f'<path d="M1120 650 C1120 580 1256 580 1256 650 Z" {style(c)}/>'
        out += "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#FFFFFF"/>' for x, y, r in ((1160, 626, 10), (1200, 608, 12), (1232, 632, 8)))
    out += f'<path d="M1124 716 H1252 L1236 790 H1140 Z" {style(pot)}/><rect x="1116" y="704" width="144" height="22" rx="8" {style(pot)}/>'
    out += emblem({"sunflower": "sun", "cactus": "star", "tulips": "heart", "tree": "clover", "fern": "drop",
                   "roses": "heart", "lavender": "moon", "mushroom": "dots"}[kind], 1188, 756, 13, "#FFFFFF")
    return out, ""


def hayrack(kind, c, d):
    c, d = col(c), col(d)
    out = (f'<rect x="930" y="480" width="260" height="92" rx="8" {style(shade(c, 0.7))}/>'
           f'<path d="M926 478 C950 440 990 452 1010 444 C1040 432 1080 446 1110 440 C1140 434 1170 450 1194 478 Z" {style("#F2D27A", 4)}/>')
    out += f'<rect x="922" y="474" width="276" height="18" rx="6" {style(c, 4)}/>'
    out += "".join(f'<rect x="{x}" y="490" width="14" height="78" rx="4" {style(shade(c, 1.2), 3)}/>' for x in range(948, 1200, 34))
    out += f'<rect x="922" y="560" width="276" height="16" rx="6" {style(c, 4)}/>'
    if kind == "apples":
        out += "".join(f'<circle cx="{x}" cy="{y}" r="15" {style("#F25C54", 3)}/><path d="M{x} {y - 14} l4 -8" stroke="#3E8A3A" stroke-width="4"/>'
                       for x, y in ((990, 452), (1060, 444), (1130, 448)))
    elif kind == "carrots":
        out += "".join(f'<path d="M{x} {y} L{x + 40} {y - 14} L{x + 38} {y + 2} Z" {style("#FF8A3D", 3)}/><path d="M{x + 40} {y - 8} l12 -10 M{x + 40} {y - 8} l14 0" stroke="#3E8A3A" stroke-width="4"/>'
                       for x, y in ((970, 456), (1050, 448), (1120, 452)))
    elif kind == "flowers":
        out += "".join(emblem("flower", x, y, 14, cc) for x, y, cc in ((960, 456, "#FF6F91"), (1020, 444, "#FFFFFF"), (1080, 442, "#FFC933"), (1150, 450, "#9B6BE0")))
    elif kind == "sign":
        out += f'<rect x="1010" y="520" width="100" height="50" rx="10" {style(d)}/>' + emblem("heart", 1060, 545, 16, "#FFFFFF")
    return out, ""


def items():
    wardrobe = {
        1: [("lilac", "star", "white"), ("mint", "flower", "pink"), ("rose", "heart", "red"), ("sky", "stripes", "white"),
            ("lemon", "sun", "orange"), ("night", "moon", "sun"), ("green", "clover", "white"), ("peach", "checks", "white")],
        2: [("#D8B48A", "planks", ""), ("white", "checks", "pink"), ("#8ED46B", "flower", "white"), ("blue", "star", "sun"),
            ("#B8B8C8", "stones", "#D8D8E8"), ("white", "rainbow", ""), ("mint", "dots", "teal"), ("#F2D27A", "heart", "red")],
        3: [("curtains", "white", "pink"), ("shutters", "sky", "blue"), ("flowerbox", "white", "green"), ("bunting", "sun", "brown"),
            ("stars", "night", "sun"), ("heart", "pink", "red"), ("snow", "blue", "sky"), ("arch", "green", "sun")],
        4: [("star", "sun", "white"), ("moon", "lemon", "sun"), ("paper", "red", "gold"), ("chandelier", "gold", "sky"),
            ("disco", "silver", "pink"), ("tulip", "pink", "sun"), ("cloud", "white", "sky"), ("string", "white", "white")],
        5: [("sunflower", "orange", "sun"), ("cactus", "sky", "pink"), ("tulips", "sun", "red"), ("tree", "white", "red"),
            ("fern", "purple", "green"), ("roses", "white", "red"), ("lavender", "pink", "purple"), ("mushroom", "green", "red")],
        6: [("apples", "red", "white"), ("carrots", "blue", "white"), ("flowers", "green", "white"), ("sign", "purple", "pink")],
    }
    makers = {1: wallpaper, 2: floor}
    out = {}
    for cat, args in wardrobe.items():
        assert len(args) == COUNTS[cat] - 1, cat
        looks = []
        for i, a in enumerate(args):
            if cat in makers:
                looks.append(makers[cat](i + 2, *a))
            else:
                looks.append({3: window, 4: lamp, 5: plant, 6: hayrack}[cat](*a))
        out[cat] = [(i + 2, body, defs) for i, (body, defs) in enumerate(looks)]
    return out
