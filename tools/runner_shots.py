#!/usr/bin/env python3
"""Screenshots of the running maps and the endless runner, through the automation driver:
tools/runner_shots.py OUT_DIR  (after ./glimmer build). Each of the six maps mid-run, the pause
panel, the continue panel and both result panels (after the continue panel, with its title, while
the haul flies in and once it is in, and ended from the pause panel, without)."""

import os
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "e2e"))
from driver import Game  # noqa: E402
from feeding import to_map  # noqa: E402
from running import open_running_maps, start_map  # noqa: E402

out = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "/tmp/glimmer-runner")
os.makedirs(out, exist_ok=True)
exe = os.path.join(here, "..", "build", "glimmerpet")


with Game(exe, tempfile.mkdtemp(prefix="glimmer-runner-")) as g:
    def shot(name):
        g.ok("screenshot", path=os.path.join(out, name + ".png"))

    def visible(path):
        return g.node(path).get("visible", False)

    def go_on():
        """After a hit: the free continue, then on through the pony's get-up."""
        if visible("screen_10/continueMenu"):
            g.tap("screen_10/continueMenu/unpause")
            g.tick(20)
            g.tap("screen_10/pauseMenu/unpause")
            g.tick(30)

    def play(ticks):
        for t in range(ticks):
            go_on()
            if t % 23 == 0:
                g.tap("screen_10/jumpButton")
            g.tick(1)
        go_on()

    to_map(g)
    g.set("DIAMONDS", 100)
    open_running_maps(g)
    shot("running-maps")
    g.tap("screen_9/buttons_mc/play_1")
    g.tick(8)
    shot("running-maps-price")
    for n in range(1, 7):
        if n == 3:  # from here on the pony wears wings
            deco = g.data("DECO_ARRAY")
            deco[1][10] = 3
            g.set("DECO_ARRAY", deco)
        start_map(g, n)
        g.tick(50)  # the intro
        play(150)
        shot(f"run-map-{n}")
        if n == 3:
            b = g.node("screen_10/flyButton")["bounds"]
            g.ok("pointer", action="down", x=b["x"] + b["w"] / 2, y=b["y"] + b["h"] / 2)
            g.tick(40)
            shot("run-map-3-flying")
            g.ok("pointer", action="up", x=b["x"] + b["w"] / 2, y=b["y"] + b["h"] / 2)
            g.tick(40)
        if n == 2:
            # no jumps: the first obstacle opens the continue panel
            for _ in range(100):
                g.tick(10)
                if visible("screen_10/continueMenu"):
                    break
            g.tick(40)
            shot("run-continue")
            g.tap("screen_10/continueMenu/back")
            g.tick(100)
            shot("run-results-counting")
            g.tick(78)
            shot("run-results-well-done")
            g.tick(72)
            shot("run-results")
        else:
            g.tap("screen_10/pauseButton")
            g.tick(2)
            if n == 1:
                shot("run-pause")
            g.tap("screen_10/pauseMenu/back")
            g.tick(250 if n == 1 else 70)
            if n == 1:
                shot("run-results-from-pause")
        g.tap("screen_10/endMenu/panel/restart")
        g.tick(5)
    g.quit()
print("\n".join(sorted(os.listdir(out))))
