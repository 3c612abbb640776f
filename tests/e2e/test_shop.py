"""The shop through the driver: from the map to the pony's shop, the wings bought with nearly all
the coins and worn on the stable view; the make-up screen changes the same pony; one coin short
the buy tag only wiggles."""

from driver import Game, case, expect, run_cases
from feeding import to_map
from shop import buy_shown, confirm, open_category, open_shop, try_item


@case
def wings_bought_in_the_shop_are_worn_in_the_stable(exe, data_dir):
    with Game(exe, data_dir) as g:
        to_map(g)
        open_shop(g, "horse")
        open_category(g, "horse", 10)
        try_item(g, "horse", 2)
        expect(g.node("screen_22/deco_mc/holder_10")["frame"] == 2, "the wings are tried on")
        expect(g.text("screen_22/buttons_mc/buy_button/price_text") == "5k", "they cost 5k",
               g.text("screen_22/buttons_mc/buy_button/price_text"))
        buy_shown(g, "horse")
        expect(g.visible("screen_22/buy_pop"), "the confirmation opens")
        confirm(g, "horse")
        expect(g.data("TOTAL_MONEY") == 1000, "5000 of the 6000 coins are spent", g.data("TOTAL_MONEY"))
        expect(g.text("coins_mc/money_text") == "1000", "the coins show it at once", g.text("coins_mc/money_text"))
        expect(g.data("PLAYER_XP") == 50, "and give 50 experience", g.data("PLAYER_XP"))
        expect(g.data("DECO_ARRAY")[1][10] == 2, "the wings are on", g.data("DECO_ARRAY")[1])
        g.tap("screen_22/b_0")  # back to the categories, then out: the same arrow twice
        g.tick(60)
        g.tap("screen_22/done")
        g.tick(10)
        expect(g.state()["label"] == "view", "done leads to the stable view", g.state()["label"])
        expect(g.node("screen_13/decoHorse_mc/holder_10")["frame"] == 2, "the pony wears its wings there")


@case
def makeup_changes_the_same_pony_and_short_coins_buy_nothing(exe, data_dir):
    with Game(exe, data_dir) as g:
        to_map(g)
        g.set("TOTAL_MONEY", 199)
        open_shop(g, "makeup")
        open_category(g, "makeup", 13)
        try_item(g, "makeup", 2)
        g.tap("screen_23/buttons_mc/buy_button")
        g.tick(3)
        expect(g.node("screen_23/buttons_mc/buy_button")["frame"] > 1, "the buy tag wiggles")
        expect(not g.visible("screen_23/buy_pop"), "199 coins do not open the confirmation for 200")
        g.set("TOTAL_MONEY", 200)
        g.tick(30)
        buy_shown(g, "makeup")
        confirm(g, "makeup")
        expect(g.data("TOTAL_MONEY") == 0, "exactly enough leaves 0", g.data("TOTAL_MONEY"))
        expect(g.data("DECO_ARRAY")[1][13] == 2, "the blush is on the pony's list", g.data("DECO_ARRAY")[1])
        g.tap("screen_23/b_0")
        g.tick(60)
        g.tap("screen_23/done")
        g.tick(10)
        g.tap("**/play_button")
        g.tick(5)
        open_shop(g, "horse")
        expect(g.node("screen_22/deco_mc/holder_13")["frame"] == 2, "the pony's shop shows the blush too")


if __name__ == "__main__":
    run_cases()
