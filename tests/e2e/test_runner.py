"""The running maps and the runner through the driver: from the activity map's running card, a map
paid for, a run with the run music, ended from the pause panel, its coins paid once, and back to
the maps with the main music; a map the diamonds do not cover offers more instead."""

from driver import Game, case, expect, run_cases
from feeding import to_map
from running import open_running_maps, start_map


@case
def a_run_from_the_map_to_its_results_and_back(exe, data_dir):
    with Game(exe, data_dir) as g:
        to_map(g)
        g.set("DIAMONDS", 5)
        open_running_maps(g)
        start_map(g, 2)
        expect(g.data("DIAMONDS") == 3, "map 2 costs 2 diamonds", g.data("DIAMONDS"))
        g.tick(200)
        expect(g.ok("sounds")["music"]["track"] == "RunMusic", "the run music")
        if g.visible("screen_10/continueMenu"):
            g.tap("screen_10/continueMenu/unpause")
            g.tick(20)
        else:
            g.tap("screen_10/pauseButton")
            g.tick(2)
        expect(g.visible("screen_10/pauseMenu"), "the pause panel")
        coins = g.data("TOTAL_MONEY")
        g.tap("screen_10/pauseMenu/back")
        g.tick(70)
        expect(g.visible("screen_10/endMenu"), "the results")
        expect(not g.visible("screen_10/endMenu/panel/title"), "no title after the pause panel")
        total = int(g.text("screen_10/endMenu/panel/total"))
        expect(total > 0 and g.data("TOTAL_MONEY") == coins + total, "the tally paid", total, g.data("TOTAL_MONEY") - coins)
        g.tick(60)
        expect(g.data("TOTAL_MONEY") == coins + total, "paid once", g.data("TOTAL_MONEY") - coins)
        g.tap("screen_10/endMenu/panel/restart")
        g.tick(2)
        expect(g.state()["label"] == "LSRUN", "back on the running maps", g.state()["label"])
        expect(g.ok("sounds")["music"]["track"] == "Music", "the main music again")
        g.quit()


@case
def short_of_diamonds_the_map_offers_more(exe, data_dir):
    with Game(exe, data_dir) as g:
        to_map(g)
        g.set("DIAMONDS", 2)
        g.set("firstTime", False)
        open_running_maps(g)
        g.tap("screen_9/buttons_mc/play_3")
        g.tick(8)
        g.tap("screen_9/buttons_mc/diamonds_3")
        g.tick(1)
        expect(g.visible("screen_9/hint_mc"), "the offer of more diamonds")
        expect(g.data("DIAMONDS") == 2, "nothing paid", g.data("DIAMONDS"))
        g.tap("screen_9/hint_mc/watchVideo")
        g.tick(3)
        expect(g.state()["label"] == "LSRUN", "the maps again", g.state()["label"])
        expect(g.data("DIAMONDS") == 12, "ten diamonds more", g.data("DIAMONDS"))
        expect(not g.visible("screen_9/hint_mc"), "a fresh screen, the offer closed")
        g.quit()


if __name__ == "__main__":
    run_cases()
