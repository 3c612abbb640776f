#!/usr/bin/env python3
"""Makes the shop's catalogue: the item art of the pony, the stable and the girl, and the scene
symbols that show it.

    tools/make_shop_art.py        (rewrites the files below; run it after changing tools/shop_art/)

Writes
  assets/art/shop_horse_items.svg   the pony's outfit and make-up, in horse.svg's coordinates
  assets/art/shop_stable_items.svg  the stable's decorations, in stable.svg's coordinates
  assets/art/girl.svg               the girl and her clothes
  assets/art/shop_signs.svg         the category signs: a picture of what each opens
  assets/scenes/shop_items.xml      the slot symbols (HorseSlotN, StableSlotN, GirlSlotN: frame k
                                    shows item k), the girl, the shop's item buttons, item panels
                                    and category lists.
The number of items per category follows the shop's price lists (care/deco_prices.cpp); the
content test checks that they agree."""

import os
import struct
import subprocess
import sys
import zlib

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "shop_art"))
import common  # noqa: E402
import girl_items  # noqa: E402
import horse_items  # noqa: E402
import signs  # noqa: E402
import stable_items  # noqa: E402

root = os.path.join(here, "..")
ART = os.path.join(root, "assets", "art")
SCENES = os.path.join(root, "assets", "scenes")

ROW = 125          # one row of a list
TILE = 112         # an item button
ICON = 92          # the picture inside it
LIST_TOP = 215     # the top of the four rows on show

# The slot symbols' frame 1 as horse.svg draws it (empty for garments).
HORSE_DEFAULT = {1: ("horse.svg#mane_natural", "horse.svg#mane_natural_back"), 2: ("horse.svg#tail_natural", None)}
HORSE_NAMES = {1: "mane style", 2: "tail style", 3: "saddle", 4: "blanket", 5: "bridle", 6: "hat", 7: "leg wraps",
               8: "glasses", 9: "necklace", 10: "wings", 11: "hoof shoes", 12: "eye make-up", 13: "cheek blush"}
STABLE_NAMES = {1: "wallpaper", 2: "floor", 3: "window", 4: "lamp", 5: "plants", 6: "hay rack"}
GIRL_NAMES = {1: "hair", 2: "top", 3: "skirt or trousers", 4: "shoes", 5: "hat", 6: "hair clip", 7: "bracelets",
              8: "scarf or necklace", 9: "glasses", 10: "something to hold"}
HORSE_EXTRA_NAMES = {1: "mane locks behind the neck", 4: "blanket's far side, behind the body",
                     7: "wraps on the far legs, behind the body", 10: "far wing, behind the body",
                     11: "shoes on the far hooves"}

# The category lists of the four shop screens: which categories each offers, top to bottom.
CATALOGUES = {
    "Stable": ("stable", list(range(1, 7)), 1125),
    "Horse": ("horse", [2, 3, 4, 5, 6, 7, 9, 10, 11], 1500),
    "Makeup": ("horse", [1, 8, 12, 13], 1500),
    "Girl": ("girl", list(range(1, 11)), 1000),
}


def n(v):
    return common.f(v)


def write(path, text):
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(text)
    print("wrote", os.path.relpath(path, root))


# --- art ------------------------------------------------------------------------------------------

def horse_svg(looks):
    body = ""
    for cat, items in looks.items():
        body += f"  <!-- {HORSE_NAMES[cat]} -->\n"
        for item, near, extras in items:
            body += f'  <g id="h{cat}_{item}">{near}</g>\n'
            for k, x in enumerate(extras, 1):
                body += f'  <g id="h{cat}_{item}_x{k}">{x}</g>\n'
            if (cat, item) in horse_items.ONE_LEG_ICONS:
                body += f'  <g id="h{cat}_{item}_icon">{horse_items.ONE_LEG_ICONS[(cat, item)]}</g>\n'
    return common.svg_doc(600, 540, body, horse_items.DEFS,
                          "Glimmer Pet: the pony's outfit and make-up, item k of category N as h{N}_{k} (its far-side\n"
                          "     part as h{N}_{k}_x1), drawn in horse.svg's coordinates.")


def signs_svg():
    body = ""
    for (kind, cat), markup in signs.signs().items():
        name = {"horse": HORSE_NAMES, "girl": GIRL_NAMES, "stable": STABLE_NAMES}[kind][cat]
        body += f'  <g id="sign_{kind}_{cat}"><!-- {name} -->{markup}</g>\n'
    return common.svg_doc(100, 100, body, signs.DEFS,
                          "Glimmer Pet: the shops' category signs, sign_{shop}_{N} for category N, each drawn in the\n"
                          "     100 x 100 box around (50, 50) and within 42 of its middle.")


def stable_svg(looks):
    defs = f'<clipPath id="sw_wall"><path clip-rule="evenodd" d="{stable_items.WALL}"/></clipPath>'
    body = ""
    for cat, items in looks.items():
        body += f"  <!-- {STABLE_NAMES[cat]} -->\n"
        if cat in stable_items.SWATCHED:
            body += f'  <g id="s{cat}_1_icon">{stable_items.default_swatch(cat)}</g>\n'
        if cat == 5:
            body += f'  <g id="s5_1_icon">{stable_items.PLANTS_ICON}</g>\n'
        for item, part, d in items:
            defs += d
            body += f'  <g id="s{cat}_{item}">{part}</g>\n'
            if cat in stable_items.SWATCHED:
                body += f'  <g id="s{cat}_{item}_icon">{stable_items.swatch(cat, item)}</g>\n'
    return common.svg_doc(1280, 800, body, defs,
                          "Glimmer Pet: the stable's decorations, item k of category N as s{N}_{k}, drawn in\n"
                          "     stable.svg's coordinates; wallpapers keep the door and the window open.")


def girl_svg(looks):
    body = "".join(f'  <g id="{k}">{v}</g>\n' for k, v in girl_items.base_parts().items())
    for cat, (near, extras) in girl_items.DEFAULTS.items():
        body += f'  <g id="g{cat}_1">{near}</g>\n'
        for k, x in enumerate(extras, 1):
            body += f'  <g id="g{cat}_1_x{k}">{x}</g>\n'
    for cat, items in looks.items():
        body += f"  <!-- {GIRL_NAMES[cat]} -->\n"
        for item, near, extras in items:
            body += f'  <g id="g{cat}_{item}">{near}</g>\n'
            for k, x in enumerate(extras, 1):
                body += f'  <g id="g{cat}_{item}_x{k}">{x}</g>\n'
    return common.svg_doc(400, 640, body, "",
                          "Glimmer Pet: the girl. Her own parts (girl_legs, girl_body, girl_head) and item k of\n"
                          "     category N as g{N}_{k} (g{N}_{k}_x1 behind her); her feet stand on y 620 around x 200.")


# --- scenes ---------------------------------------------------------------------------------------

def slot_symbol(name, frames, comment, art_of, alpha_of=lambda k: 1):
    """A stopped slot: frame k shows art_of(k) (None: nothing) at alpha_of(k)."""
    out = f'  <symbol name="{name}" frames="{frames}" stopped="true">  <!-- {comment} -->\n    <layer name="item">\n'
    for k in range(1, frames + 1):
        a = art_of(k)
        if a:
            src, origin = a
            span = f' from="{k}" to="{k}"' if frames > 1 else ""
            al = alpha_of(k)
            alpha = f' alpha="{n(al)}"' if al != 1 else ""
            out += f'      <art name="item_{k}"{span} src="{src}" origin="{origin[0]},{origin[1]}"{alpha}/>\n'
    return out + "    </layer>\n  </symbol>\n"


def horse_slots():
    out = "  <!-- The pony's slots (holder_N of Horse in horse.xml): frame k shows item k. -->\n"
    for cat, count in horse_items.COUNTS.items():
        a = horse_items.ANCHORS[cat]
        default = HORSE_DEFAULT.get(cat, (None, None))
        out += slot_symbol(f"HorseSlot{cat}", count, f"{HORSE_NAMES[cat]} (frame 1: " + ("natural" if default[0] else "none") + ")",
                           lambda k, c=cat, a=a, d=default: (d[0], a) if k == 1 and d[0] else
                           (None if k == 1 else (f"shop_horse_items.svg#h{c}_{k}", a)),
                           lambda k, c=cat: horse_items.alpha(c, k) if k > 1 else 1)
        if cat in horse_items.EXTRAS:
            out += slot_symbol(f"HorseSlot{cat}Extra1", count, HORSE_EXTRA_NAMES[cat],
                               lambda k, c=cat, a=a, d=default: (d[1], a) if k == 1 and d[1] else
                               (None if k == 1 else (f"shop_horse_items.svg#h{c}_{k}_x1", a)))
    return out


def stable_slots():
    out = "  <!-- The stable's slots (holder_N of Stable in stable.xml): frame k shows item k. -->\n"
    for cat, count in stable_items.COUNTS.items():
        a = stable_items.ANCHORS[cat]
        slot = slot_symbol(f"StableSlot{cat}", count, STABLE_NAMES[cat],
                           lambda k, c=cat, a=a: (stable_items.DEFAULT_ART[c], a) if k == 1 else
                           (f"shop_stable_items.svg#s{c}_{k}", a))
        # the plain stable's parts that move on their own stand on their own point
        parts = "".join(f'      <art name="{name}" from="1" to="1" src="{src}" origin="{x},{y}" x="{x - a[0]}" y="{y - a[1]}"/>\n'
                        for name, src, (x, y) in stable_items.DEFAULT_PARTS.get(cat, []))
        out += slot.replace("    </layer>\n  </symbol>\n", parts + "    </layer>\n  </symbol>\n")
    return out


GIRL_ORIGIN = (200, 620)


def girl_symbols():
    out = ("  <!-- The girl: (0,0) is the ground between her feet. holder_N shows item k of her category N on\n"
           "       frame k (frame 1: her everyday look, or nothing); extra_1_1 is the hair behind her head. -->\n"
           '  <symbol name="Girl" frames="1">\n    <layer name="girl">\n')
    for kind, v in girl_items.LAYERS:
        if kind == "art":
            out += f'      <art name="{v}" src="girl.svg#{v}" origin="200,620"/>\n'
        elif kind == "slot":
            out += f'      <use name="holder_{v}" symbol="GirlSlot{v}"/>\n'
        else:
            out += f'      <use name="extra_{v}_1" symbol="GirlSlot{v}Extra1"/>\n'
    out += "    </layer>\n  </symbol>\n"
    for cat, count in girl_items.COUNTS.items():
        has_default = cat in girl_items.DEFAULTS
        out += slot_symbol(f"GirlSlot{cat}", count, GIRL_NAMES[cat],
                           lambda k, c=cat, d=has_default: (None if k == 1 and not d else (f"girl.svg#g{c}_{k}", GIRL_ORIGIN)))
        if cat in girl_items.EXTRAS:
            out += slot_symbol(f"GirlSlot{cat}Extra1", count, "the hair behind her head",
                               lambda k, c=cat: (f"girl.svg#g{c}_{k}_x1", GIRL_ORIGIN))
    return out


def catalogue(kind):
    if kind == "horse":
        return horse_items.COUNTS, horse_items.ICON_BOX, lambda c: horse_items.ANCHORS[c], "HorseSlot", lambda c, k: k > 1 or c in HORSE_DEFAULT
    if kind == "stable":
        return stable_items.COUNTS, stable_items.ICON_BOX, lambda c: stable_items.ANCHORS[c], "StableSlot", lambda c, k: True
    return girl_items.COUNTS, girl_items.ICON_BOX, lambda c: GIRL_ORIGIN, "GirlSlot", lambda c, k: k > 1 or c in girl_items.DEFAULTS


# --- how far each of the girl's items reaches -------------------------------------------------------

def png_alpha_box(png):
    """The box (x0, y0, x1, y1) of the pixels a PNG (8-bit RGBA, as rsvg-convert writes) paints."""
    pos, idat, w, h = 8, b"", 0, 0
    while pos < len(png):
        size, kind = struct.unpack(">I4s", png[pos:pos + 8])
        data = png[pos + 8:pos + 8 + size]
        if kind == b"IHDR":
            w, h = struct.unpack(">II", data[:8])
            assert data[8] == 8 and data[9] == 6, "8-bit RGBA expected"
        elif kind == b"IDAT":
            idat += data
        pos += 12 + size
    raw, stride, bpp = zlib.decompress(idat), w * 4, 4
    prev, box = bytearray(stride), None
    for y in range(h):
        f, row = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = row[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1:
                row[i] = (row[i] + a) & 255
            elif f == 2:
                row[i] = (row[i] + b) & 255
            elif f == 3:
                row[i] = (row[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        for x in range(w):
            if row[x * 4 + 3] > 8:
                box = (min(box[0], x), min(box[1], y), max(box[2], x + 1), max(box[3], y + 1)) if box else (x, y, x + 1, y + 1)
        prev = row
    return box


def drawn_box(markup, width, height, margin=120, defs="", region=None):
    """How far a piece of art reaches, drawn alone (with rsvg-convert, of librsvg2-bin), in the
    drawing's coordinates: within `region` (x0, y0, x1, y1; the whole drawing when None) grown by
    `margin` on every side."""
    x0, y0, x1, y1 = region or (0, 0, width, height)
    doc = common.svg_doc(int(x1 - x0 + 2 * margin), int(y1 - y0 + 2 * margin),
                         f'<g transform="translate({margin - x0},{margin - y0})">{markup}</g>\n', defs)
    png = subprocess.run(["rsvg-convert", "--format=png"], input=doc.encode(), capture_output=True, check=True).stdout
    box = png_alpha_box(png)
    return box and (box[0] - margin + x0, box[1] - margin + y0, box[2] - margin + x0, box[3] - margin + y0)


# The box each of the girl's items is framed by on its button: its category's, grown to take in all
# of the item wherever it reaches further (trousers below a skirt's hem, a balloon above a teddy).
GIRL_ICON_BOXES = {}


def measure_girl(girl):
    looks = {(cat, 1): near for cat, (near, _) in girl_items.DEFAULTS.items()}
    for cat, items in girl.items():
        for item, near, _ in items:
            looks[(cat, item)] = near
    for (cat, item), near in looks.items():
        x0, y0, x1, y1 = girl_items.ICON_BOX[cat]
        d = drawn_box(near, 400, 640)
        if d:
            x0, y0, x1, y1 = min(x0, d[0] - 2), min(y0, d[1] - 2), max(x1, d[2] + 2), max(y1, d[3] + 2)
        GIRL_ICON_BOXES[(cat, item)] = (x0, y0, x1, y1)


# The box each of the pony's items is framed by on its button: its category's, grown to take in all
# of the item wherever it reaches further (a tiara's jewels, the glasses' arm).
HORSE_ICON_BOXES = {}


def measure_horse(horse):
    for cat, items in horse.items():
        if cat in horse_items.ONE_LEG_BOX:
            continue
        for item, near, _ in items:
            x0, y0, x1, y1 = horse_items.ICON_BOX[cat]
            d = drawn_box(near, 600, 540, 100, horse_items.DEFS, (x0, y0, x1, y1))
            if d:
                x0, y0, x1, y1 = min(x0, d[0] - 2), min(y0, d[1] - 2), max(x1, d[2] + 2), max(y1, d[3] + 2)
            HORSE_ICON_BOXES[(cat, item)] = (x0, y0, x1, y1)


def scale_text(s):
    """An icon's scale to four places: rounded to one it could grow past its tile."""
    return f"{s:.4f}".rstrip("0").rstrip(".")


def icon_use(kind, cat, item, name="icon"):
    counts, boxes, anchor, prefix, drawn = catalogue(kind)
    if not drawn(cat, item):
        return f'      <art name="{name}" src="shop_ui.svg#none_mark" origin="60,60" mouse="false"/>\n'
    if kind == "stable" and cat == 5 and item == 1:
        return f'      <art name="{name}" src="shop_stable_items.svg#s5_1_icon" origin="48,68" mouse="false"/>\n'
    if kind == "stable" and cat in stable_items.SWATCHED:
        # a wall or a floor is the whole room: its button shows a piece of it
        return f'      <art name="{name}" src="shop_stable_items.svg#s{cat}_{item}_icon" origin="48,48" mouse="false"/>\n'
    if kind == "horse" and cat in horse_items.ONE_LEG_BOX:
        x0, y0, x1, y1 = horse_items.ONE_LEG_BOX[cat]
        s = min(ICON / (x1 - x0), ICON / (y1 - y0))
        return (f'      <art name="{name}" src="shop_horse_items.svg#h{cat}_{item}_icon" origin="{n((x0 + x1) / 2)},{n((y0 + y1) / 2)}" '
                f'scale="{scale_text(s)}" mouse="false"/>\n')
    own = GIRL_ICON_BOXES if kind == "girl" else HORSE_ICON_BOXES if kind == "horse" else {}
    x0, y0, x1, y1 = own.get((cat, item), boxes[cat])
    s = min(ICON / (x1 - x0), ICON / (y1 - y0))
    ax, ay = anchor(cat)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    return (f'      <use name="{name}" symbol="{prefix}{cat}" frame="{item}" x="{n(-(cx - ax) * s)}" y="{n(-(cy - ay) * s)}" '
            f'scale="{scale_text(s)}" mouse="false" mouseChildren="false"/>\n')


def buttons():
    out = "  <!-- One button per item (b_k in the item panels) and per category (cat_N in the lists). -->\n"
    for kind in ("stable", "horse", "girl"):
        counts = catalogue(kind)[0]
        key = kind.capitalize()
        for cat, count in counts.items():
            for item in range(1, count + 1):
                out += (f'  <symbol name="ShopItem{key}_{cat}_{item}" frames="1">\n    <layer name="tile">\n'
                        f'      <art name="tile" src="shop_ui.svg#item_tile" origin="60,60"/>\n'
                        + icon_use(kind, cat, item) + "    </layer>\n  </symbol>\n")
            out += (f'  <symbol name="ShopCat{key}_{cat}" frames="1">\n    <layer name="tile">\n'
                    f'      <art name="tile" src="shop_ui.svg#cat_tile" origin="60,60"/>\n'
                    f'      <art name="icon" src="shop_signs.svg#sign_{kind}_{cat}" origin="50,52" mouse="false"/>\n'
                    "    </layer>\n  </symbol>\n")
    return out


def panels():
    out = ("  <!-- The item panels (buttons_mc): frame N holds category N's items in one column of 125 px rows,\n"
           "       its background as tall as the rows; the buy and equip tags ride on the panel. The panel's\n"
           "       (0,0) is the middle of the tallest category (M), so at its home y its top row is on show. -->\n")
    for kind, tallest in (("stable", 1125), ("horse", 1500), ("girl", 1000)):
        counts = catalogue(kind)[0]
        key = kind.capitalize()
        cats = max(counts)
        out += f'  <symbol name="ShopItems{key}" frames="{cats}" stopped="true">\n    <layer name="items">\n'
        for cat, count in counts.items():
            top = -tallest / 2
            out += (f'      <rect name="background" from="{cat}" to="{cat}" x="-68" y="{n(top)}" w="136" h="{count * ROW}" '
                    f'color="#FFF6E3" alpha="0.9"/>\n')
            for item in range(1, count + 1):
                y = top + ROW / 2 + (item - 1) * ROW
                out += f'      <use name="b_{item}" from="{cat}" to="{cat}" symbol="ShopItem{key}_{cat}_{item}" y="{n(y)}"/>\n'
        out += ('    </layer>\n    <layer name="tags">\n'
                '      <use name="buy_button" symbol="ShopBuyButton" visible="false"/>\n'
                '      <use name="equip_button" symbol="ShopEquipButton" visible="false"/>\n'
                '    </layer>\n  </symbol>\n')
    return out


def category_lists():
    out = "  <!-- The category lists (cat_holder): one column of 125 px rows around the list's (0,0). -->\n"
    for screen, (kind, cats, _) in CATALOGUES.items():
        key = kind.capitalize()
        h = len(cats) * ROW
        out += f'  <symbol name="ShopCats{screen}" frames="1">\n    <layer name="cats">\n'
        out += f'      <rect name="background" x="-68" y="{n(-h / 2)}" w="136" h="{h}" color="#FFF6E3" alpha="0.9"/>\n'
        for i, cat in enumerate(cats):
            y = -h / 2 + ROW / 2 + i * ROW
            out += f'      <use name="cat_{cat}" symbol="ShopCat{key}_{cat}" y="{n(y)}"/>\n'
        out += "    </layer>\n  </symbol>\n"
    return out


def main():
    horse = horse_items.items()
    stable = stable_items.items()
    girl = girl_items.items()
    write(os.path.join(ART, "shop_horse_items.svg"), horse_svg(horse))
    write(os.path.join(ART, "shop_stable_items.svg"), stable_svg(stable))
    write(os.path.join(ART, "girl.svg"), girl_svg(girl))
    write(os.path.join(ART, "shop_signs.svg"), signs_svg())
    measure_girl(girl)
    measure_horse(horse)
    xml = ('<?xml version="1.0" encoding="UTF-8"?>\n'
           "<!-- The shop's catalogue: every item's slot frame, the girl, the item buttons, the item panels\n"
           "     and the category lists. Made by tools/make_shop_art.py: change the script, not this file. -->\n"
           "<scenes>\n" + horse_slots() + stable_slots() + girl_symbols() + buttons() + panels() + category_lists()
           + "</scenes>\n")
    write(os.path.join(SCENES, "shop_items.xml"), xml)
    for screen, (kind, cats, tallest) in CATALOGUES.items():
        print(f"{screen}: list height {len(cats) * ROW}, tallest panel {tallest}")


if __name__ == "__main__":
    main()
