"""The girl who dresses up with the pony: her body (girl.svg's base parts) and one look per item of
her ten categories, all in one 400 x 640 drawing whose feet stand on y 620 around x 200."""

from common import col, emblem, line, shade, star_path, heart_path, style

COUNTS = {1: 6, 2: 6, 3: 6, 4: 6, 5: 6, 6: 8, 7: 8, 8: 6, 9: 6, 10: 6}
ICON_BOX = {1: (110, 50, 290, 260), 2: (120, 220, 280, 380), 3: (130, 360, 270, 480), 4: (150, 570, 250, 626),
            5: (110, 30, 290, 130), 6: (180, 60, 290, 150), 7: (90, 370, 150, 420), 8: (150, 200, 250, 290),
            9: (140, 120, 260, 170), 10: (250, 280, 380, 470)}
SKIN = "#FFD9B8"
# Layer order of the girl, bottom to top: ("art", id) is her own part, ("slot", N) a holder,
# ("extra", N) the companion of holder N drawn on that layer.
LAYERS = [("extra", 1), ("art", "girl_legs"), ("slot", 4), ("slot", 3), ("art", "girl_body"), ("slot", 2),
          ("slot", 8), ("slot", 7), ("art", "girl_head"), ("slot", 9), ("slot", 1), ("slot", 6), ("slot", 5),
          ("slot", 10)]
EXTRAS = {1: 1}


def base_parts():
    sk = style(SKIN, 3.5)
    legs = (f'<ellipse cx="200" cy="622" rx="96" ry="12" fill="#000000" fill-opacity="0.15"/>'
            f'<rect x="166" y="440" width="30" height="160" rx="14" {sk}/><rect x="204" y="440" width="30" height="160" rx="14" {sk}/>')
    body = (f'<path d="M156 244 C136 290 124 340 116 396" fill="none" stroke="{line(SKIN)}" stroke-width="30" stroke-linecap="round"/>'
            f'<path d="M156 244 C136 290 124 340 116 396" fill="none" stroke="{SKIN}" stroke-width="23" stroke-linecap="round"/>'
            f'<path d="M244 244 C264 290 276 340 284 396" fill="none" stroke="{line(SKIN)}" stroke-width="30" stroke-linecap="round"/>'
            f'<path d="M244 244 C264 290 276 340 284 396" fill="none" stroke="{SKIN}" stroke-width="23" stroke-linecap="round"/>'
            f'<circle cx="116" cy="404" r="16" {sk}/><circle cx="284" cy="404" r="16" {sk}/>'
            f'<rect x="186" y="196" width="28" height="40" {sk}/>'
            f'<path d="M152 246 C152 230 176 226 200 226 C224 226 248 230 248 246 L252 392 H148 Z" {sk}/>')
    head = (f'<circle cx="200" cy="140" r="68" {sk}/>'
            f'<ellipse cx="176" cy="146" rx="10" ry="13" fill="#3A2A1E"/><ellipse cx="224" cy="146" rx="10" ry="13" fill="#3A2A1E"/>'
            f'<circle cx="172" cy="140" r="4" fill="#FFFFFF"/><circle cx="220" cy="140" r="4" fill="#FFFFFF"/>'
            f'<path d="M182 176 Q200 192 218 176" fill="none" stroke="#A0522D" stroke-width="4" stroke-linecap="round"/>'
            f'<ellipse cx="160" cy="170" rx="11" ry="7" fill="#FF9EB0" fill-opacity="0.7"/><ellipse cx="240" cy="170" rx="11" ry="7" fill="#FF9EB0" fill-opacity="0.7"/>')
    return {"girl_legs": legs, "girl_body": body, "girl_head": head}


def hair(kind, c):
    c = col(c)
    s = style(c)
    fringe = {
        "bob": "M132 140 C128 80 170 60 200 60 C236 60 272 80 268 140 C256 112 232 100 206 104 C190 112 160 112 132 140 Z",
        "tails": "M134 132 C134 80 170 62 200 62 C232 62 266 80 266 132 C246 106 220 98 200 100 C180 98 154 106 134 132 Z",
        "curly": "M128 150 C110 110 130 60 170 58 C190 40 230 46 240 62 C282 70 290 120 272 150 C260 120 240 104 200 104 C160 104 140 120 128 150 Z",
        "long": "M132 150 C126 86 168 62 200 62 C236 62 274 86 268 150 C250 110 228 96 200 96 C184 116 156 126 132 150 Z",
        "buns": "M134 134 C132 84 170 64 200 64 C232 64 268 84 266 134 C244 108 226 102 200 104 C176 102 156 108 134 134 Z",
        "spiky": "M130 140 L136 96 L152 106 L160 70 L178 92 L196 58 L210 90 L230 66 L238 98 L258 84 L260 112 L270 140 C250 114 228 104 200 104 C172 104 150 114 130 140 Z",
    }[kind]
    front = f'<path d="{fringe}" {s}/>'
    back = ""
    if kind == "bob":
        back = f'<path d="M128 130 C116 190 130 230 150 236 H250 C270 230 284 190 272 130 Z" {style(shade(c, 0.85))}/>'
    elif kind == "tails":
        back = (f'<path d="M136 120 C100 140 90 200 104 250 C116 220 126 190 140 170 Z" {style(shade(c, 0.9))}/>'
                f'<path d="M264 120 C300 140 310 200 296 250 C284 220 274 190 260 170 Z" {style(shade(c, 0.9))}/>')
        front += emblem("bow", 134, 124, 14, "#FF6F91") + emblem("bow", 266, 124, 14, "#FF6F91")
    elif kind == "curly":
        back = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" {style(shade(c, 0.9))}/>' for x, y, r in
                       ((130, 150, 34), (270, 150, 34), (136, 200, 30), (264, 200, 30), (200, 80, 60)))
    elif kind == "long":
        back = f'<path d="M130 120 C106 220 112 320 140 360 H260 C288 320 294 220 270 120 Z" {style(shade(c, 0.88))}/>'
        front += "".join(f'<path d="M{x} 260 C{x - 6} 290 {x + 6} 320 {x} 350" fill="none" stroke="{shade(c, 0.7)}" stroke-width="3"/>' for x in (146, 254))
    elif kind == "buns":
        back = (f'<circle cx="140" cy="80" r="30" {style(shade(c, 0.92))}/><circle cx="260" cy="80" r="30" {style(shade(c, 0.92))}/>'
                f'<path d="M132 130 C126 170 134 196 150 206 H250 C266 196 274 170 268 130 Z" {style(shade(c, 0.85))}/>')
    elif kind == "spiky":
        back = f'<path d="M132 130 C126 160 132 180 142 190 H258 C268 180 274 160 268 130 Z" {style(shade(c, 0.85))}/>'
    return front, [back]


def top(kind, c, emb):
    c = col(c)
    s = style(c)
    sleeves = (f'<path d="M156 240 C140 262 132 282 128 300 L150 308 C154 290 160 274 168 262 Z" {s}/>'
               f'<path d="M244 240 C260 262 268 282 272 300 L250 308 C246 290 240 274 232 262 Z" {s}/>')
    shirt = f'<path d="M150 246 C150 230 176 226 200 226 C224 226 250 230 250 246 L256 392 H144 Z" {s}/>'
    out = ""
    if kind == "tee":
        out = sleeves + shirt + f'<path d="M182 228 Q200 246 218 228" fill="none" stroke="{line(c)}" stroke-width="3.5"/>'
    elif kind == "stripes":
        out = sleeves + shirt + "".join(f'<path d="M148 {y} H252" stroke="#FFFFFF" stroke-width="9"/>' for y in (270, 300, 330, 360))
    elif kind == "hoodie":
        out = (f'<path d="M156 240 C136 290 124 340 118 380 L142 388 C150 340 158 300 170 264 Z" {s}/>'
               f'<path d="M244 240 C264 290 276 340 282 380 L258 388 C250 340 242 300 230 264 Z" {s}/>' + shirt
               + f'<path d="M170 230 C170 208 230 208 230 230" fill="none" stroke="{line(c)}" stroke-width="5"/>'
               f'<rect x="168" y="330" width="64" height="36" rx="10" {style(shade(c, 0.88), 3)}/>')
    elif kind == "dress":
        out = f'<path d="M168 228 H232 L240 300 C260 340 270 380 276 420 H124 C130 380 140 340 160 300 Z" {s}/>'
        out += f'<path d="M174 228 V210 M226 228 V210" stroke="{c}" stroke-width="8" stroke-linecap="round"/>'
    elif kind == "sweater":
        out = (f'<path d="M156 240 C136 290 124 340 118 380 L142 388 C150 340 158 300 170 264 Z" {s}/>'
               f'<path d="M244 240 C264 290 276 340 282 380 L258 388 C250 340 242 300 230 264 Z" {s}/>' + shirt
               + f'<path d="M146 376 H254" stroke="{shade(c, 0.8)}" stroke-width="12"/>'
               + f'<path d="M176 228 C186 240 214 240 224 228" fill="none" stroke="{shade(c, 0.8)}" stroke-width="8"/>')
    elif kind == "vest":
        out = shirt + f'<path d="M160 228 L186 228 L200 300 L214 228 L240 228" fill="none" stroke="{line(c)}" stroke-width="4"/>'
        out += "".join(f'<circle cx="200" cy="{y}" r="5" {style("#FFC933", 2.5)}/>' for y in (320, 346, 372))
    out += emblem(emb, 200, 300 if kind not in ("vest",) else 270, 20, "#FFFFFF" if c.upper() != "#FFFFFF" else "#FF8A3D")
    return out, []


def bottom(kind, c, emb):
    c = col(c)
    s = style(c)
    if kind == "skirt":
        out = f'<path d="M148 384 H252 L276 474 H124 Z" {s}/>'
    elif kind == "trousers":
        out = (f'<path d="M146 384 H254 L246 600 H206 L200 460 L194 600 H154 Z" {s}/>'
               f'<path d="M200 400 V460" stroke="{line(c)}" stroke-width="3"/>')
    elif kind == "tutu":
        pts = " ".join(f"L{116 + k * 14} {470 + (14 if k % 2 else 0)}" for k in range(13))
        out = f'<path d="M148 384 H252 L290 470 {pts} L284 470 Z" {s}/>' + f'<path d="M148 384 H252 L290 470 H110 Z" fill="{shade(c, 1.3)}" fill-opacity="0.5"/>'
        out += f'<rect x="146" y="380" width="108" height="16" rx="6" {style(shade(c, 0.85), 3)}/>'
    elif kind == "shorts":
        out = f'<path d="M146 384 H254 L258 470 H206 L200 430 L194 470 H142 Z" {s}/>'
    elif kind == "long":
        out = f'<path d="M148 384 H252 L282 590 H118 Z" {s}/>'
    else:  # bubble
        out = f'<path d="M148 384 H252 C290 420 290 470 250 478 H150 C110 470 110 420 148 384 Z" {s}/>'
    y = 440 if kind not in ("long",) else 500
    out += emblem(emb, 200 if kind != "trousers" else 174, y, 14, "#FFFFFF")
    return out, []


def shoes(kind, c):
    c = col(c)
    s = style(c)
    out = ""
    for x in (181, 219):
        if kind == "plain":
            out += f'<path d="M{x - 22} 618 C{x - 22} 596 {x + 22} 592 {x + 24} 614 L{x + 24} 622 H{x - 22} Z" {s}/>'
        elif kind == "sneakers":
            out += (f'<path d="M{x - 22} 616 C{x - 22} 590 {x + 24} 588 {x + 26} 612 L{x + 26} 620 H{x - 22} Z" {s}/>'
                    f'<rect x="{x - 24}" y="612" width="52" height="10" rx="4" {style("#FFFFFF", 3)}/>'
                    f'<path d="M{x - 8} 600 H{x + 8} M{x - 8} 606 H{x + 8}" stroke="#FFFFFF" stroke-width="3"/>')
        elif kind == "boots":
            out += f'<path d="M{x - 18} 540 H{x + 18} V600 C{x + 26} 604 {x + 28} 612 {x + 28} 622 H{x - 20} Z" {s}/>'
            out += f'<rect x="{x - 20}" y="534" width="40" height="12" rx="5" {style(shade(c, 1.4), 3)}/>'
        elif kind == "flats":
            out += f'<path d="M{x - 20} 620 C{x - 20} 604 {x + 22} 602 {x + 24} 618 V622 H{x - 20} Z" {s}/>' + emblem("bow", x + 2, 606, 7, "#FFFFFF")
        elif kind == "rain":
            out += f'<path d="M{x - 18} 548 H{x + 18} V604 C{x + 26} 606 {x + 26} 614 {x + 26} 622 H{x - 18} Z" {s}/>' + emblem("drop", x, 576, 8, "#FFFFFF")
        elif kind == "sandals":
            out += (f'<rect x="{x - 22}" y="614" width="48" height="8" rx="4" {s}/>'
                    f'<path d="M{x - 14} 614 L{x} 596 L{x + 16} 614" fill="none" stroke="{c}" stroke-width="6" stroke-linecap="round"/>'
                    + emblem("flower", x, 598, 7, "#FFFFFF"))
        elif kind == "glitter":
            out += f'<path d="M{x - 22} 618 C{x - 22} 596 {x + 22} 592 {x + 24} 614 L{x + 24} 622 H{x - 22} Z" {s}/>' + emblem("star", x + 2, 608, 8, "#FFFFFF")
    return out, []


def hat(kind, c, d):
    c, d = col(c), col(d)
    s = style(c)
    if kind == "sun":
        return f'<ellipse cx="200" cy="92" rx="110" ry="20" {s}/><path d="M146 90 C146 40 254 40 254 90 Z" {s}/><path d="M146 84 C180 94 220 94 254 84" fill="none" stroke="{d}" stroke-width="8"/>' + emblem("flower", 240, 76, 13, d), []
    if kind == "cap":
        return f'<path d="M136 100 C134 44 266 44 264 100 Z" {s}/><path d="M256 96 C290 90 320 96 330 108 C300 112 278 110 254 104 Z" {s}/>' + emblem("star", 200, 74, 14, d), []
    if kind == "crown":
        return f'<path d="M148 96 L140 40 L172 66 L200 30 L228 66 L260 40 L252 96 Z" {s}/>' + emblem("gem", 200, 80, 11, d) + emblem("heart", 166, 84, 6, d) + emblem("heart", 234, 84, 6, d), []
    if kind == "beanie":
        return (f'<path d="M134 104 C130 50 160 34 200 34 C240 34 270 50 266 104 Z" {s}/><rect x="128" y="90" width="144" height="22" rx="10" {style(d, 3)}/>'
                f'<circle cx="200" cy="30" r="18" {style(d, 3)}/>'), []
    if kind == "flowers":
        out = f'<path d="M134 100 C160 70 240 70 266 100" fill="none" stroke="#4CC26A" stroke-width="9" stroke-linecap="round"/>'
        for k, x in enumerate((136, 164, 200, 236, 264)):
            out += emblem("flower", x, 96 - (14 if 0 < k < 4 else 0) - (6 if k == 2 else 0), 15, c if k % 2 == 0 else d)
        return out, []
    if kind == "witch":
        return (f'<path d="M150 96 C170 60 180 30 170 0 C214 20 240 60 254 96 Z" {s}/><ellipse cx="200" cy="98" rx="96" ry="14" {s}/>'
                f'<path d="M152 86 C180 94 226 94 252 86" fill="none" stroke="{d}" stroke-width="8"/>' + emblem("moon", 200, 56, 12, d)), []
    raise ValueError(kind)


def clip(kind, c):
    c = col(c)
    at = (252, 96)
    if kind == "band":
        return f'<path d="M134 120 C140 66 260 66 266 120" fill="none" stroke="{line(c)}" stroke-width="14" stroke-linecap="round"/><path d="M134 120 C140 66 260 66 266 120" fill="none" stroke="{c}" stroke-width="9" stroke-linecap="round"/>', []
    if kind == "bunny":
        return (f'<path d="M134 120 C140 66 260 66 266 120" fill="none" stroke="{c}" stroke-width="9" stroke-linecap="round"/>'
                f'<ellipse cx="166" cy="40" rx="16" ry="40" {style(c)}/><ellipse cx="234" cy="40" rx="16" ry="40" {style(c)}/>'
                f'<ellipse cx="166" cy="44" rx="8" ry="28" fill="#FFB3C7"/><ellipse cx="234" cy="44" rx="8" ry="28" fill="#FFB3C7"/>'), []
    if kind == "butterfly":
        return (f'<ellipse cx="{at[0] - 14}" cy="{at[1] - 6}" rx="16" ry="12" {style(c, 3)}/><ellipse cx="{at[0] + 14}" cy="{at[1] - 6}" rx="16" ry="12" {style(c, 3)}/>'
                f'<ellipse cx="{at[0] - 10}" cy="{at[1] + 10}" rx="10" ry="8" {style(c, 3)}/><ellipse cx="{at[0] + 10}" cy="{at[1] + 10}" rx="10" ry="8" {style(c, 3)}/>'
                f'<rect x="{at[0] - 3}" y="{at[1] - 16}" width="6" height="34" rx="3" fill="#3A2A1E"/>'), []
    return emblem(kind, at[0], at[1], 20, c), []


def bracelet(kind, c, d):
    c, d = col(c), col(d)
    out = ""
    for x in (116, 284):
        if kind == "beads":
            out += "".join(f'<circle cx="{x + dx}" cy="386" r="6" {style(c if k % 2 else d, 2)}/>' for k, dx in enumerate((-14, -7, 0, 7, 14)))
        elif kind == "watch":
            out += f'<rect x="{x - 17}" y="380" width="34" height="12" rx="5" {style(c, 3)}/><circle cx="{x}" cy="386" r="11" {style("#FFFFFF", 3)}/><path d="M{x} 386 V379 M{x} 386 H{x + 6}" stroke="#3A3A5A" stroke-width="2.5"/>'
        elif kind == "stripes":
            out += f'<rect x="{x - 17}" y="378" width="34" height="16" rx="6" {style(c, 3)}/><path d="M{x - 8} 380 V392 M{x + 8} 380 V392" stroke="{d}" stroke-width="5"/>'
        else:
            out += f'<rect x="{x - 17}" y="380" width="34" height="11" rx="5" {style(c, 3)}/>' + emblem(kind, x, 398, 9, d)
    return out, []


def neck(kind, c, d):
    c, d = col(c), col(d)
    if kind == "scarf":
        return (f'<path d="M162 226 C180 246 220 246 238 226 L244 240 C222 262 178 262 156 240 Z" {style(c)}/>'
                f'<path d="M212 250 L222 316 L238 310 L228 246 Z" {style(c)}/>'
                + "".join(f'<path d="M{x} 316 l2 12" stroke="{line(c)}" stroke-width="3"/>' for x in (224, 230, 236))), []
    if kind == "pearls":
        return f'<path d="M166 232 C180 264 220 264 234 232" fill="none" stroke="{c}" stroke-width="10" stroke-dasharray="0.1 12" stroke-linecap="round"/>' + emblem("drop", 200, 270, 9, d), []
    if kind == "bowtie":
        return emblem("bow", 200, 238, 20, c) + emblem("dots", 200, 238, 5, d), []
    if kind == "medal":
        return (f'<path d="M176 228 L192 290 H208 L224 228" fill="none" stroke="{c}" stroke-width="9"/>'
                f'<circle cx="200" cy="300" r="18" {style("#FFC933")}/>' + emblem("star", 200, 300, 9, d)), []
    if kind == "locket":
        return f'<path d="M168 232 C180 270 220 270 232 232" fill="none" stroke="{c}" stroke-width="4"/>' + emblem("heart", 200, 272, 15, d), []
    if kind == "bandana":
        return f'<path d="M160 228 C180 240 220 240 240 228 L200 290 Z" {style(c)}/>' + emblem("dots", 200, 250, 8, d), []
    raise ValueError(kind)


def glasses(kind, c):
    c = col(c)
    lens = "#3A3A5A" if kind == "shades" else "#FFFFFF"
    op = "0.85" if kind == "shades" else "0.35"
    out = ""
    for x in (176, 224):
        if kind in ("round", "shades"):
            sh = f'<circle cx="{x}" cy="146" r="22"'
        elif kind == "heart":
            sh = f'<path d="{heart_path(x, 148, 20)}"'
        elif kind == "star":
            sh = f'<path d="{star_path(x, 146, 28, inner=0.6)}"'
        elif kind == "cat":
            sh = f'<path d="M{x - 22} 140 L{x - 26} 124 L{x - 6} 134 H{x + 22} C{x + 24} 166 {x - 22} 170 {x - 22} 140 Z"'
        else:
            sh = f'<rect x="{x - 22}" y="130" width="44" height="34" rx="8"'
        out += f'{sh} fill="{lens}" fill-opacity="{op}" stroke="{line(c)}" stroke-width="8" stroke-linejoin="round"/>{sh} fill="none" stroke="{c}" stroke-width="4.5" stroke-linejoin="round"/>'
    out += f'<path d="M196 142 Q200 136 204 142" fill="none" stroke="{c}" stroke-width="5"/>'
    return out, []


def held(kind, c, d):
    c, d = col(c), col(d)
    hx, hy = 284, 404
    if kind == "balloon":
        return (f'<path d="M{hx} {hy} C{hx + 20} 360 {hx + 6} 320 {hx + 30} 290" fill="none" stroke="#8A8AA0" stroke-width="3"/>'
                f'<ellipse cx="{hx + 32}" cy="250" rx="38" ry="46" {style(c)}/><path d="M{hx + 26} 296 l6 -8 l6 8 Z" {style(c, 2)}/>'
                f'<ellipse cx="{hx + 20}" cy="234" rx="8" ry="14" fill="#FFFFFF" fill-opacity="0.6"/>'), []
    if kind == "teddy":
        return (f'<circle cx="{hx + 22}" cy="{hy - 8}" r="30" {style(c)}/><circle cx="{hx + 22}" cy="{hy - 50}" r="22" {style(c)}/>'
                f'<circle cx="{hx + 6}" cy="{hy - 68}" r="9" {style(c, 3)}/><circle cx="{hx + 38}" cy="{hy - 68}" r="9" {style(c, 3)}/>'
                f'<circle cx="{hx + 15}" cy="{hy - 52}" r="3" fill="#3A2A1E"/><circle cx="{hx + 29}" cy="{hy - 52}" r="3" fill="#3A2A1E"/>'
                f'<ellipse cx="{hx + 22}" cy="{hy - 42}" rx="7" ry="5" fill="{shade(c, 1.4)}"/>' + emblem("bow", hx + 22, hy - 28, 9, d)), []
    if kind == "bouquet":
        return (f'<path d="M{hx - 10} {hy - 40} L{hx} {hy + 20} L{hx + 10} {hy - 40} Z" {style("#4CC26A", 3)}/>'
                + emblem("flower", hx - 14, hy - 52, 13, c) + emblem("flower", hx + 14, hy - 56, 13, d) + emblem("flower", hx, hy - 76, 13, "#FFFFFF")), []
    if kind == "wand":
        return f'<path d="M{hx - 6} {hy + 14} L{hx + 30} {hy - 80}" stroke="{line(d)}" stroke-width="9" stroke-linecap="round"/><path d="M{hx - 6} {hy + 14} L{hx + 30} {hy - 80}" stroke="{d}" stroke-width="5" stroke-linecap="round"/><path d="{star_path(hx + 32, hy - 92, 26)}" {style(c)}/>', []
    if kind == "icecream":
        return (f'<path d="M{hx - 18} {hy - 30} L{hx} {hy + 16} L{hx + 18} {hy - 30} Z" {style("#E0A21B", 3)}/>'
                f'<circle cx="{hx}" cy="{hy - 42}" r="20" {style(c)}/><circle cx="{hx}" cy="{hy - 72}" r="17" {style(d)}/>' + emblem("heart", hx, hy - 94, 7, "#F25C54")), []
    if kind == "lolly":
        return (f'<path d="M{hx} {hy + 12} V{hy - 60}" stroke="#FFFFFF" stroke-width="7" stroke-linecap="round"/>'
                f'<circle cx="{hx}" cy="{hy - 86}" r="32" {style(c)}/>'
                f'<path d="M{hx} {hy - 86} m-22 0 a22 22 0 1 1 22 22 a14 14 0 1 1 -14 -14 a6 6 0 1 1 6 6" fill="none" stroke="{d}" stroke-width="6"/>'), []
    raise ValueError(kind)


DEFAULTS = {1: hair("bob", "#8A5A34"), 2: top("tee", "white", "star"), 3: bottom("skirt", "sky", "dots"), 4: shoes("plain", "brown")}


def items():
    wardrobe = {
        1: [hair(*a) for a in [("tails", "#F5D76E"), ("curly", "#3A2A40"), ("long", "#E8643C"), ("buns", "#FF9EC4"), ("spiky", "#9B6BE0")]],
        2: [top(*a) for a in [("stripes", "red", "heart"), ("hoodie", "blue", "star"), ("dress", "green", "flower"), ("sweater", "sun", "sun"), ("vest", "purple", "gem")]],
        3: [bottom(*a) for a in [("trousers", "blue", "star"), ("tutu", "pink", "heart"), ("shorts", "green", "clover"), ("long", "purple", "moon"), ("bubble", "sun", "flower")]],
        4: [shoes(*a) for a in [("sneakers", "red"), ("boots", "brown"), ("flats", "pink"), ("rain", "sun"), ("glitter", "purple")]],
        5: [hat(*a) for a in [("sun", "lemon", "pink"), ("cap", "red", "white"), ("crown", "gold", "sky"), ("beanie", "sky", "white"), ("flowers", "pink", "sun")]],
        6: [clip(*a) for a in [("bow", "pink"), ("flower", "sun"), ("star", "sky"), ("heart", "red"), ("butterfly", "purple"), ("band", "green"), ("bunny", "white")]],
        7: [bracelet(*a) for a in [("beads", "pink", "white"), ("watch", "blue", "white"), ("stripes", "green", "sun"), ("heart", "red", "pink"),
                                    ("star", "purple", "sun"), ("flower", "sun", "pink"), ("moon", "night", "sun")]],
        8: [neck(*a) for a in [("scarf", "red", "white"), ("pearls", "white", "sky"), ("bowtie", "purple", "white"), ("medal", "blue", "white"), ("locket", "gold", "pink")]],
        9: [glasses(*a) for a in [("round", "red"), ("heart", "pink"), ("star", "sun"), ("shades", "night"), ("cat", "purple")]],
        10: [held(*a) for a in [("balloon", "red", "white"), ("teddy", "brown", "pink"), ("bouquet", "pink", "sun"), ("wand", "sun", "purple"), ("icecream", "pink", "mint")]],
    }
    out = {}
    for cat, looks in wardrobe.items():
        assert len(looks) == COUNTS[cat] - 1, cat
        out[cat] = [(i + 2, near, extras) for i, (near, extras) in enumerate(looks)]
    return out
