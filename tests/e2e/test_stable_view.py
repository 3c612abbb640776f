"""The stable view as a child meets it: everything likely to be touched answers with a look and a
sound and changes nothing of the game; what lives inside agrees with the weather outside."""

from driver import FPS, Game, case, expect, run_cases, within

VIEW = "screen_13"


def played(g):
    return [s["name"] for s in g.ok("sounds")["played"]]


def press(g, x, y):
    hit = g.ok("pointer", action="down", x=x, y=y)["hit"]
    g.ok("pointer", action="up", x=x, y=y)
    return hit


def look(g, path):
    n = g.node(path)
    return (n["x"], n["y"], n["scaleX"], n["scaleY"], n["rotation"])


@case
def taps_in_the_stable_answer_and_change_nothing(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.to_view()
        g.tick(10)
        data = g.state()["data"]
        played(g)
        # (what to touch, where, the node that answers, a sound it makes)
        touches = [
            ("the pony", None, VIEW + "/decoHorse_mc", "HorseSound"),
            ("the lantern", (560, 262), VIEW + "/deco_mc/holder_4", "Sparkle"),
            ("the window", (1000, 300), VIEW + "/deco_mc/holder_3", "Cui"),
            ("the hay", (1100, 500), VIEW + "/deco_mc/holder_6", "TowelSound"),
        ] + [("the status icon " + b, None, b, "ClickSound")
             for b in ("stable_mc", "clean_mc", "horseShoe_mc", "facial_mc", "doctor_mc", "feed_mc",
                       "coins_mc", "diamonds_mc", "xp_mc")]
        for what, at, path, sound in touches:
            rest = look(g, path)
            if at:
                hit = press(g, *at)
            else:
                hit = g.tap(path)["hit"]
            expect(within(hit, path), what + " takes the tap", hit)
            g.tick(3)
            expect(look(g, path) != rest, what + " moves", look(g, path), rest)
            expect(sound in played(g), what + " makes a sound")
            g.tick(2 * FPS)
            expect(look(g, path) == rest, what + " comes back to rest", look(g, path), rest)
        ears = g.node(VIEW + "/decoHorse_mc/ears")
        expect(ears["exists"] and ears["frame"] == 1, "the ears at rest after their flick", ears)
        g.tap(VIEW + "/decoHorse_mc")
        g.tick(4)
        expect(g.node(VIEW + "/decoHorse_mc/ears")["frame"] > 1, "a pat flicks the ears")
        g.tick(FPS)
        s = g.state()
        expect(s["label"] == "view", "still in the stable", s["label"])
        expect(s["data"] == data, "the game state untouched")
        g.quit()


@case
def butterflies_only_on_warm_days(exe, data_dir):
    seen = set()
    with Game(exe, data_dir) as g:
        g.to_view()
        for _ in range(30):
            outside = g.node(VIEW + "/maps")["label"]
            butterflies = g.visible(VIEW + "/butterflies")
            expect(butterflies == (outside not in ("evening", "snow")),
                   "butterflies indoors only while it is warm and light outside", outside, butterflies)
            seen.add(outside)
            g.tap("**/play_button")
            g.tick(5)  # the map wires its back button 0.1 s after it opens
            g.tap("back")
            g.tick(2)
            expect(g.state()["label"] == "view", "back to the stable")
        expect({"evening", "snow"} <= seen and len(seen) >= 4, "the weather changed between visits", seen)
        g.quit()


if __name__ == "__main__":
    run_cases()
