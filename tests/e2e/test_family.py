"""The family settings behind the grown-up's gate: quiet mode keeps every effect off and is kept
across a restart; starting over asks a second time, then leaves a new game with the old one kept
aside in the data folder."""

import os

from driver import Game, case, expect, run_cases


def open_family_settings(g):
    g.tap("**/settings_button")
    g.pass_gate()
    expect(g.visible("settingsScreen"), "the settings after the gate")


def effects(sounds):
    return [p["name"] for p in sounds["played"] if p["name"] not in ("Music", "Bing")]


@case
def quiet_mode_keeps_effects_off_and_survives_a_restart(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.to_view()
        open_family_settings(g)
        g.tap("settingsScreen/quiet_btn")
        expect(g.node("settingsScreen/quiet_btn")["frame"] == 2, "the switch shows quiet")
        g.ok("sounds")
        g.tap("settingsScreen/back")
        g.tap("**/play_button")
        g.tap("back")
        expect(effects(g.ok("sounds")) == [], "no button sounds in quiet mode")
        g.quit()
    with Game(exe, data_dir) as g:
        g.to_view()
        expect(g.data("quietMode") is True, "quiet mode after a restart")
        s = g.ok("sounds")
        expect(effects(s) == [], "still no effects", effects(s))
        expect(s["music"] is not None and s["music"]["volume"] > 0, "the music plays on", s["music"])
        open_family_settings(g)
        expect(g.node("settingsScreen/quiet_btn")["frame"] == 2, "the switch still shows quiet")
        g.tap("settingsScreen/quiet_btn")
        expect("ButtonSound" in effects(g.ok("sounds")), "sounds come back when it is switched off")
        g.quit()


def aside_files(data_dir):
    return sorted(n for n in os.listdir(data_dir)
                  if n.startswith("glimmerpet.sqlite.reset-") and not n.endswith(("-wal", "-shm")))


@case
def starting_over_leaves_a_new_game_and_the_old_one_aside(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.to_view()
        new_game = g.state()["data"]
        g.set("TOTAL_MONEY", 4321)
        g.tap("**/play_button")  # the map entry saves nothing; the exit panel's Yes saves
        g.tick(10)
        g.ok("key", key="back")  # back from the map to the stable view
        g.tick(10)
        g.ok("key", key="back")  # the stable view has no way back: the exit panel
        g.tap("exitPanel/Yes")
        g.exit_event()
        g.close()
    with Game(exe, data_dir) as g:
        g.to_view()
        expect(g.data("TOTAL_MONEY") == 4321, "the saved game is back")
        open_family_settings(g)
        g.tap("settingsScreen/reset_btn")
        g.tick(12)
        expect(g.visible("settingsScreen/reset_panel"), "a second question")
        g.tap("settingsScreen/reset_panel/no")
        expect(g.data("TOTAL_MONEY") == 4321 and aside_files(data_dir) == [], "no keeps the game")
        g.tap("settingsScreen/reset_btn")
        g.tick(12)
        g.tap("settingsScreen/reset_panel/yes")
        s = g.state()
        expect(s["frame"] == 1, "the new game begins with the intro", s["frame"])
        expect(len(aside_files(data_dir)) == 1, "the old game kept aside", os.listdir(data_dir))
        g.to_title()
        g.tap("**/play_button")
        now = g.state()["data"]
        for field in ("TOTAL_MONEY", "DIAMONDS", "PLAYER_XP", "DECO_ARRAY", "BUYED_ARRAY"):
            expect(now[field] == new_game[field], field + " of a new game", now[field], new_game[field])
        g.quit()
    with Game(exe, data_dir) as g:
        g.to_view()
        expect(g.data("TOTAL_MONEY") == new_game["TOTAL_MONEY"], "still the new game after a restart")
        g.quit()


if __name__ == "__main__":
    run_cases()
