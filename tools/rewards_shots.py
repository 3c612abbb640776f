#!/usr/bin/env python3
"""Screenshots of the daily reward, the lucky wheel and our own interstitial advert through the
automation driver: tools/rewards_shots.py OUT_DIR  (after ./glimmer build)."""

import os
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "e2e"))
from driver import Game  # noqa: E402

DAY_MS = 24 * 3600 * 1000
T0 = 1781000000000

out = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "/tmp/glimmer-rewards")
os.makedirs(out, exist_ok=True)
exe = os.path.join(here, "..", "build", "glimmerpet")
with Game(exe, tempfile.mkdtemp(prefix="glimmer-rewards-"), args=("--set", "ads=house")) as g:
    def shot(name):
        g.ok("screenshot", path=os.path.join(out, name + ".png"))

    g.ok("clock", unix_ms=T0)
    g.to_view()
    g.tick(5)
    g.tap("**/play_button")
    g.tick(10)
    shot("map-with-daily-and-wheel")
    g.tap("daily")
    g.tick(3)
    shot("daily-first-start")
    g.tap("day_reward/card_holder/card_1")
    g.tick(30)
    shot("daily-claimed-day-1")
    g.tap("daily")
    g.tick(3)
    shot("daily-countdown")
    g.tap("day_reward/ok")
    # half a day on, the clock is half full
    g.ok("clock", unix_ms=T0 + DAY_MS // 2)
    g.tap("daily")
    g.tick(3)
    shot("daily-countdown-half")
    g.tap("day_reward/ok")
    # A week on: the panel of a later day, with a pair of wings waiting.
    g.set("DAY_NUMBER", 7)
    g.ok("clock", unix_ms=T0 + 8 * DAY_MS)
    g.tap("daily")
    g.tick(3)
    shot("daily-wings-due")
    g.tap("day_reward/card_holder/card_7")
    g.tick(10)
    g.tap("wheel_button")
    g.tick(3)
    shot("wheel")
    g.tap("wheelScreen/spin_button")
    g.tick(30)
    shot("wheel-spinning")
    g.tick(85)
    shot("wheel-stopped")
    g.tick(80)
    g.tap("wheelScreen/ad_button")
    g.tick(5)
    shot("interstitial")
    g.quit()
print("\n".join(sorted(os.listdir(out))))
