"""The pony's outfit and make-up: one look per item of categories 1 to 13, drawn in horse.svg's
coordinates (the hooves stand on y 506 around x 300). Item 1 of each category is the default
look drawn in horse.svg (the natural mane and tail) or nothing."""

from common import col, emblem, f, line, shade, star_path, heart_path, style

# Items per category, item 1 included (the price tables start at item 2).
COUNTS = {1: 11, 2: 11, 3: 11, 4: 12, 5: 12, 6: 12, 7: 12, 8: 7, 9: 9, 10: 12, 11: 12, 12: 7, 13: 7}

# Where each slot's art is anchored (the slot's origin in the scene).
ANCHORS = {1: (420, 90), 2: (112, 290), 3: (255, 238), 4: (255, 240), 5: (470, 160), 6: (445, 75),
           7: (270, 470), 8: (470, 136), 9: (400, 262), 10: (250, 250), 11: (270, 500), 12: (470, 136),
           13: (445, 190)}

# The part of the picture an item button shows (x0, y0, x1, y1).
ICON_BOX = {1: (300, 55, 480, 270), 2: (40, 268, 140, 465), 3: (185, 215, 335, 395), 4: (145, 222, 368, 365),
            5: (360, 55, 580, 220), 6: (400, 0, 510, 80), 7: (132, 418, 218, 482), 8: (400, 100, 540, 175),
            9: (370, 230, 480, 310), 10: (60, 80, 300, 262), 11: (128, 462, 218, 522), 12: (400, 90, 530, 160),
            13: (405, 165, 470, 225)}

# Leg wraps and hoof shoes come in pairs far apart on the pony; their buttons show one of them on
# the near hind leg (drawn here as horse.svg draws it), framed by this box.
ONE_LEG_BOX = {7: (124, 394, 222, 512), 11: (124, 424, 222, 514)}


def leg(top):
    """The near hind leg below y `top` (its cut top edge has no outline)."""
    right = 208 - (top - 392) * 0.12
    side = f"C139 {top + 40} 144 460 146 488 L194 488 C198 458 {right - 2} {top + 30} {right} {top}"
    return (f'<path d="M140 {top} {side} Z" fill="url(#hi_leg)"/>'
            f'<path d="M140 {top} {side}" fill="none" stroke="#8A4F2A" stroke-width="4" stroke-linejoin="round" stroke-linecap="round"/>'
            '<path d="M142 484 L198 484 C202 493 202 501 199 507 L141 507 C138 501 138 493 142 484 Z" '
            'fill="#6C4834" stroke="#3E2314" stroke-width="4" stroke-linejoin="round"/>')


# Extras: slot -> companion symbols drawn on other layers (extra_N_1).
EXTRAS = {1: 1, 4: 1, 7: 1, 10: 1, 11: 1}

MANE_FRONT = ("M418 66 C440 58 466 64 478 82 C474 96 466 102 456 104 C452 96 446 90 440 88 C440 98 436 104 428 108 "
              "C426 100 424 94 420 90 C408 120 396 150 388 180 C380 210 372 240 362 268 C352 262 346 252 344 240 "
              "C336 250 326 256 314 258 C322 240 326 222 328 206 C318 212 308 214 298 212 C316 190 326 166 336 146 "
              "C328 146 320 142 314 136 C340 108 378 76 418 66 Z")
MANE_BACK = ("M404 70 C370 86 340 116 322 150 C314 148 306 146 300 140 C302 176 292 200 284 222 C294 226 304 226 "
             "312 222 C310 240 312 256 320 270 C332 260 340 250 344 236 Z")
TAIL = ("M118 272 C76 270 50 304 44 352 C40 396 52 430 76 456 C72 428 76 408 88 394 C86 424 96 446 116 462 "
        "C108 424 110 388 122 352 C128 330 134 306 138 286 Z")

DEFS = """
    <linearGradient id="hi_rainbow" x1="0" y1="0" x2="1" y2="1">
      <stop offset="0" stop-color="#FF6F91"/><stop offset="0.25" stop-color="#FFC933"/>
      <stop offset="0.5" stop-color="#4CC26A"/><stop offset="0.75" stop-color="#5EC8F2"/>
      <stop offset="1" stop-color="#9B6BE0"/>
    </linearGradient>
    <linearGradient id="hi_leg" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#D9925B"/><stop offset="1" stop-color="#E8AA73"/>
    </linearGradient>
    <linearGradient id="hi_glass" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#FFFFFF" stop-opacity="0.55"/><stop offset="1" stop-color="#FFFFFF" stop-opacity="0.15"/>
    </linearGradient>
"""


def hair_fill(c):
    return "url(#hi_rainbow)" if c == "rainbow" else col(c)


def hair_line(c):
    return "#6A4A8A" if c == "rainbow" else line(col(c))


def mane(c, emb, ec):
    fill, ln = hair_fill(c), hair_line(c)
    hi = "#FFFFFF" if c == "rainbow" else shade(col(c), 1.35)
    body = (f'<path d="{MANE_FRONT}" fill="{fill}" stroke="{ln}" stroke-width="3.5" stroke-linejoin="round"/>'
            f'<path d="M398 90 C380 120 364 156 352 196" fill="none" stroke="{hi}" stroke-width="4" stroke-linecap="round" stroke-opacity="0.8"/>'
            f'<path d="M436 72 C450 72 462 76 468 84" fill="none" stroke="{hi}" stroke-width="4" stroke-linecap="round" stroke-opacity="0.8"/>')
    for x, y in ((404, 86), (372, 142), (346, 206)):
        body += emblem(emb, x, y, 12, ec)
    back_fill = "url(#hi_rainbow)" if c == "rainbow" else shade(col(c), 0.8)
    back = f'<path d="{MANE_BACK}" fill="{back_fill}" stroke="{ln}" stroke-width="3.5" stroke-linejoin="round"/>'
    return body, [back]


def tail(c, emb, ec):
    fill, ln = hair_fill(c), hair_line(c)
    hi = "#FFFFFF" if c == "rainbow" else shade(col(c), 1.35)
    body = (f'<path d="{TAIL}" fill="{fill}" stroke="{ln}" stroke-width="3.5" stroke-linejoin="round"/>'
            f'<path d="M104 290 C80 310 68 344 66 384" fill="none" stroke="{hi}" stroke-width="4" stroke-linecap="round" stroke-opacity="0.8"/>'
            f'<path d="M120 310 C106 340 100 370 102 404" fill="none" stroke="{hi}" stroke-width="4" stroke-linecap="round" stroke-opacity="0.8"/>')
    body += emblem(emb, 122, 292, 18, ec)
    body += emblem(emb, 74, 372, 10, ec) + emblem(emb, 96, 430, 10, ec)
    return body, []


def saddle(kind, c, emb):
    c = col(c)
    s = style(c)
    dark = shade(c, 0.82)
    out = ""
    if kind == "pad":
        out += f'<path d="M184 250 C210 228 300 226 328 246 L324 306 C292 318 220 318 188 306 Z" {style(dark)}/>'
        for x in (192, 320):
            out += f'<path d="M{x} 306 V326" stroke="{line(c)}" stroke-width="4"/><circle cx="{x}" cy="332" r="8" {style("#FFC933", 3)}/>'
        out += f'<path d="M200 252 C220 236 290 234 312 250 L312 262 C288 252 222 254 200 264 Z" {s}/>'
    else:
        flap = ("M212 256 C238 264 284 264 302 256 L298 322 C278 334 234 334 216 322 Z" if kind == "english" else
                "M206 256 C236 266 288 266 308 256 L306 330 C294 326 290 340 278 336 C266 346 256 334 246 344 "
                "C236 334 226 344 214 334 C206 338 204 330 206 330 Z")
        out += f'<path d="M256 330 V378" stroke="#8A5A34" stroke-width="6" stroke-linecap="round"/>'
        out += f'<path d="M244 378 H268 L264 394 H248 Z" {style("#C8D0DC", 3)}/>'
        out += f'<path d="{flap}" {style(dark)}/>'
        out += f'<path d="M194 246 C214 222 296 220 318 238 L320 256 C296 268 218 268 192 260 Z" {s}/>'
        if kind == "western":
            out += f'<path d="M310 240 C310 222 322 212 332 218 C338 228 328 236 320 246 Z" {s}/>'
            out += f'<path d="M222 252 C240 244 270 244 294 250" fill="none" stroke="#FFFFFF" stroke-width="3" stroke-dasharray="6 6" stroke-opacity="0.8"/>'
    out += emblem(emb, 257, 294, 14, "#FFFFFF" if c not in ("#FFFFFF", "#FFF07A") else "#FF6F91")
    return out, []


def blanket(edge, c, emb, ec):
    c = col(c)
    out = ""
    bottom = 348
    if edge == "scallop":
        out += "".join(f'<circle cx="{x}" cy="{bottom}" r="13" {style(shade(c, 0.85), 3)}/>' for x in range(164, 352, 24))
    elif edge == "zigzag":
        pts = " ".join(f"L{x} {bottom + (16 if i % 2 else 0)}" for i, x in enumerate(range(154, 362, 13)))
        out += f'<path d="M154 {bottom} {pts} L358 {bottom} Z" {style(shade(c, 0.85), 3)}/>'
    elif edge == "fringe":
        out += "".join(f'<path d="M{x} {bottom - 4} V{bottom + 18}" stroke="{line(c)}" stroke-width="5" stroke-linecap="round"/>'
                       for x in range(162, 356, 12))
    elif edge == "tassel":
        for x in (158, 354):
            out += f'<path d="M{x} {bottom - 6} V{bottom + 20}" stroke="{line(c)}" stroke-width="4"/><circle cx="{x}" cy="{bottom + 26}" r="9" {style("#FFC933", 3)}/>'
    out += f'<path d="M150 252 C200 228 318 226 362 250 L360 {bottom} C300 {bottom + 10} 212 {bottom + 10} 152 {bottom} Z" {style(c)}/>'
    out += f'<path d="M156 262 C204 240 314 238 356 260" fill="none" stroke="{shade(c, 1.4)}" stroke-width="6" stroke-linecap="round" stroke-opacity="0.7"/>'
    out += f'<path d="M152 332 C212 342 300 342 360 332" fill="none" stroke="{shade(c, 0.75)}" stroke-width="6"/>'
    for x, y in ((196, 296), (256, 304), (318, 296)):
        out += emblem(emb, x, y, 14, ec)
    far = f'<path d="M170 250 C212 224 308 222 350 246 L348 262 L172 262 Z" {style(shade(c, 0.72))}/>'
    return out, [far]


def bridle(kind, c, emb, ec):
    c = col(c)
    ln = line(c)
    paths = ["M458 206 C480 170 540 156 578 166", "M458 206 L376 104", "M376 104 C398 76 432 62 470 64"]
    out = ""
    for p in paths:
        out += f'<path d="{p}" fill="none" stroke="{ln}" stroke-width="13" stroke-linecap="round"/>'
        out += f'<path d="{p}" fill="none" stroke="{c}" stroke-width="8" stroke-linecap="round"/>'
        if kind == "studs":
            out += f'<path d="{p}" fill="none" stroke="#FFFFFF" stroke-width="4" stroke-dasharray="0.1 14" stroke-linecap="round"/>'
        elif kind == "braid":
            out += f'<path d="{p}" fill="none" stroke="{shade(c, 1.45)}" stroke-width="3" stroke-dasharray="6 5"/>'
    out += f'<circle cx="458" cy="206" r="7" {style("#C8D0DC", 3)}/>'
    out += f'<circle cx="376" cy="104" r="19" {style("#FFFFFF", 3)}/>' + emblem(emb, 376, 104, 13, ec)
    out += emblem("gem" if emb != "gem" else "star", 520, 166, 9, ec)
    return out, []


def hat(kind, c, trim):
    c, t = col(c), col(trim)
    s, st = style(c), style(t, 3)
    cx, base = 455, 64
    if kind == "cone":
        return (f'<path d="M422 {base} L452 4 L488 {base} Z" {s}/>'
                f'<circle cx="452" cy="6" r="9" {st}/>'
                + emblem("dots", 446, 44, 10, t) + f'<path d="M420 {base} Q455 {base + 10} 490 {base}" fill="none" stroke="{t}" stroke-width="6" stroke-linecap="round"/>')
    if kind == "top":
        return (f'<rect x="424" y="10" width="62" height="52" rx="6" {s}/>'
                f'<rect x="424" y="42" width="62" height="12" {style(t, 3)}/>'
                f'<ellipse cx="455" cy="64" rx="48" ry="10" {s}/>')
    if kind == "crown":
        return (f'<path d="M418 66 L414 22 L434 42 L455 12 L476 42 L496 22 L492 66 Z" {s}/>'
                + emblem("gem", 455, 52, 8, t) + f'<circle cx="414" cy="22" r="6" {st}/><circle cx="496" cy="22" r="6" {st}/>'
                f'<circle cx="455" cy="12" r="6" {st}/>')
    if kind == "cowboy":
        return (f'<path d="M428 58 C424 30 436 14 455 22 C474 14 486 30 482 58 Z" {s}/>'
                f'<path d="M404 56 C420 72 490 72 506 56 C500 68 484 76 455 76 C426 76 410 68 404 56 Z" {s}/>'
                f'<path d="M428 52 C446 58 466 58 482 52" fill="none" stroke="{t}" stroke-width="6"/>' + emblem("star", 455, 40, 8, t))
    if kind == "beanie":
        return (f'<path d="M418 66 C416 30 434 14 455 14 C476 14 494 30 492 66 Z" {s}/>'
                f'<rect x="414" y="52" width="82" height="16" rx="7" {st}/>'
                f'<circle cx="455" cy="12" r="12" {st}/>'
                f'<path d="M436 26 V50 M455 20 V50 M474 26 V50" stroke="{shade(c, 0.8)}" stroke-width="4" stroke-linecap="round"/>')
    if kind == "wreath":
        out = f'<path d="M412 64 C430 50 480 50 498 64" fill="none" stroke="#4CC26A" stroke-width="8" stroke-linecap="round"/>'
        for i, x in enumerate((414, 434, 455, 476, 496)):
            out += emblem("flower", x, 58 - (6 if 0 < i < 4 else 0), 11, c if i % 2 == 0 else t)
        return out
    if kind == "witch":
        return (f'<path d="M426 60 C436 40 444 20 440 2 C462 14 478 36 486 60 Z" {s}/>'
                f'<ellipse cx="455" cy="62" rx="50" ry="9" {s}/>'
                f'<path d="M428 52 C446 58 468 58 484 52" fill="none" stroke="{t}" stroke-width="6"/>' + emblem("star", 452, 34, 8, t))
    if kind == "sun":
        return (f'<ellipse cx="455" cy="62" rx="60" ry="13" {s}/>'
                f'<path d="M424 60 C424 30 486 30 486 60 Z" {s}/>'
                f'<path d="M424 54 C444 60 466 60 486 54" fill="none" stroke="{t}" stroke-width="6"/>' + emblem("flower", 476, 48, 10, t))
    if kind == "cap":
        return (f'<path d="M420 62 C418 32 492 32 490 62 Z" {s}/>'
                f'<path d="M486 58 C506 54 526 58 534 66 C514 70 496 68 484 64 Z" {s}/>'
                f'<circle cx="455" cy="34" r="5" {st}/>' + emblem("bolt", 452, 50, 9, t))
    if kind == "tiara":
        return (f'<path d="M414 66 C426 40 484 40 496 66 C484 54 426 54 414 66 Z" {s}/>'
                f'<path d="{star_path(455, 32, 16)}" {st}/>' + emblem("heart", 432, 50, 6, t) + emblem("heart", 478, 50, 6, t))
    if kind == "horn":
        return (f'<path d="M440 66 L458 0 L474 66 Z" {s}/>'
                f'<path d="M444 52 L470 44 M448 36 L466 30 M452 20 L462 16" stroke="{line(c)}" stroke-width="3.5" stroke-linecap="round"/>'
                + emblem("flower", 428, 62, 10, t) + emblem("flower", 486, 62, 10, t))
    if kind == "bow":
        return (f'<path d="M418 66 C430 52 480 52 492 66" fill="none" stroke="{c}" stroke-width="10" stroke-linecap="round"/>'
                + emblem("bow", 480, 44, 22, c) + emblem("dots", 480, 44, 6, t))
    raise ValueError(kind)


WRAPS_NEAR = ((142, 428, 66, 44), (333, 428, 62, 44))
WRAPS_FAR = ((213, 422, 46, 40), (398, 422, 48, 40))


def wraps(kind, c, ec):
    c = col(c)

    def one(x, y, w, h, fill):
        out = f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="10" {style(fill)}/>'
        if kind == "stripes":
            out += "".join(f'<path d="M{x + 4} {y + h * k / 4} H{x + w - 4}" stroke="{col(ec)}" stroke-width="6" stroke-linecap="round"/>' for k in (1, 2, 3))
        elif kind == "fluffy":
            out += "".join(f'<circle cx="{x + i * w / 4}" cy="{y}" r="8" {style("#FFFFFF", 2.5)}/>' for i in range(5))
        elif kind == "zigzag":
            pts = " ".join(f"L{x + i * w / 6:.1f} {y + h / 2 + (8 if i % 2 else -8)}" for i in range(7))
            out += f'<path d="M{x} {y + h / 2} {pts}" fill="none" stroke="{col(ec)}" stroke-width="5" stroke-linejoin="round"/>'
        else:
            out += emblem(kind, x + w / 2, y + h / 2, min(w, h) * 0.3, ec)
        return out

    near = "".join(one(*r, c) for r in WRAPS_NEAR)
    far = "".join(one(*r, shade(c, 0.8)) for r in WRAPS_FAR)
    return near, [far], leg(ONE_LEG_BOX[7][1] + 2) + one(*WRAPS_NEAR[0], c)


def glasses(kind, c):
    c = col(c)
    ln = line(c)
    lens = "url(#hi_glass)" if kind != "shades" else "#3A3A5A"
    out = ""
    eyes = ((436, 140, 34), (504, 136, 29))
    for i, (x, y, r) in enumerate(eyes):
        if kind in ("round", "shades"):
            shape = f'<circle cx="{x}" cy="{y}" r="{r}"'
        elif kind == "heart":
            shape = f'<path d="{heart_path(x, y + 2, r * 0.95)}"'
        elif kind == "star":
            shape = f'<path d="{star_path(x, y, r * 1.25, inner=0.6)}"'
        elif kind == "square":
            shape = f'<rect x="{x - r}" y="{y - r * 0.8}" width="{2 * r}" height="{1.6 * r}" rx="8"'
        elif kind == "cat":
            shape = (f'<path d="M{x - r} {y - r * 0.5} L{x - r * 1.1} {y - r * 1.05} L{x - r * 0.3} {y - r * 0.75} '
                     f'L{x + r} {y - r * 0.75} C{x + r * 1.1} {y + r * 0.8} {x - r} {y + r * 0.9} {x - r} {y - r * 0.5} Z"')
        else:  # flower
            shape = f'<path d="{star_path(x, y, r * 1.15, points=6, inner=0.8)}"'
        out += f'{shape} fill="{lens}" stroke="{ln}" stroke-width="9" stroke-linejoin="round"/>'
        out += f'{shape} fill="none" stroke="{c}" stroke-width="5" stroke-linejoin="round"/>'
    out += f'<path d="M468 138 Q472 128 476 136" fill="none" stroke="{c}" stroke-width="6" stroke-linecap="round"/>'
    out += f'<path d="M403 132 L372 122" stroke="{c}" stroke-width="6" stroke-linecap="round"/>'
    return out, []


def necklace(kind, c, ec):
    c = col(c)
    chain = "M376 238 C392 280 446 294 478 262"
    out = ""
    if kind == "lei":
        for t in range(9):
            u = t / 8
            x = (1 - u) ** 3 * 376 + 3 * (1 - u) ** 2 * u * 392 + 3 * (1 - u) * u * u * 446 + u ** 3 * 478
            y = (1 - u) ** 3 * 238 + 3 * (1 - u) ** 2 * u * 280 + 3 * (1 - u) * u * u * 294 + u ** 3 * 262
            out += emblem("flower", x, y, 10, c if t % 2 == 0 else ec)
        return out, []
    if kind == "pearls":
        out += f'<path d="{chain}" fill="none" stroke="{col(c)}" stroke-width="11" stroke-dasharray="0.1 13" stroke-linecap="round"/>'
        out += f'<path d="{chain}" fill="none" stroke="{line(c)}" stroke-width="2" stroke-opacity="0.5"/>'
    else:
        out += f'<path d="{chain}" fill="none" stroke="{line(c)}" stroke-width="8" stroke-linecap="round"/>'
        out += f'<path d="{chain}" fill="none" stroke="{c}" stroke-width="4.5" stroke-linecap="round"/>'
    px, py = 424, 290
    if kind == "bell":
        out += (f'<path d="M{px - 14} {py + 18} C{px - 14} {py - 6} {px - 8} {py - 10} {px} {py - 10} C{px + 8} {py - 10} '
                f'{px + 14} {py - 6} {px + 14} {py + 18} Z" {style(ec)}/><circle cx="{px}" cy="{py + 20}" r="5" {style(ec, 2.5)}/>')
    elif kind == "medal":
        out += (f'<path d="M{px - 10} {py - 8} L{px - 16} {py + 14} L{px} {py + 6} L{px + 16} {py + 14} L{px + 10} {py - 8} Z" {style("#FF6F91", 3)}/>'
                f'<circle cx="{px}" cy="{py + 20}" r="14" {style("#FFC933", 3)}/>' + emblem("star", px, py + 20, 7, "#FFFFFF"))
    elif kind == "bowtie":
        out += emblem("bow", px, py, 20, ec) + emblem("dots", px, py, 5, "#FFFFFF")
    elif kind != "pearls":
        out += emblem(kind, px, py + 6, 16, ec)
    else:
        out += f'<circle cx="{px}" cy="{py + 8}" r="10" {style("#FFFFFF", 3)}/>'
    return out, []


def wing_shape(kind, c, ec):
    c = col(c)
    s = style(c)
    if kind == "feather":
        out = (f'<path d="M250 252 C214 170 150 120 70 112 C90 132 100 146 104 158 C84 160 74 168 66 178 C96 182 114 190 126 198 '
               f'C108 204 98 214 94 226 C128 226 156 230 176 238 C170 246 168 252 170 260 C200 250 226 248 250 252 Z" {s}/>')
        out += "".join(f'<path d="{p}" fill="none" stroke="{line(c)}" stroke-width="3" stroke-linecap="round" stroke-opacity="0.7"/>'
                       for p in ("M230 236 C200 200 160 170 110 160", "M226 246 C200 226 170 210 130 200", "M224 250 C206 240 190 234 172 232"))
        return out + emblem(ec, 170, 200, 9, "#FFFFFF") if ec in ("star", "heart") else out
    if kind == "butterfly":
        return (f'<path d="M250 250 C226 170 150 110 104 140 C74 166 112 214 168 226 C200 232 228 240 250 250 Z" {s}/>'
                f'<path d="M250 252 C200 256 150 262 136 290 C128 316 176 320 204 296 C224 280 240 266 250 252 Z" {style(shade(c, 0.85))}/>'
                + emblem("dots", 156, 178, 14, ec) + f'<circle cx="176" cy="288" r="10" {style(col(ec), 2.5)}/>')
    if kind == "fairy":
        return (f'<path d="M250 250 C220 200 150 120 112 110 C92 118 110 170 150 206 C190 238 230 246 250 250 Z" fill="{c}" fill-opacity="0.75" stroke="{line(c)}" stroke-width="3.5" stroke-linejoin="round"/>'
                f'<path d="M250 252 C214 246 154 250 130 270 C124 286 170 290 206 276 C230 266 244 258 250 252 Z" fill="{c}" fill-opacity="0.75" stroke="{line(c)}" stroke-width="3.5"/>'
                f'<path d="M244 246 C210 200 160 150 124 124" fill="none" stroke="#FFFFFF" stroke-width="3" stroke-opacity="0.8"/>'
                + emblem("star", 150, 170, 8, ec) + emblem("star", 180, 140, 5, ec))
    if kind == "star":
        return (f'<path d="M250 252 L210 236 {star_path(150, 170, 62, inner=0.5, rot=-60)[1:]} Z" {s}/>'
                f'<path d="M250 252 C230 240 210 232 190 224" stroke="{line(c)}" stroke-width="3.5" fill="none"/>'
                + emblem(ec, 150, 170, 18, "#FFFFFF"))
    if kind == "bat":
        return (f'<path d="M250 252 C230 190 180 130 90 110 C104 140 100 160 86 176 C112 172 130 180 138 196 C150 186 168 186 178 200 '
                f'C190 194 206 198 214 214 C226 224 240 236 250 252 Z" {s}/>'
                f'<path d="M250 250 C200 180 150 140 100 122" fill="none" stroke="{line(c)}" stroke-width="3" stroke-opacity="0.7"/>'
                + emblem(ec, 150, 160, 10, "#FFFFFF"))
    if kind == "heart":
        return (f'<path d="M250 252 C230 244 214 238 196 232" stroke="{line(c)}" stroke-width="5" fill="none"/>'
                f'<path d="{heart_path(150, 176, 64)}" {s} transform="rotate(-25 150 176)"/>'
                f'<path d="{heart_path(150, 176, 40)}" fill="{shade(c, 1.35)}" transform="rotate(-25 150 176)"/>')
    if kind == "leaf":
        out = ""
        for ang, ln in ((-70, 130), (-45, 150), (-20, 130)):
            out += (f'<path d="M250 252 C230 212 230 172 250 {252 - ln} C270 172 270 212 250 252 Z" {s} '
                    f'transform="rotate({ang} 250 252)"/>'
                    f'<path d="M250 250 V{260 - ln}" stroke="{line(c)}" stroke-width="3" transform="rotate({ang} 250 252)"/>')
        return out
    if kind == "rainbow":
        out = ""
        for i, cc in enumerate(("#F25C54", "#FF8A3D", "#FFC933", "#4CC26A", "#5EC8F2", "#9B6BE0")):
            r = 130 - i * 16
            out += f'<path d="M250 252 A{r} {r} 0 0 0 {250 - r * 1.4:.0f} {252 - r * 0.4:.0f}" fill="none" stroke="{cc}" stroke-width="17" stroke-linecap="round"/>'
        return out + emblem("star", 110, 170, 12, "#FFFFFF")
    if kind == "cloud":
        out = ""
        for x, y, r in ((180, 200, 44), (128, 170, 36), (212, 156, 34), (160, 140, 30), (236, 214, 30)):
            out += f'<circle cx="{x}" cy="{y}" r="{r}" {s}/>'
        return out + "".join(f'<circle cx="{x}" cy="{y}" r="{r - 5}" fill="{c}"/>' for x, y, r in
                              ((180, 200, 44), (128, 170, 36), (212, 156, 34), (160, 140, 30), (236, 214, 30))) + emblem(ec, 176, 182, 12, "#FFC933")
    if kind == "ice":
        return (f'<path d="M250 252 L190 120 L176 180 L120 100 L128 184 L70 150 L120 220 L180 232 Z" {s}/>'
                + emblem("snow", 150, 180, 18, "#FFFFFF") + emblem("snow", 196, 170, 9, "#FFFFFF"))
    if kind == "petal":
        out = ""
        for ang in (-80, -55, -30, -5):
            out += f'<ellipse cx="250" cy="172" rx="28" ry="80" {s} transform="rotate({ang} 250 252)"/>'
        return out + emblem("flower", 250, 252, 14, ec)
    raise ValueError(kind)


def wings(kind, c, ec):
    near = wing_shape(kind, c, ec)
    dark = shade(col(c), 0.78)
    far = f'<g transform="translate(318 234) scale(0.82) translate(-250 -250)">{wing_shape(kind, dark, ec)}</g>'
    return near, [far]


HOOVES_NEAR = ((136, 480, 72, 30), (326, 480, 70, 30))
HOOVES_FAR = ((207, 473, 58, 28), (392, 473, 58, 28))


def shoes(kind, c, ec):
    c = col(c)

    def one(x, y, w, h, fill):
        out = ""
        if kind == "boot":
            out += f'<rect x="{x + 2}" y="{y - 24}" width="{w - 4}" height="{h + 22}" rx="10" {style(fill)}/>'
            out += f'<rect x="{x - 2}" y="{y - 28}" width="{w + 4}" height="12" rx="6" {style(shade(fill, 1.4), 3)}/>'
        elif kind == "skates":
            out += f'<rect x="{x}" y="{y}" width="{w}" height="{h - 6}" rx="9" {style(fill)}/>'
            out += "".join(f'<circle cx="{x + w * k}" cy="{y + h}" r="8" {style("#FFC933", 3)}/>' for k in (0.22, 0.78))
        elif kind == "fluffy":
            out += f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="10" {style(fill)}/>'
            out += "".join(f'<circle cx="{x + i * w / 4}" cy="{y}" r="8" {style("#FFFFFF", 2.5)}/>' for i in range(5))
        elif kind == "sneaker":
            out += f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="10" {style(fill)}/>'
            out += f'<rect x="{x - 2}" y="{y + h - 9}" width="{w + 4}" height="11" rx="5" {style("#FFFFFF", 3)}/>'
            out += "".join(f'<path d="M{x + w * k - 6} {y + 8} H{x + w * k + 6}" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round"/>' for k in (0.35, 0.65))
        else:
            out += f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="10" {style(fill)}/>'
            out += emblem(kind, x + w / 2, y + h / 2, min(w, h) * 0.36, ec)
        return out

    return ("".join(one(*r, c) for r in HOOVES_NEAR), ["".join(one(*r, shade(c, 0.8)) for r in HOOVES_FAR)],
            leg(ONE_LEG_BOX[11][1] + 2) + one(*HOOVES_NEAR[0], c))


def eyes_makeup(c, extra, ec):
    fill = "url(#hi_rainbow)" if c == "rainbow" else col(c)
    ln = "#6A4A8A" if c == "rainbow" else line(col(c))
    # See-through lids: the inner half of the outline lies over the lid's own fill, a touch of the
    # fill's colour where a group opacity would show the coat (which librsvg draws through a
    # picture of the whole document).
    out = (f'<path d="M406 128 C410 96 460 92 466 124 C450 110 424 110 406 128 Z" fill="{fill}" stroke="{ln}" stroke-width="2.5" fill-opacity="0.9" stroke-opacity="0.9"/>'
           f'<path d="M482 124 C486 98 522 94 526 120 C512 108 496 108 482 124 Z" fill="{fill}" stroke="{ln}" stroke-width="2.5" fill-opacity="0.9" stroke-opacity="0.9"/>')
    if extra == "lashes":
        for x, y, dx, dy in ((410, 122, -10, -8), (418, 112, -8, -12), (462, 118, 8, -10), (486, 118, -6, -10), (522, 114, 8, -10)):
            out += f'<path d="M{x} {y} l{dx} {dy}" stroke="#2A160C" stroke-width="4" stroke-linecap="round"/>'
    elif extra == "glitter":
        out += emblem("star", 396, 108, 8, ec) + emblem("star", 478, 96, 6, ec) + emblem("star", 534, 108, 7, ec)
    elif extra:
        out += emblem(extra, 398, 150, 9, ec) + emblem(extra, 536, 146, 8, ec)
    return out, []


# The blushes in the order of their items (2 and up).
BLUSHES = [("round", "#FF6F91"), ("heart", "#FF4F7B"), ("star", "#FFB04A"), ("freckles", "#A0683C"),
           ("flower", "#FF8FB1"), ("moon", "#C9A8F5")]
# An outlined blush is see-through as a whole, its outline over its fill: its slot shows it at this
# alpha (the stage lays the finished picture down at once). An opacity on the group in the SVG
# would look the same, but librsvg draws that through a picture as big as the whole document.
BLUSH_ALPHA = 0.9


def alpha(cat, item):
    """The alpha item k of category N is shown at."""
    if cat == 13 and BLUSHES[item - 2][0] not in ("round", "freckles"):
        return BLUSH_ALPHA
    return 1


def blush(kind, c):
    c = col(c)
    if kind == "freckles":
        out = "".join(f'<circle cx="{x}" cy="{y}" r="4" fill="{c}" fill-opacity="0.85"/>' for x, y in
                      ((420, 190), (432, 196), (424, 204), (440, 186), (444, 204)))
        return out, []
    if kind == "round":
        return f'<ellipse cx="432" cy="196" rx="20" ry="13" fill="{c}" fill-opacity="0.8"/>', []
    return emblem(kind, 432, 196, 15, c, 2), []


# The picture on the button of an item whose look on the pony does not fit it: {(category, item): markup}.
ONE_LEG_ICONS = {}


def items():
    """{category: [(item, near, [extras...]), ...]} for items 2 and up."""
    wardrobe = {
        1: [mane(*a) for a in [("#F5D76E", "bow", "pink"), ("white", "star", "sky"), ("#FF9EC4", "heart", "red"),
                                ("#7FC8F8", "snow", "white"), ("#B48CF0", "moon", "sun"), ("#3A2A40", "flower", "pink"),
                                ("rainbow", "gem", "white"), ("#E8643C", "bolt", "sun"), ("#8ED46B", "clover", "white"),
                                ("#D8DEE8", "note", "purple")]],
        2: [tail(*a) for a in [("#F5D76E", "heart", "pink"), ("white", "bow", "purple"), ("#FF9EC4", "star", "sun"),
                                ("#7FC8F8", "drop", "white"), ("#B48CF0", "flower", "sun"), ("#3A2A40", "star", "silver"),
                                ("rainbow", "bow", "white"), ("#E8643C", "sun", "sun"), ("#8ED46B", "flower", "pink"),
                                ("#D8DEE8", "gem", "sky")]],
        3: [saddle(*a) for a in [("english", "red", "star"), ("western", "brown", "sun"), ("pad", "pink", "heart"),
                                  ("english", "blue", "moon"), ("western", "night", "star"), ("pad", "mint", "flower"),
                                  ("english", "purple", "gem"), ("western", "gold", "bolt"), ("pad", "sky", "snow"),
                                  ("english", "green", "clover")]],
        4: [blanket(*a) for a in [("straight", "sky", "star", "white"), ("scallop", "pink", "heart", "white"),
                                   ("zigzag", "green", "flower", "pink"), ("fringe", "purple", "moon", "sun"),
                                   ("tassel", "red", "dots", "white"), ("scallop", "sun", "sun", "orange"),
                                   ("zigzag", "night", "star", "sun"), ("fringe", "teal", "drop", "white"),
                                   ("tassel", "berry", "gem", "sky"), ("straight", "orange", "paw", "white"),
                                   ("scallop", "lilac", "snow", "white")]],
        5: [bridle(*a) for a in [("plain", "red", "star", "sun"), ("studs", "brown", "sun", "orange"),
                                  ("braid", "pink", "heart", "red"), ("plain", "blue", "moon", "sun"),
                                  ("studs", "purple", "gem", "sky"), ("braid", "green", "flower", "pink"),
                                  ("plain", "gold", "bolt", "orange"), ("studs", "night", "snow", "sky"),
                                  ("braid", "teal", "clover", "green"), ("plain", "berry", "note", "white"),
                                  ("studs", "white", "heart", "pink")]],
        6: [(hat(*a), []) for a in [("cone", "pink", "sun"), ("top", "night", "red"), ("crown", "gold", "sky"),
                               ("cowboy", "brown", "sun"), ("beanie", "sky", "white"), ("wreath", "pink", "sun"),
                               ("witch", "purple", "sun"), ("sun", "lemon", "pink"), ("cap", "red", "white"),
                               ("tiara", "silver", "pink"), ("horn", "white", "pink")]],
        7: [wraps(*a) for a in [("stripes", "white", "red"), ("dots", "pink", "white"), ("fluffy", "sky", "white"),
                                 ("zigzag", "green", "sun"), ("heart", "purple", "pink"), ("star", "night", "sun"),
                                 ("stripes", "sun", "orange"), ("flower", "mint", "pink"), ("fluffy", "berry", "white"),
                                 ("zigzag", "orange", "white"), ("moon", "blue", "sun")]],
        8: [glasses(*a) for a in [("round", "red"), ("heart", "pink"), ("star", "sun"), ("square", "blue"),
                                   ("cat", "purple"), ("shades", "night")]],
        9: [necklace(*a) for a in [("pearls", "white", "white"), ("bell", "red", "sun"), ("heart", "pink", "red"),
                                    ("lei", "pink", "sun"), ("star", "sky", "sun"), ("medal", "red", "sun"),
                                    ("gem", "purple", "sky"), ("bowtie", "night", "red")]],
        10: [wings(*a) for a in [("feather", "white", "star"), ("butterfly", "pink", "sun"), ("fairy", "sky", "white"),
                                  ("star", "sun", "star"), ("bat", "purple", "moon"), ("heart", "red", "heart"),
                                  ("leaf", "green", "clover"), ("rainbow", "white", "star"), ("cloud", "white", "sun"),
                                  ("ice", "#A8E4FF", "snow"), ("petal", "berry", "sun")]],
        11: [shoes(*a) for a in [("sneaker", "red", "white"), ("boot", "brown", "sun"), ("skates", "pink", "sun"),
                                  ("fluffy", "sky", "white"), ("star", "night", "sun"), ("heart", "purple", "pink"),
                                  ("sneaker", "green", "white"), ("boot", "red", "white"), ("skates", "blue", "white"),
                                  ("flower", "mint", "pink"), ("bolt", "sun", "orange")]],
        12: [eyes_makeup(*a) for a in [("purple", "lashes", "sun"), ("sky", "glitter", "white"), ("pink", "heart", "red"),
                                        ("green", "star", "sun"), ("gold", "lashes", "white"), ("rainbow", "glitter", "white")]],
        13: [blush(*a) for a in BLUSHES],
    }
    out = {}
    for cat, looks in wardrobe.items():
        assert len(looks) == COUNTS[cat] - 1, (cat, len(looks))
        out[cat] = []
        for i, look in enumerate(looks):
            if len(look) == 3:
                ONE_LEG_ICONS[(cat, i + 2)] = look[2]
            out[cat].append((i + 2, look[0], look[1]))
    return out
