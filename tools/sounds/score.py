"""Turns a score (JSON: tempo, sections, form, tracks) into MIDI.

A score is written in sections ("A", "B", ...) played in the order given
by "form". Each section holds its chords and, per track, one string per
bar. Tracks are one of:

  melody  bars of tokens NOTE[:beats][:velocity], e.g. "E5:1.5 D5:.5 C5 r";
          "C4+E4+G4:2" is a chord, "r" a rest; beats default to 1.
  arp     a pattern over the section's chords: tokens are chord-tone
          indices (0 = root, 1 = fifth, 2 = octave, 3 = third above, ...),
          "." a rest, and "a+b+c" several tones at once; one token per step.
  drums   per GM drum key a pattern string, one character per step:
          "x" accent, "o" soft, "." rest.

Every bar must add up to the meter, so a slip in a score is reported
instead of silently shifting everything after it.
"""
import random
from fractions import Fraction

import midi

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
CHORD_KINDS = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10),
    "maj7": (0, 4, 7, 11), "sus4": (0, 5, 7), "6": (0, 4, 7, 9),
}
TPB = midi.TICKS_PER_BEAT


def pitch(name):
    """Scientific pitch name to MIDI number: C4 = 60, F#5 = 78, Bb3 = 58."""
    pc = NOTE_NAMES[name[0]]
    i = 1
    while i < len(name) and name[i] in "#b":
        pc += 1 if name[i] == "#" else -1
        i += 1
    return 12 * (int(name[i:]) + 1) + pc


def chord(symbol):
    root = symbol[0]
    i = 1
    if i < len(symbol) and symbol[i] in "#b":
        i += 1
    bass = None
    kind = symbol[i:]
    if "/" in kind:
        kind, bass = kind.split("/")
    pc = pitch(symbol[:i] + "0") % 12
    return pc, CHORD_KINDS[kind], (pitch(bass + "0") % 12 if bass else None)


def voicing(symbol, base):
    """Chord tones going upwards from the first root at or above `base`:
    root, fifth, then the full chord in each octave above."""
    pc, kind, bass = chord(symbol)
    low = base + (pc - base) % 12
    tones = [low if bass is None else base + (bass - base) % 12, low + 7]
    for octave in (12, 24, 36):
        tones += [low + octave + k for k in kind]
    return tones


def beats(text):
    return Fraction(text) if text else Fraction(1)


def bar_chords(text):
    return [bar.split() for bar in text.split("|")]


class Score:
    def __init__(self, data, name):
        self.data = data
        self.name = name
        self.tempo = data["tempo"]
        self.meter = data.get("meter", 4)
        self.form = data["form"].split()
        self.rng = random.Random(data.get("seed", 1))

    def bars(self):
        return sum(len(bar_chords(self.data["sections"][s]["chords"])) for s in self.form)

    def pass_beats(self):
        return self.bars() * self.meter

    def _fail(self, where, msg):
        raise ValueError(f"{self.name}: {where}: {msg}")

    def _humanise(self, vel, amount):
        return max(1, min(127, vel + self.rng.randint(-amount, amount)))

    def events(self):
        """(track name, tick, length, pitch, velocity) for one pass of the form."""
        out = []
        bar_ticks = self.meter * TPB
        bar_index = 0
        for sec_name in self.form:
            sec = self.data["sections"][sec_name]
            chords = bar_chords(sec["chords"])
            for tr in self.data["tracks"]:
                part = sec.get(tr["name"])
                kind = tr["kind"]
                for b, chord_row in enumerate(chords):
                    start = (bar_index + b) * bar_ticks
                    where = f"section {sec_name} bar {b + 1} track {tr['name']}"
                    if kind == "melody":
                        if part is None:
                            continue
                        if len(part) != len(chords):
                            self._fail(f"section {sec_name} track {tr['name']}",
                                       f"{len(part)} bars, chords have {len(chords)}")
                        out += self._melody(tr, part[b], start, where)
                    elif kind == "arp":
                        pat = part if part is not None else tr.get("pattern")
                        if pat is None:
                            continue
                        out += self._arp(tr, pat, chord_row, start, where)
                    elif kind == "drums":
                        pats = part if part is not None else tr.get("patterns")
                        if pats is None:
                            continue
                        out += self._drums(tr, pats, start, where)
            bar_index += len(chords)
        return out

    def _melody(self, tr, text, start, where):
        out = []
        pos = Fraction(0)
        gate = Fraction(str(tr.get("gate", 0.95)))
        for tok in text.split():
            parts = tok.split(":")
            dur = beats(parts[1] if len(parts) > 1 else "")
            vel = int(parts[2]) if len(parts) > 2 else tr.get("velocity", 80)
            if parts[0] != "r":
                for n in parts[0].split("+"):
                    out.append((tr["name"], start + int(pos * TPB), int(dur * gate * TPB),
                                pitch(n) + tr.get("transpose", 0),
                                self._humanise(vel, tr.get("humanise", 4))))
            pos += dur
        if pos != self.meter:
            self._fail(where, f"bar lasts {pos} beats, not {self.meter}")
        return out

    def _arp(self, tr, pattern, chord_row, start, where):
        out = []
        step = Fraction(str(tr.get("step", 0.5)))
        tokens = pattern.split()
        if step * len(tokens) != self.meter:
            self._fail(where, f"pattern covers {step * len(tokens)} beats")
        per_chord = len(tokens) // len(chord_row)
        gate = Fraction(str(tr.get("gate", 0.9)))
        accents = tr.get("accents", [])
        for i, tok in enumerate(tokens):
            if tok == ".":
                continue
            tones = voicing(chord_row[min(i // per_chord, len(chord_row) - 1)], tr.get("base", 48))
            vel = tr.get("velocity", 70) + (accents[i % len(accents)] if accents else 0)
            length = tr.get("hold")
            length = Fraction(str(length)) if length else step * gate
            for idx in tok.split("+"):
                out.append((tr["name"], start + int(i * step * TPB), int(length * TPB),
                            tones[int(idx)], self._humanise(vel, tr.get("humanise", 4))))
        return out

    def _drums(self, tr, patterns, start, where):
        out = []
        step = Fraction(str(tr.get("step", 0.25)))
        for key, pat in patterns.items():
            pat = pat.replace(" ", "")
            if step * len(pat) != self.meter:
                self._fail(where, f"drum {key} covers {step * len(pat)} beats")
            for i, c in enumerate(pat):
                if c in "xo":
                    vel = tr.get("velocity", 70) + (20 if c == "x" else 0)
                    out.append((tr["name"], start + int(i * step * TPB), TPB // 8,
                                int(key), self._humanise(vel, tr.get("humanise", 4))))
        return out

    def write_midi(self, path, passes=1, tail_beats=0, window=None):
        """Write the form `passes` times in a row, then `tail_beats` of silence
        so the last notes ring out. `window` (first tick, last tick) keeps only
        that stretch, moved to start at tick 0."""
        conductor = midi.Track()
        conductor.tempo(0, self.tempo)
        conductor.meter(0, self.meter)
        tracks = [conductor]
        pass_ticks = self.pass_beats() * TPB
        end = passes * pass_ticks + int(tail_beats * TPB)
        first, last = window if window else (0, end)
        by_track = {}
        for ev in self.events():
            by_track.setdefault(ev[0], []).append(ev)
        for tr in self.data["tracks"]:
            t = midi.Track()
            ch = 9 if tr["kind"] == "drums" else tr["channel"]
            if tr["kind"] != "drums":
                t.program(0, ch, tr["program"])
            t.control(0, ch, 7, tr.get("volume", 100))
            t.control(0, ch, 10, tr.get("pan", 64))
            t.control(0, ch, 91, tr.get("reverb", 40))
            t.control(0, ch, 93, tr.get("chorus", 0))
            for p in range(passes):
                for _, tick, length, note, vel in by_track.get(tr["name"], []):
                    at = p * pass_ticks + tick
                    if first <= at < last:
                        t.note(at - first, length, ch, note, vel)
            tracks.append(t)
        # A text event at the end keeps the file as long as the window or tail.
        conductor.events.append((last - first, 9, b"\xff\x01\x01 "))
        midi.write(path, tracks)
