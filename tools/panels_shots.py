#!/usr/bin/env python3
"""Screenshots of the help panel (every page), the shop menu and the settings panel with its
grown-ups' links, through the automation driver: tools/panels_shots.py OUT_DIR  (after
./glimmer build)."""

import os
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "e2e"))
from driver import Game  # noqa: E402

out = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "/tmp/glimmer-panels")
os.makedirs(out, exist_ok=True)
exe = os.path.join(here, "..", "build", "glimmerpet")
args = ("--set", "social_url=https://social.glimmerpet.example/",
        "--set", "download_url=https://store.glimmerpet.example/")
with Game(exe, tempfile.mkdtemp(prefix="glimmer-panels-"), args=args) as g:
    def shot(name):
        g.ok("screenshot", path=os.path.join(out, name + ".png"))

    g.to_title()
    g.tap("close_privacy")
    shot("title-with-help-button")
    g.tap("help_button")
    g.tick(10)
    for page in range(1, 15):
        shot("help-page-%02d" % page)
        g.ok("drag", **{"from": [800, 400], "to": [620, 400], "steps": 3, "ticks": 1})
        g.tick(25)
    g.tap("helpScreen/close")
    g.tap("**/play_button")
    g.tick(10)
    shot("stable-view-with-shop-button")
    g.tap("shop_button")
    g.tick(4)
    shot("shop-menu-opening")
    g.tick(30)
    shot("shop-menu")
    g.tap("buy_menu/close")
    g.tap("**/settings_button")
    g.pass_gate()
    g.tick(5)
    shot("settings-with-links")
    g.quit()
print(out)
