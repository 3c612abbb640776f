#!/usr/bin/env python3
"""Screenshots of what the game offers families, through the driver: the title with four
children's ponies, the places' card, the grown-up's gate in two languages, the settings with the
play-time, calm and places buttons, the warning yawn, the pony falling asleep and the sleeping
screen. tools/family_shots.py OUT_DIR  (after ./glimmer build)."""

import os
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "e2e"))
from driver import INTRO_TICKS, Game  # noqa: E402

out = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "/tmp/glimmer-family")
os.makedirs(out, exist_ok=True)
exe = os.path.join(here, "..", "build", "glimmerpet")
HAT, BLANKET, MANE = 6, 4, 1  # slots of the horse row


def shot(g, name):
    g.ok("screenshot", path=os.path.join(out, name + ".png"))


def dress(g, items):
    deco = g.data("DECO_ARRAY")
    for slot, item in items.items():
        deco[1][slot] = item
    g.set("DECO_ARRAY", deco)


def save_and_exit(g):
    g.ok("key", key="back")
    g.tap("exitPanel/Yes")
    g.exit_event()


data = tempfile.mkdtemp(prefix="glimmer-family-")
# Four children, each pony dressed its own way.
with Game(exe, data) as g:
    g.to_view()
    g.open_settings()
    g.tap("settingsScreen/places_btn")
    g.tick(12)
    for k in (2, 3, 4):
        g.tap("settingsScreen/places_panel/slot_%d/add" % k)
    g.tick(5)
    shot(g, "places-card")
    g.tap("settingsScreen/places_panel/close")
    g.tap("settingsScreen/back")
    dress(g, {HAT: 3, MANE: 2})
    save_and_exit(g)
looks = {2: {BLANKET: 4, HAT: 5}, 3: {MANE: 3, HAT: 7}, 4: {BLANKET: 2, MANE: 4}}
for place, items in looks.items():
    with Game(exe, data) as g:
        g.tick(INTRO_TICKS)
        if g.visible("close_privacy"):
            g.tap("close_privacy")
        g.tap("title/place_%d" % place)
        g.tick(5)
        dress(g, items)
        save_and_exit(g)
with Game(exe, data) as g:
    g.tick(INTRO_TICKS + 40)
    shot(g, "title-four-ponies")
    g.quit()

# The gate and the settings in two languages.
for lang, code in (("de_DE.UTF-8", "de"), ("fr_FR.UTF-8", "fr"), (None, "en")):
    with Game(exe, tempfile.mkdtemp(prefix="glimmer-family-"), lang=lang) as g:
        g.to_view()
        g.tap("**/settings_button")
        g.tick(15)
        shot(g, "gate-" + code)
        g.pass_gate()
        g.tick(12)
        g.tap("settingsScreen/playtime_btn")
        g.tap("settingsScreen/playtime_btn")
        g.tap("settingsScreen/calm_btn")
        g.tick(3)
        shot(g, "settings-" + code)
        g.quit()

# Bedtime: the warning yawn, falling asleep, asleep.
with Game(exe, tempfile.mkdtemp(prefix="glimmer-family-")) as g:
    g.to_view()
    g.open_settings()
    g.tap("settingsScreen/playtime_btn")  # 15 minutes
    g.tap("settingsScreen/back")
    g.seconds(15 * 60 - 600 + 0.7, run=100000)
    shot(g, "bedtime-warning-yawn")
    g.seconds(600, run=100000)
    g.tick(12)
    shot(g, "bedtime-yawn")
    g.tick(50)
    shot(g, "bedtime-lights-dimming")
    g.tick(90)
    shot(g, "sleeping-screen")
    g.tap("screen_27/wake_button")
    g.tick(12)
    shot(g, "sleeping-screen-gate")
    g.quit()
print(out)
