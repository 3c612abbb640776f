"""What the player hears: the music from the start, button sounds, and the music volume."""

from driver import Game, case, expect, run_cases


def names(sounds):
    return [p["name"] for p in sounds["played"]]


@case
def music_from_the_start_and_button_sounds(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.to_title()
        s = g.ok("sounds")
        expect("Music" in names(s), "the music started", s)
        expect(s["music"] == {"track": "Music", "volume": 1}, "the main music at full volume", s["music"])
        expect(s["globalVolume"] == 1, "the master volume up")
        expect(g.ok("sounds")["played"] == [], "each playback reported once")
        g.tap("close_privacy")
        g.tap("**/play_button")
        expect(names(g.ok("sounds")) == ["ButtonSound"], "play sounds its button once")
        home = g.node("")["children"][0]
        if g.node(home + "/soon")["exists"]:
            g.tap(home + "/back")
            expect("ButtonSound" in names(g.ok("sounds")), "a placeholder's back button sounds too")
        g.quit()


@case
def music_follows_the_volume_setting(exe, data_dir):
    with Game(exe, data_dir) as g:
        g.to_title()
        g.set("musicVolume", 0.3)
        g.tick()
        m = g.ok("sounds")["music"]
        expect(m["track"] == "Music" and abs(m["volume"] - 0.3) < 1e-9, "the music at 0.3", m)
        g.set("musicVolume", 0)
        g.tick()
        expect(g.ok("sounds")["music"]["volume"] == 0, "the music silenced")
        g.quit()


if __name__ == "__main__":
    run_cases()
