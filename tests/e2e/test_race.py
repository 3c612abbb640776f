"""The jump race through the driver: opened from the activity map, a tap jumps and a tap on the
pause button does not, a whole race played to the finish pays its bonus, and its next button
leads to the running maps with the coins kept across a restart."""

from driver import Game, case, expect, run_cases
from feeding import to_map
from race import open_race, play_to_finish, tap_track


@case
def a_race_played_to_the_finish_pays_and_is_kept(exe, data_dir):
    with Game(exe, data_dir) as g:
        to_map(g)
        open_race(g)
        coins = g.data("TOTAL_MONEY")
        y = g.node("screen_21/engine/pony")["y"]
        g.tap("screen_21/ui/pauseButton")
        expect(g.visible("screen_21/ui/pausePanel"), "the pause panel")
        g.tick(5)
        expect(g.node("screen_21/engine/pony")["y"] == y, "the pause button is not a jump")
        g.tap("screen_21/ui/pausePanel/resume")
        expect(not g.visible("screen_21/ui/pausePanel"), "resumed")
        tap_track(g)
        g.tick(10)
        expect(g.node("screen_21/engine/pony")["y"] < y, "a tap on the track jumps", g.node("screen_21/engine/pony")["y"])
        expect(play_to_finish(g), "the finish reached")
        g.tick(20)
        bonus = g.text("screen_21/ui/winPanel/bonusScoreTxt")
        expect(bonus.startswith("Bonus: ") and bonus.endswith(" x 20"), "the bonus line", bonus)
        hearts = int(bonus.split()[1])
        expect(g.data("TOTAL_MONEY") >= coins + hearts * 20, "the bonus paid", g.data("TOTAL_MONEY") - coins)
        earned = g.data("TOTAL_MONEY")
        g.tap("screen_21/ui/winPanel/next")
        expect(g.state()["label"] == "LSRUN", "the running maps after the win", g.state()["label"])
        g.quit()
    with Game(exe, data_dir) as g:
        g.to_title()
        expect(g.data("TOTAL_MONEY") == earned, "the win was kept across a restart", g.data("TOTAL_MONEY"))


if __name__ == "__main__":
    run_cases()
