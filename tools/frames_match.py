#!/usr/bin/env python3
"""Whether two builds of the game draw the same pictures: every frame of the intro, of the
title's whole loop, of the title with the help pages and the privacy page open, and of the fades
into the stable view and the map, taken by the old build and compared with the new one's, tick by
tick, through the automation driver.

    tools/frames_match.py OLD_EXE [NEW_EXE] [--only NAME] [--tolerance T] [--share S]

NEW_EXE defaults to build/glimmerpet. A frame matches when at most S (default 0.002, a fifth of
a percent) of its pixels differ by more than T (default 16 of 255) in some channel. Prints one line
per sequence (frames, frames identical, the worst frame's share of differing pixels, its largest
and mean difference, the most pixels any frame changed at all) and exits with 1 if any frame does not match. Drawing that is meant to look
the same (a cheaper way to turn or scale a picture, a redraw of only what changed) passes;
a picture moved, missing or recoloured does not."""

import argparse
import os
import shutil
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "e2e"))
from driver import INTRO_TICKS, Game  # noqa: E402

PIXELS = 1280 * 800
TITLE_LOOP = 314  # the title's frames


def intro(g):
    return INTRO_TICKS - 1


def title(g):
    g.to_title()
    return TITLE_LOOP


def help_pages(g):
    g.to_title()
    g.tap("help_button")
    return 150


def privacy(g):
    g.to_title()
    g.tap("privacy_button")
    return 120


def awake(g):
    """A finger resting in a corner: the decorations never come to rest (no build draws that)."""
    g.ok("pointer", action="move", x=2, y=798)


def stable_view(g):
    """The fade from the title into the stable view, and the view."""
    g.to_title()
    if g.visible("close_privacy"):
        g.tap("close_privacy")
    g.tap("**/play_button")
    return 120


def activity_map(g):
    """The fade from the stable view into the map, and the map."""
    g.to_view()
    g.tick(40)
    g.tap("**/play_button")
    return 90


SEQUENCES = {"intro": intro, "title": title, "help": help_pages, "privacy": privacy, "view": stable_view,
             "map": activity_map}


def record(exe, name, folder):
    """Every frame of one sequence drawn by `exe`, as PNG files in `folder`."""
    with tempfile.TemporaryDirectory() as data, Game(exe, data) as g:
        frames = SEQUENCES[name](g)
        for i in range(frames):
            g.ok("screenshot", path=os.path.join(folder, "%04d.png" % i))
            awake(g)
            g.tick()
        g.quit()
    return frames


def compare(exe, name, folder, frames, tolerance, share):
    worst = {"share": 0.0, "max": 0, "mean": 0.0, "frame": None, "changed": 0}
    same = failed = most_changed = 0
    with tempfile.TemporaryDirectory() as data, Game(exe, data) as g:
        SEQUENCES[name](g)
        for i in range(frames):
            a = g.ok("compare", path=os.path.join(folder, "%04d.png" % i), tolerance=tolerance)
            s = a["differ"] / PIXELS
            same += a["max"] == 0
            most_changed = max(most_changed, a["changed"])
            if s > share:
                failed += 1
            if s > worst["share"] or (s == worst["share"] and a["max"] > worst["max"]):
                worst = {"share": s, "max": a["max"], "mean": a["mean"], "frame": i, "changed": a["changed"]}
            awake(g)
            g.tick()
        g.quit()
    worst["most_changed"] = most_changed
    return same, failed, worst


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("old")
    ap.add_argument("new", nargs="?", default=os.path.join(here, "..", "build", "glimmerpet"))
    ap.add_argument("--only", choices=sorted(SEQUENCES), action="append")
    ap.add_argument("--tolerance", type=int, default=16)
    ap.add_argument("--share", type=float, default=0.002)
    args = ap.parse_args()
    bad = False
    for name in args.only or list(SEQUENCES):
        folder = tempfile.mkdtemp(prefix="glimmer-frames-%s-" % name)
        try:
            frames = record(os.path.abspath(args.old), name, folder)
            same, failed, w = compare(os.path.abspath(args.new), name, folder, frames, args.tolerance, args.share)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
        bad |= failed > 0
        print("%-8s frames %4d identical %4d not matching %3d worst frame %s: %.4f%% of pixels beyond %d, "
              "largest difference %d, mean %.3f; at most %d pixels differ at all" %
              (name, frames, same, failed, w["frame"], 100 * w["share"], args.tolerance, w["max"], w["mean"],
               w["most_changed"]))
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
