"""The vet visit played through the driver: from the map, page by page, to the finish button."""

from driver import Game, case, expect, run_cases, tap_on_map, to_map
from vet import play_page


@case
def a_whole_visit_from_the_map_pays_sixty_coins_and_a_diamond_and_fills_the_vet_bar(exe, data_dir):
    with Game(exe, data_dir) as g:
        to_map(g)
        tap_on_map(g, "b_16")
        expect(g.state()["frame"] == 19, "the vet on outer frame 19", g.state()["frame"])
        coins, diamonds = g.data("TOTAL_MONEY"), g.data("DIAMONDS")
        for page in range(1, 7):
            play_page(g, page)
            expect(g.data("TOTAL_MONEY") == coins + 10 * page, "page %d pays 10 coins" % page,
                   g.data("TOTAL_MONEY") - coins)
        expect(g.data("DIAMONDS") == diamonds + 1, "the finish page's diamond", g.data("DIAMONDS") - diamonds)
        g.tap("**/finish_btn")
        expect(g.state()["label"] == "view", "the finish button leads to the stable view", g.state()["label"])
        expect(g.data("DOCTOR_HEALTH") == 100, "the vet bar is full", g.data("DOCTOR_HEALTH"))
        expect(g.data("doctorInstance") == 1, "the next visit starts on page 1", g.data("doctorInstance"))
        g.tick(5)
        expect(g.node("doctor_mc")["frame"] == 101, "the bar shows full", g.node("doctor_mc")["frame"])


if __name__ == "__main__":
    run_cases()
