"""Plays the real game through its automation driver (`glimmerpet --drive`).

Every end-to-end script imports this: `Game` starts the executable with a data folder of its
own and a fixed seed, and `run_cases` runs the script's cases and prints the closing tally.
Only the Python standard library is used.
"""

import json
import os
import queue
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import traceback
import zlib

SEED = 7
ANSWER_TIMEOUT = 30  # seconds; a driver that stops answering fails the case instead of hanging it

# Ticks from the start until the title shows (the intro has 170 frames).
INTRO_TICKS = 171
FPS = 30
NUMBER_WORDS = ["one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]
# The gate's question in each language the game speaks: its numbers 1-9 and its "times".
GATE_WORDS = {
    "en": (NUMBER_WORDS, "times"),
    "de": (["eins", "zwei", "drei", "vier", "fünf", "sechs", "sieben", "acht", "neun"], "mal"),
    "fr": (["un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf"], "fois"),
    "es": (["uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"], "por"),
    "it": (["uno", "due", "tre", "quattro", "cinque", "sei", "sette", "otto", "nove"], "per"),
    "pt": (["um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove"], "vezes"),
}


def gate_product(question):
    """The product a gate's question asks for, read in whichever of the game's languages it is in
    (None if it is none of them)."""
    words = question.split()
    for numbers, times in GATE_WORDS.values():
        if len(words) == 3 and words[1] == times and words[0] in numbers and words[2] in numbers:
            return (numbers.index(words[0]) + 1) * (numbers.index(words[2]) + 1)
    return None


class DriverError(AssertionError):
    pass


class Game:
    """One run of the program. `data_dir` is kept between runs so a case can restart the game."""

    def __init__(self, exe, data_dir, seed=SEED, args=(), lang=None):
        """`lang`: the system's language the game is started in: a LANG value, or a dict of the
        locale variables (LANG, LC_MESSAGES, LC_ALL, LANGUAGE); None for none (English)."""
        self.exe = exe
        self.data_dir = data_dir
        self.stderr = open(os.path.join(data_dir, "stderr.log"), "ab")
        cmd = [exe, "--headless", "--drive", "--data-dir", data_dir, "--seed", str(seed), *args]
        env = {k: v for k, v in os.environ.items()
               if k not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "GLIMMER_LANGUAGE")}
        if isinstance(lang, dict):
            env.update(lang)
        elif lang:
            env["LANG"] = lang
        self.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.stderr, env=env)
        self.lines = queue.Queue()
        self.transcript = []  # raw answer lines, for comparing runs byte for byte
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line)
        self.lines.put(None)

    def send_raw(self, data):
        """Writes bytes as one line and returns the raw answer line (bytes)."""
        if not data.endswith(b"\n"):
            data += b"\n"
        self.proc.stdin.write(data)
        self.proc.stdin.flush()
        return self.next_line()

    def next_line(self):
        try:
            line = self.lines.get(timeout=ANSWER_TIMEOUT)
        except queue.Empty:
            raise DriverError("the driver did not answer within %d s" % ANSWER_TIMEOUT)
        if line is None:
            raise DriverError("the driver ended (exit code %s)" % self.proc.wait())
        self.transcript.append(line)
        return line

    def send(self, cmd, **args):
        """Sends {"cmd": cmd, **args} and returns the decoded answer."""
        msg = dict(cmd=cmd, **args)
        answer = json.loads(self.send_raw(json.dumps(msg).encode()))
        return answer

    def ok(self, cmd, **args):
        """Like send, but the answer must be ok."""
        answer = self.send(cmd, **args)
        if answer.get("ok") is not True:
            raise DriverError("%s %s answered %s" % (cmd, args, answer))
        return answer

    # --- shorthands ---
    def tick(self, n=1):
        return self.ok("tick", n=n)

    def state(self):
        return self.ok("state")

    def data(self, field):
        return self.state()["data"][field]

    def node(self, path):
        return self.ok("node", path=path)

    def visible(self, path):
        n = self.node(path)
        return n["exists"] and n["visible"]

    def text(self, path):
        n = self.node(path)
        if not n["exists"]:
            raise DriverError("no node at %s" % path)
        return n.get("text")

    def tap(self, path):
        return self.ok("tap", path=path)

    def set(self, field, value):
        return self.ok("set", field=field, value=value)

    def to_title(self):
        self.tick(INTRO_TICKS)
        a = self.state()
        expect(a["frame"] == 2 and a["label"] == "TS", "the title after the intro", a["frame"], a["label"])

    def to_view(self):
        """Start to the stable view, closing the privacy bar if it shows."""
        self.to_title()
        if self.visible("close_privacy"):
            self.tap("close_privacy")
        self.tap("**/play_button")
        expect(self.state()["label"] == "view", "the stable view after play")

    def pass_gate(self):
        """Passes the grown-up's gate as a grown-up does: reads the question ("seven times eight"),
        works it out and taps the answer's digits (after the gate's rest, if it is resting)."""
        self.tick(12)  # the gate grows in
        for _ in range(600):
            if self.visible("grownUpGate/box/question"):
                break
            self.tick(1)
        question = self.text("grownUpGate/box/question")
        product = gate_product(question)
        expect(product is not None, "a product in words", question)
        for digit in str(product):
            self.tap("grownUpGate/box/key_" + digit)

    def open_settings(self):
        """In the stable view: the gear, the gate passed as a grown-up, the settings grown in."""
        self.tap("**/settings_button")
        self.pass_gate()
        self.tick(12)

    def seconds(self, s, run=1500):
        """Lets `s` seconds of play pass, in runs of at most `run` ticks, so that each is answered
        well within the driver's time to answer even in a sanitized build on a busy machine."""
        left = int(s * FPS)
        while left > 0:
            self.tick(min(left, run))
            left -= run

    def exit_event(self):
        """The line the driver writes when the program ends by itself; returns its code."""
        event = json.loads(self.next_line())
        expect(event.get("event") == "exit", "an exit event", event)
        rc = self.proc.wait(timeout=ANSWER_TIMEOUT)
        expect(rc == event["code"], "the process ends with the event's code", rc, event)
        return event["code"]

    def alive(self):
        return self.proc.poll() is None

    def quit(self):
        if self.alive():
            self.ok("quit")
            self.proc.wait(timeout=ANSWER_TIMEOUT)
        self.close()
        return self.proc.returncode

    def close(self):
        if self.alive():
            self.proc.kill()
            self.proc.wait()
        for f in (self.proc.stdin, self.proc.stdout):
            try:
                f.close()
            except OSError:
                pass
        self.stderr.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


# The activity map's scroll range: LSX, the strip's x, runs from its start to its far end.
MAP_START_X, MAP_END_X = -350, -5595


def to_map(g):
    """Start to the activity map: the title, the stable view and its play button."""
    g.to_view()
    g.tick(5)
    g.tap("**/play_button")
    expect(g.state()["label"] == "LS", "the activity map after the stable view's play button")
    g.tick(5)


def reopen_map(g):
    """From the map, back to the stable view and in again: the map opens where LSX says."""
    g.tap("**/back")
    g.tap("**/play_button")
    g.tick(5)


def tap_on_map(g, button):
    """Taps a button of the activity map; one off screen is first brought into view by opening the
    map again scrolled to it, as if the child had swiped there."""
    path = "**/" + button
    b = g.node(path)["bounds"]
    if not 0 <= b["x"] + b["w"] / 2 < 1280:
        strip_x = b["x"] - g.node("**/map")["x"]
        g.set("LSX", max(MAP_END_X, min(MAP_START_X, 640 - strip_x - b["w"] / 2)))
        reopen_map(g)
    g.tap(path)


def expect(cond, what, *got):
    if not cond:
        raise AssertionError("expected %s; got %s" % (what, ", ".join(repr(g) for g in got) or "otherwise"))


def png_region(path, x0, y0, x1, y1):
    """The pixels of a screenshot inside [x0, x1) × [y0, y1), as rows of bytes (to compare)."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, bpp = 8, b"", 0, 4
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, _, depth, colour = struct.unpack(">IIBB", body[:10])
            bpp = {6: 4, 2: 3}[colour]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = width * bpp
    prev, rows = bytearray(stride), []
    for y in range(y1):  # each row is filtered against the one above it
        at = y * (stride + 1)
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        for i in range(stride) if kind else ():
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                add = a
            elif kind == 2:
                add = b
            elif kind == 3:
                add = (a + b) // 2
            else:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                add = a if pa <= pb and pa <= pc else b if pb <= pc else c
            line[i] = (line[i] + add) & 255
        prev = line
        if y >= y0:
            rows.append(bytes(line[x0 * bpp:x1 * bpp]))
    return rows


def within(hit, path):
    """A tap's `hit` is the node itself or something drawn inside it."""
    return hit is not None and (hit == path or hit.startswith(path + "/"))


_cases = []


def case(fn):
    """Marks a function(exe, data_dir) as a case of the script."""
    _cases.append(fn)
    return fn


def run_cases():
    exe = sys.argv[1] if len(sys.argv) > 1 else "build/glimmerpet"
    passed = failed = 0
    for fn in _cases:
        data_dir = tempfile.mkdtemp(prefix="glimmer-e2e-")
        try:
            fn(exe, data_dir)
            passed += 1
            print("ok      %s" % fn.__name__)
        except Exception:
            failed += 1
            print("FAILED  %s" % fn.__name__)
            traceback.print_exc(file=sys.stdout)
            log = os.path.join(data_dir, "stderr.log")
            if os.path.exists(log):
                with open(log, "rb") as f:
                    tail = f.read()[-2000:].decode(errors="replace")
                print("--- driver log (end) ---\n" + tail)
        finally:
            shutil.rmtree(data_dir, ignore_errors=True)
    print("%d passed, %d failed" % (passed, failed))
    sys.exit(1 if failed else 0)
