"""Sample buffers, shaping and the Ogg Vorbis encode step.

Buffers are array('f') of samples in -1..1; stereo buffers are
interleaved L R L R. Everything here works on whole buffers.
"""
import math
import os
import sys
import subprocess
import tempfile
import wave
from array import array

RATE = 44100
PEAK_DBFS = -1.0          # loudest sample allowed in a shipped file
TARGET_DBFS = -1.3        # aim a little lower: the codec adds a few tenths of overshoot
TRIM_LIMIT_S = 0.010      # effects must be heard within this time


def db(x):
    return 10 ** (x / 20)


def peak(buf):
    return max(max(buf), -min(buf)) if buf else 0.0


def rms(buf):
    return math.sqrt(sum(x * x for x in buf) / len(buf)) if buf else 0.0


def scale(buf, gain):
    return array("f", [x * gain for x in buf])


def trim(buf, channels=1, lead_db=-54.0, tail_db=-60.0, fade_s=0.012):
    """Cut leading and trailing near-silence (relative to the peak) and
    round off the new end so the cut is never heard as a click."""
    p = peak(buf)
    lead_t = p * db(lead_db)
    tail_t = p * db(tail_db)
    first = next(i for i, x in enumerate(buf) if abs(x) > lead_t)
    last = len(buf) - next(i for i, x in enumerate(reversed(buf)) if abs(x) > tail_t)
    first -= first % channels
    last += (-last) % channels
    out = buf[first:last]
    fade = min(int(fade_s * RATE), len(out) // (4 * channels)) * channels
    n = len(out)
    for i in range(fade):
        out[n - 1 - i] *= (i // channels) / (fade // channels)
    # A few samples of ramp-in keep the cut-in point clean without delaying the sound.
    ramp = 16 * channels
    for i in range(min(ramp, n)):
        out[i] *= (i // channels + 1) / 16
    return out


def loop_seam(buf, loop_len, fade_len, channels=1, equal_power=False):
    """Make buf[0:loop_len] loop: buf must hold at least loop_len + fade_len
    frames. The head is crossfaded with what follows the loop end, so the
    sample after the last one is, to the sample, the continuation."""
    n = loop_len * channels
    out = buf[:n]
    f = fade_len * channels
    for i in range(f):
        w = (i // channels) / fade_len
        if equal_power:
            a, b = math.sin(w * math.pi / 2), math.cos(w * math.pi / 2)
        else:
            a, b = w, 1 - w
        out[i] = buf[i] * a + buf[n + i] * b
    return out


def squash(buf, amount_db, knee=0.6):
    """Round off the rare loudest peaks (percussive attacks) by up to
    amount_db, so a spiky arrangement can be as loud as a smooth one. It is
    memoryless, so a loop seam stays exactly as continuous as before."""
    p = peak(buf)
    drive = db(amount_db) / p
    t = knee
    span = 1 - t
    out = array("f", buf)
    for i, x in enumerate(buf):
        x *= drive
        if x > t:
            x = t + span * math.tanh((x - t) / span)
        elif x < -t:
            x = -t - span * math.tanh((-x - t) / span)
        out[i] = x
    return out


def write_wav(path, buf, channels, gain=1.0):
    """16-bit WAV of buf * gain; sox does the conversion (without dither, so
    the files come out the same on every build)."""
    p = peak(buf) * gain
    if p >= 1.0:
        raise ValueError(f"{path}: would clip (peak {p:.3f})")
    raw = path + ".f32"
    # sox clips float input at full scale before any effect, so the gain is
    # applied here.
    data = scale(buf, gain) if gain != 1.0 else array("f", buf)
    if sys.byteorder == "big":
        data.byteswap()
    with open(raw, "wb") as f:
        data.tofile(f)
    subprocess.run(["sox", "-D", "-t", "raw", "-e", "floating-point", "-b", "32", "-L",
                    "-r", str(RATE), "-c", str(channels), raw, "-b", "16", path], check=True)
    os.remove(raw)


def read_wav(path):
    with wave.open(path, "rb") as w:
        channels = w.getnchannels()
        data = array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        data.byteswap()
    return data, channels


def encode(buf, channels, out_path, quality, level_dbfs=TARGET_DBFS):
    """Normalise, encode to Ogg Vorbis and check the decoded peak; if the
    codec pushed a peak past the limit, lower the gain by the excess and
    encode again."""
    gain = db(level_dbfs) / peak(buf)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        dec = os.path.join(tmp, "out.wav")
        part = out_path + ".part"
        for _ in range(4):
            write_wav(wav, buf, channels, gain)
            subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", "4242",
                            "-o", part, wav], check=True)
            subprocess.run(["oggdec", "-Q", "-o", dec, part], check=True)
            data, _ = read_wav(dec)
            got = max(max(data), -min(data)) / 32768
            if got <= db(PEAK_DBFS - 0.05):
                os.replace(part, out_path)
                return {"peak_dbfs": 20 * math.log10(got), "frames": len(data) // channels,
                        "gain": gain}
            gain *= db(PEAK_DBFS - 0.2) / got
        raise RuntimeError(f"{out_path}: peak stays above {PEAK_DBFS} dBFS")


def check_onset(buf, name, channels=1):
    """An effect has to start at once: something clearly audible within
    the first few milliseconds."""
    p = peak(buf)
    limit = int(0.008 * RATE) * channels
    if not any(abs(x) > 0.03 * p for x in buf[:limit]):
        raise ValueError(f"{name}: nothing audible in the first 8 ms after trimming")


def read_raw_float(path):
    data = array("f")
    with open(path, "rb") as f:
        data.frombytes(f.read())
    if sys.byteorder == "big":
        data.byteswap()
    return data
