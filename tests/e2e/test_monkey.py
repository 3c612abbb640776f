"""A restless child: thousands of random taps, drags, keys and trips to the background, all over
every screen the game has, through the driver. The game must keep answering and never crash;
when a tap on the exit panel's Yes ends it, it is started again on the same data. Now and then a
grown-up passes the gate for the child; nothing ever leaves the game but right after that."""

import random

from driver import DriverError, Game, case, expect, run_cases

ACTIONS = 2000
# Named buttons of every screen, so that the monkey also gets past the first screens.
BUTTONS = ["play_button", "close_privacy", "learn_more", "dispose", "settings_button", "back", "yes", "no", "skip",
           "done", "goPromo", "star_2", "quality_1", "quality_3", "music_btn", "sound_btn", "exit_btn", "No",
           "goto_stable_1", "goto_horse_2", "goto_makeup_3", "goto_girl_4", "next", "drawTool_1", "drawTool_2",
           "quiet_btn", "reset_btn", "close"] + \
          ["b_%d" % n for n in (1, 2, 3, 4, 5, 6, 15, 16, 17, 18, 19, 44)] + ["key_%d" % n for n in range(1, 10)]


class Exited(Exception):
    pass


def send(g, cmd, **args):
    """One command; Exited when the game has ended (it answers, then writes the exit event)."""
    try:
        a = g.send(cmd, **args)
    except DriverError:
        if g.alive():
            raise
        raise Exited()
    if a.get("event") == "exit":
        raise Exited()
    return a


def act(g, r):
    k = r.random()
    if k < 0.02 and send(g, "node", path="grownUpGate").get("visible"):
        g.pass_gate()  # a grown-up helps; what the gate guards may open now
        return {"grown_up": True}
    if k < 0.35:
        a = send(g, "tap", path="**/" + r.choice(BUTTONS))
        return a if a.get("ok") else send(g, "tick", n=1)  # that button is not on this screen
    if k < 0.55:
        x, y = r.uniform(0, 1280), r.uniform(0, 800)
        send(g, "pointer", action="down", x=x, y=y)
        return send(g, "pointer", action="up", x=x + r.uniform(-3, 3), y=y + r.uniform(-3, 3))
    if k < 0.75:
        return send(g, "drag", **{"from": [r.uniform(0, 1280), r.uniform(0, 800)],
                                 "to": [r.uniform(-100, 1380), r.uniform(-100, 900)],
                                 "steps": r.randrange(1, 14), "ticks": r.randrange(0, 3)})
    if k < 0.8:
        return send(g, "key", key=r.choice(["back", "other", "menu"]))
    if k < 0.82:
        send(g, "lifecycle", event="deactivate")
        send(g, "tick", n=r.randrange(1, 90))
        return send(g, "lifecycle", event="activate")
    return send(g, "tick", n=r.randrange(1, 120))


@case
def thousands_of_random_actions_never_break_the_game(exe, data_dir):
    r = random.Random(4242)
    g = Game(exe, data_dir)
    screens, restarts = set(), 0
    try:
        g.tick(175)
        for _ in range(ACTIONS):
            try:
                a = act(g, r)
                urls = send(g, "opened")["urls"]
            except Exited:
                expect(g.proc.wait(timeout=30) == 0, "a clean exit", g.proc.returncode)
                restarts += 1
                g.close()
                g = Game(exe, data_dir)
                g.tick(175)
                continue
            if "frame" in a:
                screens.add(a["frame"])
            expect(not urls or a.get("grown_up"), "nothing leaves the game without a grown-up", urls)
        state = g.state()
        expect(isinstance(state["data"]["TOTAL_MONEY"], int), "a sane game state", state["data"]["TOTAL_MONEY"])
        print("monkey: %d actions, %d restarts, outer frames seen %s" % (ACTIONS, restarts, sorted(screens)))
    finally:
        g.close()


if __name__ == "__main__":
    run_cases()
