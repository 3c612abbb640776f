"""Start-up: intro, title, privacy bar, play, and what a second start remembers."""

from driver import FPS, Game, case, expect, run_cases, within


@case
def intro_title_privacy_play(exe, data_dir):
    with Game(exe, data_dir) as g:
        a = g.tick(0)
        expect(a["frame"] == 1 and a["label"] == "", "the intro on frame 1 before any tick", a)
        expect(g.node("intro")["exists"], "the intro on the outer timeline")
        g.tick(160)
        expect(g.state()["frame"] == 1, "still the intro after 160 ticks")
        a = g.tick(11)
        expect((a["frame"], a["label"]) == (2, "TS"), "the title after the intro", a)
        outer = g.node("")
        expect(outer["children"][0] == "title", "the title screen first on the outer timeline", outer["children"])

        for n in ("privacy_bar", "close_privacy", "learn_more"):
            expect(g.visible(n), n + " shown on a first start")
        tap = g.tap("close_privacy")
        expect(within(tap["hit"], "close_privacy"), "the tap lands on the bar's button", tap)
        for n in ("privacy_bar", "close_privacy", "learn_more"):
            expect(not g.visible(n), n + " hidden once accepted")

        tap = g.tap("**/play_button")
        expect(within(tap["hit"], "title/play_button"), "the tap lands on play", tap)
        s = g.state()
        expect((s["frame"], s["label"]) == (13, "view"), "the stable view", s["frame"], s["label"])
        expect(s["data"]["firstTime"] is False, "firstTime used up by the first play")
        # The view is stable: time passing moves nothing on the outer timeline.
        a = g.tick(5 * FPS)
        expect((a["frame"], a["label"]) == (13, "view"), "still the view", a)
        expect(g.quit() == 0, "quit ends with 0")


@case
def a_tap_on_the_intro_opens_the_title(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.tick(10)
        tap = g.tap("intro")
        expect(within(tap["hit"], "intro"), "the tap lands on the intro", tap)
        s = g.state()
        expect((s["frame"], s["label"]) == (2, "TS"), "the title at once", s["frame"], s["label"])
        expect(g.visible("close_privacy"), "the title's privacy bar, as after the whole intro")
        expect(g.tick(200)["label"] == "TS", "still the title when the intro would have ended")
        g.tap("close_privacy")
        g.tap("**/play_button")
        expect(g.state()["label"] == "view", "play goes on to the stable view")


@case
def second_start_remembers(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.to_title()
        expect(g.data("STABLE_CLEAN") == 0, "a new stable starts clean at 0")
        g.tap("close_privacy")
        g.set("STABLE_CLEAN", 3)
        g.ok("key", key="back")
        g.tap("exitPanel/Yes")  # saves
        expect(g.exit_event() == 0, "Yes ends with 0")
    with Game(exe, data_dir) as g:
        g.to_title()
        expect(not g.visible("privacy_bar"), "the accepted privacy bar stays hidden")
        expect(g.data("STABLE_CLEAN") == 2, "one step dirtier on each start")
        g.quit()
    with Game(exe, data_dir) as g:
        g.to_title()
        expect(g.data("STABLE_CLEAN") == 1, "the lowered value was saved at the start")
        g.quit()


@case
def covered_node_gets_nothing(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.to_title()
        g.ok("key", key="back")  # the exit panel covers the whole title
        tap = g.tap("**/play_button")
        expect(within(tap["hit"], "exitPanel"), "the panel takes the tap", tap)
        expect(g.state()["label"] == "TS", "play was not pressed")
        g.quit()


if __name__ == "__main__":
    run_cases()
