"""Feeding and the catching game through the driver, as a child plays them: carry a portion to the
pony's mouth; in the catching game keep the basket under the lowest good food coming down."""

from driver import expect, tap_on_map, to_map  # noqa: F401 (to_map is imported from here too)

GOOD_LOOKS = {1: (1, 2), 2: (5, 6, 7)}


def _middle(b):
    return b["x"] + b["w"] / 2, b["y"] + b["h"] / 2


def open_feeding(g):
    """From the activity map: scrolls the feeding button into view and taps it."""
    tap_on_map(g, "b_5")
    expect(g.state()["label"] == "eating", "the feeding screen", g.state()["label"])
    g.tick(5)


def feed(g, slot, to=None, steps=4):
    """Carries one portion of food `slot` to `to` (default: the pony's mouth) and lets go."""
    x0, y0 = _middle(g.node("screen_8/drag_%d" % slot)["bounds"])
    x1, y1 = to or _middle(g.node("screen_8/zone/mouth")["bounds"])
    hit = g.ok("pointer", action="down", x=x0, y=y0)["hit"]
    expect(hit == "screen_8/drag_%d" % slot, "the portion is picked up", hit)
    g.tick(1)
    for i in range(1, steps + 1):
        g.ok("pointer", action="move", x=x0 + (x1 - x0) * i / steps, y=y0 + (y1 - y0) * i / steps)
        g.tick(1)
    g.ok("pointer", action="up", x=x1, y=y1)
    g.tick(1)


def play_catch(g, slot, max_ticks=9000, shot=None):
    """Taps the hint's play button, then keeps the basket under the lowest good thing still above
    it until the game is won and the feeding screen is back. Returns the ticks it took."""
    g.tap("screen_15/hint/button")
    g.tick(20)
    hb = g.node("screen_15/bucket/hitbox")["bounds"]
    px, py = _middle(hb)
    g.ok("pointer", action="down", x=px, y=py)
    offset = px - g.node("screen_15/bucket")["x"]
    shots = 0
    for t in range(0, max_ticks, 2):
        if g.state()["label"] != "catch":
            g.ok("pointer", action="up", x=px, y=py)
            return t
        target = None
        for name in g.node("screen_15")["children"]:
            if not name.startswith("thing_"):
                continue
            n = g.node("screen_15/" + name)
            if n["exists"] and n["frame"] in GOOD_LOOKS[slot] and n["y"] < hb["y"]:
                if target is None or n["y"] > target["y"]:
                    target = n
        if target is not None:
            px = max(112, min(1162, target["x"])) + offset
            g.ok("pointer", action="move", x=px, y=py)
            if shot and shots < 1 and target["y"] > 380:
                shots += 1
                g.tick(1)
                shot("catch-playing-%d" % slot)
        g.tick(2)
    raise AssertionError("the catching game was not won in %d ticks" % max_ticks)
