"""Driver steps for the jump race (frame 21), shared by the race's flows and tools/race_shots.py."""

from driver import expect, tap_on_map

# A point on the open track, clear of the overlay's buttons and of the pause panel's.
TRACK = (1100, 650)


def open_race(g):
    """From the activity map: scrolls the race's button into view and taps it."""
    tap_on_map(g, "b_18")
    expect(g.state()["frame"] == 21, "the jump race", g.state())
    g.tick(2)


def tap_track(g):
    g.ok("pointer", action="down", x=TRACK[0], y=TRACK[1])
    g.ok("pointer", action="up", x=TRACK[0], y=TRACK[1])


def won(g):
    return g.node("screen_21/ui/winPanel")["y"] > -600


def play_to_finish(g, shot=None, max_ticks=3000):
    """Gallops at full pull, jumping each obstacle as it comes close, until the win panel comes.
    `shot(name)`, if given, is called once at an obstacle ahead, a crash and the finish ahead."""
    g.ok("pointer", action="move", x=900, y=500)
    seen = set()

    def once(name):
        if shot and name not in seen:
            seen.add(name)
            shot(name)

    for _ in range(max_ticks):
        if won(g):
            return True
        pony = g.node("screen_21/engine/pony")
        front = pony["bounds"]["x"] + pony["bounds"]["w"]
        for name in g.node("screen_21/engine/trackThings").get("children", []):
            b = g.node("screen_21/engine/trackThings/" + name)["bounds"]
            gap = b["x"] - front
            if name.startswith("obstacle_") and 0 < gap < 330 and pony["y"] >= 430:
                once("race-obstacle-ahead")
                tap_track(g)
            if name.startswith("extra_") and b["h"] > 300 and 0 < gap < 200:
                once("race-finish-ahead")
        if pony["frame"] == 3:
            once("race-crashed")
        g.tick(1)
    return won(g)
