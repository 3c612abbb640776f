#!/usr/bin/env python3
"""Screenshots of the minigames menu and its games, through the automation driver:
tools/minigames_shots.py OUT_DIR  (after ./glimmer build)."""

import math
import os
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "e2e"))
from driver import Game, tap_on_map  # noqa: E402
from feeding import to_map  # noqa: E402

BOARD = "screen_20/bubbles_page/mainMovie"
BOARD_X, BOARD_Y, BOARD_SCALE = 196.5, 224.8, 1.12  # where the board sits on the stage
CANNON = (396, 400)


def play_bubbles(g, shot, max_shots=200):
    """Plays level 1 as a child who follows the aim guide: sweeps the pointer, and shoots where the
    guide's see-through ball stays against the nearest ball of the loaded colour. Shoots the big
    match's burst and the cleared board's cheer as they play."""
    burst_shot = False
    for _ in range(max_shots):
        g.tick(10)
        balls = []
        for name in g.node(BOARD + "/mcBody")["children"]:
            b = g.node(BOARD + "/mcBody/" + name)
            balls.append((b["x"], b["y"], g.node(BOARD + "/mcBody/" + name + "/look")["frame"]))
        loaded = [b for b in balls if (b[0], b[1]) == CANNON]
        if not loaded:
            return
        colour = loaded[0][2]
        best, best_score = None, None
        for k in range(22, 339, 4):
            a = math.radians(k / 2)
            bx, by = CANNON[0] - 150 * math.cos(a), CANNON[1] - 150 * math.sin(a)
            sx, sy = BOARD_X + BOARD_SCALE * bx, BOARD_Y + BOARD_SCALE * by
            g.ok("pointer", action="move", x=sx, y=sy)
            ghost = g.node(BOARD + "/mcGuide/ghost")
            if not ghost["visible"]:
                continue
            score = None
            for x, y, c in balls:
                if c != colour or (x, y) == CANNON:
                    continue
                d = math.hypot(ghost["x"] - x, ghost["y"] - y)
                near = math.hypot(CANNON[0] - x, CANNON[1] - y) if abs(d - 36) < 0.01 else 1e6 + d
                score = near if score is None else min(score, near)
            if score is not None and (best_score is None or score < best_score):
                best, best_score = (sx, sy), score
        if best is None:
            best = (BOARD_X + BOARD_SCALE * CANNON[0], BOARD_Y)
        g.ok("pointer", action="down", x=best[0], y=best[1])
        g.ok("pointer", action="up", x=best[0], y=best[1])
        for _ in range(60):
            g.tick(1)
            if g.node("screen_20/bubbles_page/cheer_big")["frame"] == 16:
                shot("bubbles-cheer-clear")
                return
            if not burst_shot and g.node("screen_20/bubbles_page/cheer_burst")["frame"] == 9:
                g.tick(3)
                shot("bubbles-cheer-burst")
                burst_shot = True


def solve_jigsaw(g):
    """Carries every piece of the jigsaw to its place, as a child would: takes it where it shows,
    and lets go once its middle is over its place."""
    base = "screen_20/puzzle_page/puzzle/"
    n = 1
    while g.node(base + "piece_%d" % n)["exists"]:
        piece = g.node(base + "piece_%d" % n)
        b, z = piece["bounds"], g.node(base + "zone_%d" % n)["bounds"]
        grab = None
        for fy in (0.5, 0.35, 0.65, 0.25, 0.75):
            for fx in (0.5, 0.35, 0.65, 0.25, 0.75):
                x, y = b["x"] + b["w"] * fx, b["y"] + b["h"] * fy
                hit = g.ok("pointer", action="down", x=x, y=y)["hit"] or ""
                if hit.rstrip("/").endswith("piece_%d" % n) or "/piece_%d/" % n in hit:
                    grab = (x, y)
                    break
                g.ok("pointer", action="up", x=x, y=y)
            if grab:
                break
        if grab is None:
            return
        puzzle = g.node(base.rstrip("/"))
        mid = (puzzle["x"] + piece["x"], puzzle["y"] + piece["y"])  # the piece's middle on the stage
        to = (z["x"] + z["w"] / 2 + grab[0] - mid[0], z["y"] + z["h"] / 2 + grab[1] - mid[1])
        for i in range(1, 7):
            g.ok("pointer", action="move", x=grab[0] + (to[0] - grab[0]) * i / 6, y=grab[1] + (to[1] - grab[1]) * i / 6)
            g.tick(1)
        g.ok("pointer", action="up", x=to[0], y=to[1])
        g.tick(1)
        n += 1


out = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "/tmp/glimmer-minigames")
os.makedirs(out, exist_ok=True)
exe = os.path.join(here, "..", "build", "glimmerpet")
with Game(exe, tempfile.mkdtemp(prefix="glimmer-minigames-")) as g:
    def shot(name):
        g.ok("screenshot", path=os.path.join(out, name + ".png"))

    to_map(g)
    tap_on_map(g, "b_17")
    g.tick(12)
    shot("bubbles-start")
    # the aim guide: up to the right off the wall, and straight at the balls
    for name, (x, y) in (("bubbles-guide-bounce", (1000, 420)), ("bubbles-guide", (520, 300))):
        g.ok("pointer", action="move", x=x, y=y)
        g.tick(1)
        shot(name)
    # aim up and to the right, bounce off the wall, and fire a few times
    for x, y in ((1000, 420), (420, 330), (880, 300), (300, 500), (640, 300)):
        g.ok("pointer", action="move", x=x, y=y)
        g.ok("pointer", action="down", x=x, y=y)
        g.ok("pointer", action="up", x=x, y=y)
        g.tick(2)
        if x == 1000:
            shot("bubbles-flying")
        g.tick(30)
    shot("bubbles-after-shots")
    play_bubbles(g, shot)
    for page in ("albaneagra", "flappy", "match", "puzzle"):
        g.tap("screen_20/goTo_" + page)
        g.tick(20)
        shot("page-" + page)
        if page == "flappy":
            # a tap every 0.6 s, the steady rhythm the flight is tuned for, up to the fifth gate's cheer
            for t in range(0, 3000, 18):
                g.tap("screen_20/flappy_page/sky")
                g.tick(18)
                if t == 360:
                    shot("flappy-flying")
                if g.node("screen_20/flappy_page/stars")["text"] == "5":
                    g.tick(6)
                    shot("flappy-cheer")
                    break
        if page == "albaneagra":
            # the right white card: stars burst from it and the pony pops up
            target = g.node("screen_20/pairs_page/target")["frame"]
            for k in (1, 2, 3):
                if g.node("screen_20/pairs_page/choice_%d" % k)["frame"] == target:
                    g.tap("screen_20/pairs_page/choice_%d" % k)
            g.tick(9)
            shot("pairs-cheer")
            g.tick(40)
            shot("pairs-next-set")
        if page == "puzzle":
            solve_jigsaw(g)
            g.tick(8)
            shot("jigsaw-growing")
            g.tick(60)
            shot("jigsaw-done")
            g.tick(240)
            shot("jigsaw-done-stays")
            g.tap("screen_20/puzzle_page/done")
            g.tick(5)
            shot("jigsaw-next")
        if page == "match":
            g.tap("screen_20/match_page/card_1")
            g.tap("screen_20/match_page/card_2")
            g.tick(8)
            shot("match-two-up")
    g.tap("screen_20/goTo_bubbles")
    g.tick(10)
    g.tap("screen_20/back")
    g.tick(12)
    shot("back-panel")
