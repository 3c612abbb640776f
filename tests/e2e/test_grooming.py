"""Stable cleaning, horseshoe care and the facial spa, played from the map through the driver:
each pays its coins and a diamond, fills its bar, and the cleaning leaves the stable spotless."""

from driver import Game, case, expect, run_cases
from grooming import STEPS, open_activity, play_step

PAY = {"cleaning": 60, "horseshoe": 110, "spa": 90}
BAR = {"cleaning": "CLEAN_HEALTH", "horseshoe": "HORSESHOE_HEALTH", "spa": "FACIAL_HEALTH"}
NODE = {"cleaning": "clean_mc", "horseshoe": "horseShoe_mc", "spa": "facial_mc"}


def play_through(exe, data_dir, activity):
    with Game(exe, data_dir) as g:
        g.to_view()
        g.tick(5)
        g.set("STABLE_CLEAN", 0)
        open_activity(g, activity)
        coins, diamonds = g.data("TOTAL_MONEY"), g.data("DIAMONDS")
        for step in STEPS[activity]:
            paid = play_step(g, activity, step)
            expect(paid == 10, "%s step %d pays 10 coins" % (activity, step), paid)
        expect(g.data("TOTAL_MONEY") == coins + PAY[activity], "the activity's coins", g.data("TOTAL_MONEY") - coins)
        expect(g.data("DIAMONDS") == diamonds + 1, "a diamond at the done step", g.data("DIAMONDS") - diamonds)
        g.tap("**/done")
        expect(g.state()["label"] == "view", "done leads to the stable view", g.state())
        expect(g.data(BAR[activity]) == 100, "the bar is full", g.data(BAR[activity]))
        g.tick(5)
        expect(g.node(NODE[activity])["frame"] == 101, "the bar shows full", g.node(NODE[activity])["frame"])
        dirt = g.node("**/deco_mc/dirt_stable")["alpha"]
        if activity == "cleaning":
            expect(g.data("STABLE_CLEAN") == 3, "the stable is spotless", g.data("STABLE_CLEAN"))
            expect(dirt == 0, "the stable view shows no dirt", dirt)
        else:
            expect(dirt == 1, "only the cleaning cleans the stable", dirt)


@case
def a_whole_stable_cleaning_from_the_map(exe, data_dir):
    play_through(exe, data_dir, "cleaning")


@case
def a_whole_horseshoe_care_from_the_map(exe, data_dir):
    play_through(exe, data_dir, "horseshoe")


@case
def a_whole_facial_spa_from_the_map(exe, data_dir):
    play_through(exe, data_dir, "spa")


if __name__ == "__main__":
    run_cases()
