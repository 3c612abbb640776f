#!/usr/bin/env python3
"""Screenshots of the shop's four screens through the automation driver: the categories, one
category's items opening and open with an item tried on, the confirmation, an item that is owned,
and the tag that wiggles when the coins are short.
    tools/shop_shots.py OUT_DIR  (after ./glimmer build)"""

import os
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "e2e"))
from driver import Game  # noqa: E402
from feeding import to_map  # noqa: E402
from shop import SCREENS, buy_shown, open_category, open_shop, try_item  # noqa: E402

out = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "/tmp/glimmer-shop")
os.makedirs(out, exist_ok=True)
exe = os.path.join(here, "..", "build", "glimmerpet")
# (shop, category, an item to try on): the stable's curtains, the pony's wings, ...
VISITS = [("stable", 3, 2), ("horse", 10, 5), ("makeup", 12, 3), ("girl", 10, 3)]
with Game(exe, tempfile.mkdtemp(prefix="glimmer-shop-")) as g:
    def shot(name):
        g.ok("screenshot", path=os.path.join(out, name + ".png"))

    to_map(g)
    for i, (label, cat, item) in enumerate(VISITS, 1):
        screen = SCREENS[label]
        open_shop(g, label)
        shot("%d%s-1-categories" % (i, label))
        open_category(g, label, cat)
        shot("%d%s-2-items" % (i, label))
        try_item(g, label, item)
        shot("%d%s-3-tried-on" % (i, label))
        buy_shown(g, label)
        shot("%d%s-4-confirmation" % (i, label))
        g.tap(screen + "/buy_pop/buy_in_popup")
        g.tick(20)
        try_item(g, label, item)
        shot("%d%s-5-owned" % (i, label))
        g.set("TOTAL_MONEY", 0)
        try_item(g, label, item + 1)
        g.tap(screen + "/buttons_mc/buy_button")
        g.tick(4)
        shot("%d%s-6-short-of-coins" % (i, label))
        g.set("TOTAL_MONEY", 100000)
        g.tick(30)
        g.tap(screen + "/b_0")
        g.tick(60)
        g.tap(screen + "/done")
        g.tick(10)
        g.tap("**/play_button")
        g.tick(5)
print("screenshots in", out)
