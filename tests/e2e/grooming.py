"""Plays the stable cleaning, the horseshoe care and the facial spa through the driver like a
child would: press the step's tool, carry it, sweep it or rub with it, let go."""

from driver import tap_on_map


def centre(g, path):
    b = g.node(path)["bounds"]
    return b["x"] + b["w"] / 2, b["y"] + b["h"] / 2


def point(g, path):
    n = g.node(path)
    return n["x"], n["y"]


def sweep(g, tool, step, row=60, stride=40):
    """Presses the tool, sweeps it over the step's target in rows, lets go."""
    mb = g.node("**/maskMc_%d" % step)["bounds"]
    x, y = point(g, "**/" + tool)
    g.ok("pointer", action="down", x=x, y=y)
    y, left_to_right = max(mb["y"] + row / 2, 180), True
    while y < mb["y"] + mb["h"] + row:
        xs = [mb["x"] + i * stride for i in range(int(mb["w"] / stride) + 2)]
        for x in xs if left_to_right else reversed(xs):
            g.ok("pointer", action="move", x=x, y=min(y, mb["y"] + mb["h"]))
            g.tick()
        y += row
        left_to_right = not left_to_right
    g.ok("pointer", action="up", x=mb["x"], y=mb["y"] + mb["h"])


def carry(g, tool, pairs):
    """One press of a drag tool taking item move_1_i to target drop_1_j for each (i, j)."""
    x, y = point(g, "**/" + tool)
    g.ok("pointer", action="down", x=x, y=y)
    for item, target in pairs:
        for path in ("**/move_1_%d" % item, "**/drop_1_%d" % target):
            x, y = point(g, path)
            g.ok("pointer", action="move", x=x, y=y)
            g.tick()
    g.ok("pointer", action="up", x=x, y=y)


def rub(g, tool, items, moves=1, at=None):
    """One press of a rub tool moving over each reveal item `moves` times, at the item's own
    point or at `at` (an item drawn in stage coordinates sits at 0,0)."""
    x, y = point(g, "**/" + tool)
    g.ok("pointer", action="down", x=x, y=y)
    for item in items:
        ix, iy = at or point(g, "**/showItem_%d" % item)
        for k in range(moves):
            g.ok("pointer", action="move", x=ix + (k % 2) * 10, y=iy)
            g.tick()
    g.ok("pointer", action="up", x=ix, y=iy)


def bring(g, tool, to, ticks=1):
    """Takes a spa tool by its middle and brings its own point to `to` (it keeps its grip)."""
    tx, ty = point(g, "**/" + tool)
    cx, cy = centre(g, "**/" + tool)
    g.ok("pointer", action="down", x=cx, y=cy)
    g.ok("pointer", action="move", x=to[0] + cx - tx, y=to[1] + cy - ty)
    g.tick(ticks)
    g.ok("pointer", action="up", x=to[0] + cx - tx, y=to[1] + cy - ty)


def squish_all(g, limit=1500):
    """Presses every bug that wanders on the squish panel until the game's step pays."""
    money = g.data("TOTAL_MONEY")
    for _ in range(limit // 5):
        g.tick(5)
        for k in range(1, 21):
            n = g.node("**/minigame_panel/bug_%d" % k)
            if n["exists"] and n["alpha"] == 1:
                g.tap("**/minigame_panel/bug_%d" % k)
        if g.data("TOTAL_MONEY") > money:
            return


def play_step(g, activity, step, shot=None):
    """Plays one step of an activity ("cleaning", "horseshoe", "spa"), screenshots before and
    after through shot(name); returns the coins it paid."""
    money = g.data("TOTAL_MONEY")
    name = "%s-step%d" % (activity, step)
    if shot:
        shot(name + "-before")
    if activity == "cleaning" and step == 1:
        carry(g, "tool_1", [(1, 3), (2, 1), (3, 2)])
    elif activity == "cleaning" and step == 6:
        rub(g, "alphaTool_6", [1], moves=95, at=(420, 690))
    elif activity == "horseshoe" and step == 1:
        carry(g, "tool_1", [(1, 4), (2, 3), (3, 2), (4, 1)])
    elif activity == "horseshoe" and step == 2:
        g.tap("**/clickTool_2")
        g.tick(20)
    elif activity == "horseshoe" and step == 9:
        carry(g, "tool_9", [(1, 1)])
    elif activity == "horseshoe" and step == 10:
        rub(g, "alphaTool_10", range(1, 9))
    elif activity == "spa" and step == 8:
        bring(g, "animTool_8", point(g, "**/zone_1"))
        g.tick(30)
        bring(g, "animTool_8", point(g, "**/zone_2"))
    elif activity == "spa" and step == 9:
        bring(g, "minigameTool_9", (640, 440))
        g.tick(65)
        if shot:
            shot(name + "-game")
        squish_all(g)
    else:
        tool = "drawTool_%d" % step
        for _ in range(3):
            sweep(g, tool, step)
            if g.data("TOTAL_MONEY") > money:
                break
    g.tick(10)
    if shot:
        shot(name + "-after")
    g.tick(4 * 30)  # the coin roll, the pause and the fade
    return g.data("TOTAL_MONEY") - money


STEPS = {"cleaning": [1, 2, 3, 4, 5, 6], "horseshoe": [1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12],
         "spa": [1, 2, 3, 4, 5, 6, 7, 8, 9]}
BUTTONS = {"cleaning": "b_2", "horseshoe": "b_3", "spa": "b_4"}


def open_activity(g, activity):
    """From the stable view, opens the map and taps the activity's button, scrolling the map to
    it first as a child would swipe there."""
    g.tap("**/play_button")
    g.tick(5)
    tap_on_map(g, BUTTONS[activity])
    g.tick(5)
