"""Thousands of random and malformed lines: every one answered, the driver still alive."""

import json
import os
import random

from driver import Game, case, expect, run_cases

LINES = 3000

PATHS = ["", "title", "title/play_button", "**/play_button", "close_privacy", "learn_more",
         "privacy_panel/dispose", "exitPanel/No", "screen_13/back", "screen_3/back", "xp_mc/level_text",
         "**/", "**", "a//b", "/", "**/music_handler", "coins_mc", "x" * 5000, "é/ü/\u0000"]
FIELDS = ["TOTAL_MONEY", "PLAYER_XP", "DIAMONDS", "STABLE_CLEAN", "DECO_ARRAY", "BUYED_ARRAY", "FEED_HEALTH",
          "musicVolume", "effectsVolume", "quality", "frameToGo", "FIRST_TIME", "firstTime", "nope", ""]


def any_value(r, depth=0):
    k = r.randrange(9 if depth < 3 else 6)
    if k == 0:
        return r.randint(-3, 30)
    if k == 1:
        return r.choice([-2**63, 2**64, 1e308, -1e-300, 0.5, 2**31, -2**31 - 1])
    if k == 2:
        return r.choice(["", "x", "down", "back", "activate", "\u2603", "9"])
    if k == 3:
        return r.choice([True, False])
    if k == 4:
        return None
    if k == 5:
        return r.uniform(-2000, 3000)
    if k == 6:
        return [any_value(r, depth + 1) for _ in range(r.randrange(4))]
    if k == 7:
        return [[r.randint(0, 3) for _ in range(14)] for _ in range(3)]
    return {"a": any_value(r, depth + 1)}


def command(r):
    """A command that is mostly well formed, with some arguments wrong; never one that ends the
    program (quit, the exit panel's Yes, a long stay in the background)."""
    name = r.choice(["tick", "state", "set", "node", "tap", "pointer", "drag", "key", "lifecycle", "clock",
                     "sounds", "opened", "screenshot", "Tick", "", "quit!"])
    c = {"cmd": name}
    if name == "tick":
        c["n"] = r.choice([0, 1, 2, 5, 30, -1, 1.5, "3", None, 100001])
    elif name == "set":
        c["field"] = r.choice(FIELDS)
        c["value"] = any_value(r)
    elif name in ("node", "tap"):
        c["path"] = r.choice(PATHS) if r.random() < 0.9 else any_value(r)
    elif name == "pointer":
        c["action"] = r.choice(["down", "move", "up", "up", "hover", 3])
        c["x"] = r.choice([r.uniform(-100, 1400), 1e300, "5", None])
        c["y"] = r.uniform(-100, 900)
    elif name == "drag":
        c["from"] = [r.uniform(0, 1280), r.uniform(0, 800)] if r.random() < 0.8 else any_value(r)
        c["to"] = [r.uniform(0, 1280), r.uniform(0, 800)]
        c["steps"] = r.choice([1, 3, 0, -4, 3000, 2.5])  # large, yet quick under the sanitizers too
        c["ticks"] = r.choice([0, 1, 2, -1, 7.0])
    elif name == "key":
        c["key"] = r.choice(["other", "other", "escape", 7, None])  # no key that opens the exit panel
    elif name == "lifecycle":
        c["event"] = r.choice(["activate", "sleep", 1])  # never away long enough to end
    elif name == "clock":
        c["unix_ms"] = r.choice([0, 1.7e12, -1, 1e17, "now", r.uniform(0, 2e12)])
    elif name == "screenshot":
        c["path"] = r.choice(["", 5, None])
    if r.random() < 0.1:
        c[r.choice(["extra", "cmd", "n"])] = any_value(r)
    return json.dumps(c).encode()


def garbage(r):
    k = r.randrange(6)
    if k == 0:
        return bytes(r.randrange(256) for _ in range(r.randrange(1, 200))).replace(b"\n", b" ")
    if k == 1:
        good = command(r)
        return good[: r.randrange(len(good))]
    if k == 2:
        return r.choice([b"[" * 100000, b"[" * 100000 + b"]" * 100000, b"{" * 50000 + b"}", b'{"cmd":"tick"' + b" " * 100, b"null", b"1e999"])
    if k == 3:
        return b'{"cmd": "node", "path": "' + b"\xc3" * 300 + b'"}'
    if k == 4:
        return b'{"cmd":"state","x":"' + b"a" * (1 << 20) + b'"}'  # just over the length limit
    return r.choice([b"", b" ", b"\t", b"\x00", b"\\n", b"{}", b'{"cmd":null}'])


@case
def random_lines_all_answered(exe, data_dir):
    r = random.Random(20240601)
    with Game(exe, data_dir) as g:
        answered = errors = 0
        for i in range(LINES):
            line = command(r) if r.random() < 0.75 else garbage(r)
            a = json.loads(g.send_raw(line))
            expect(isinstance(a, dict) and isinstance(a.get("ok"), bool), "an answer to line %d %r" % (i, line[:200]), a)
            answered += 1
            errors += not a["ok"]
        expect(g.alive(), "the driver still running")
        expect(g.ok("state")["ok"], "and still playing")
        print("fuzz: %d lines, %d answered, %d errors" % (LINES, answered, errors))
        g.quit()


if __name__ == "__main__":
    run_cases()
