#!/usr/bin/env python3
"""Plays a session of the game in a real window under a virtual display (Xvfb, 1280 x 800) with
the mouse moved by xdotool, and reports the game's peak resident memory, its memory after each
part of the session, and the processor it took and the frames it presented a second while the
intro, the title, the privacy page and the help pages over the title, the stable view, the
grown-up's gate over it, the map and the decoration chooser at rest, and a run of 60 s played;
for the run also the waits between frames over 50 ms. Used by tools/window_session.sh; see there.

  window_session.py GAME DISPLAY [--until PART] [--skip PART,PART...]
PART is a name as the window_cpu lines print it (map_at_rest, runner...). --until ends the session
once PART is measured; --skip leaves parts unmeasured (the runner is then not played at all), so a
change to one screen can be measured again in a fraction of the whole session's minutes.

Where to tap is learnt first from the headless driver (same seed, same content): the washing
tools and their targets, the buttons of the map and the way back from each screen. In the window
the map is moved by slow drags (no glide), so its position is known from the drags alone."""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from driver import MAP_END_X, MAP_START_X, Game  # noqa: E402

SEED = 7
# The map's buttons and what they open (b_44 is the decoration chooser, goPromo the promotion).
MAP_BUTTONS = ["b_2", "b_3", "b_4", "b_5", "b_6", "b_15", "b_16", "b_17", "b_18", "b_19", "b_44", "goPromo"]


def middle(b):
    return b["x"] + b["w"] / 2, b["y"] + b["h"] / 2


def note_and_tap(g, where, key, path, ticks):
    """Notes where the node at `path` is tapped as `key`, then taps it and lets `ticks` ticks pass."""
    where[key] = middle(g.node(path)["bounds"])
    g.tap(path)
    g.tick(ticks)


def learn(exe):
    """Positions of everything the session taps, from one headless run through the driver."""
    where = {"wash": [], "buttons": {}, "leave": {}}
    with tempfile.TemporaryDirectory() as data, Game(exe, data, seed=SEED) as g:
        g.to_title()
        where["close_privacy"] = middle(g.node("close_privacy")["bounds"])
        where["title_play"] = middle(g.node("**/play_button")["bounds"])
        # The privacy page and the help pages over the title, and their ways out.
        note_and_tap(g, where, "privacy_button", "privacy_button", 10)
        note_and_tap(g, where, "privacy_close", "privacy_panel/dispose", 10)
        note_and_tap(g, where, "help_button", "help_button", 20)
        note_and_tap(g, where, "help_close", "helpScreen/close", 20)
        g.tap("close_privacy")
        g.tap("**/play_button")
        g.tick(5)
        where["view_play"] = middle(g.node("**/play_button")["bounds"])
        note_and_tap(g, where, "gear", "**/settings_button", 12)
        note_and_tap(g, where, "gate_close", "grownUpGate/box/close", 12)
        g.tap("**/play_button")
        g.tick(5)
        where["map_back"] = middle(g.node("back")["bounds"])
        map_x = g.node("**/map")["x"]
        for b in ["b_1"] + MAP_BUTTONS:
            n = g.node("**/" + b)
            if n["exists"]:
                where["buttons"][b] = middle(n["bounds"])[0] - map_x  # on the strip
        where["map_x"] = map_x
        note_and_tap(g, where, "b_1", "**/b_1", 2)
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)) + "/../tests/e2e")
        from washing import wash_step
        for step in range(1, 7):
            tool = g.node("**/drawTool_%d" % step)["bounds"]
            target = g.node("**/maskMc_%d" % step)["bounds"]
            where["wash"].append({"tool": middle(tool), "target": target})
            wash_step(g, step)
        note_and_tap(g, where, "done", "**/done", 10)
        # The way back from every screen the map opens: its back button, and yes if it asks.
        for b in MAP_BUTTONS:
            if b not in where["buttons"]:
                continue
            g.tap("**/play_button")
            g.tick(5)
            strip_x = where["buttons"][b]
            g.set("LSX", max(MAP_END_X, min(MAP_START_X, 640 - strip_x)))
            g.tap("**/back")
            g.tap("**/play_button")
            g.tick(5)
            g.tap("**/" + b)
            g.tick(30)
            taps = []
            for _ in range(5):  # a shop goes back to the chooser, the chooser to the map
                if g.state()["label"] == "view":
                    break
                screen = "screen_%d" % g.state()["frame"]
                ways = (screen + "/back", screen + "/done", "**/pausePanel/leaveButton", "**/pauseButton",
                        "**/back", "**/done")
                way = next((p for p in ways if g.visible(p)), None)
                if way is None:
                    break
                taps.append(middle(g.node(way)["bounds"]))
                g.tap(way)
                g.tick(15)
                for yes in (screen + "/leave_panel/yes", "**/leave_panel/yes", "**/yes"):
                    if g.visible(yes):
                        taps.append(middle(g.node(yes)["bounds"]))
                        g.tap(yes)
                        g.tick(10)
                        break
            where["leave"][b] = taps if g.state()["label"] == "view" else None
            if b == "b_6" and taps:
                where["runner"] = learn_runner(g, where)
            if g.state()["label"] != "view":
                g.quit()
                break
    return where


def learn_runner(g, where):
    """From the stable view: the running maps' first card and the run's own buttons, and back."""
    g.tap("**/play_button")
    g.tick(5)
    g.set("LSX", max(MAP_END_X, min(MAP_START_X, 640 - where["buttons"]["b_6"])))
    g.tap("**/back")
    g.tap("**/play_button")
    g.tick(5)
    g.tap("**/b_6")
    g.tick(30)
    r = {"play": middle(g.node("screen_9/buttons_mc/play_1")["bounds"])}
    g.tap("screen_9/buttons_mc/play_1")
    g.tick(8)
    note_and_tap(g, r, "pay", "screen_9/buttons_mc/diamonds_1", 5)
    r["ok"] = g.state()["label"] == "game"
    if not r["ok"]:
        return r
    r["pause"] = middle(g.node("screen_10/pauseButton")["bounds"])
    # One place for every tap of the run: a jump while it runs; after a hit the continue panel's
    # free way on, then the pause panel's (both lie there).
    r["tap"] = middle(g.node("screen_10/continueMenu/unpause")["bounds"])
    r["give_up"] = middle(g.node("screen_10/continueMenu/back")["bounds"])
    g.tap("screen_10/pauseButton")
    g.tick(5)
    note_and_tap(g, r, "stop", "screen_10/pauseMenu/back", 90)
    note_and_tap(g, r, "restart", "screen_10/endMenu/panel/restart", 30)
    r["ok"] = g.state()["label"] == "LSRUN"
    for _ in range(4):  # back to the stable view
        if g.state()["label"] == "view":
            break
        g.tap("**/back")
        g.tick(15)
        if g.visible("**/yes"):
            g.tap("**/yes")
            g.tick(10)
    r["ok"] = r["ok"] and g.state()["label"] == "view"
    return r


class Window:
    def __init__(self, exe, display):
        # The debug log says once a second how many frames were drawn and presented, and the
        # longest wait between two steps (see platform/src/window.cpp).
        self.env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", GLIMMER_LOG="debug")
        self.data = tempfile.mkdtemp(prefix="glimmer-window-")
        self.log = tempfile.TemporaryFile(mode="w+")  # the game's own log: when its first picture showed
        self.game = subprocess.Popen([exe, "--data-dir", self.data, "--seed", str(SEED)], env=self.env,
                                     stderr=self.log)
        self.hz = os.sysconf("SC_CLK_TCK")
        self.peak_seen = 0.0
        threading.Thread(target=self._sample, daemon=True).start()
        win = None
        for _ in range(300):
            r = subprocess.run(["xdotool", "search", "--name", "Glimmer"], env=self.env, capture_output=True,
                               text=True)
            if r.stdout.strip():
                win = r.stdout.split()[0]
                break
            time.sleep(0.02)
        if win is None:
            raise SystemExit("window_session: the game's window did not appear")
        time.sleep(0.3)
        geo = subprocess.run(["xdotool", "getwindowgeometry", win], env=self.env, capture_output=True,
                             text=True).stdout.splitlines()
        pos = [line for line in geo if "Position" in line][0].split()[1].split(",")
        size = [line for line in geo if "Geometry" in line][0].split()[1].split("x")
        wx, wy, ww, wh = int(pos[0]), int(pos[1]), int(size[0]), int(size[1])
        self.scale = min(ww / 1280, wh / 800)
        self.ox, self.oy = wx + (ww - 1280 * self.scale) / 2, wy + (wh - 800 * self.scale) / 2

    def status_mb(self, key):
        try:
            for line in open("/proc/%d/status" % self.game.pid):
                if line.startswith(key):
                    return int(line.split()[1]) / 1024
        except OSError:
            pass
        return 0.0

    def _sample(self):
        while self.game.poll() is None:
            self.peak_seen = max(self.peak_seen, self.status_mb("VmHWM:"))
            time.sleep(0.05)

    def log_at(self):
        self.log.flush()
        return os.fstat(self.log.fileno()).st_size

    def pace(self, since):
        """What the game said of its pace from log position `since` on: seconds, frames
        presented, the longest wait between steps (ms) and the waits over 50 ms."""
        self.log.flush()
        self.log.seek(since)
        seconds = presented = over = 0
        longest = 0.0
        for line in self.log:
            if "window: pace:" not in line:
                continue
            f = line.split("pace:")[1].replace(",", "").split()
            seconds += 1
            presented += int(f[4])
            longest = max(longest, float(f[8]))
            over += int(f[10])
        self.log.seek(0, 2)
        return {"seconds": seconds, "presented": presented, "longest_ms": longest, "over_50ms": over}

    def cpu_seconds(self):
        f = open("/proc/%d/stat" % self.game.pid).read().rsplit(")", 1)[1].split()
        return (int(f[11]) + int(f[12])) / self.hz

    def xdo(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.env, check=False)

    def move(self, x, y):
        self.xdo("mousemove", int(self.ox + x * self.scale), int(self.oy + y * self.scale))

    def tap(self, p, wait=0.4):
        self.move(*p)
        time.sleep(0.05)
        self.xdo("mousedown", 1)
        time.sleep(0.06)
        self.xdo("mouseup", 1)
        time.sleep(wait)

    def drag(self, a, b, steps=8, dt=0.03, hold=0.0):
        self.move(*a)
        self.xdo("mousedown", 1)
        for i in range(1, steps + 1):
            time.sleep(dt)
            self.move(a[0] + (b[0] - a[0]) * i / steps, a[1] + (b[1] - a[1]) * i / steps)
        time.sleep(hold)
        self.xdo("mouseup", 1)

    def key(self, name, wait=0.5):
        self.xdo("key", name)
        time.sleep(wait)

    def close(self):
        hwm = self.status_mb("VmHWM:")
        self.game.terminate()
        try:
            self.game.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.game.kill()
            self.game.wait()
        return max(hwm, self.peak_seen)


class Enough(Exception):
    """The part the session was asked to end after has been measured."""


def key(name):
    return name.replace(" ", "_")


def play(w, where, until=None, skip=()):
    rss, cpu, pace = [], {}, {}
    try:
        play_parts(w, where, until, skip, rss, cpu, pace)
    except Enough:
        pass
    return rss, cpu, pace


def play_parts(w, where, until, skip, rss, cpu, pace):

    def note(name):
        # resident now, and the peak so far (which part raised it)
        rss.append((name, round(w.status_mb("VmRSS:"), 1), round(w.status_mb("VmHWM:"), 1)))

    def measure(name, seconds, during=None):
        if key(name) in skip:
            return
        at = w.log_at()
        c0, t0 = w.cpu_seconds(), time.monotonic()
        if during:
            during(seconds)
        else:
            time.sleep(seconds)
        cpu[name] = round(100 * (w.cpu_seconds() - c0) / (time.monotonic() - t0), 1)
        p = w.pace(at)
        pace[name] = dict(p, presented_per_second=round(p["presented"] / max(1, p["seconds"]), 1))
        if key(name) == until:
            raise Enough()

    time.sleep(0.5)
    measure("intro", 3.0)
    w.tap((640, 400), wait=1.0)  # a tap on the intro opens the title
    note("title")
    measure("title", 4.0)
    w.tap(where["privacy_button"], wait=1.0)  # the privacy page over the title
    measure("privacy page over the title", 4.0)
    w.tap(where["privacy_close"], wait=0.6)
    w.tap(where["help_button"], wait=1.5)  # the help pages over the title
    measure("help pages over the title", 4.0)
    w.tap(where["help_close"], wait=1.0)
    w.tap(where["close_privacy"])
    w.tap(where["title_play"], wait=1.0)
    note("stable view")
    measure("view", 4.0)
    w.tap(where["gear"], wait=1.0)  # the settings ask for a grown-up first
    note("grown-up gate")
    measure("grown-up gate over the stable view", 4.0)
    w.tap(where["gate_close"], wait=0.6)
    w.tap(where["view_play"], wait=1.0)
    for _ in range(8):
        w.drag((1100, 600), (200, 600), steps=6, dt=0.02)
        time.sleep(0.6)
    time.sleep(1.5)
    note("map, far end")
    for _ in range(8):
        w.drag((200, 600), (1100, 600), steps=6, dt=0.02)
        time.sleep(0.6)
    time.sleep(1.5)
    note("map, start")
    time.sleep(9.0)  # untouched: its butterflies come to rest
    measure("map at rest", 4.0)
    w.tap(where["b_1"], wait=1.0)
    for n, step in enumerate(where["wash"], 1):
        if n > 1:
            note("wash step %d" % (n - 1))
        t = step["target"]
        w.move(*step["tool"])
        time.sleep(0.05)
        w.xdo("mousedown", 1)
        y, right = t["y"] + 35, True
        while y < t["y"] + t["h"]:
            xs = [t["x"] + i * 45 for i in range(int(t["w"] / 45) + 2)]
            for x in (xs if right else reversed(xs)):
                w.move(x, y)
                time.sleep(0.035)
            y, right = y + 70, not right
        w.xdo("mouseup", 1)
        time.sleep(4.5)
    note("horse washed")
    w.tap(where["done"], wait=1.5)
    # Every screen the map opens: the map dragged slowly (no glide) to bring the button to the
    # middle, the button, a few seconds there, and the way back.
    map_x = where["map_x"]
    for b in MAP_BUTTONS:
        if b not in where["buttons"] or where["leave"].get(b) is None:
            continue
        w.tap(where["view_play"], wait=1.0)
        want = max(MAP_END_X, min(MAP_START_X, 640 - where["buttons"][b]))
        while abs(want - map_x) > 2:
            d = max(-800, min(800, want - map_x))
            x0 = 640 - d / 2
            w.drag((x0, 600), (x0 + d, 600), steps=16, dt=0.03, hold=0.4)
            map_x += d
            time.sleep(0.3)
        w.tap((map_x + where["buttons"][b], where["b_1"][1] if b == "b_1" else button_y(where, b)), wait=3.0)
        note("opened " + b)
        if b == "b_44":  # the decoration chooser, untouched: its twinkles come to rest
            time.sleep(7.0)
            measure("decoration chooser at rest", 4.0)
        if b == "b_6" and where.get("runner", {}).get("ok") and "runner" not in skip:
            run(w, where["runner"], measure)
            note("runner")
        for p in where["leave"][b]:
            w.tap(p, wait=0.8)
        time.sleep(0.5)
    w.key("Escape", wait=1.5)  # back from the map to the stable view, as the map's back button goes
    w.key("Escape", wait=1.0)  # the stable view has no way back: the exit panel
    note("exit panel")


def run(w, r, measure):
    """A run of 60 s on the first running map: a tap every 0.6 s jumps, and after a hit goes on
    (the continue panel's free way, then the pause panel's); then the run is ended and its
    results left, back on the running maps."""
    w.tap(r["play"], wait=0.6)
    w.tap(r["pay"], wait=3.0)

    def jumping(seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            w.tap(r["tap"], wait=0.5)

    measure("runner", 60.0, jumping)
    # Ended from whatever shows now: running (the pause button, then the pause panel's way
    # out), the continue panel after a hit (its own way out) or the pause panel.
    w.tap(r["pause"], wait=0.8)
    w.tap(r["give_up"], wait=0.8)
    w.tap(r["stop"], wait=4.0)
    w.tap(r["restart"], wait=1.5)


def button_y(where, b):
    return where["button_y"].get(b, 480)


def main():
    ap = argparse.ArgumentParser(description="The game in a window: memory, processor and pace of each part.")
    ap.add_argument("game")
    ap.add_argument("display")
    ap.add_argument("--until", help="end the session once this part is measured")
    ap.add_argument("--skip", default="", help="parts not to measure, by commas")
    args = ap.parse_args()
    exe, display = args.game, args.display
    skip = {s.strip() for s in args.skip.split(",") if s.strip()}
    where = learn(exe)
    # The driver's bounds at the map's start also give each button's height on the strip.
    where["button_y"] = {}
    with tempfile.TemporaryDirectory() as data, Game(exe, data, seed=SEED) as g:
        g.to_view()
        g.tick(5)
        g.tap("**/play_button")
        g.tick(5)
        for b in MAP_BUTTONS:
            n = g.node("**/" + b)
            if n["exists"]:
                where["button_y"][b] = middle(n["bounds"])[1]
        g.quit()
    w = Window(exe, display)
    try:
        rss, cpu, pace = play(w, where, args.until, skip)
    finally:
        peak = w.close()
    w.log.seek(0)
    first = [line.split("on screen ")[1].split()[0] for line in w.log if "first picture on screen" in line]
    print(json.dumps({"rss_mb": rss, "cpu_percent": cpu, "pace": pace}, indent=1), file=sys.stderr)
    for name, value in cpu.items():
        print("window_cpu %-36s %5.1f %%  %4.1f frames presented a second" %
              (key(name), value, pace.get(name, {}).get("presented_per_second", 0)))
    if "runner" in pace:
        print("window_runner_waits_over_50ms %d (longest %.0f ms) in %d s" %
              (pace["runner"]["over_50ms"], pace["runner"]["longest_ms"], pace["runner"]["seconds"]))
    print("window_rss_peak %.1f MB" % peak)
    if first:
        print("window_first_picture %s s" % first[0])


if __name__ == "__main__":
    main()
