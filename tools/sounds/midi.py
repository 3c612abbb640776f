"""A minimal Standard MIDI File (format 1) writer.

Only what our scores need: note on/off, program, controllers, tempo and
an end-of-track marker. Times are given in ticks.
"""
import struct

TICKS_PER_BEAT = 480


def _vlq(value):
    """Variable-length quantity, the delta-time encoding of MIDI."""
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append((value & 0x7F) | 0x80)
        value >>= 7
    return bytes(reversed(out))


class Track:
    def __init__(self):
        self.events = []  # (tick, order, bytes); order keeps note-offs before note-ons

    def tempo(self, tick, bpm):
        usec = round(60_000_000 / bpm)
        self.events.append((tick, 0, b"\xff\x51\x03" + usec.to_bytes(3, "big")))

    def meter(self, tick, beats):
        self.events.append((tick, 0, bytes([0xFF, 0x58, 4, beats, 2, 24, 8])))

    def program(self, tick, ch, prog):
        self.events.append((tick, 1, bytes([0xC0 | ch, prog])))

    def control(self, tick, ch, cc, value):
        self.events.append((tick, 1, bytes([0xB0 | ch, cc, value])))

    def note(self, tick, length, ch, pitch, velocity):
        self.events.append((tick, 3, bytes([0x90 | ch, pitch, velocity])))
        # The note-off lands before any note-on at the same tick so repeated
        # pitches re-strike instead of being cut off.
        self.events.append((tick + max(1, length), 2, bytes([0x80 | ch, pitch, 0])))

    def encode(self):
        body = bytearray()
        last = 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            body += _vlq(tick - last) + data
            last = tick
        body += _vlq(0) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def write(path, tracks):
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TICKS_PER_BEAT)
    with open(path, "wb") as f:
        f.write(header)
        for t in tracks:
            f.write(t.encode())
