"""The decoration and dress-up shop through the driver, as a child plays it: through the doors of
the decoration chooser into a shop, a category's button, an item's button, the buy tag, the green
buy button of the confirmation."""

from driver import expect, tap_on_map

DOORS = {"stable": "goto_stable_1", "horse": "goto_horse_2", "makeup": "goto_makeup_3", "girl": "goto_girl_4"}
SCREENS = {"stable": "screen_18", "horse": "screen_22", "makeup": "screen_23", "girl": "screen_24"}


def open_shop(g, label):
    """From the activity map: scrolls the decoration chooser into view, opens it, goes through the
    door of the shop `label`."""
    tap_on_map(g, "b_44")
    expect(g.state()["label"] == "decoration", "the decoration chooser", g.state()["label"])
    g.tick(5)
    g.tap("**/" + DOORS[label])
    expect(g.state()["label"] == label, "the shop " + label, g.state()["label"])
    g.tick(10)


def _row_y(g, label, list_name, button):
    screen = SCREENS[label]
    return g.node("%s/%s" % (screen, list_name))["y"] + g.node("%s/%s/%s" % (screen, list_name, button))["y"]


def _press_row(g, label, list_name, button):
    """Slides the list up a row at a time until the button is on show, then taps its middle."""
    while _row_y(g, label, list_name, button) > 700:
        g.ok("drag", **{"from": [1166, 660], "to": [1166, 535], "steps": 20, "ticks": 1})
        g.tick(40)
    y = _row_y(g, label, list_name, button)
    hit = g.ok("pointer", action="down", x=1166, y=y)["hit"]
    g.ok("pointer", action="up", x=1166, y=y)
    return hit


def open_category(g, label, n):
    hit = _press_row(g, label, "cat_holder", "cat_%d" % n)
    expect("/cat_%d" % n in hit, "category %d's button under the finger" % n, hit)
    g.tick(60)
    expect(g.visible(SCREENS[label] + "/buttons_mc"), "its items show")


def try_item(g, label, k):
    hit = _press_row(g, label, "buttons_mc", "b_%d" % k)
    expect("/b_%d" % k in hit, "item %d's button under the finger" % k, hit)
    g.tick(20)


def buy_shown(g, label):
    g.tap(SCREENS[label] + "/buttons_mc/buy_button")
    g.tick(20)


def confirm(g, label):
    g.tap(SCREENS[label] + "/buy_pop/buy_in_popup")
    g.tick(20)
