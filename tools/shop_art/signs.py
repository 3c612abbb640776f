"""The category signs of the shops: one picture per category that says what the sign opens (a
saddle for the saddles, a horseshoe for the hoof shoes), so a child who cannot read picks the
right one. Each is drawn in a 100 x 100 box around (50, 50) and stays within 42 of the middle,
inside the round sign."""

import math

from common import emblem, f, heart_path, line, shade, star_path, style

COAT, COAT_LINE = "#D9925B", "#8A4F2A"
HAIR, HAIR_LINE = "#6B3A1E", "#3E2010"
MUZZLE = "#F6D9B2"
SKIN, SKIN_LINE = "#FFD9B8", "#C98B6A"
WOOD, WOOD_DARK = "#C98B55", "#8A5A34"


def _pony_head(x=0, y=0, mane=True):
    """A pony's head seen from the side, looking right, its eye near (58, 40) (moved by x, y)."""
    t = f'transform="translate({x} {y})"'
    out = f'<g {t}>'
    out += f'<path d="M40 20 L46 6 L54 20 Z" fill="{COAT}" stroke="{COAT_LINE}" stroke-width="3.5" stroke-linejoin="round"/>'
    out += (f'<path d="M30 88 C26 64 30 36 46 22 C60 12 76 18 82 34 C88 46 92 56 88 64 C84 72 72 72 64 66 '
            f'C58 74 56 82 58 92 Z" fill="{COAT}" stroke="{COAT_LINE}" stroke-width="3.5" stroke-linejoin="round"/>')
    out += f'<ellipse cx="80" cy="58" rx="11" ry="9" fill="{MUZZLE}" stroke="{COAT_LINE}" stroke-width="3"/>'
    out += f'<circle cx="83" cy="56" r="2" fill="{COAT_LINE}"/>'
    out += f'<circle cx="60" cy="38" r="6" fill="#3A2414"/><circle cx="62" cy="36" r="2" fill="#FFFFFF"/>'
    if mane:
        out += (f'<path d="M46 20 C36 22 28 34 24 48 C20 62 22 76 26 90 C32 80 34 70 34 60 C38 66 40 72 40 80 '
                f'C44 68 44 56 42 46 C46 36 50 28 54 22 Z" fill="{HAIR}" stroke="{HAIR_LINE}" stroke-width="3" stroke-linejoin="round"/>')
    return out + "</g>"


def _mini_pony(coat=COAT):
    """A small whole pony from the side, looking right (for the things it wears on its back)."""
    out = ""
    for x in (30, 40, 60, 70):
        out += f'<rect x="{x - 4}" y="60" width="8" height="22" rx="3" fill="{coat}" stroke="{COAT_LINE}" stroke-width="3"/>'
        out += f'<rect x="{x - 5}" y="78" width="10" height="6" rx="2" fill="#6C4834" stroke="#3E2314" stroke-width="2.5"/>'
    out += (f'<path d="M22 52 C14 56 12 66 14 76 C18 70 20 64 24 60 Z" fill="{HAIR}" stroke="{HAIR_LINE}" '
            f'stroke-width="3" stroke-linejoin="round"/>')
    out += f'<ellipse cx="48" cy="56" rx="28" ry="15" fill="{coat}" stroke="{COAT_LINE}" stroke-width="3.5"/>'
    out += (f'<path d="M66 50 C68 40 70 32 74 26 L80 22 C86 22 92 28 92 34 C92 38 88 40 84 40 C80 44 78 50 76 58 Z" '
            f'fill="{coat}" stroke="{COAT_LINE}" stroke-width="3.5" stroke-linejoin="round"/>')
    out += f'<path d="M76 23 L78 15 L82 22" fill="{coat}" stroke="{COAT_LINE}" stroke-width="3" stroke-linejoin="round"/>'
    out += f'<circle cx="82" cy="29" r="2.5" fill="#3A2414"/>'
    out += (f'<path d="M76 22 C70 26 66 34 64 44 C68 42 70 38 72 34 C72 38 72 42 70 46 C74 40 76 32 78 24 Z" '
            f'fill="{HAIR}" stroke="{HAIR_LINE}" stroke-width="2.5" stroke-linejoin="round"/>')
    return out


def _glasses(c):
    ln = line(c)
    out = f'<path d="M46 50 Q50 44 54 50" fill="none" stroke="{ln}" stroke-width="5" stroke-linecap="round"/>'
    out += f'<path d="M14 44 L8 36 M86 44 L92 36" stroke="{ln}" stroke-width="5" stroke-linecap="round"/>'
    for cx in (31, 69):
        out += f'<circle cx="{cx}" cy="52" r="16" fill="#DDF3FF" stroke="{ln}" stroke-width="8"/>'
        out += f'<circle cx="{cx}" cy="52" r="16" fill="none" stroke="{c}" stroke-width="4"/>'
        out += f'<path d="M{cx - 8} {46} Q{cx - 4} {40} {cx + 2} {40}" fill="none" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round"/>'
    return out


# --- the pony's shop and its make-up -----------------------------------------------------------------

def horse_signs():
    s = {}
    # the tail: a long flowing tail, tied at the top with a bow
    s[2] = (f'<path d="M56 14 C36 16 22 34 18 54 C14 72 20 86 28 94 C28 82 32 74 38 70 C36 80 40 88 48 94 '
            f'C46 80 50 66 58 56 C66 46 72 32 70 20 C68 14 62 12 56 14 Z" fill="{HAIR}" stroke="{HAIR_LINE}" stroke-width="3.5" stroke-linejoin="round"/>'
            f'<path d="M52 24 C38 32 30 46 28 66" fill="none" stroke="#9A5A32" stroke-width="4" stroke-linecap="round"/>'
            f'<path d="M62 28 C56 42 50 56 48 76" fill="none" stroke="#9A5A32" stroke-width="4" stroke-linecap="round"/>'
            f'<path d="M66 8 C76 10 84 18 86 28" fill="none" stroke="{COAT_LINE}" stroke-width="3.5" stroke-linecap="round"/>'
            + emblem("bow", 62, 20, 12, "#FF6F91"))
    # the saddle, from the side: the seat between its raised back and front, the flap, the girth
    # and a stirrup hanging
    s[3] = (f'<path d="M50 62 V80" stroke="{WOOD_DARK}" stroke-width="6" stroke-linecap="round"/>'
            f'<path d="M40 80 H60 L57 92 H43 Z" fill="none" stroke="{line("#C8D0DC")}" stroke-width="8" stroke-linejoin="round"/>'
            f'<path d="M40 80 H60 L57 92 H43 Z" fill="none" stroke="#C8D0DC" stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M28 50 C40 56 60 56 72 50 L70 76 C60 82 40 82 30 76 Z" {style("#8A5A34")}/>'
            f'<path d="M12 34 C12 26 20 24 24 30 C34 44 60 46 72 36 C76 30 82 24 88 26 C92 30 90 40 84 46 '
            f'C72 56 32 58 18 50 C13 46 12 40 12 34 Z" {style("#B0703E")}/>'
            f'<path d="M22 40 C34 50 62 50 76 40" fill="none" stroke="#E8B483" stroke-width="4" stroke-linecap="round" stroke-dasharray="5 6"/>'
            + emblem("star", 50, 67, 7, "#FFC933"))
    # the blanket: a small pony wearing a bright blanket over its back
    s[4] = (_mini_pony()
            + f'<path d="M26 44 C36 38 62 38 70 44 L72 68 C60 72 36 72 24 68 Z" {style("#FF6F91")}/>'
            + "".join(f'<circle cx="{x}" cy="69" r="4.5" {style("#FFC933", 2.5)}/>' for x in (28, 38, 48, 58, 68))
            + emblem("star", 48, 54, 8, "#FFFFFF"))
    # the bridle: the pony's head in red straps
    strap = "#F25C54"
    s[5] = (_pony_head(-6, 2)
            + "".join(f'<path d="{p}" fill="none" stroke="{line(strap)}" stroke-width="9" stroke-linecap="round"/>'
                      f'<path d="{p}" fill="none" stroke="{strap}" stroke-width="5" stroke-linecap="round"/>'
                      for p in ("M44 26 L66 60", "M66 60 C72 50 82 46 92 50", "M42 26 C48 20 54 20 58 24"))
            + f'<circle cx="66" cy="60" r="5" {style("#FFC933", 2.5)}/>')
    # the hats: a top hat with a flower on its band
    s[6] = (f'<ellipse cx="50" cy="74" rx="40" ry="11" {style("#3A3A5A")}/>'
            f'<path d="M28 72 V26 C28 18 72 18 72 26 V72 C72 80 28 80 28 72 Z" {style("#3A3A5A")}/>'
            f'<path d="M28 56 C40 62 60 62 72 56 V66 C60 72 40 72 28 66 Z" {style("#FF6F91", 3)}/>'
            f'<ellipse cx="50" cy="24" rx="22" ry="5" fill="#55557A"/>'
            f'<path d="M36 32 V50" stroke="#6A6A92" stroke-width="5" stroke-linecap="round"/>'
            + emblem("flower", 66, 60, 10, "#FFFFFF"))
    # the leg wraps: a pony's leg in a striped wrap
    s[7] = (f'<path d="M34 6 C32 36 36 62 38 80 L64 80 C66 62 68 36 68 6 Z" fill="{COAT}"/>'
            f'<path d="M34 6 C32 36 36 62 38 80 M64 80 C66 62 68 36 68 6" fill="none" stroke="{COAT_LINE}" stroke-width="3.5" stroke-linecap="round"/>'
            f'<path d="M34 78 H68 C71 84 71 90 69 94 H33 C31 90 31 84 34 78 Z" fill="#6C4834" stroke="#3E2314" stroke-width="3.5" stroke-linejoin="round"/>'
            f'<rect x="28" y="34" width="46" height="36" rx="10" {style("#4A7BE0")}/>'
            + "".join(f'<path d="M32 {y} H70" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round"/>' for y in (43, 52, 61)))
    # the necklaces: pearls round a neck with a heart at the front
    pearls = ""
    for i in range(11):
        t = i / 10
        x = 14 + 72 * t
        y = 20 + 52 * (1 - (2 * t - 1) ** 2)
        pearls += f'<circle cx="{f(x)}" cy="{f(y)}" r="6.5" {style("#FFFFFF", 2.5)}/>'
    s[9] = pearls + f'<path d="{heart_path(50, 82, 11)}" {style("#F25C54", 3)}/>'
    # the wings: a pair of white feathered wings
    wing = ("M50 60 C40 40 26 26 8 22 C10 32 14 38 20 42 C12 42 8 46 8 50 C16 52 20 54 24 56 C16 58 14 62 16 66 "
            "C28 66 40 66 50 60 Z")
    s[10] = (f'<path d="{wing}" {style("#FFFFFF")}/>'
             f'<path d="{wing}" {style("#FFFFFF")} transform="translate(100 0) scale(-1 1)"/>'
             f'<path d="M46 56 C36 46 26 40 16 36 M46 60 C34 56 26 54 18 54" fill="none" stroke="#B8C4E0" stroke-width="3" stroke-linecap="round"/>'
             f'<path d="M54 56 C64 46 74 40 84 36 M54 60 C66 56 74 54 82 54" fill="none" stroke="#B8C4E0" stroke-width="3" stroke-linecap="round"/>'
             + emblem("star", 50, 64, 9, "#FFC933"))
    # the hoof shoes: a shining horseshoe
    shoe = "M26 16 C12 34 12 64 28 80 C38 90 62 90 72 80 C88 64 88 34 74 16 L60 20 C70 36 70 58 62 68 C56 74 44 74 38 68 C30 58 30 36 40 20 Z"
    s[11] = (f'<path d="{shoe}" {style("#C8D0DC", 4)}/>'
             f'<path d="M28 30 C22 46 24 62 32 72" fill="none" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round"/>'
             + "".join(f'<circle cx="{x}" cy="{y}" r="3" fill="#6A6A80"/>' for x, y in ((24, 36), (22, 54), (30, 70), (76, 36), (78, 54), (70, 70)))
             + emblem("star", 80, 14, 8, "#FFC933"))
    # the mane: the pony's head with a long flowing mane
    s[1] = (_pony_head(-4, 4, mane=False)
            + f'<path d="M42 24 C26 26 16 40 12 56 C8 70 12 84 18 94 C22 84 24 76 26 68 C28 78 30 86 36 94 '
              f'C38 80 38 68 36 58 C40 64 44 70 46 78 C48 62 46 48 42 40 C46 34 50 30 54 28 Z" '
              f'fill="#FF6F91" stroke="#B8405E" stroke-width="3.5" stroke-linejoin="round"/>'
            + f'<path d="M36 32 C26 42 20 56 20 72" fill="none" stroke="#FFB3C7" stroke-width="4" stroke-linecap="round"/>'
            + emblem("star", 44, 30, 7, "#FFC933"))
    # the glasses
    s[8] = _glasses("#F25C54")
    # the eye make-up: a big eye with long lashes under a coloured lid
    s[12] = (f'<path d="M10 54 C24 30 76 30 90 54 C76 76 24 76 10 54 Z" {style("#FFFFFF")}/>'
             f'<circle cx="50" cy="54" r="16" fill="#6B3A1E"/><circle cx="50" cy="54" r="8" fill="#2A160C"/>'
             f'<circle cx="56" cy="48" r="4" fill="#FFFFFF"/>'
             f'<path d="M10 54 C24 30 76 30 90 54 C80 40 64 34 50 34 C36 34 20 40 10 54 Z" fill="#9B6BE0"/>'
             f'<path d="M10 54 C24 30 76 30 90 54 C80 22 20 22 10 54 Z" fill="#C9A8F5" stroke="#5A3A8A" stroke-width="3" stroke-linejoin="round"/>'
             + "".join(f'<path d="M{x} {y} l{dx} {dy}" stroke="#2A160C" stroke-width="4.5" stroke-linecap="round"/>'
                       for x, y, dx, dy in ((16, 46, -8, -8), (28, 36, -4, -11), (42, 32, 0, -12), (58, 32, 2, -12), (72, 36, 6, -11), (84, 46, 8, -8)))
             + emblem("star", 84, 78, 7, "#FFC933"))
    # the cheek blush: a round powder box with a fluffy brush
    s[13] = (f'<circle cx="42" cy="58" r="30" {style("#FF8A3D")}/>'
             f'<circle cx="42" cy="58" r="22" {style("#FF9EBB", 3)}/>'
             f'<path d="M30 54 C34 48 40 46 46 48" fill="none" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round"/>'
             f'<path d="M60 42 L84 16" stroke="{WOOD_DARK}" stroke-width="11" stroke-linecap="round"/>'
             f'<path d="M60 42 L84 16" stroke="{WOOD}" stroke-width="6" stroke-linecap="round"/>'
             f'<path d="M50 58 C44 48 48 38 58 36 C66 34 70 42 66 50 C62 58 56 62 50 58 Z" {style("#FFB3C7", 3)}/>'
             + emblem("heart", 24, 30, 8, "#FF6F91"))
    return s


# --- the girl's shop --------------------------------------------------------------------------------

def girl_signs():
    s = {}
    # hair: a girl's head with long hair and a fringe
    s[1] = (f'<path d="M20 46 C18 20 82 20 80 46 L84 88 C72 92 64 86 62 78 L38 78 C36 86 28 92 16 88 Z" {style("#8A5A34")}/>'
            f'<ellipse cx="50" cy="54" rx="22" ry="24" fill="{SKIN}" stroke="{SKIN_LINE}" stroke-width="3"/>'
            f'<path d="M26 46 C28 26 72 26 74 46 C64 40 58 34 54 30 C48 38 38 44 26 46 Z" {style("#8A5A34", 3)}/>'
            f'<circle cx="42" cy="56" r="3.5" fill="#3A2414"/><circle cx="58" cy="56" r="3.5" fill="#3A2414"/>'
            f'<path d="M43 67 Q50 72 57 67" fill="none" stroke="#B05A4A" stroke-width="3" stroke-linecap="round"/>'
            f'<circle cx="36" cy="64" r="4" fill="#FF9EBB" fill-opacity="0.7"/><circle cx="64" cy="64" r="4" fill="#FF9EBB" fill-opacity="0.7"/>')
    # a top: a T-shirt with a star
    s[2] = (f'<path d="M36 16 C40 22 60 22 64 16 L88 28 L80 46 L70 42 V86 H30 V42 L20 46 L12 28 Z" {style("#FF6F91")}/>'
            f'<path d="M36 16 C40 26 60 26 64 16" fill="none" stroke="#B8405E" stroke-width="3.5"/>'
            + emblem("star", 50, 56, 13, "#FFC933"))
    # a skirt
    s[3] = (f'<rect x="30" y="18" width="40" height="12" rx="4" {style("#4A7BE0")}/>'
            f'<path d="M30 30 H70 L88 80 C70 88 30 88 12 80 Z" {style("#5EC8F2")}/>'
            f'<path d="M40 32 L32 82 M50 32 V86 M60 32 L68 82" stroke="#3E8AB0" stroke-width="3" stroke-linecap="round"/>'
            + emblem("flower", 28, 68, 6, "#FFFFFF") + emblem("flower", 72, 68, 6, "#FFFFFF"))
    # shoes: a strapped shoe
    s[4] = (f'<path d="M14 66 C14 50 22 44 30 44 C40 44 44 54 56 56 C70 58 86 58 88 70 L88 76 H14 Z" {style("#F25C54")}/>'
            f'<path d="M12 76 H90 V82 C90 86 86 88 82 88 H18 C14 88 12 86 12 82 Z" {style("#FFFFFF", 3)}/>'
            f'<path d="M34 46 C40 56 50 62 58 60" fill="none" stroke="#8A2A24" stroke-width="5" stroke-linecap="round"/>'
            f'<circle cx="58" cy="60" r="4" {style("#FFC933", 2.5)}/>')
    # a hat: a sun hat with a ribbon
    s[5] = (f'<ellipse cx="50" cy="66" rx="42" ry="14" {style("#F2D27A")}/>'
            f'<path d="M26 64 C24 36 36 26 50 26 C64 26 76 36 74 64 C60 70 40 70 26 64 Z" {style("#F2D27A")}/>'
            f'<path d="M26 56 C40 62 60 62 74 56 L74 64 C60 70 40 70 26 64 Z" {style("#FF6F91", 3)}/>'
            + emblem("flower", 70, 58, 9, "#FFFFFF"))
    # a hair clip: a big bow on a clip
    s[6] = (f'<rect x="14" y="62" width="72" height="10" rx="5" {style("#C8D0DC", 3)}/>'
            f'<path d="M50 46 C38 30 18 26 14 36 C10 48 20 62 50 54 Z" {style("#9B6BE0")}/>'
            f'<path d="M50 46 C62 30 82 26 86 36 C90 48 80 62 50 54 Z" {style("#9B6BE0")}/>'
            f'<path d="M44 54 L36 74 M56 54 L64 74" stroke="#5A3A8A" stroke-width="6" stroke-linecap="round"/>'
            f'<circle cx="50" cy="50" r="8" {style("#C9A8F5", 3)}/>'
            f'<path d="M24 38 C30 36 36 38 40 42" fill="none" stroke="#C9A8F5" stroke-width="4" stroke-linecap="round"/>')
    # bracelets: two bangles, one of beads
    beads = "".join(f'<circle cx="{f(50 + 34 * math.cos(a / 10 * 6.2832))}" cy="{f(62 + 14 * math.sin(a / 10 * 6.2832))}" '
                    f'r="6.5" {style(("#FF6F91", "#FFC933", "#5EC8F2", "#4CC26A")[a % 4], 2.5)}/>' for a in range(10))
    s[7] = (f'<ellipse cx="50" cy="40" rx="30" ry="14" fill="none" stroke="{line("#E8B422")}" stroke-width="11"/>'
            f'<ellipse cx="50" cy="40" rx="30" ry="14" fill="none" stroke="#FFC933" stroke-width="6"/>'
            + beads)
    # a scarf
    s[8] = (f'<path d="M16 30 C30 44 70 44 84 30 L84 46 C70 58 30 58 16 46 Z" {style("#F25C54")}/>'
            f'<path d="M56 50 L62 90 L78 86 L70 46 Z" {style("#F25C54")}/>'
            f'<path d="M26 40 V52 M40 44 V56 M60 44 V56 M74 40 V52" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/>'
            f'<path d="M62 62 L74 60 M64 74 L76 72" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/>'
            f'<path d="M62 90 L60 96 M70 88 L70 95 M78 86 L80 93" stroke="#8A2A24" stroke-width="3" stroke-linecap="round"/>')
    # glasses
    s[9] = _glasses("#9B6BE0")
    # something to hold: a teddy bear with a balloon
    s[10] = (f'<path d="M64 50 C60 60 56 66 52 70" fill="none" stroke="#8A8AA0" stroke-width="2.5"/>'
             f'<ellipse cx="70" cy="28" rx="16" ry="19" {style("#F25C54")}/>'
             f'<path d="M66 46 L74 46 L70 50 Z" {style("#F25C54", 2.5)}/>'
             f'<path d="M62 18 C64 14 68 12 72 13" fill="none" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round"/>'
             f'<circle cx="26" cy="48" r="8" {style("#A0683C", 3)}/><circle cx="50" cy="48" r="8" {style("#A0683C", 3)}/>'
             f'<ellipse cx="38" cy="78" rx="18" ry="16" {style("#A0683C")}/>'
             f'<circle cx="38" cy="56" r="15" {style("#A0683C")}/>'
             f'<ellipse cx="38" cy="61" rx="7" ry="5" fill="#E8C49A"/>'
             f'<circle cx="33" cy="53" r="2.5" fill="#2A160C"/><circle cx="43" cy="53" r="2.5" fill="#2A160C"/>'
             f'<circle cx="38" cy="60" r="2.5" fill="#2A160C"/>'
             f'<ellipse cx="52" cy="72" rx="6" ry="5" {style("#A0683C", 3)}/>')
    return s


# --- the stable's shop ------------------------------------------------------------------------------

def stable_signs():
    s = {}
    # wallpaper: a roll of patterned paper coming undone
    s[1] = (f'<path d="M22 24 H70 V86 H22 Z" {style("#FFF6E3", 3)}/>'
            + emblem("star", 34, 40, 6, "#FF6F91") + emblem("heart", 58, 40, 6, "#5EC8F2")
            + emblem("heart", 34, 62, 6, "#5EC8F2") + emblem("star", 58, 62, 6, "#FF6F91")
            + emblem("star", 46, 80, 5, "#FFC933")
            + f'<rect x="14" y="12" width="66" height="18" rx="9" {style("#FFB3C7")}/>'
            f'<ellipse cx="80" cy="21" rx="7" ry="9" {style("#FF6F91", 3)}/>'
            f'<path d="M86 40 L74 76" stroke="{WOOD_DARK}" stroke-width="10" stroke-linecap="round"/>'
            f'<path d="M86 40 L74 76" stroke="{WOOD}" stroke-width="5" stroke-linecap="round"/>'
            f'<path d="M76 74 L68 94 L82 96 Z" {style("#FFC933", 3)}/>')
    # the floor: a room's corner, its wooden boards running away from us, a rug on them
    s[2] = (f'<path d="M14 20 H86 V44 H14 Z" fill="#FFE1EA" stroke="#D9A066" stroke-width="3"/>'
            + emblem("heart", 32, 32, 5, "#FF9EBB") + emblem("heart", 68, 32, 5, "#FF9EBB")
            + f'<path d="M14 44 H86 L96 84 H4 Z" {style(WOOD)}/>'
            f'<path d="M32 44 L22 84 M50 44 V84 M68 44 L78 84" stroke="{WOOD_DARK}" stroke-width="3.5"/>'
            f'<path d="M24 52 H30 M56 58 H64 M36 70 H44 M74 66 H82" stroke="{WOOD_DARK}" stroke-width="3" stroke-linecap="round"/>'
            f'<ellipse cx="50" cy="72" rx="22" ry="7" {style("#5EC8F2", 3)}/>'
            f'<path d="M4 84 H96" stroke="{WOOD_DARK}" stroke-width="4" stroke-linecap="round"/>')
    # a window: sky and a sun behind a cross of bars, with curtains
    s[3] = (f'<rect x="18" y="14" width="64" height="70" rx="6" {style(WOOD)}/>'
            f'<rect x="26" y="22" width="48" height="54" fill="#8FD3FF"/>'
            f'<circle cx="62" cy="36" r="8" fill="#FFC933"/>'
            f'<path d="M26 66 C36 58 46 62 52 66 C60 60 68 62 74 66 V76 H26 Z" fill="#8ED46B"/>'
            f'<path d="M50 22 V76 M26 48 H74" stroke="{WOOD_DARK}" stroke-width="5"/>'
            f'<rect x="26" y="22" width="48" height="54" fill="none" stroke="{WOOD_DARK}" stroke-width="3.5"/>'
            f'<path d="M12 10 C16 40 20 60 14 88 L28 88 C30 60 28 30 30 10 Z" {style("#FF6F91", 3)}/>'
            f'<path d="M88 10 C84 40 80 60 86 88 L72 88 C70 60 72 30 70 10 Z" {style("#FF6F91", 3)}/>'
            f'<rect x="8" y="6" width="84" height="8" rx="4" {style(WOOD_DARK, 3)}/>')
    # a lamp: a glowing lantern on its hook
    s[4] = (f'<circle cx="50" cy="56" r="34" fill="#FFE9A0" fill-opacity="0.55"/>'
            f'<path d="M40 16 C40 6 60 6 60 16" fill="none" stroke="#5A3A1E" stroke-width="5" stroke-linecap="round"/>'
            f'<path d="M34 24 H66 L60 16 H40 Z" {style("#5A3A1E", 3)}/>'
            f'<rect x="32" y="26" width="36" height="46" rx="6" {style("#FFC933", 3.5)}/>'
            f'<path d="M50 38 C56 46 56 54 50 60 C44 54 44 46 50 38 Z" fill="#FF8A3D"/>'
            f'<path d="M32 40 H68 M32 58 H68" stroke="#8A5A34" stroke-width="3"/>'
            f'<rect x="28" y="72" width="44" height="10" rx="4" {style("#5A3A1E", 3)}/>')
    # plants: a flower in its pot
    s[5] = (f'<path d="M50 62 V30" stroke="#3E6A2E" stroke-width="5" stroke-linecap="round"/>'
            f'<path d="M50 56 C36 56 28 46 28 38 C40 38 48 46 50 56 Z" fill="#8ED46B" stroke="#3E6A2E" stroke-width="3" stroke-linejoin="round"/>'
            f'<path d="M50 50 C64 50 72 40 72 32 C60 32 52 40 50 50 Z" fill="#8ED46B" stroke="#3E6A2E" stroke-width="3" stroke-linejoin="round"/>'
            + emblem("flower", 50, 24, 14, "#FF6F91")
            + f'<path d="M28 64 H72 L66 92 H34 Z" {style("#E0784A")}/>'
            f'<rect x="24" y="58" width="52" height="12" rx="4" {style("#E0784A", 3)}/>')
    # a hay rack: a wooden rack full of hay
    hay = "".join(f'<path d="M{x} 44 L{x + dx} {y}" stroke="#D1A742" stroke-width="4" stroke-linecap="round"/>'
                  for x, dx, y in ((22, -6, 18), (32, -2, 14), (42, 2, 12), (52, 0, 10), (62, 4, 12), (72, 6, 16), (80, 8, 22)))
    s[6] = (f'<path d="M14 44 C20 24 80 22 88 44 Z" {style("#F2D27A", 3)}/>' + hay
            + f'<path d="M12 42 H88 L80 84 H20 Z" fill="{shade(WOOD, 0.9)}" stroke="{WOOD_DARK}" stroke-width="3.5" stroke-linejoin="round"/>'
            + "".join(f'<path d="M{x} 44 V82" stroke="{WOOD_DARK}" stroke-width="5" stroke-linecap="round"/>' for x in (30, 42, 54, 66))
            + f'<rect x="8" y="38" width="84" height="10" rx="4" {style(WOOD, 3)}/>'
            f'<rect x="16" y="80" width="68" height="10" rx="4" {style(WOOD, 3)}/>')
    return s


# Signs drawn square to their corners, brought in to sit inside the round sign.
SMALLER = {("stable", 2): 0.84, ("stable", 3): 0.84}


def signs():
    """{(kind, category): markup} for every sign of every shop."""
    out = {}
    for kind, made in (("horse", horse_signs()), ("girl", girl_signs()), ("stable", stable_signs())):
        for cat, markup in made.items():
            k = SMALLER.get((kind, cat))
            out[(kind, cat)] = f'<g transform="translate(50 50) scale({k}) translate(-50 -50)">{markup}</g>' if k else markup
    return out


DEFS = ""
