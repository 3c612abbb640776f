#!/usr/bin/env python3
"""Screenshots of more games and the rating prompt through the automation driver, with a feed of
eleven games served on loopback: the title's buttons, both pages of the carousel, the rating
prompt, the map's buttons and the promo page: tools/promo_shots.py OUT_DIR  (after ./glimmer build)."""

import os
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "e2e"))
import promo_server  # noqa: E402
from driver import Game, tap_on_map, to_map  # noqa: E402

out = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "/tmp/glimmer-promo")
os.makedirs(out, exist_ok=True)
exe = os.path.join(here, "..", "build", "glimmerpet")
with Game(exe, tempfile.mkdtemp(prefix="glimmer-promo-"), args=promo_server.SETTINGS) as g:
    def shot(name):
        g.ok("screenshot", path=os.path.join(out, name + ".png"))

    g.to_title()
    g.tap("close_privacy")
    promo_server.wait_for_tile(g, 10)  # the pink button shows once the feed has given a tile
    g.tick(5)
    shot("title-buttons")
    g.tap("more_games")
    g.tick(20)
    shot("carousel-page-one")
    g.tap("ad_mc2/left_arrow")
    g.tick(20)
    shot("carousel-page-two")
    g.tap("ad_mc2/close")
    g.tap("rate_button")
    g.tick(3)
    shot("rating-prompt")
    g.tap("rate_mc/later")
    to_map(g)
    shot("map-buttons")
    tap_on_map(g, "gift")
    g.tick(5)
    shot("promo-page")
    g.quit()
print(out)
