"""Plays the vet visit through the driver like a child would: pick the tool up, bring it where it
works, let go; squash the bugs; put the puzzle together."""


def _point(n):
    return n["x"], n["y"]


def _middle(b):
    return b["x"] + b["w"] / 2, b["y"] + b["h"] / 2


def grab(g):
    """Presses on the tool; returns the offset from its working point to the pointer."""
    tool = g.node("**/item")
    x, y = _point(tool)
    b = tool["bounds"]
    for px, py in ((x, y), _middle(b), (x + 86, y), (x - 86, y), (x, y - 60)):
        hit = g.ok("pointer", action="down", x=px, y=py)["hit"]
        if hit and "item" in str(hit):
            g.tick(1)
            return px - x, py - y
        g.ok("pointer", action="up", x=px, y=py)
    raise AssertionError("the tool could not be picked up: %s" % tool)


def tool_to(g, off, x, y, ticks=1):
    g.ok("pointer", action="move", x=x + off[0], y=y + off[1])
    g.tick(ticks)


def let_go(g, off):
    x, y = _point(g.node("**/item"))
    g.ok("pointer", action="up", x=x + off[0], y=y + off[1])
    g.tick(1)


def middle(g, path):
    return _middle(g.node(path)["bounds"])


def rub(g, off, path, until, most=160):
    x, y = middle(g, path)
    for k in range(most):
        if until():
            return
        tool_to(g, off, x + (12 if k % 2 else -12), y + (6 if k % 4 < 2 else -6))


def squash_bugs(g, shot=None):
    """Taps bugs until the game is over (its panel closes)."""
    shot_taken = False
    for _ in range(120):
        panel = g.node("**/minigame_panel")
        if not panel["exists"] or panel["scaleX"] < 0.99:
            break
        if shot and not shot_taken:
            bugs = [g.node("**/minigame_panel/" + n) for n in panel["children"] if n.startswith("bug_")]
            if sum(1 for b in bugs if abs(b["x"]) <= 395 and b["frame"] != 13) < 5:
                g.tick(10)  # let a few crawl in first, for the picture
                continue
            shot()
            shot_taken = True
        for name in panel["children"]:
            if not name.startswith("bug_"):
                continue
            bug = g.node("**/minigame_panel/" + name)
            if bug["exists"] and bug["frame"] != 13:
                x, y = _middle(bug["bounds"])
                g.ok("pointer", action="down", x=x, y=y)
                g.ok("pointer", action="up", x=x, y=y)
        g.tick(10)


def solve_puzzle(g, shot=None):
    panel = g.node("**/minigame_panel2")
    count = sum(1 for n in panel["children"] if n.startswith("piece_"))
    for i in range(1, count + 1):
        piece = g.node("**/minigame_panel2/piece_%d" % i)
        ox, oy = panel["x"] + piece["x"], panel["y"] + piece["y"]  # the piece's middle
        zx, zy = middle(g, "**/minigame_panel2/zone_%d" % i)
        for fx, fy in ((ox, oy), _middle(piece["bounds"]), (ox + 20, oy), (ox, oy + 20), (ox - 20, oy - 20)):
            hit = g.ok("pointer", action="down", x=fx, y=fy)["hit"]
            if hit and ("piece_%d" % i) in str(hit):
                break
            g.ok("pointer", action="up", x=fx, y=fy)
        else:
            raise AssertionError("piece %d could not be picked up" % i)
        g.tick(1)
        tx, ty = zx + fx - ox, zy + fy - oy
        g.ok("pointer", action="move", x=(fx + tx) / 2, y=(fy + ty) / 2)
        g.tick(1)
        if shot and i == 2:
            shot()
        g.ok("pointer", action="move", x=tx, y=ty)
        g.tick(1)
        g.ok("pointer", action="up", x=tx, y=ty)
        g.tick(1)


def play_page(g, page, shot=lambda name: None):
    """Plays one page of the visit to its end and waits for the next page."""
    shot("page%d" % page)
    if page == 1:
        off = grab(g)
        for i in range(1, 6):
            tool_to(g, off, *middle(g, "**/zone_%d" % i))
            if i == 3:
                shot("page1-tweezers")
            tool_to(g, off, *middle(g, "**/plate"))
        let_go(g, off)
    elif page == 2:
        off = grab(g)
        rub(g, off, "**/spot_1", lambda: g.node("**/spot_1")["alpha"] < 0.5)
        shot("page2-rubbing")
        rub(g, off, "**/spot_1", lambda: g.node("**/spot_1")["alpha"] == 0)
        let_go(g, off)
    elif page == 3:
        off = grab(g)
        for i in range(1, 5):
            rub(g, off, "**/spot_%d" % i, lambda: not g.visible("**/spot_%d" % i))
            if i == 2:
                shot("page3-rubbing")
        let_go(g, off)
    elif page == 4:
        for i in range(1, 4):
            off = grab(g)
            tool_to(g, off, *middle(g, "**/spot_%d" % i))
            let_go(g, off)
            g.tick(15)
            if i == 2:
                shot("page4-plasters")
        g.tick(95)
    elif page == 5:
        off = grab(g)
        tool_to(g, off, *middle(g, "**/zone"))
        let_go(g, off)
        g.tick(40)
        squash_bugs(g, lambda: shot("page5-squish"))
        g.tick(40)
    elif page == 6:
        off = grab(g)
        tool_to(g, off, 560, 470, ticks=3)
        shot("page6-scanning")
        variant = g.node("**/xray_frame")["frame"]
        tool_to(g, off, *middle(g, "**/zone_%d" % variant))
        let_go(g, off)
        g.tick(70)
        shot("page6-puzzle")
        solve_puzzle(g, lambda: shot("page6-puzzle-piecing"))
        g.tick(5)
        shot("page6-puzzle-done")
        g.tick(35)
    for _ in range(20):
        g.tick(10)
        if g.node("**/hint_mc")["frame"] == page + 1:
            g.tick(35)  # the next page fades in
            return
    raise AssertionError("page %d did not lead on" % page)
