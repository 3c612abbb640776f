"""Bedtime through the driver: a grown-up sets a play time in the settings; the pony yawns ten
minutes and one minute before the end; an activity in progress when the time is up still pays and
ends, then every screen closes for the sleeping screen; the next day by the device's clock or a
grown-up through the gate ends it; a restart during bedtime shows it again."""

from driver import INTRO_TICKS, Game, case, expect, run_cases
from feeding import feed, open_feeding, to_map

NEXT_DAY_MS = 1717286400000 + 60 * 1000  # 2024-06-02 00:01 UTC (the driver starts on June 1st, 09:00)


def set_play_time(g, minutes):
    """In the stable view: the gear, the gate, the play-time button until it shows `minutes`."""
    g.open_settings()
    frames = {0: 1, 15: 2, 30: 3, 45: 4, 60: 5}
    for _ in range(5):
        if g.node("settingsScreen/playtime_btn")["frame"] == frames[minutes]:
            break
        g.tap("settingsScreen/playtime_btn")
    expect(g.node("settingsScreen/playtime_btn")["frame"] == frames[minutes], "the play time shows %d" % minutes,
           g.node("settingsScreen/playtime_btn")["frame"])
    g.tap("settingsScreen/back")
    g.tick(2)


def yawns(g):
    return [p for p in g.ok("sounds")["played"] if p["name"] == "YawnSound"]


def asleep(g):
    return g.state()["label"] == "sleep"


@case
def the_pony_yawns_ten_minutes_and_one_minute_before_bedtime(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.to_view()
        set_play_time(g, 15)
        yawns(g)
        g.seconds(15 * 60 - 600 - 3)
        expect(not yawns(g), "no yawn before ten minutes are left")
        g.seconds(5)
        expect(len(yawns(g)) == 1, "one yawn ten minutes before the end")
        expect(g.visible("yawn_pony"), "the pony yawns in the corner")
        texts = [c for c in g.node("yawn_pony/face")["children"]]
        expect(all(g.text("yawn_pony/face/" + c) is None for c in texts if c), "without words", texts)
        g.seconds(540 - 5)
        expect(not yawns(g), "no other yawn in between")
        g.seconds(5)
        expect(len(yawns(g)) == 1, "one yawn a minute before the end")
        expect(not asleep(g), "still awake a minute before", g.state()["label"])
        g.seconds(61)
        expect(asleep(g), "asleep when the time is up", g.state()["label"])
        g.quit()


@case
def an_activity_in_progress_still_pays_then_the_pony_sleeps_and_a_restart_shows_it(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.to_view()
        set_play_time(g, 15)
        g.tap("**/play_button")
        g.tick(5)
        to_map_from_view = g.state()["label"]
        expect(to_map_from_view == "LS", "the map", to_map_from_view)
        open_feeding(g)
        for _ in range(9):
            feed(g, 1)
        # The time runs out in the middle of feeding: the child goes on.
        g.seconds(15 * 60)
        expect(g.state()["label"] == "eating", "the activity is not cut off", g.state()["label"])
        coins = g.data("TOTAL_MONEY")
        feed(g, 1)
        expect(g.data("TOTAL_MONEY") == coins + 100, "the tenth portion still pays", g.data("TOTAL_MONEY") - coins)
        g.tap("screen_8/back")  # the activity ends
        g.seconds(1.5)
        expect(asleep(g), "then the sleeping screen", g.state()["label"])
        for other in ("coins_mc", "settingsScreen", "day_reward", "wheelScreen", "grownUpGate", "exitPanel"):
            expect(not g.visible(other), "every other screen closed: " + other)
        g.seconds(5)
        g.ok("screenshot", path=data_dir + "/sleep.png")
        expect(g.node("screen_27/pony/horse")["frame"] == 71, "the pony's eyes closed",
               g.node("screen_27/pony/horse")["frame"])
        earned = g.data("TOTAL_MONEY")
        g.quit()  # without saving: what was earned is on disk already
    with Game(exe, data_dir) as g:
        g.tick(INTRO_TICKS + 2)
        expect(asleep(g), "a restart during bedtime shows it again", g.state()["label"])
        expect(g.data("TOTAL_MONEY") == earned, "the coins earned were kept", g.data("TOTAL_MONEY"), earned)
        g.seconds(60)
        expect(asleep(g), "it stays", g.state()["label"])
        g.ok("clock", unix_ms=NEXT_DAY_MS)
        g.seconds(1.5)
        expect(g.state()["label"] == "TS", "the next day the pony is awake: the title", g.state()["label"])
        g.quit()
    with Game(exe, data_dir) as g:
        g.ok("clock", unix_ms=NEXT_DAY_MS + 3600 * 1000)
        g.to_title()
        g.tick(2)
        expect(not asleep(g), "and stays awake after a restart that day", g.state()["label"])
        g.quit()


@case
def an_activity_that_does_not_end_is_closed_a_while_after_the_time_is_up(exe, data_dir):
    with Game(exe, data_dir) as g:
        to_map(g)
        g.tap("**/back")
        set_play_time(g, 15)
        g.tap("**/play_button")
        g.tick(5)
        open_feeding(g)
        g.seconds(15 * 60 + 290)
        expect(g.state()["label"] == "eating", "the child may finish for five minutes", g.state()["label"])
        g.seconds(15)
        expect(asleep(g), "then bedtime comes all the same", g.state()["label"])
        g.quit()


@case
def a_grown_up_wakes_the_pony_through_the_gate_and_play_time_starts_over(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.to_view()
        set_play_time(g, 15)
        g.seconds(15 * 60 + 2)
        expect(asleep(g), "asleep in the stable view as soon as the time is up", g.state()["label"])
        g.tap("screen_27/wake_button")
        g.tick(12)
        g.tap("grownUpGate/box/close")  # a child cannot: the gate closes and the pony sleeps on
        g.seconds(2)
        expect(asleep(g), "closing the gate leaves it asleep", g.state()["label"])
        g.tap("screen_27/wake_button")
        g.pass_gate()
        g.tick(3)
        expect(g.state()["label"] == "TS", "a grown-up woke it: the title", g.state()["label"])
        g.tap("**/play_button")
        g.tick(3)
        g.seconds(15 * 60 - 5)
        expect(not asleep(g), "a whole play time again", g.state()["label"])
        g.seconds(7)
        expect(asleep(g), "and then bed again", g.state()["label"])
        g.quit()


@case
def no_bedtime_is_set_unless_a_grown_up_sets_one(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.to_view()
        g.seconds(2 * 3600)
        expect(not asleep(g) and not yawns(g), "playing on", g.state()["label"])
        set_play_time(g, 30)
        set_play_time(g, 0)
        g.seconds(3600)
        expect(not asleep(g), "off again", g.state()["label"])
        g.quit()


if __name__ == "__main__":
    run_cases()
