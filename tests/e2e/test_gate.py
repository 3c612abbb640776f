"""The grown-up's gate: every way out of the game asks for a grown-up first. Passing the gate
(a product in words, answered with two digits) opens the address once, closing it opens nothing,
and no address ever opens without it; three wrong answers make it rest a few seconds."""

import os

import house_ad
import promo_server
from driver import NUMBER_WORDS as WORDS, Game, case, expect, run_cases

LINK = "https://glimmerpet.example/e2e-link"
MAIL = "mailto:privacy@glimmerpet.example"
SOCIAL = "https://social.glimmerpet.example/studio"
DOWNLOAD = "https://store.glimmerpet.example/app/another-game"

# A page whose whole top half is one link, so a tap in the middle of the web view follows it.
PAGE = """<!DOCTYPE html><html><body style="margin:0">
<a href="%s" style="display:block;height:300px;background:#FFE3B0">a link</a>
<a href="%s" style="display:block;height:200px;background:#B0E3FF">write to us</a>
</body></html>""" % (LINK, MAIL)


def privacy_page_game(exe, data_dir, extra=()):
    page = os.path.join(data_dir, "page.html")
    with open(page, "w") as f:
        f.write(PAGE)
    g = Game(exe, data_dir, args=["--set", "privacy_url=file://" + page, *extra])
    g.to_title()
    return g


def page_tap(y):
    """Taps a point of the web view (it sits at x 225, y 130, 810 wide)."""
    return lambda g: (g.tap("learn_more"),
                      g.ok("pointer", action="down", x=630, y=130 + y),
                      g.ok("pointer", action="up", x=630, y=130 + y))


AD_PORTAL = house_ad.Portal()


def house_ad_tap(g):
    """Play from the title opens our house ad; a tap on its picture once it has come."""
    if g.state()["label"] != "ad":
        g.tap("**/play_button")
    house_ad.wait_for(g, house_ad.picture_shown)
    g.tap("**/adsPlace/picture")


def settings_tap(button):
    """Taps a button of the settings panel, opening the panel first (from the stable view's gear,
    past its own gate) when it is not showing."""
    def press(g):
        if not g.visible("settingsScreen"):
            if g.visible("close_privacy"):
                g.tap("close_privacy")
            if g.state()["label"] == "TS":
                g.tap("**/play_button")
            for _ in range(60):
                if g.state()["label"] == "view":
                    break
                g.tick(1)
            g.tap("**/settings_button")
            g.pass_gate()
            expect(g.visible("settingsScreen"), "the settings panel is open")
        g.tap("settingsScreen/" + button)
    return press


def more_games_tile(g):
    promo_server.wait_for_tile(g)  # the pink button shows once a tile is in
    if not g.visible("ad_mc2"):
        g.tap("more_games")
    g.tap("ad_mc2/buttons_mc/inside_0")


# Every button that leaves the game: how to press it, the address it leads to, and any settings
# its game needs.
OUTBOUND = [
    ("privacy page link", page_tap(150), LINK),
    ("privacy page mail link", page_tap(400), MAIL),
    ("house ad picture", house_ad_tap, house_ad.PROMOTION + "/?source=&type=ad&campaign=glimmerpet",
     AD_PORTAL.settings()),
    ("settings social button", settings_tap("social_btn"), SOCIAL, ["--set", "social_url=" + SOCIAL]),
    ("settings download button", settings_tap("download_btn"), DOWNLOAD, ["--set", "download_url=" + DOWNLOAD]),
    ("rating prompt", lambda g: (g.tap("rate_button"), g.tap("rate_mc/rate")), promo_server.RATE_URL,
     promo_server.SETTINGS),
    ("more-games tile", more_games_tile, promo_server.TILE_LINK, promo_server.SETTINGS),
]


def gate_showing(g):
    return g.visible("grownUpGate") and g.node("grownUpGate/box")["scaleX"] > 0.99


def opened(g):
    return g.ok("opened")["urls"]


@case
def every_outbound_button_shows_the_gate_first_and_opens_only_when_passed(exe, data_dir):
    for name, press, url, *settings in OUTBOUND:
        with privacy_page_game(exe, data_dir, *settings) as g:
            press(g)
            g.tick(12)
            expect(gate_showing(g), name + ": the gate shows")
            expect(opened(g) == [], name + ": nothing opened before the gate")
            g.tap("grownUpGate/box/close")
            expect(not g.visible("grownUpGate"), name + ": the cross closes the gate")
            g.tick(60)
            expect(opened(g) == [], name + ": closing opens nothing")

            if g.visible("privacy_panel"):
                g.tap("privacy_panel/dispose")
            press(g)
            g.pass_gate()
            expect(not g.visible("grownUpGate"), name + ": the gate goes away once passed")
            expect(opened(g) == [url], name + ": passing opens the address once", url)
            g.tick(60)
            expect(opened(g) == [], name + ": and only once")
            g.quit()


def question(g):
    """The gate's question as its two numbers and their product."""
    words = g.text("grownUpGate/box/question").split()
    expect(len(words) == 3 and words[1] == "times", "a product in words", words)
    a, b = WORDS.index(words[0]) + 1, WORDS.index(words[2]) + 1
    return a, b, a * b


def answer(g, digits):
    for d in digits:
        g.tap("grownUpGate/box/key_" + d)


@case
def wrong_answers_and_the_back_key_keep_the_game_in(exe, data_dir):
    with privacy_page_game(exe, data_dir) as g:
        OUTBOUND[0][1](g)
        g.tick(12)
        a, b, product = question(g)
        expect(6 <= a <= 9 and 6 <= b <= 9, "two numbers from 6 to 9", a, b)
        answer(g, str(product)[::-1])  # its digits the wrong way round
        expect(g.visible("grownUpGate"), "a wrong answer keeps the gate shut")
        if question(g)[2] != product:
            answer(g, str(product))  # the old answer, after a new question was drawn
            expect(g.visible("grownUpGate"), "the old answer does not pass the new question")
        g.ok("key", key="back")
        expect(not g.visible("grownUpGate"), "the back key closes the gate")
        expect(not g.visible("exitPanel"), "and does not open the exit panel behind it")
        expect(g.visible("privacy_panel"), "the privacy page is still open")
        g.tick(30)
        expect(opened(g) == [], "nothing opened")
        g.quit()


@case
def three_wrong_answers_make_the_gate_rest_and_a_grown_up_then_passes(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.to_view()
        g.tap("**/settings_button")
        g.tick(12)
        for _ in range(3):
            answer(g, str(question(g)[2])[::-1])
        expect(g.visible("grownUpGate/box/rest"), "the calm picture")
        expect(not g.visible("grownUpGate/box/question") and not g.visible("grownUpGate/box/key_5"),
               "no question and no keys meanwhile")
        g.tap("grownUpGate/box/rest")  # a tap meanwhile starts the wait again
        g.tick(100)
        expect(g.visible("grownUpGate/box/rest"), "still resting")
        g.tick(30)
        expect(g.visible("grownUpGate/box/key_5") and not g.visible("grownUpGate/box/rest"), "the keys are back")
        g.pass_gate()
        expect(g.visible("settingsScreen"), "a grown-up gets the settings")
        g.quit()


@case
def the_game_goes_on_unchanged_after_the_gate_is_closed(exe, data_dir):
    with privacy_page_game(exe, data_dir) as g:
        g.tap("close_privacy")
        before = g.state()
        OUTBOUND[0][1](g)
        g.tick(12)
        g.tap("grownUpGate/box/close")
        g.tap("privacy_panel/dispose")
        after = g.state()
        expect(after["data"] == before["data"], "the game state is as it was")
        expect((after["frame"], after["label"]) == (before["frame"], before["label"]), "the same screen")
        g.tap("**/play_button")
        expect(g.state()["label"] == "view", "and play goes on")
        g.quit()


@case
def the_family_settings_are_behind_the_gate(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.to_view()
        g.tap("**/settings_button")
        g.tick(12)
        expect(gate_showing(g), "the gear shows the gate")
        expect(not g.visible("settingsScreen"), "not the settings")
        g.tap("grownUpGate/box/close")
        expect(not g.visible("settingsScreen"), "closing the gate shows no settings")
        g.tap("**/settings_button")
        g.pass_gate()
        expect(g.visible("settingsScreen"), "a grown-up gets the settings")
        g.quit()


if __name__ == "__main__":
    run_cases()
