#!/usr/bin/env python3
"""Screenshots of every horse-washing step, before and after the child's strokes, through the
automation driver:  tools/wash_shots.py OUT_DIR  (after ./glimmer build)."""

import os
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "e2e"))
from driver import Game  # noqa: E402
from washing import sweep  # noqa: E402

out = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "/tmp/glimmer-wash")
os.makedirs(out, exist_ok=True)
exe = os.path.join(here, "..", "build", "glimmerpet")
with Game(exe, tempfile.mkdtemp(prefix="glimmer-wash-")) as g:
    g.to_view()
    g.tick(5)
    g.tap("**/play_button")
    g.tick(5)
    g.tap("**/b_1")
    g.tick(5)
    for step in range(1, 7):
        g.ok("screenshot", path=os.path.join(out, "step%d-before.png" % step))
        tool = g.node("**/drawTool_%d" % step)["bounds"]
        mask = g.node("**/maskMc_%d" % step)["bounds"]
        # Half a stroke first, to see the strokes appear under the finger.
        g.ok("pointer", action="down", x=tool["x"] + tool["w"] / 2, y=tool["y"] + tool["h"] / 2)
        for i in range(12):
            g.ok("pointer", action="move", x=mask["x"] + i * mask["w"] / 11, y=mask["y"] + mask["h"] / 2)
        g.ok("screenshot", path=os.path.join(out, "step%d-stroking.png" % step))
        g.ok("pointer", action="up", x=mask["x"] + mask["w"], y=mask["y"] + mask["h"] / 2)
        money = g.data("TOTAL_MONEY")
        while g.data("TOTAL_MONEY") == money:
            sweep(g, step)
        g.tick(10)
        g.ok("screenshot", path=os.path.join(out, "step%d-after.png" % step))
        g.tick(4 * 30)
    g.ok("screenshot", path=os.path.join(out, "step7-done.png"))
    g.tap("**/done")
    g.tick(10)
    g.ok("screenshot", path=os.path.join(out, "view-after-washing.png"))
    g.quit()
print("\n".join(sorted(os.listdir(out))))
