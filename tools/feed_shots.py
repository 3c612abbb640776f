#!/usr/bin/env python3
"""Screenshots of feeding and the catching game, through the automation driver:
tools/feed_shots.py OUT_DIR  (after ./glimmer build)."""

import os
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "e2e"))
from driver import Game, to_map  # noqa: E402
from feeding import GOOD_LOOKS, feed, open_feeding  # noqa: E402


def play_catch_for_shots(g, slot, shot, max_ticks=9000):
    """Plays the catching game as a child would, catching the good things; after three good ones
    it goes for a bad one once. Shoots the falling things, a good catch's sparkle, the basket
    tipping out after the bad one, and the win's cheer."""
    g.tap("screen_15/hint/button")
    g.tick(20)
    hb = g.node("screen_15/bucket/hitbox")["bounds"]
    px, py = hb["x"] + hb["w"] / 2, hb["y"] + hb["h"] / 2
    g.ok("pointer", action="down", x=px, y=py)
    offset = px - g.node("screen_15/bucket")["x"]
    taken = set()
    went_bad = False
    for _ in range(0, max_ticks, 2):
        state = g.state()
        if state["label"] != "catch":
            return
        caught = state["data"].get("caught", None)
        if g.node("screen_15/cheer")["frame"] >= 18 and "win" not in taken:
            taken.add("win")
            shot("catch-win-cheer")
        want_bad = "sparkle" in taken and not went_bad
        target = None
        for name in g.node("screen_15")["children"]:
            if not name.startswith("thing_"):
                continue
            n = g.node("screen_15/" + name)
            good = n["frame"] in GOOD_LOOKS[slot]
            if n["exists"] and good != want_bad and n["y"] < hb["y"]:
                if target is None or n["y"] > target["y"]:
                    target = n
        if target is not None:
            px = max(112, min(1162, target["x"])) + offset
            g.ok("pointer", action="move", x=px, y=py)
            if "falling" not in taken and target["y"] > 330:
                taken.add("falling")
                shot("catch-falling-%d" % slot)
        g.tick(2)
        if "sparkle" not in taken and g.node("screen_15/bucket/anim")["frame"] >= 30 and \
                g.node("screen_15/bucket/sparkle")["frame"] in range(6, 12):
            taken.add("sparkle")
            shot("catch-good-sparkle")
        if want_bad and g.node("screen_15/mistake")["frame"] > 1:
            went_bad = True
            g.tick(4)
            shot("catch-bad-tips-out")
    g.ok("pointer", action="up", x=px, y=py)

out = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "/tmp/glimmer-feeding")
os.makedirs(out, exist_ok=True)
exe = os.path.join(here, "..", "build", "glimmerpet")
with Game(exe, tempfile.mkdtemp(prefix="glimmer-feeding-")) as g:
    def shot(name):
        g.ok("screenshot", path=os.path.join(out, name + ".png"))

    to_map(g)
    g.set("count_2", 6)
    open_feeding(g)
    shot("feeding-open")
    # the hint: the hand takes an apple and carries it to the mouth
    g.tick(30)
    shot("feeding-hint-taking")
    g.tick(26)
    shot("feeding-hint-at-the-mouth")
    # a portion in the hand, on its way to the mouth
    g.ok("pointer", action="down", x=175, y=480)
    g.tick(1)
    g.ok("pointer", action="move", x=560, y=400)
    g.tick(2)
    shot("feeding-portion-held")
    g.ok("pointer", action="up", x=320, y=700)
    g.tick(1)
    for _ in range(10):
        feed(g, 1)
        if g.data("count_1") == 3:
            g.tick(2)
            shot("feeding-chewing")
    g.tick(14)
    shot("feeding-well-done")  # the apples eaten up: the well done
    g.tick(60)
    shot("feeding-apples-used-up")
    g.tap("screen_8/collect_1")
    g.tick(2)
    shot("catch-apples-hint")
    play_catch_for_shots(g, 1, shot)
    g.tick(2)
    shot("feeding-apples-in-stock-again")
    g.set("count_2", 10)
    g.tap("screen_8/back")
    g.tap("**/play_button")
    g.tick(5)
    open_feeding(g)
    g.tap("screen_8/collect_2")
    g.tick(2)
    shot("catch-carrots-hint")
    g.tap("screen_15/hint/button")
    g.tick(150)
    shot("catch-carrots-falling")
    g.tap("screen_15/back")
    g.tick(12)
    shot("catch-back-panel")
    g.quit()
print("\n".join(sorted(os.listdir(out))))
