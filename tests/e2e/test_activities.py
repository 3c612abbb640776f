"""The activity map and horse washing, played through the driver."""

from driver import Game, case, expect, run_cases, tap_on_map, to_map
from washing import wash_step


@case
def map_opens_washing_and_a_full_wash_fills_the_bar(exe, data_dir):
    with Game(exe, data_dir) as g:
        to_map(g)
        expect(g.node("**/map")["x"] == -350, "the map at its start", g.node("**/map")["x"])
        g.tap("**/b_1")
        expect(g.state()["frame"] == 4, "horse washing on outer frame 4", g.state()["frame"])
        coins = g.data("TOTAL_MONEY")
        diamonds = g.data("DIAMONDS")
        for step in range(1, 7):
            paid = wash_step(g, step)
            expect(paid == 10, "step %d pays 10 coins" % step, paid)
        expect(g.data("TOTAL_MONEY") == coins + 60, "60 coins in all", g.data("TOTAL_MONEY") - coins)
        expect(g.data("DIAMONDS") == diamonds + 1, "a diamond at the done step", g.data("DIAMONDS"))
        expect(not g.visible("fadeCover"), "the fade is gone")
        g.tap("**/done")
        expect(g.state()["label"] == "view", "done leads to the stable view", g.state())
        expect(g.data("STABLE_HEALTH") == 100, "the washing bar is full", g.data("STABLE_HEALTH"))
        g.tick(5)
        expect(g.node("stable_mc")["frame"] == 101, "the bar shows full", g.node("stable_mc")["frame"])


@case
def leaving_halfway_keeps_the_coins_and_the_map_position_is_remembered(exe, data_dir):
    with Game(exe, data_dir) as g:
        to_map(g)
        g.ok("drag", **{"from": [900, 700], "to": [840, 700], "steps": 10, "ticks": 1})
        g.tick(60)
        x = g.node("**/map")["x"]
        expect(x < -350, "the map scrolled", x)
        g.tap("**/b_1")
        expect(g.state()["frame"] == 4, "horse washing", g.state())
        wash_step(g, 1)
        g.tap("**/back")
        g.tick(12)
        expect(g.node("**/leave_panel")["scaleX"] == 1, "the leave panel grew to full size")
        g.tap("**/leave_panel/yes")
        expect(g.state()["label"] == "view", "leaving lands on the stable view", g.state())
        expect(g.data("TOTAL_MONEY") == 6010, "the step's coins stay", g.data("TOTAL_MONEY"))
        expect(g.data("STABLE_HEALTH") == 40, "the bar is unchanged", g.data("STABLE_HEALTH"))
        g.tap("**/play_button")
        g.tick(5)
        expect(g.node("**/map")["x"] == x, "the map opens where the washing was opened", g.node("**/map")["x"], x)


@case
def every_map_button_opens_its_frame(exe, data_dir):
    targets = {"b_2": 5, "b_3": 6, "b_4": 7, "b_6": 9, "b_16": 19, "b_19": 22}
    with Game(exe, data_dir) as g:
        to_map(g)
        for button, frame in targets.items():
            tap_on_map(g, button)
            expect(g.state()["frame"] == frame, "%s opens frame %d" % (button, frame), g.state())
            # every screen opened from the map has a way back (the shop's is its done arrow)
            g.tap("**/done" if g.state()["frame"] in (18, 22, 23, 24) else "**/back")
            g.tick(12)
            if g.visible("**/leave_panel"):  # an activity asks first
                g.tap("**/leave_panel/yes")
                g.tick(3)
            if g.state()["label"] == "view":
                g.tap("**/play_button")
                g.tick(5)
            expect(g.state()["label"] == "LS", "back on the map", g.state())


if __name__ == "__main__":
    run_cases()
