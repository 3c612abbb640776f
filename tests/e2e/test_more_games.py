"""More games through the driver: the title's pink button opens the carousel, its eleven tiles
fill from the feed on loopback, the arrows turn its two pages, its cross closes it; the map's gift
opens the promo page, which is the carousel, and both ways out lead back to the map; the gold star
asks for a rating."""

import time

import promo_server
from driver import Game, case, expect, run_cases, tap_on_map, to_map

TILES = ["ad_mc2/buttons_mc/inside_%d" % n for n in range(11)]


def pictures(g):
    return ["picture" in g.node(t)["children"] for t in TILES]


@case
def the_title_carousel_fills_turns_and_closes(exe, data_dir):
    with Game(exe, data_dir, args=promo_server.SETTINGS) as g:
        g.to_title()
        promo_server.wait_for_tile(g, 10)
        expect(all(pictures(g)), "every tile has its picture", pictures(g))
        expect(g.visible("more_games"), "the pink button shows once the feed has given tiles")
        g.tap("more_games")
        expect(g.visible("ad_mc2"), "the carousel opens")
        expect(not g.visible("blur"), "the title's cloud goes while it shows")
        g.tick(20)
        strip = lambda: g.node("ad_mc2/buttons_mc")["x"]
        expect(strip() == -265, "page one", strip())
        g.tap("ad_mc2/left_arrow")
        g.tap("ad_mc2/left_arrow")
        g.tick(20)
        expect(strip() == -1692, "two quick taps turn one page", strip())
        expect(g.node("ad_mc2/dots")["frame"] == 2, "the dots say page two")
        g.tap("ad_mc2/left_arrow")
        g.tick(20)
        expect(strip() == -1692, "no page after the second")
        g.tap("ad_mc2/right_arrow")
        g.tick(20)
        expect(strip() == -265, "back to page one", strip())
        g.tap("ad_mc2/close")
        expect(not g.visible("ad_mc2"), "the cross closes it")
        expect(g.visible("blur"), "and the cloud is back")
        expect(g.state()["label"] == "TS", "still on the title")
        g.quit()


@case
def a_feed_that_cannot_be_reached_shows_no_pink_button(exe, data_dir):
    args = ["--set", "more_games_feed_url=http://127.0.0.1:1/feed.xml", "--set", "http_connect_seconds=1"]
    with Game(exe, data_dir, args=args) as g:
        g.to_title()
        for _ in range(60):
            g.tick(1)
            time.sleep(0.02)
        expect(not g.visible("more_games"), "no button on the title")
        to_map(g)
        expect(not g.visible("more_games"), "nor on the map")
        g.quit()


@case
def the_promo_page_is_the_carousel_and_leads_back_to_the_map(exe, data_dir):
    with Game(exe, data_dir, args=promo_server.SETTINGS) as g:
        for way_out in ("ad_mc2/close", "**/back"):
            if g.state()["label"] != "LS":
                to_map(g)
            tap_on_map(g, "gift")
            expect(g.state()["label"] == "promo", "the gift opens the promo page", g.state()["label"])
            expect(g.visible("ad_mc2"), "showing the carousel")
            expect(not g.visible("ad_mc2/shade"), "without dimming its own page")
            g.tap(way_out)
            g.tick(2)
            expect(g.state()["label"] == "LS", way_out + " leads back to the map", g.state()["label"])
            expect(not g.visible("ad_mc2"), "and the carousel stays behind")
        g.quit()


@case
def the_gold_star_asks_for_a_rating_and_later_puts_it_off(exe, data_dir):
    with Game(exe, data_dir, args=promo_server.SETTINGS) as g:
        to_map(g)
        g.tap("rate_button")
        expect(g.visible("rate_mc"), "the rating prompt shows")
        g.tap("rate_mc/later")
        expect(not g.visible("rate_mc"), "later closes it")
        g.tick(30)
        expect(g.ok("opened")["urls"] == [], "and opens nothing")
        g.tap("rate_button")
        expect(g.visible("rate_mc"), "it can be asked for again")
        g.quit()


if __name__ == "__main__":
    run_cases()
