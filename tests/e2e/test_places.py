"""A pony for each child, through the driver: places added and removed in the family settings
behind the gate, each place's coins and outfits kept across restarts, the ponies of the places
side by side on the title dressed as their children left them, and a store saved by the game
before there were places opening as place 1, unchanged."""

import glob
import os
import shutil

from driver import INTRO_TICKS, Game, case, expect, run_cases

HERE = os.path.dirname(os.path.abspath(__file__))
SAVED_GAME = os.path.join(HERE, "..", "game", "fixtures", "saved_game", "glimmerpet.sqlite")
HAT = 6  # the horse row's hat slot (holder_6)


def save_and_exit(g):
    g.ok("key", key="back")
    g.tap("exitPanel/Yes")  # saves
    expect(g.exit_event() == 0, "Yes ends with 0")


def open_places(g):
    """From the stable view: the gear, the gate, the places' button."""
    g.open_settings()
    g.tap("settingsScreen/places_btn")
    g.tick(12)
    expect(g.visible("settingsScreen/places_panel"), "the places' card")


def close_places(g):
    g.tap("settingsScreen/places_panel/close")
    g.tap("settingsScreen/back")
    g.tick(2)


def to_title(g):
    g.tick(INTRO_TICKS)
    if g.visible("close_privacy"):
        g.tap("close_privacy")
    expect(g.state()["label"] == "TS", "the title", g.state()["label"])


def ponies_on_title(g):
    return [p for p in range(1, 5) if g.visible("title/place_%d" % p)]


def dress_hat(g, item):
    deco = g.data("DECO_ARRAY")
    deco[1][HAT] = item
    g.set("DECO_ARRAY", deco)


@case
def two_places_keep_their_own_coins_and_outfits_across_restarts(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.to_view()
        expect(not g.node("title")["exists"] or ponies_on_title(g) == [], "one child: the title as ever")
        open_places(g)
        expect(not g.visible("settingsScreen/places_panel/slot_1/remove"), "the only place cannot go")
        g.tap("settingsScreen/places_panel/slot_2/add")
        expect(g.visible("settingsScreen/places_panel/slot_2/face"), "place 2 has its pony")
        expect(g.visible("settingsScreen/places_panel/slot_1/remove"), "now either may go")
        close_places(g)
        g.set("TOTAL_MONEY", 111)
        dress_hat(g, 2)
        save_and_exit(g)
    with Game(exe, data_dir) as g:
        to_title(g)
        expect(ponies_on_title(g) == [1, 2], "two ponies side by side", ponies_on_title(g))
        expect(not g.visible("title/play_button"), "each child taps their own pony instead")
        expect(g.node("title/place_1/horse/holder_6")["frame"] == 2, "place 1's pony in its hat")
        expect(g.node("title/place_1/badge")["frame"] == 1 and g.node("title/place_2/badge")["frame"] == 2,
               "each with its own rosette")
        g.tap("title/place_2")
        g.tick(5)
        expect(g.state()["label"] == "view", "place 2's child plays", g.state()["label"])
        expect(g.data("TOTAL_MONEY") == 6000, "a new pony's own coins", g.data("TOTAL_MONEY"))
        expect(g.data("DECO_ARRAY")[1][HAT] == 1, "and its own outfit", g.data("DECO_ARRAY")[1])
        g.set("TOTAL_MONEY", 222)
        dress_hat(g, 3)
        save_and_exit(g)
    for place, coins, hat in ((1, 111, 2), (2, 222, 3), (1, 111, 2)):
        with Game(exe, data_dir) as g:
            to_title(g)
            expect(g.node("title/place_1/horse/holder_6")["frame"] == 2, "place 1 dressed as left")
            expect(g.node("title/place_2/horse/holder_6")["frame"] == 3, "place 2 dressed as left")
            g.tap("title/place_%d" % place)
            g.tick(5)
            expect(g.data("TOTAL_MONEY") == coins, "place %d's coins" % place, g.data("TOTAL_MONEY"))
            expect(g.data("DECO_ARRAY")[1][HAT] == hat, "place %d's hat" % place, g.data("DECO_ARRAY")[1])
            save_and_exit(g)


@case
def a_store_saved_by_the_game_before_places_opens_as_place_1_unchanged(exe, data_dir):
    shutil.copy(SAVED_GAME, os.path.join(data_dir, "glimmerpet.sqlite"))
    with Game(exe, data_dir) as g:
        g.tick(5)
        d = g.state()["data"]
        expect(d["TOTAL_MONEY"] == 4321 and d["DIAMONDS"] == 77 and d["PLAYER_XP"] == 31, "its counts", d["TOTAL_MONEY"])
        expect(d["DECO_ARRAY"][1][:6] == [2, 1, 1, 4, 1, 3], "its pony's outfit", d["DECO_ARRAY"][1])
        expect(d["DAY_NUMBER"] == 5 and d["DAILY_TIME"] == 1717200000000, "its calendar", d["DAY_NUMBER"])
        to_title(g)
        expect(ponies_on_title(g) == [] and g.visible("title/play_button"), "the title as it was")
        expect(g.node("title/pony/holder_5")["frame"] == 3 and g.node("title/pony/holder_3")["frame"] == 4,
               "its pony in its bridle and saddle")
        g.tap("**/play_button")
        open_places(g)
        g.tap("settingsScreen/places_panel/slot_2/add")
        close_places(g)
        save_and_exit(g)
    expect(os.path.exists(os.path.join(data_dir, "glimmerpet.sqlite")), "place 1 is still the same file")
    with Game(exe, data_dir) as g:
        to_title(g)
        expect(g.node("title/place_1/horse/holder_5")["frame"] == 3, "place 1 is the saved game's pony")
        g.tap("title/place_1")
        g.tick(3)
        expect(g.data("TOTAL_MONEY") == 4321 and g.data("LOTTERY_TICKETS") == 3, "and its progress",
               g.data("TOTAL_MONEY"))
        g.quit()


@case
def removing_a_place_behind_the_gate_keeps_its_store_aside(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.to_view()
        open_places(g)
        for k in (2, 3):
            g.tap("settingsScreen/places_panel/slot_%d/add" % k)
        close_places(g)
        save_and_exit(g)
    with Game(exe, data_dir) as g:
        to_title(g)
        expect(ponies_on_title(g) == [1, 2, 3], "three ponies", ponies_on_title(g))
        g.tap("title/place_3")
        g.tick(3)
        g.set("TOTAL_MONEY", 333)
        g.tap("**/settings_button")
        g.tick(12)
        expect(not g.visible("settingsScreen"), "the places are behind the gate")
        g.pass_gate()
        g.tick(12)
        g.tap("settingsScreen/places_btn")
        g.tick(12)
        g.tap("settingsScreen/places_panel/slot_2/remove")
        g.tick(12)
        g.tap("settingsScreen/places_panel/confirm/no")
        expect(g.visible("settingsScreen/places_panel/slot_2/face"), "no keeps it")
        g.tap("settingsScreen/places_panel/slot_2/remove")
        g.tick(12)
        g.tap("settingsScreen/places_panel/confirm/yes")
        g.tick(2)
        expect(g.visible("settingsScreen/places_panel/slot_2/add"), "place 2 is free again")
        expect(g.data("TOTAL_MONEY") == 333, "the child in play plays on", g.data("TOTAL_MONEY"))
        expect(not os.path.exists(os.path.join(data_dir, "glimmerpet-2.sqlite")), "its store is gone from play")
        expect(glob.glob(os.path.join(data_dir, "glimmerpet-2.sqlite.removed-*")), "and kept aside")
        # Taking away the place in play: the children choose again on the title.
        g.tap("settingsScreen/places_panel/slot_3/remove")
        g.tick(12)
        g.tap("settingsScreen/places_panel/confirm/yes")
        g.tick(3)
        expect(g.state()["label"] == "TS", "the title", g.state()["label"])
        expect(ponies_on_title(g) == [] and g.visible("title/play_button"), "one child left: the play button")
        save_and_exit(g)
    with Game(exe, data_dir) as g:
        to_title(g)
        expect(ponies_on_title(g) == [], "still one place after a restart", ponies_on_title(g))
        g.quit()


if __name__ == "__main__":
    run_cases()
