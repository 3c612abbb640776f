"""The screens built so far: status display, placeholder screens and their back button, the
privacy panel."""

import os

from driver import Game, case, expect, png_region, run_cases, within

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
        expect(not g.visible("xp_mc"), "no status display on the title")
        g.tap("close_privacy")
        g.tap("**/play_button")
        for path, text in STATUS.items():
            expect(g.visible(path), path + " shown")
            expect(g.text(path) == text, path + " reads " + text, g.text(path))
        g.quit()


@case
def screen_changes_keep_the_status_display_as_it_was(exe, data_dir):
    bars = ("stable_mc", "clean_mc", "horseShoe_mc", "facial_mc", "doctor_mc", "feed_mc")

    def looks(g):
        # Found wherever it stands: under a screen's own question it is drawn inside the screen.
        return ([g.text("**/" + p) for p in STATUS] + [g.node("**/" + b)["frame"] for b in bars])

    with Game(exe, data_dir) as g:
        g.to_title()
        g.tap("close_privacy")
        for field, value in (("TOTAL_MONEY", 1234), ("DIAMONDS", 7), ("PLAYER_XP", 6), ("STABLE_HEALTH", 90),
                             ("CLEAN_HEALTH", 10), ("FEED_HEALTH", [0, 3, 3])):
            g.set(field, value)
        g.tap("**/play_button")
        first = looks(g)
        expect(first[2] == "1234" and first[3] == "7", "the first display shows the child's own counts", first)
        g.tick(5)
        expect(looks(g) == first, "the refresh agrees with it", looks(g), first)
        # Between the stable view, the map and an activity every frame shows what was shown last,
        # until the new screen's refresh shows the new counts.
        g.set("TOTAL_MONEY", 4321)
        for way in ("**/play_button", "**/b_1", "**/back"):
            before = looks(g)
            g.tap(way)
            if way == "**/back" and g.visible("**/leave_panel"):
                g.tap("**/leave_panel/yes")
            expect(looks(g) == before, "no flash of other values after " + way, looks(g), before)
            g.tick(5)
        expect(g.text("**/coins_mc/money_text") == "4321", "the refresh shows the new balance")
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


@case
def the_privacy_page_scrolls_with_the_mouse_wheel(exe, data_dir):
    def shot(g, name):
        path = os.path.join(data_dir, name)
        g.ok("screenshot", path=path)
        return png_region(path, 225, 130, 1035, 635)  # the page; the title moves on around it

    with Game(exe, data_dir) as g:
        g.to_title()
        g.tap("learn_more")
        g.tick(2)
        top = shot(g, "top.png")
        # The page sits at 225,130 .. 1035,635.
        hit = g.ok("pointer", action="wheel", x=630, y=380, notches=3)["hit"]
        expect(hit is not None and hit.startswith("/"), "the wheel turns over the page", hit)
        g.tick(2)
        expect(shot(g, "down.png") != top, "the page moved down")
        g.ok("pointer", action="wheel", x=630, y=380, notches=-30)
        g.tick(2)
        expect(shot(g, "back.png") == top, "turning back up returns to the top")
        g.quit()


if __name__ == "__main__":
    run_cases()
