"""The help panel swiped with a real pointer through the driver, from the map; the stable view's
shop menu leading into a shop."""

from driver import Game, case, expect, run_cases, to_map


def strip_x(g):
    return g.node("helpScreen/_container")["x"]


def page_dot(g):
    return g.node("helpScreen/indicator")["frame"]


@case
def the_maps_help_pages_turn_one_at_a_time_under_the_finger(exe, data_dir):
    with Game(exe, data_dir) as g:
        to_map(g)
        g.tap("help_button")
        expect(g.visible("helpScreen"), "the help opens from the map")
        expect(page_dot(g) == 1 and strip_x(g) == 250, "on its first page", page_dot(g), strip_x(g))

        g.ok("drag", **{"from": [900, 400], "to": [700, 400], "steps": 4, "ticks": 1})
        g.tick(25)
        expect(page_dot(g) == 2 and strip_x(g) == 250 - 749, "a flick turns one page", page_dot(g), strip_x(g))

        # A slow drag of a third of a page, held still before the release, springs back.
        g.ok("pointer", action="down", x=900, y=400)
        for k in range(1, 26):
            g.ok("pointer", action="move", x=900 - 10 * k, y=400)
            g.tick(1)
        g.tick(4)
        g.ok("pointer", action="up", x=650, y=400)
        g.tick(25)
        expect(page_dot(g) == 2 and strip_x(g) == 250 - 749, "a slow short drag springs back", page_dot(g))

        # Let go outside the window: the swipe ends there, and the strip no longer follows.
        g.ok("pointer", action="down", x=640, y=400)
        g.tick(1)
        g.ok("pointer", action="move", x=620, y=400)
        g.tick(3)
        g.ok("pointer", action="up", x=-30, y=900)
        g.tick(25)
        rest = strip_x(g)
        g.ok("pointer", action="move", x=1000, y=400)
        g.tick(3)
        expect(strip_x(g) == rest, "the strip stays after a release off the window", rest, strip_x(g))

        g.tap("helpScreen/close")
        expect(not g.visible("helpScreen"), "the cross closes the help")
        expect(g.state()["label"] == "LS", "on the map still")
        g.quit()


@case
def the_stable_views_shop_menu_leads_into_a_shop(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.to_view()
        g.tap("shop_button")
        expect(g.visible("buy_menu"), "the shop menu opens")
        g.tap("buy_menu/close")
        expect(not g.visible("buy_menu"), "its cross closes it")
        g.tap("shop_button")
        g.tap("buy_menu/dress_horse_3")
        expect(g.state()["label"] == "horse", "the pony's door opens the horse shop", g.state()["label"])
        g.quit()


if __name__ == "__main__":
    run_cases()
