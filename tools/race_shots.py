#!/usr/bin/env python3
"""Screenshots of the jump race, through the automation driver:
tools/race_shots.py OUT_DIR  (after ./glimmer build)."""

import os
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "e2e"))
from driver import Game  # noqa: E402
from feeding import to_map  # noqa: E402
from race import open_race, play_to_finish, tap_track  # noqa: E402


out = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "/tmp/glimmer-race")
os.makedirs(out, exist_ok=True)
exe = os.path.join(here, "..", "build", "glimmerpet")
with Game(exe, tempfile.mkdtemp(prefix="glimmer-race-")) as g:
    def shot(name):
        g.ok("screenshot", path=os.path.join(out, name + ".png"))

    to_map(g)
    open_race(g)
    shot("race-start")
    # the pointer at the middle of the track: the pony heads for full speed
    g.ok("pointer", action="move", x=900, y=500)
    g.tick(100)
    shot("race-galloping")
    tap_track(g)
    g.tick(18)
    shot("race-jump")
    g.tick(30)
    g.tap("screen_21/ui/pauseButton")
    g.tick(2)
    shot("race-paused")
    g.tap("screen_21/ui/pausePanel/resume")
    g.tick(2)
    play_to_finish(g, shot=shot)
    g.tick(20)
    shot("race-won")
