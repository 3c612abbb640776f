"""The daily reward and the lucky wheel through the driver, as a child meets them: the first card
from the map's gift button, the next one a day later opening by itself, a spin of the wheel, an
advert's ticket; and our own interstitial advert silencing the game until its cross is tapped."""

from driver import Game, case, expect, run_cases

DAY_MS = 24 * 3600 * 1000
T0 = 1781000000000


def seconds(hms):
    h, m, s = (int(v) for v in hms.split(":"))
    return 3600 * h + 60 * m + s


def to_map(g):
    g.to_view()
    g.tick(5)
    if g.visible("day_reward"):
        g.tap("day_reward/ok")
    g.tap("**/play_button")
    expect(g.state()["label"] == "LS", "the activity map")
    g.tick(5)


@case
def the_first_card_at_once_and_the_next_a_day_later_by_itself(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.ok("clock", unix_ms=T0)
        to_map(g)
        expect(not g.visible("day_reward"), "nothing opens on the first start")
        g.tap("daily")
        g.tick(2)
        expect(g.text("day_reward/time_left") == "Reward ready!", "card 1 is ready", g.text("day_reward/time_left"))
        coins = g.data("TOTAL_MONEY")
        g.tap("day_reward/card_holder/card_1")
        expect(not g.visible("day_reward"), "the claim closes the panel")
        expect(g.data("DAY_NUMBER") == 2, "the next card is day 2", g.data("DAY_NUMBER"))
        g.tick(40)
        expect(g.data("TOTAL_MONEY") == coins + 100, "100 coins", g.data("TOTAL_MONEY") - coins)
        g.tap("daily")
        g.tick(2)
        first = seconds(g.text("day_reward/time_left"))
        expect(24 * 3600 - 5 <= first < 24 * 3600, "just under a day to wait", first)
        g.tick(30)
        expect(seconds(g.text("day_reward/time_left")) == first - 1, "counting down by the second",
               g.text("day_reward/time_left"))
        g.quit()
    with Game(exe, data_dir) as g:
        g.ok("clock", unix_ms=T0 + DAY_MS + 60000)
        g.to_view()
        g.tick(2)
        expect(g.visible("day_reward"), "a day later the panel opens by itself")
        expect(g.node("day_reward/card_holder/card_2/check")["frame"] == 2, "card 2 is the one to claim")
        g.tap("day_reward/card_holder/card_2")
        expect(g.data("DECO_ARRAY")[1][10] == 2, "the pony wears its new wings", g.data("DECO_ARRAY")[1][10])
        expect(2 in g.data("BUYED_ARRAY")[1][10], "and owns them", g.data("BUYED_ARRAY")[1][10])
        g.quit()


@case
def a_spin_pays_and_without_adverts_there_is_no_advert_button(exe, data_dir):
    with Game(exe, data_dir) as g:
        to_map(g)
        expect(g.data("LOTTERY_TICKETS") == 1, "a new game has one ticket", g.data("LOTTERY_TICKETS"))
        g.tap("wheel_button")
        expect(g.visible("wheelScreen"), "the wheel opens")
        coins, diamonds = g.data("TOTAL_MONEY"), g.data("DIAMONDS")
        g.tap("wheelScreen/spin_button")
        g.tick(10)
        expect(g.node("wheelScreen/luckywheel")["rotation"] != 0, "it turns")
        g.tap("wheelScreen/exit_button")
        expect(not g.visible("wheelScreen"), "the cross answers while it turns")
        won = (g.data("TOTAL_MONEY") - coins, g.data("DIAMONDS") - diamonds)
        prizes = [(5000, 0), (10, 0), (0, 1), (100, 0), (50, 0), (0, 5), (300, 0), (500, 0)]
        expect(won in prizes, "one prize of the wheel, kept", won)
        g.tap("wheel_button")
        g.tick(3)
        expect(g.node("wheelScreen/luckywheel")["rotation"] == 0, "back at rest")
        expect(g.text("wheelScreen/ticketsTxt") == "0", "the ticket is spent")
        g.tap("wheelScreen/spin_button")
        g.tick(10)
        expect(g.node("wheelScreen/luckywheel")["rotation"] == 0, "no second spin")
        expect((g.data("TOTAL_MONEY") - coins, g.data("DIAMONDS") - diamonds) == won, "one prize only")
        expect(not g.visible("wheelScreen/ad_button"), "no advert button without an advertising service")
        g.tap("wheelScreen/ad_button")
        g.tick(16)
        expect(g.data("LOTTERY_TICKETS") == 0, "no ticket for an advert never shown", g.data("LOTTERY_TICKETS"))
        g.tap("wheelScreen/exit_button")
        expect(not g.visible("wheelScreen"), "closed")
        g.quit()


@case
def our_own_interstitial_silences_the_game_until_its_cross(exe, data_dir):
    with Game(exe, data_dir, args=("--set", "ads=house")) as g:
        to_map(g)
        g.tap("wheel_button")
        g.ok("sounds")
        answer = g.tap("wheelScreen/ad_button")
        expect(g.ok("sounds")["globalVolume"] == 0, "silent while the advert shows")
        g.tick(20)
        expect(g.data("LOTTERY_TICKETS") == 2, "the ticket came meanwhile", g.data("LOTTERY_TICKETS"))
        hit = g.ok("tap", path="wheelScreen/spin_button")["hit"]
        expect(hit is not None and hit.startswith("/"), "the advert covers the wheel", hit, answer)
        g.ok("pointer", action="down", x=1170, y=110)
        g.ok("pointer", action="up", x=1170, y=110)
        expect(g.ok("sounds")["globalVolume"] == 1, "sound back after the cross")
        hit = g.ok("tap", path="wheelScreen/exit_button")["hit"]
        expect(hit is not None and hit.startswith("wheelScreen/exit_button"), "the wheel takes taps again", hit)
        g.quit()


if __name__ == "__main__":
    run_cases()
