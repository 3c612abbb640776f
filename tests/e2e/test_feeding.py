"""Feeding and the catching game through the driver: from the map, ten apples to the pony, the way
to the catching game, a whole game won, and back at the feeding screen with the apples in stock."""

from driver import Game, case, expect, run_cases
from feeding import feed, open_feeding, play_catch, to_map


@case
def ten_apples_pay_and_a_won_catching_game_stocks_them_again(exe, data_dir):
    with Game(exe, data_dir) as g:
        to_map(g)
        open_feeding(g)
        coins = g.data("TOTAL_MONEY")
        feed(g, 1, to=(320, 700))  # on the table: nothing eaten
        expect(g.data("count_1") == 0, "a portion let go on the table is not eaten", g.data("count_1"))
        for i in range(1, 11):
            feed(g, 1)
            expect(g.data("count_1") == i, "portion %d eaten" % i, g.data("count_1"))
        expect(g.data("TOTAL_MONEY") == coins + 100, "the tenth pays 100 coins", g.data("TOTAL_MONEY") - coins)
        expect(g.data("FEED_HEALTH")[1] == 3, "the apples' half of the feed bar is full", g.data("FEED_HEALTH"))
        expect(g.text("screen_8/text_1") == "10/10", "10/10 under the crate", g.text("screen_8/text_1"))
        expect(g.visible("screen_8/collect_1"), "the way to the catching game shows")
        g.tap("screen_8/collect_1")
        expect(g.state()["label"] == "catch", "the catching game", g.state()["label"])
        expect(g.data("catchInstance") == 1, "for the apples", g.data("catchInstance"))
        g.tick(2)
        play_catch(g, 1)
        expect(g.state()["label"] == "eating", "back at the feeding screen after the win", g.state()["label"])
        expect(g.data("count_1") == 0, "the apples are in stock again", g.data("count_1"))
        g.tick(2)
        expect(g.text("screen_8/text_1") == "0/10", "0/10 under the crate", g.text("screen_8/text_1"))
        expect(not g.visible("screen_8/collect_1"), "no way to the catching game while the crate is full")
        g.quit()
    with Game(exe, data_dir) as g:
        g.to_title()
        expect(g.data("count_1") == 0, "the win was kept across a restart", g.data("count_1"))


@case
def leaving_the_catching_game_through_back_keeps_the_carrots_used_up(exe, data_dir):
    with Game(exe, data_dir) as g:
        to_map(g)
        g.set("count_2", 10)
        open_feeding(g)
        expect(g.visible("screen_8/collect_2"), "the carrots are used up")
        g.tap("screen_8/collect_2")
        g.tick(2)
        expect(g.node("screen_15/bg2")["frame"] == 2, "the carrot garden", g.node("screen_15/bg2")["frame"])
        g.tap("screen_15/back")
        g.tick(12)
        g.tap("screen_15/leave_panel/yes")
        expect(g.state()["label"] == "view", "yes leads to the stable view", g.state()["label"])
        expect(g.data("count_2") == 10, "the carrots stay used up", g.data("count_2"))


if __name__ == "__main__":
    run_cases()
