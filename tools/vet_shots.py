#!/usr/bin/env python3
"""Screenshots of the vet visit, every page and both games, through the automation driver:
tools/vet_shots.py OUT_DIR  (after ./glimmer build)."""

import os
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "e2e"))
from driver import Game, reopen_map, to_map  # noqa: E402
from vet import play_page  # noqa: E402

out = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "/tmp/glimmer-vet")
os.makedirs(out, exist_ok=True)
exe = os.path.join(here, "..", "build", "glimmerpet")
with Game(exe, tempfile.mkdtemp(prefix="glimmer-vet-")) as g:
    def shot(name):
        g.ok("screenshot", path=os.path.join(out, name + ".png"))

    to_map(g)
    g.set("doctorInstance", 1)
    g.set("LSX", -3540)
    reopen_map(g)
    g.tap("**/b_16")
    g.tick(40)
    for page in range(1, 7):
        play_page(g, page, shot)
    g.tick(20)
    shot("page7")
    g.tap("**/finish_btn")
    g.tick(10)
    shot("view-after-the-vet")
    g.quit()
print("\n".join(sorted(os.listdir(out))))
