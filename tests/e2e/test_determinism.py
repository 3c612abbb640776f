"""Two runs with the same seed and the same lines answer byte for byte the same."""

import json
import os

from driver import FPS, INTRO_TICKS, Game, case, expect, run_cases

SCRIPT = [
    {"cmd": "state"},
    {"cmd": "clock", "unix_ms": 1735689600000},
    {"cmd": "tick", "n": 37},
    {"cmd": "node", "path": "intro"},
    {"cmd": "tick", "n": INTRO_TICKS - 37},
    {"cmd": "node", "path": "title"},
    {"cmd": "sounds"},
    {"cmd": "pointer", "action": "move", "x": 300, "y": 300},
    {"cmd": "tap", "path": "learn_more"},
    {"cmd": "tick", "n": 10},
    {"cmd": "tap", "path": "privacy_panel/dispose"},
    {"cmd": "tap", "path": "close_privacy"},
    {"cmd": "tick", "n": 45},
    {"cmd": "node", "path": "**/play_button"},
    {"cmd": "tap", "path": "**/play_button"},
    {"cmd": "tick", "n": 3 * FPS},
    {"cmd": "state"},
    {"cmd": "node", "path": "screen_13"},
    {"cmd": "drag", "from": [200, 400], "to": [900, 420], "steps": 7, "ticks": 3},
    {"cmd": "set", "field": "musicVolume", "value": 0.45},
    {"cmd": "tick", "n": 2},
    {"cmd": "sounds"},
    {"cmd": "tap", "path": "screen_13/back"},
    {"cmd": "tick", "n": 20},
    {"cmd": "node", "path": "coins_mc/money_text"},
    {"cmd": "key", "key": "back"},
    {"cmd": "node", "path": "exitPanel"},
    {"cmd": "lifecycle", "event": "deactivate"},
    {"cmd": "tick", "n": 60},
    {"cmd": "lifecycle", "event": "activate"},
    {"cmd": "sounds"},
    {"cmd": "opened"},
    {"cmd": "state"},
]


def play(exe, data_dir):
    os.makedirs(data_dir)
    with Game(exe, data_dir) as g:
        for cmd in SCRIPT:
            g.send_raw(json.dumps(cmd).encode())
        g.quit()
        return b"".join(g.transcript)


@case
def same_seed_same_answers(exe, data_dir):
    first = play(exe, os.path.join(data_dir, "a"))
    second = play(exe, os.path.join(data_dir, "b"))
    expect(first.count(b"\n") == len(SCRIPT) + 1, "one answer a line")
    expect(first == second, "byte-identical answers")


if __name__ == "__main__":
    run_cases()
