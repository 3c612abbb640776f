"""What the game keeps out of memory until it needs it: the download library (and the two dozen
libraries it brings) is loaded by the first download only, so a game with no addresses set
never maps it; with a feed set the downloads still come."""

import promo_server
from driver import Game, case, expect, run_cases, to_map

CURL = "libcurl.so"


def mapped(g, name):
    with open("/proc/%d/maps" % g.proc.pid) as f:
        return any(name in line for line in f)


@case
def no_download_library_without_an_address(exe, data_dir):
    with Game(exe, data_dir) as g:
        to_map(g)
        g.tick(30)
        expect(not mapped(g, CURL), "no download library in a game that downloads nothing")
        g.quit()


@case
def the_first_download_loads_it(exe, data_dir):
    with Game(exe, data_dir, args=promo_server.SETTINGS) as g:
        g.to_title()
        promo_server.wait_for_tile(g, 10)
        expect(mapped(g, CURL), "the download library came with the feed")
        g.quit()


if __name__ == "__main__":
    run_cases()
