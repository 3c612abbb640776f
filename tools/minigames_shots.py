#!/usr/bin/env python3
"""Screenshots of the minigames menu and its games, through the automation driver:
tools/minigames_shots.py OUT_DIR  (after ./glimmer build)."""

import os
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "e2e"))
from driver import Game, tap_on_map  # noqa: E402
from feeding import to_map  # noqa: E402

out = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "/tmp/glimmer-minigames")
os.makedirs(out, exist_ok=True)
exe = os.path.join(here, "..", "build", "glimmerpet")
with Game(exe, tempfile.mkdtemp(prefix="glimmer-minigames-")) as g:
    def shot(name):
        g.ok("screenshot", path=os.path.join(out, name + ".png"))

    to_map(g)
    tap_on_map(g, "b_17")
    g.tick(12)
    shot("bubbles-start")
    # aim up and to the right, bounce off the wall, and fire a few times
    for x, y in ((1000, 420), (420, 330), (880, 300), (300, 500), (640, 300)):
        g.ok("pointer", action="move", x=x, y=y)
        g.ok("pointer", action="down", x=x, y=y)
        g.ok("pointer", action="up", x=x, y=y)
        g.tick(2)
        if x == 1000:
            shot("bubbles-flying")
        g.tick(30)
    shot("bubbles-after-shots")
    for page in ("albaneagra", "flappy", "match", "puzzle"):
        g.tap("screen_20/goTo_" + page)
        g.tick(20)
        shot("page-" + page)
        if page == "flappy":
            for _ in range(6):
                g.tap("screen_20/flappy_page/sky")
                g.tick(9)
            shot("flappy-flying")
        if page == "match":
            g.tap("screen_20/match_page/card_1")
            g.tap("screen_20/match_page/card_2")
            g.tick(8)
            shot("match-two-up")
    g.tap("screen_20/goTo_bubbles")
    g.tick(10)
    g.tap("screen_20/back")
    g.tick(12)
    shot("back-panel")
