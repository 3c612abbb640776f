"""Renders scores to audio with FluidSynth and a General MIDI sound font."""
import json
import os
import subprocess
import tempfile

import audio
import score

SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"


def fluidsynth(mid, raw, gain):
    subprocess.run(["fluidsynth", "-n", "-i", "-q", "-F", raw, "-T", "raw", "-O", "float",
                    "-r", str(audio.RATE), "-g", str(gain), "-R", "1", "-C", "1",
                    SOUND_FONT, mid], check=True, stdout=subprocess.DEVNULL)


def render(score_path, name):
    """Returns (interleaved stereo buffer, channels). A looping score is played
    three times; the middle pass already carries the previous pass's reverb
    and ringing notes, and its head is crossfaded with the start of the third
    pass, so the end of the file runs straight on into its beginning."""
    with open(score_path) as f:
        data = json.load(f)
    sc = score.Score(data, name)
    beat_frames = 60 * audio.RATE / sc.tempo
    if beat_frames != int(beat_frames):
        raise ValueError(f"{name}: tempo {sc.tempo} does not give whole frames per beat")
    loop = data.get("loop", True)
    pass_frames = int(sc.pass_beats() * beat_frames)
    fade = int(data.get("seam_fade_s", 0.25) * audio.RATE)
    # Only the end of the first pass matters (its tails ring into the second)
    # and only the start of the third (it is crossfaded into the head).
    pre_beats = data.get("preroll_beats", 8)
    tpb = score.TPB
    pass_ticks = sc.pass_beats() * tpb
    with tempfile.TemporaryDirectory() as tmp:
        mid = os.path.join(tmp, "score.mid")
        raw = os.path.join(tmp, "score.raw")
        if loop:
            sc.write_midi(mid, passes=3, window=(pass_ticks - pre_beats * tpb,
                                                 2 * pass_ticks + 2 * sc.meter * tpb))
        else:
            sc.write_midi(mid, passes=1, tail_beats=data.get("tail_beats", 4))
        fluidsynth(mid, raw, data.get("gain", 0.5))
        buf = audio.read_raw_float(raw)
    if not loop:
        return buf, 2
    body = buf[int(pre_beats * beat_frames) * 2:]
    if len(body) < 2 * (pass_frames + fade):
        raise RuntimeError(f"{name}: render shorter than expected")
    out = audio.loop_seam(body, pass_frames, fade, channels=2)
    if data.get("squash_db"):
        out = audio.squash(out, data["squash_db"])
    return out, 2
