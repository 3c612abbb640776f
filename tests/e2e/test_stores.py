"""The player's progress against odd numbers and a second copy of the game on its folder."""

import subprocess

from driver import ANSWER_TIMEOUT, Game, case, expect, run_cases
from washing import wash_step

MAX_COUNT = 999999999


def save_and_exit(g):
    g.ok("key", key="home")  # the home key always asks; back would go back on the screen
    g.tap("exitPanel/Yes")  # saves
    expect(g.exit_event() == 0, "Yes ends with 0")


@case
def huge_and_negative_counts_stay_in_range(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.to_view()
        g.tick(5)
        for field, value, held in (("TOTAL_MONEY", 2147483638, MAX_COUNT), ("TOTAL_MONEY", -5, 0),
                                   ("DIAMONDS", 1e30, MAX_COUNT), ("STABLE_HEALTH", 2147483647, 100),
                                   ("CLEAN_HEALTH", -2147483648, 0), ("PLAYER_XP", 2147483647, MAX_COUNT)):
            g.set(field, value)
            expect(g.data(field) == held, "%s=%r held at %r" % (field, value, held), g.data(field))
        # The stable view refreshes the status display when it opens again.
        g.tap("**/play_button")
        g.tap("**/b_1")
        expect(g.state()["frame"] == 4, "horse washing")
        expect(g.text("coins_mc/money_text") == "0", "no negative coins", g.text("coins_mc/money_text"))
        expect(g.text("diamonds_mc/diamonds_text") == str(MAX_COUNT), "diamonds in range",
               g.text("diamonds_mc/diamonds_text"))
        bar = g.node("stable_mc")
        expect(1 <= bar["frame"] <= bar["totalFrames"], "the bar within its frames", bar)

        # A paid step at the top of the range saturates instead of wrapping round.
        g.set("TOTAL_MONEY", MAX_COUNT - 3)
        paid = wash_step(g, 1)
        expect(g.data("TOTAL_MONEY") == MAX_COUNT, "coins saturate", g.data("TOTAL_MONEY"), paid)
        g.tick(60)
        expect(g.text("coins_mc/money_text") == str(MAX_COUNT), "the counter ends at the top",
               g.text("coins_mc/money_text"))
        save_and_exit(g)
    with Game(exe, data_dir) as g:
        g.to_title()
        data = g.state()["data"]
        expect(data["TOTAL_MONEY"] == MAX_COUNT and data["DIAMONDS"] == MAX_COUNT, "saved in range",
               data["TOTAL_MONEY"], data["DIAMONDS"])
        expect(data["STABLE_HEALTH"] == 100 and data["PLAYER_XP"] == MAX_COUNT, "bars and experience saved in range",
               data["STABLE_HEALTH"], data["PLAYER_XP"])
        g.quit()


@case
def a_second_copy_on_the_same_folder_is_refused(exe, data_dir):
    with Game(exe, data_dir) as first:
        first.to_title()
        second = subprocess.run([exe, "--headless", "--drive", "--data-dir", data_dir], input=b'{"cmd":"quit"}\n',
                                capture_output=True, timeout=ANSWER_TIMEOUT)
        expect(second.returncode != 0, "the second copy does not start", second.returncode)
        expect(second.stdout == b"", "it answers nothing", second.stdout)
        expect(b"another copy of the game" in second.stderr, "it says why", second.stderr)
        # The first copy plays and saves on as if nothing happened.
        first.set("TOTAL_MONEY", 777)
        save_and_exit(first)
    with Game(exe, data_dir) as g:  # once the first has ended, the folder is free again
        g.to_title()
        expect(g.data("TOTAL_MONEY") == 777, "the first copy's save is kept", g.data("TOTAL_MONEY"))
        g.quit()


@case
def an_empty_data_folder_is_an_error(exe, data_dir):
    run = subprocess.run([exe, "--headless", "--drive", "--data-dir", ""], input=b"", capture_output=True,
                         timeout=ANSWER_TIMEOUT)
    expect(run.returncode == 2, "a usage error", run.returncode)
    expect(b"--data-dir needs a folder" in run.stderr, "it says what is wrong", run.stderr)


if __name__ == "__main__":
    run_cases()
