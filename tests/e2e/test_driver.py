"""The driver's own contract: answers, errors, node reports, raw input, clock and screenshots."""

import json
import os
import struct

from driver import Game, case, expect, run_cases, within


@case
def bad_lines_get_an_error_and_play_goes_on(exe, data_dir):
    with Game(exe, data_dir) as g:
        bad = [
            (b"", "malformed JSON"),
            (b"{", "malformed JSON"),
            (b"[1, 2]", "expected a JSON object"),
            (b'{"n": 1}', 'missing "cmd"'),
            (b'{"cmd": 5}', 'missing "cmd"'),
            (b'{"cmd": "dance"}', 'unknown command "dance"'),
            (b'{"cmd": "tick", "n": -1}', '"n" must be 0..100000'),
            (b'{"cmd": "tick", "n": 1.5}', '"n" must be a whole number'),
            (b'{"cmd": "tick", "n": "3"}', '"n" must be a whole number'),
            (b'{"cmd": "node"}', 'missing "path"'),
            (b'{"cmd": "node", "path": "**/"}', '"**/" needs a name after it'),
            (b'{"cmd": "node", "path": "title//play_button"}', 'empty name in path "title//play_button"'),
            (b'{"cmd": "tap", "path": "nowhere"}', 'no node at "nowhere"'),
            (b'{"cmd": "pointer", "action": "wiggle", "x": 1, "y": 1}', '"action" must be down, move, up or wheel'),
            (b'{"cmd": "pointer", "action": "down", "x": "a", "y": 1}', '"x" must be a number'),
            (b'{"cmd": "drag", "from": [0], "to": [1, 1]}', '"from" must be [x, y]'),
            (b'{"cmd": "key", "key": "escape"}', '"key" must be back, menu, home or other'),
            (b'{"cmd": "lifecycle", "event": "sleep"}', '"event" must be activate or deactivate'),
            (b'{"cmd": "set", "field": "NOPE", "value": 1}', "unknown field NOPE"),
            (b'{"cmd": "set", "field": "TOTAL_MONEY", "value": "lots"}', "wrong type for TOTAL_MONEY"),
            (b'{"cmd": "set", "field": "FIRST_TIME", "value": 1}', "wrong type for FIRST_TIME"),
            (b'{"cmd": "clock", "unix_ms": -5}', '"unix_ms" out of range'),
            (b'{"cmd": "screenshot", "path": ""}', '"path" must not be empty'),
            (b"\xff\xfe\x00garbage", "malformed JSON"),
        ]
        for line, why in bad:
            a = json.loads(g.send_raw(line))
            expect(a == {"ok": False, "error": why}, "%r answered %r" % (line, why), a)
        expect(g.data("TOTAL_MONEY") == 6000, "a refused set changes nothing")
        a = json.loads(g.send_raw(b'{"cmd":"tick","n":3}\r'))
        expect(a == {"ok": True, "frame": 1, "label": ""}, "a CRLF line is fine", a)
        g.quit()


@case
def node_report(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.to_title()
        n = g.node("title/play_button")
        expect(n["exists"] and n["name"] == "play_button" and n["visible"], "the play button", n)
        for k in ("x", "y", "scaleX", "scaleY", "rotation", "alpha", "frame", "totalFrames", "label", "children"):
            expect(k in n, "field " + k, n)
        b = n["bounds"]
        expect(b["w"] > 0 and b["h"] > 0 and 0 < b["x"] + b["w"] / 2 < 1280, "bounds on the stage", b)
        expect(g.node("**/play_button") == n, "**/ finds the same node")
        title = g.node("title")
        expect(title["totalFrames"] > 1 and title["frame"] >= 1, "the title is a clip with a timeline", title)
        expect(g.node("title/no_such") == {"ok": True, "exists": False}, "a missing node")
        expect(g.node("**/no_such") == {"ok": True, "exists": False}, "a missing node anywhere")
        # Visibility counts every ancestor: the exit panel's buttons are hidden with it.
        yes = g.node("exitPanel/Yes")
        expect(yes["exists"] and not yes["visible"], "Yes hidden with its panel", yes)
        txt = g.node("**/title")  # first in display order: the screen, not a text field
        expect("text" not in txt, "no text on a clip", txt)
        g.quit()


@case
def raw_pointer_and_drag(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.to_title()
        b = g.node("close_privacy")["bounds"]
        x, y = b["x"] + b["w"] / 2, b["y"] + b["h"] / 2
        down = g.ok("pointer", action="down", x=x, y=y)
        expect(within(down["hit"], "close_privacy"), "down on the button", down)
        up = g.ok("pointer", action="up", x=x, y=y)
        expect(within(up["hit"], "close_privacy"), "up on the button", up)
        expect(not g.visible("privacy_bar"), "down and up make a click")
        # A press that slides off the button before release is not a click.
        p = g.node("title/play_button")["bounds"]
        cx, cy = p["x"] + p["w"] / 2, p["y"] + p["h"] / 2
        d = g.ok("drag", **{"from": [cx, cy], "to": [5, 5], "steps": 4, "ticks": 2})
        expect(within(d["hit"], "title/play_button") and d["label"] == "TS", "slid off play", d)
        g.quit()


@case
def clock_and_links_and_screenshot(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.ok("clock", unix_ms=1767225600000)
        g.to_title()
        expect(g.ok("opened") == {"ok": True, "urls": []}, "nothing opened")
        shot = os.path.join(data_dir, "title.png")
        g.ok("screenshot", path=shot)
        with open(shot, "rb") as f:
            head = f.read(24)
        expect(head[:8] == b"\x89PNG\r\n\x1a\n", "a PNG file")
        expect(struct.unpack(">II", head[16:24]) == (1280, 800), "1280 x 800")
        a = g.send("screenshot", path=os.path.join(data_dir, "no", "such", "dir.png"))
        expect(a["ok"] is False, "an unwritable path is an error", a)
        g.quit()


@case
def stdout_holds_answers_only(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.to_view()
        g.ok("key", key="back")
        g.tap("exitPanel/Yes")
        g.exit_event()
        for line in g.transcript:
            expect(line.endswith(b"\n") and isinstance(json.loads(line), dict), "one JSON object a line", line)


if __name__ == "__main__":
    run_cases()
