#!/usr/bin/env python3
"""Screenshots of every step of the stable cleaning, the horseshoe care and the facial spa,
before and after the child's work, and the stable view after each, through the automation driver:
tools/grooming_shots.py OUT_DIR [cleaning|horseshoe|spa …]  (after ./glimmer build)."""

import os
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "e2e"))
from driver import Game  # noqa: E402
from grooming import STEPS, open_activity, play_step  # noqa: E402

out = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "/tmp/glimmer-grooming")
which = sys.argv[2:] or ["cleaning", "horseshoe", "spa"]
os.makedirs(out, exist_ok=True)
exe = os.path.join(here, "..", "build", "glimmerpet")
for activity in which:
    with Game(exe, tempfile.mkdtemp(prefix="glimmer-grooming-")) as g:
        def shot(name):
            g.ok("screenshot", path=os.path.join(out, name + ".png"))

        g.to_view()
        g.tick(5)
        shot("%s-view-before" % activity)
        open_activity(g, activity)
        for step in STEPS[activity]:
            play_step(g, activity, step, shot)
        g.tick(20)
        shot("%s-done" % activity)
        g.tap("**/done")
        g.tick(10)
        shot("%s-view-after" % activity)
        g.quit()
print("\n".join(sorted(os.listdir(out))))
