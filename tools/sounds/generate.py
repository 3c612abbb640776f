#!/usr/bin/env python3
"""Builds every sound of the game as Ogg Vorbis.

    generate.py --src assets/sounds --out build/generated/sounds [--jobs N] [--only NAME ...]

Music is rendered from our scores with FluidSynth; effects are synthesised
from effects.json. Every file is normalised to a peak just under -1 dBFS
(checked on the decoded result), effects are trimmed so they start at once,
and looping sounds are given a seamless seam.
"""
import argparse
import hashlib
import json
import math
import os
import sys
import time
from multiprocessing import Pool

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import audio  # noqa: E402
import render  # noqa: E402
import synth  # noqa: E402

MUSIC_QUALITY = 4
EFFECT_QUALITY = 5


def build(job):
    name, entry, src, out_dir = job
    started = time.monotonic()
    out = os.path.join(out_dir, name + ".ogg")
    if "score" in entry:
        buf, channels = render.render(os.path.join(src, entry["score"]), name)
        with open(os.path.join(src, entry["score"])) as f:
            sc = json.load(f)
        looping = sc.get("loop", True)
        if not looping:
            # Reverb tails of a jingle fade for seconds; past this point they
            # are lost under whatever plays next anyway.
            buf = audio.trim(buf, channels, tail_db=sc.get("tail_db", -60), fade_s=0.3)
            audio.check_onset(buf, name, channels)
        quality = MUSIC_QUALITY if looping else EFFECT_QUALITY
        level = audio.TARGET_DBFS
    else:
        with open(os.path.join(src, "effects.json")) as f:
            effect = json.load(f)[name]
        # Each sound has its own seed, so editing one never changes another.
        seed = int(hashlib.sha1(name.encode()).hexdigest()[:8], 16)
        channels = 1
        fade = effect.get("loop_fade")
        if fade:
            effect = dict(effect, length=effect["length"] + fade)
            buf = synth.render(effect, seed)
            frames = int((effect["length"] - fade) * audio.RATE)
            buf = audio.loop_seam(buf, frames, int(fade * audio.RATE), equal_power=True)
        else:
            buf = audio.trim(synth.render(effect, seed))
        audio.check_onset(buf, name)
        quality = EFFECT_QUALITY
        level = min(audio.TARGET_DBFS, effect.get("peak_dbfs", 0))
    stats = audio.encode(buf, channels, out, quality, level)
    stats["rms_dbfs"] = 20 * math.log10(audio.rms(buf) * stats["gain"])
    stats["seconds"] = stats["frames"] / audio.RATE
    stats["took"] = time.monotonic() - started
    return name, stats


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[1])
    ap.add_argument("--src", required=True, help="folder with sounds.json, effects.json and scores/")
    ap.add_argument("--out", required=True, help="folder for the .ogg files")
    ap.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
    ap.add_argument("--only", nargs="*", help="build just these sounds")
    args = ap.parse_args()

    with open(os.path.join(args.src, "sounds.json")) as f:
        entries = json.load(f)["sounds"]
    os.makedirs(args.out, exist_ok=True)
    jobs = [(e["name"], e, args.src, args.out) for e in entries
            if not args.only or e["name"] in args.only]
    # Longest first, so the two tracks never end up queued behind the effects.
    jobs.sort(key=lambda j: "score" not in j[1])
    started = time.monotonic()
    with Pool(args.jobs) as pool:
        results = pool.map(build, jobs, chunksize=1)
    for name, s in sorted(results):
        print(f"{name:14s} {s['seconds']:7.3f} s  peak {s['peak_dbfs']:6.2f} dBFS  "
              f"rms {s['rms_dbfs']:6.1f} dBFS  ({s['took']:.1f} s)")
    print(f"{len(results)} sounds in {time.monotonic() - started:.1f} s")


if __name__ == "__main__":
    main()
