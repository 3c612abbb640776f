"""Plays the horse-washing steps through the driver like a child would: press the tool, sweep it
over the area to clean in rows, let go."""


def sweep(g, step, row=70, stride=45):
    tool = g.node("**/drawTool_%d" % step)
    mask = g.node("**/maskMc_%d" % step)
    if not (tool["exists"] and mask["exists"]):
        raise AssertionError("step %d has no tool or target" % step)
    tb, mb = tool["bounds"], mask["bounds"]
    g.ok("pointer", action="down", x=tb["x"] + tb["w"] / 2, y=tb["y"] + tb["h"] / 2)
    y, left_to_right = mb["y"] + row / 2, True
    while y < mb["y"] + mb["h"]:
        xs = [mb["x"] + i * stride for i in range(int(mb["w"] / stride) + 2)]
        for x in xs if left_to_right else reversed(xs):
            g.ok("pointer", action="move", x=x, y=y)
        y += row
        left_to_right = not left_to_right
    g.ok("pointer", action="up", x=mb["x"], y=y)


def wash_step(g, step):
    """Sweeps until the step pays its coins, then waits for the next step to show."""
    money = g.data("TOTAL_MONEY")
    for _ in range(3):
        sweep(g, step)
        if g.data("TOTAL_MONEY") > money:
            break
    g.tick(4 * 30)  # the coin roll, the pause and the fade
    return g.data("TOTAL_MONEY") - money
