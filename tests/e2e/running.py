"""Driver helpers for the running maps and the runner (tests/e2e/test_runner.py, tools/runner_shots.py)."""

from driver import expect, tap_on_map


def open_running_maps(g):
    """From the activity map: the running card (b_6) scrolled into view and tapped."""
    tap_on_map(g, "b_6")
    g.tick(5)
    expect(g.state()["label"] == "LSRUN", "the running maps after the map's running card", g.state()["label"])


def start_map(g, n):
    """On the running maps: the card of map n into view, its price shown and paid."""
    if n >= 4:  # the last three cards: slide the strip to its left end
        g.ok("drag", **{"from": [1100, 300], "to": [100, 300], "steps": 10, "ticks": 1})
        g.tick(40)
    if not g.node("screen_9/buttons_mc/diamonds_%d" % n)["visible"]:
        g.tap("screen_9/buttons_mc/play_%d" % n)  # the price grows over the play button
        g.tick(8)
    g.tap("screen_9/buttons_mc/diamonds_%d" % n)
    g.tick(1)
    expect(g.state()["label"] == "game", "the runner on map %d" % n, g.state()["label"])
