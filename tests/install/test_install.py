"""Installs the game into a temporary prefix and checks it as a desktop would: the menu entry and
the AppStream description pass the distribution's validators, the icons are there at every size,
the screenshots the description names exist, and the installed game starts headless from its own
prefix and draws its title.

    python3 tests/install/test_install.py BUILD_DIR
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

APP_ID = "example.glimmerpet.GlimmerPet"


def check(cond, what, *got):
    if not cond:
        raise AssertionError("expected %s; got %s" % (what, ", ".join(repr(g) for g in got) or "otherwise"))


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    check(head[:8] == b"\x89PNG\r\n\x1a\n", path + " is a PNG")
    return struct.unpack(">II", head[16:24])


def run(cmd, **kw):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, **kw)


def desktop_entry(path):
    entry = {}
    with open(path) as f:
        for line in f:
            if "=" in line and not line.startswith("#"):
                k, v = line.rstrip("\n").split("=", 1)
                entry[k] = v
    return entry


def main():
    build = sys.argv[1]
    prefix = tempfile.mkdtemp(prefix="glimmer-prefix-")
    try:
        r = run(["cmake", "--install", build, "--prefix", prefix])
        check(r.returncode == 0, "cmake --install succeeds", r.stdout[-2000:], r.stderr[-2000:])
        share = os.path.join(prefix, "share")

        desktop = os.path.join(share, "applications", APP_ID + ".desktop")
        r = run(["desktop-file-validate", desktop])
        check(r.returncode == 0 and not r.stdout.strip(), "desktop-file-validate passes", r.stdout, r.stderr)
        entry = desktop_entry(desktop)
        check(set(entry["Categories"].strip(";").split(";")) >= {"Game", "KidsGame"}, "Game and KidsGame",
              entry["Categories"])
        check(entry["Terminal"] == "false", "no terminal", entry["Terminal"])
        check(entry["Icon"] == APP_ID, "the icon named by the app id", entry["Icon"])
        check(os.path.isfile(os.path.join(prefix, "bin", entry["Exec"].split()[0])), "Exec names the installed game")

        icons = os.path.join(share, "icons", "hicolor")
        for size in (48, 64, 128, 256):
            png = os.path.join(icons, "%dx%d" % (size, size), "apps", APP_ID + ".png")
            check(png_size(png) == (size, size), "a %d px icon" % size, png_size(png))
        check(os.path.isfile(os.path.join(icons, "scalable", "apps", APP_ID + ".svg")), "a scalable icon")

        metainfo = os.path.join(share, "metainfo", APP_ID + ".metainfo.xml")
        r = run(["appstreamcli", "validate", "--no-net", metainfo])
        check(r.returncode == 0, "appstreamcli validate passes", r.stdout, r.stderr)
        root = ET.parse(metainfo).getroot()
        check(root.findtext("id") == APP_ID, "the component id", root.findtext("id"))
        check(root.findtext("launchable") == APP_ID + ".desktop", "launches the menu entry")
        check(root.findtext("project_license"), "a licence")
        check(root.find("releases/release") is not None, "a release entry")
        rating = {a.get("id"): a.text for a in root.findall("content_rating/content_attribute")}
        check(root.find("content_rating").get("type") == "oars-1.1", "an OARS rating")
        # What the game has: its own promotions, a lucky wheel for game tickets, pictures from our
        # server; nobody to talk to and no real money.
        check(rating.get("money-advertising") not in (None, "none"), "the promotions are declared", rating)
        check(rating.get("money-gambling") == "mild", "the wheel is declared", rating)
        for absent in ("social-chat", "social-audio", "social-contacts", "social-location", "money-purchasing"):
            check(rating.get(absent, "none") == "none", absent + " absent", rating)
        shots = [i.text for i in root.findall("screenshots/screenshot/image")]
        check(len(shots) >= 1, "screenshots listed")
        for url in shots:
            path = os.path.join(share, "glimmerpet", "screenshots", url.rsplit("/", 1)[1])
            check(png_size(path) == (1280, 800), "screenshot " + url + " installed at stage size")

        # The installed game on its own: its content from the prefix, progress in its data folder.
        data = os.path.join(prefix, "data")
        shot = os.path.join(prefix, "title.png")
        r = run([os.path.join(prefix, "bin", "glimmerpet"), "--headless", "--frames", "200", "--shot", shot,
                 "--data-dir", data, "--strict"], cwd=prefix, timeout=300)
        check(r.returncode == 0, "the installed game runs headless", r.returncode, r.stderr[-2000:])
        check("content from " + os.path.join(share, "glimmerpet") in r.stderr, "content found in the prefix",
              r.stderr[-2000:])
        check(png_size(shot) == (1280, 800), "a title picture")
        check(os.path.isfile(os.path.join(data, "glimmerpet.sqlite")), "progress kept in the data folder")
        # Its words in each language, found from the prefix too: a second copy says why in German.
        for lang in ("en", "de", "fr", "es", "it", "pt"):
            mo = os.path.join(share, "glimmerpet", "locale", lang, "LC_MESSAGES", "glimmerpet.mo")
            check(os.path.isfile(mo), "the %s catalogue installed" % lang, mo)
            check(os.path.isfile(os.path.join(share, "glimmerpet", "locale", lang, "privacy.html")),
                  "the %s privacy page installed" % lang)
        env = {k: v for k, v in os.environ.items() if k not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES")}
        env["LANG"] = "de_DE.UTF-8"
        held = subprocess.Popen([os.path.join(prefix, "bin", "glimmerpet"), "--headless", "--drive",
                                 "--data-dir", data], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL)
        try:
            held.stdin.write(b'{"cmd":"tick"}\n')
            held.stdin.flush()
            held.stdout.readline()  # it holds the folder now
            r = run([os.path.join(prefix, "bin", "glimmerpet"), "--headless", "--drive", "--data-dir", data],
                    cwd=prefix, timeout=60, env=env, input="")
            check(r.returncode == 3 and "eine andere Kopie des Spiels" in r.stderr,
                  "the installed game speaks German", r.returncode, r.stderr[-2000:])
        finally:
            held.stdin.close()
            held.wait(timeout=60)
        print("1 passed, 0 failed")
    finally:
        shutil.rmtree(prefix, ignore_errors=True)


if __name__ == "__main__":
    main()
