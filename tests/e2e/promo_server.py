"""A loopback server for the more-games carousel: a feed of eleven games whose pictures are small
PNGs made here. The settings that point the game at it are in SETTINGS (pass them as --set)."""

import http.server
import struct
import threading
import time
import zlib

TILE_LINK = "https://games.example/tile-zero"
COLOURS = [(255, 138, 61), (76, 194, 106), (94, 200, 242), (255, 111, 145), (255, 201, 51), (155, 123, 234),
           (142, 212, 107), (201, 139, 85), (240, 90, 80), (46, 134, 176), (224, 162, 27)]
RATE_URL = "https://store.example/glimmerpet"


def png(width, height, rgb):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    row = b"\x00" + bytes(rgb) * width
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(row * height)) + chunk(b"IEND", b""))


class _Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path == "/feed.xml":
            games = "".join("<game><image>%s/tile/%d.png</image><link>%s</link></game>" %
                            (base(), i, TILE_LINK if i == 0 else "https://games.example/%d" % i) for i in range(11))
            body, kind = ("<games>%s</games>" % games).encode(), "text/xml"
        elif self.path.startswith("/tile/"):
            n = int(self.path[6:].split(".")[0] or 0) % len(COLOURS)
            body, kind = png(180, 180, COLOURS[n]), "image/png"
        else:
            self.send_error(404)
            return
        try:
            self.send_response(200)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass  # a game that quit while its pictures were still coming

    def log_message(self, *args):
        pass


_server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), _Handler)
threading.Thread(target=_server.serve_forever, daemon=True).start()


def base():
    return "http://127.0.0.1:%d" % _server.server_address[1]


SETTINGS = ["--set", "more_games_feed_url=%s/feed.xml" % base(), "--set", "rate_url=" + RATE_URL]


def wait_for_tile(g, n=0, seconds=20):
    """Ticks until tile n shows its picture (the pictures come over the network, in real time)."""
    deadline = time.time() + seconds
    while "picture" not in g.node("ad_mc2/buttons_mc/inside_%d" % n)["children"]:
        if time.time() > deadline:
            raise AssertionError("tile %d never got its picture" % n)
        g.tick(1)
        time.sleep(0.01)
