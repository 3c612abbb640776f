#!/usr/bin/env python3
"""Screenshots of feeding and the catching game, through the automation driver:
tools/feed_shots.py OUT_DIR  (after ./glimmer build)."""

import os
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "e2e"))
from driver import Game, to_map  # noqa: E402
from feeding import feed, open_feeding, play_catch  # noqa: E402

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
    g.tick(10)
    shot("feeding-apples-used-up")
    g.tick(40)
    g.tap("screen_8/collect_1")
    g.tick(2)
    shot("catch-apples-hint")
    play_catch(g, 1, shot=shot)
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
