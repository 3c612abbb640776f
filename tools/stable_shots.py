#!/usr/bin/env python3
"""Screenshots of the stable view through the automation driver: the pony as its bars leave it
(hungry and dusty as a new game starts, tired, glowing when every bar is full) and things of the
stable answering a tap (the door, the cobweb, the floor): tools/stable_shots.py OUT_DIR (after
./glimmer build)."""

import os
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "e2e"))
from driver import Game  # noqa: E402

BARS = ("STABLE_HEALTH", "CLEAN_HEALTH", "HORSESHOE_HEALTH", "FACIAL_HEALTH", "DOCTOR_HEALTH")

out = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "/tmp/glimmer-stable")
os.makedirs(out, exist_ok=True)
exe = os.path.join(here, "..", "build", "glimmerpet")
with Game(exe, tempfile.mkdtemp(prefix="glimmer-stable-")) as g:
    def shot(name):
        g.ok("screenshot", path=os.path.join(out, name + ".png"))

    def reopen(ticks=40):
        g.tap("**/play_button")  # to the map and back: the view is made again from the state
        g.tick(5)
        g.tap("**/back")
        g.tick(ticks)

    g.to_view()
    g.tick(40)
    shot("stable-pony-hungry-and-dusty")  # a new game: the feed and washing bars are low
    g.set("STABLE_CLEAN", 0)
    for bar in BARS:
        g.set(bar, 100)
    g.set("FEED_HEALTH", [0, 3, 3])
    g.set("HORSESHOE_HEALTH", 20)
    reopen()
    shot("stable-pony-tired")
    # the things of the stable answer a tap
    g.tap("screen_13/deco_mc/door")
    g.tick(3)
    shot("stable-door-swings")
    g.tick(30)
    g.ok("pointer", action="down", x=80, y=215)  # the cobweb in the corner by the door
    g.ok("pointer", action="up", x=80, y=215)
    g.tick(2)
    shot("stable-cobweb-trembles")
    g.tick(30)
    g.ok("pointer", action="down", x=820, y=770)  # the floor
    g.ok("pointer", action="up", x=820, y=770)
    g.tick(8)
    shot("stable-floor-puffs")
    g.set("HORSESHOE_HEALTH", 100)
    g.set("STABLE_CLEAN", 3)
    reopen(50)
    shot("stable-pony-glowing")  # every bar full
    g.quit()
print("\n".join(sorted(os.listdir(out))))
