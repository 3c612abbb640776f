"""Our house ad through the driver, between the title's play and the stable view: the pony waits
for the portal, a picture of ours shows for 8 s in its frame, then the stable."""

import os

import house_ad
from driver import Game, case, expect, run_cases


def start(exe, data_dir, portal, extra=()):
    g = Game(exe, data_dir, args=[*portal.settings(), *extra])
    g.to_title()
    g.tap("close_privacy")
    return g


@case
def the_picture_shows_for_eight_seconds_then_the_stable(exe, data_dir):
    portal = house_ad.Portal()
    with start(exe, data_dir, portal, ["--set", "http_request_seconds=3"]) as g:
        g.tap("**/play_button")
        expect(g.state()["label"] == "ad", "the house ad after play", g.state()["label"])
        expect(g.state()["main"]["adsDisplayed"], "it counts as shown from the start")
        house_ad.wait_for(g, lambda g: g.visible("**/adsPlace"))
        expect(g.visible("**/adsPlace"), "the portal said yes")
        waited = house_ad.wait_for(g, house_ad.picture_shown)
        b = g.node("**/adsPlace/picture")["bounds"]
        expect((b["x"], b["y"], b["w"], b["h"]) == (260, 160, 760, 480), "the picture in its frame", b)
        g.tick(230 - waited)
        expect(g.state()["label"] == "ad", "still showing within the 8 s")
        g.tick(15)
        expect(g.state()["label"] == "view", "then the stable view", g.state()["label"])
        expect(portal.queries() == ["/data/returneaza-date.php?game=glimmerpet&domain="], "one query",
               portal.paths)
        expect("/img/ad.png" in portal.paths, "the picture from the portal", portal.paths)
        g.quit()
    with open(os.path.join(data_dir, "stderr.log"), "rb") as f:
        log = f.read().decode(errors="replace")
    expect("not a built-in setting" not in log, "the download limits are built-in settings", log[-400:])


if __name__ == "__main__":
    run_cases()
