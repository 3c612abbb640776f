"""The screens built so far: status display, placeholder screens and their back button, the
privacy panel."""

from driver import Game, case, expect, run_cases, within

STATUS = {
    "xp_mc/level_text": "1",
    "xp_mc/xp_text": "0/5",
    "coins_mc/money_text": "6000",
    "diamonds_mc/diamonds_text": "20",
}


@case
def status_display_of_a_new_game(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.to_title()
        expect(not g.node("xp_mc")["exists"], "no status display on the title")
        g.tap("close_privacy")
        g.tap("**/play_button")
        for path, text in STATUS.items():
            expect(g.visible(path), path + " shown")
            expect(g.text(path) == text, path + " reads " + text, g.text(path))
        g.quit()


def shown_screen(g):
    """The screen on show: the outer timeline's first child."""
    return g.node("")["children"][0]


def is_placeholder(g, screen):
    return g.node(screen + "/soon")["exists"]


@case
def placeholder_back_goes_home_then_to_the_map(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.to_view()
        home = shown_screen(g)
        if not is_placeholder(g, home):
            print("note: the stable view is a real screen now; its own tests cover it")
            g.quit()
            return
        tap = g.tap(home + "/back")
        expect(within(tap["hit"], home + "/back"), "the back button takes the tap", tap)
        s = g.state()
        expect((s["frame"], s["label"]) == (3, "LS"), "back from home opens the map", s["frame"], s["label"])
        for path, text in STATUS.items():
            expect(g.text(path) == text, "the status display on the map too: " + path, g.text(path))
        screen = shown_screen(g)
        if is_placeholder(g, screen):
            expect(g.text(screen + "/title") == "Activity map", "the map's placeholder card")
            g.tap(screen + "/back")
            expect(g.state()["label"] == "view", "back from the map goes home")
        g.quit()


@case
def privacy_panel_opens_and_closes(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.to_title()
        expect(not g.visible("privacy_panel"), "the panel hidden at first")
        for opener in ("learn_more", "privacy_button"):
            g.tap(opener)
            expect(g.visible("privacy_panel"), opener + " opens the panel")
            tap = g.tap("privacy_panel/dispose")
            expect(within(tap["hit"], "privacy_panel/dispose"), "the close button takes the tap", tap)
            expect(not g.visible("privacy_panel"), "the close button hides it")
        expect(g.ok("opened")["urls"] == [], "nothing opened outside the game")
        expect(g.state()["label"] == "TS", "still the title")
        g.quit()


if __name__ == "__main__":
    run_cases()
