"""The minigames menu through the driver, as a child plays it: from the map's button to the bubble
shooter, shots aimed by taps, every page through its tab, and out through the back question to the
stable."""

from driver import Game, case, expect, run_cases, tap_on_map
from feeding import to_map


def open_menu(g):
    tap_on_map(g, "b_17")
    expect(g.state()["frame"] == 20, "the minigames menu", g.state()["frame"])
    g.tick(5)


def balls(g):
    return len(g.node("screen_20/bubbles_page/mainMovie/mcBody")["children"])


@case
def a_child_shoots_bubbles_visits_every_page_and_leaves(exe, data_dir):
    with Game(exe, data_dir) as g:
        to_map(g)
        open_menu(g)
        expect(g.node("screen_20")["label"] == "bubbles", "opens on the bubble shooter", g.node("screen_20")["label"])
        expect(balls(g) == 45, "two rows and the cannon's ball", balls(g))
        for x in (300, 980, 640):
            g.ok("pointer", action="down", x=x, y=400)
            g.ok("pointer", action="up", x=x, y=400)
            g.tick(40)
        rot = g.node("screen_20/bubbles_page/mainMovie/mcCannon")["rotation"]
        expect(abs(rot) < 1, "the last tap, above the cannon, turned it straight up", rot)
        expect(balls(g) >= 3, "the board is still there", balls(g))
        for page in ("albaneagra", "flappy", "match", "puzzle", "bubbles"):
            g.tap("screen_20/goTo_" + page)
            g.tick(3)
            expect(g.node("screen_20")["label"] == page, "the tab opens its page", page)
        expect(balls(g) == 45, "back on the bubbles: a new game", balls(g))
        g.tap("screen_20/back")
        g.tick(12)
        expect(g.visible("screen_20/leave_panel"), "the back question")
        g.tap("screen_20/leave_panel/yes")
        g.tick(3)
        expect(g.state()["label"] == "view", "yes leads to the stable", g.state()["label"])


if __name__ == "__main__":
    run_cases()
