#!/usr/bin/env python3
"""Screenshots of the running maps and the endless runner, through the automation driver:
tools/runner_shots.py OUT_DIR  (after ./glimmer build). Each of the six maps mid-run, the pause
panel, the continue panel and both result panels (after the continue panel, with its title, and
ended from the pause panel, without)."""

import os
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "e2e"))
from driver import Game, expect  # noqa: E402
from feeding import to_map  # noqa: E402

out = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "/tmp/glimmer-runner")
os.makedirs(out, exist_ok=True)
exe = os.path.join(here, "..", "build", "glimmerpet")


def open_running_maps(g):
    """From the activity map: the running card (b_6) scrolled into view and tapped."""
    b = g.node("**/b_6")["bounds"]
    if not 0 <= b["x"] + b["w"] / 2 < 1280:
        strip_x = b["x"] - g.node("**/map")["x"]
        g.set("LSX", max(-5595, min(-350, 640 - strip_x - b["w"] / 2)))
        g.tap("**/back")
        g.tap("**/play_button")
        g.tick(5)
    g.tap("**/b_6")
    g.tick(5)
    expect(g.state()["label"] == "LSRUN", "the running maps after the map's running card")


def start_map(g, n):
    if n >= 4:  # the last three cards: slide the strip to its left end
        g.ok("drag", **{"from": [1100, 300], "to": [100, 300], "steps": 10, "ticks": 1})
        g.tick(40)
    if not g.node(f"screen_9/buttons_mc/diamonds_{n}")["visible"]:
        g.tap(f"screen_9/buttons_mc/play_{n}")  # the price grows over the play button
        g.tick(8)
    g.tap(f"screen_9/buttons_mc/diamonds_{n}")
    g.tick(1)
    expect(g.state()["label"] == "game", f"the runner on map {n}")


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
        start_map(g, n)
        g.tick(50)  # the intro
        play(150)
        shot(f"run-map-{n}")
        if n == 2:
            # no jumps: the first obstacle opens the continue panel
            for _ in range(100):
                g.tick(10)
                if visible("screen_10/continueMenu"):
                    break
            g.tick(40)
            shot("run-continue")
            g.tap("screen_10/continueMenu/back")
            g.tick(70)
            shot("run-results")
        else:
            g.tap("screen_10/pauseButton")
            g.tick(2)
            if n == 1:
                shot("run-pause")
            g.tap("screen_10/pauseMenu/back")
            g.tick(70)
            if n == 1:
                shot("run-results-from-pause")
        g.tap("screen_10/endMenu/panel/restart")
        g.tick(5)
    g.quit()
print("\n".join(sorted(os.listdir(out))))
