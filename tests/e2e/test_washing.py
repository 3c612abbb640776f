"""Horse washing through the driver, for what a child meets beyond the steps themselves: a finger
let go anywhere, the pony's thank-you between steps, the done step, the pony back home."""

from driver import FPS, Game, case, expect, run_cases
from washing import sweep

ACTIVITY = "screen_4"


def to_washing(g):
    g.to_view()
    g.tick(5)
    g.tap("**/play_button")
    g.tick(5)
    g.tap("**/b_1")
    g.tick(5)
    expect(g.state()["frame"] == 4, "the washing open")


def where(g, path):
    n = g.node(path)
    return (round(n["x"], 3), round(n["y"], 3))


@case
def a_stroke_let_go_anywhere_ends_and_the_tool_goes_home(exe, data_dir):
    with Game(exe, data_dir) as g:
        to_washing(g)
        tool = ACTIVITY + "/drawTool_1"
        home = where(g, tool)
        # over the status display, off the left edge, below the window
        for out in ((640, 60), (-40, 400), (700, 900)):
            b = g.node(tool)["bounds"]
            g.ok("pointer", action="down", x=b["x"] + b["w"] / 2, y=b["y"] + b["h"] / 2)
            for x, y in ((600, 450), (560, 400), out):
                g.ok("pointer", action="move", x=x, y=y)
                g.tick(1)
            g.ok("pointer", action="up", x=out[0], y=out[1])
            g.tick(15)
            expect(where(g, tool) == home, "the tool back home after a release at %s" % (out,), where(g, tool), home)
            expect(not g.visible(ACTIVITY + "/cursor"), "the held-tool cursor gone")
            # A mouse hovering on over the pony neither carries the tool nor paints.
            for x, y in ((500, 450), (650, 500)):
                g.ok("pointer", action="move", x=x, y=y)
                g.tick(1)
            expect(where(g, tool) == home, "the tool stays home while the mouse hovers", where(g, tool))
        g.quit()


@case
def the_pony_says_thank_you_and_shines_at_home(exe, data_dir):
    with Game(exe, data_dir) as g:
        to_washing(g)
        g.ok("sounds")
        for step in range(1, 7):
            expect(g.visible(ACTIVITY + "/skip"), "skip offered on step %d" % step)
            money = g.data("TOTAL_MONEY")
            while g.data("TOTAL_MONEY") == money:
                sweep(g, step)
            played = [s["name"] for s in g.ok("sounds")["played"]]
            expect("HorseSound" in played, "the pony whinnies when step %d is done" % step, played)
            g.tick(6)
            horse = g.node(ACTIVITY + "/horse")
            expect(horse["rotation"] != 0 or horse["scaleY"] != 1, "the pony nods after step %d" % step, horse)
            # The wait keeps its length: the next tool comes 2 s after the coins, after the 1 s
            # fade in and the fade out.
            g.tick(2 * FPS - 6)
            expect(g.state()["frame"] == 4 and g.node(ACTIVITY)["frame"] == step, "still step %d" % step)
            g.tick(2 * FPS)
            horse = g.node(ACTIVITY + "/horse")
            expect((horse["rotation"], horse["scaleY"]) == (0, 1), "the pony back at rest", horse)
        expect(g.node(ACTIVITY)["frame"] == 7, "the done step")
        expect(not g.visible(ACTIVITY + "/skip"), "nothing left to skip on the done step")
        g.tap(ACTIVITY + "/done")
        expect(g.state()["label"] == "view", "home to the stable")
        expect(g.visible("screen_13/shine"), "the washed pony glitters at home")
        g.tick(13 * FPS)
        expect(not g.visible("screen_13/shine"), "and after a while it settles")
        g.tap("**/play_button")
        g.tick(5)
        g.tap("back")
        expect(g.visible("screen_13/shine"), "a visit while the bar is full glitters again")
        g.set("STABLE_HEALTH", 80)
        g.tap("**/play_button")
        g.tick(5)
        g.tap("back")
        expect(not g.visible("screen_13/shine"), "no glitter once the bar runs down")
        g.quit()


if __name__ == "__main__":
    run_cases()
