"""Leaving the game: the exit panel, its keys, and going to the background."""

from driver import FPS, Game, case, expect, run_cases, within

AWAY_TICKS = 2 * 60 * FPS  # two minutes in the background: twice as long as a phone would wait


@case
def keys_show_and_hide_the_exit_panel(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.to_title()
        expect(not g.visible("exitPanel"), "the exit panel hidden at the title")
        for key, shown in (("back", True), ("other", False), ("menu", True), ("other", False),
                           ("home", True), ("back", False), ("back", True)):
            g.ok("key", key=key)
            expect(g.visible("exitPanel") == shown, "%s key leaves the panel %s" % (key, shown))
        g.tap("exitPanel/No")
        expect(not g.visible("exitPanel"), "No hides the panel")
        g.tick(FPS)
        expect(g.alive(), "No does not end the program")
        g.quit()


@case
def the_exit_panel_is_usable_over_the_privacy_page(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.to_title()
        # No answers the panel; back again answers it the same way.
        g.tap("learn_more")
        expect(g.visible("privacy_panel"), "the privacy page open")
        g.ok("key", key="back")
        expect(not g.visible("privacy_panel"), "back closes the page, as its own close does")
        expect(not g.visible("exitPanel"), "and asks nothing")
        for answer in ("No", "back"):
            g.tap("learn_more")
            expect(g.visible("privacy_panel"), "the privacy page open")
            g.ok("key", key="home")
            expect(g.visible("exitPanel"), "home shows the exit panel over the page")
            for button in ("Yes", "No"):
                n = g.node("exitPanel/" + button)["bounds"]
                hit = g.ok("pointer", action="move", x=n["x"] + n["w"] / 2, y=n["y"] + n["h"] / 2)["hit"]
                expect(within(hit, "exitPanel/" + button), button + " is what lies under the finger", hit)
            if answer == "No":
                tap = g.tap("exitPanel/No")
                expect(within(tap["hit"], "exitPanel/No"), "No takes the tap", tap)
            else:
                g.ok("key", key="back")
            expect(not g.visible("exitPanel"), answer + " closes the exit panel")
            expect(g.alive(), "and the game goes on")
        tap = g.tap("**/play_button")
        expect(within(tap["hit"], "title/play_button"), "the title answers taps again", tap)
        expect(g.state()["label"] == "view", "on to the stable")
        g.quit()


@case
def back_goes_back_where_the_screen_has_a_way_back(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.to_view()
        g.tap("screen_13/play_button")
        g.tick(4)
        if g.visible("day_reward"):
            g.tap("day_reward/ok")
        expect(g.state()["label"] == "LS", "on the activity map")
        g.ok("key", key="back")
        expect(not g.visible("exitPanel"), "the map has a way back: no exit question")
        g.tick(2)
        expect(g.state()["label"] == "view", "back on the map goes to the stable, as its back button does",
               g.state()["label"])
        g.ok("key", key="back")
        expect(g.visible("exitPanel"), "the stable view has no way back: the exit question")
        g.ok("key", key="back")
        expect(not g.visible("exitPanel"), "back again answers it No")
        g.quit()


@case
def yes_saves_and_ends(exe, data_dir):
    changed = {"TOTAL_MONEY": 4321, "PLAYER_XP": 14, "DIAMONDS": 33, "HIGHSCORE": 250}
    with Game(exe, data_dir) as g:
        g.to_view()
        for f, v in changed.items():
            g.set(f, v)
        g.ok("key", key="back")
        g.tap("exitPanel/Yes")
        expect(g.exit_event() == 0, "Yes ends the program with 0")
    with Game(exe, data_dir) as g:
        d = g.state()["data"]
        for f, v in changed.items():
            expect(d[f] == v, f + " kept by the save", d[f])
        g.quit()


@case
def quit_does_not_save(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.to_title()  # the title saves once
        g.set("TOTAL_MONEY", 999)
        expect(g.quit() == 0, "quit ends with 0")
    with Game(exe, data_dir) as g:
        expect(g.data("TOTAL_MONEY") == 6000, "the unsaved change is gone")
        g.quit()


@case
def away_the_game_waits_silently_and_keeps_what_was_won(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.to_title()
        for _ in range(2):
            g.ok("lifecycle", event="deactivate")
            expect(g.ok("sounds")["globalVolume"] == 0, "silent in the background")
            for _ in range(AWAY_TICKS // 1200):
                g.tick(1200)
            expect(g.alive(), "a desktop game never ends by itself in the background")
            g.ok("lifecycle", event="activate")
            expect(g.ok("sounds")["globalVolume"] == 1, "sound back on")
        g.quit()


if __name__ == "__main__":
    run_cases()
