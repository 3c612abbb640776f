"""Our house ad's portal on loopback for the end-to-end scripts, and the walk to its picture."""

import http.server
import struct
import threading
import time
import zlib

PROMOTION = "https://promo.glimmerpet.example"


def solid_png(w, h, rgb):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    rows = b"".join(b"\0" + bytes(rgb) * w for _ in range(h))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


class Portal:
    """Answers every query with `reply` (yes and one picture unless told otherwise) and keeps the
    paths it was asked for."""

    def __init__(self, reply=b"a=1&b=yes&c=img/ad.png"):
        self.reply = reply
        self.paths = []
        portal = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                portal.paths.append(self.path)
                if self.path.startswith("/data/returneaza-date.php"):
                    body, kind = portal.reply, "text/plain"
                elif self.path == "/img/ad.png":
                    body, kind = solid_png(760, 480, (255, 111, 145)), "image/png"
                else:
                    self.send_error(404)
                    return
                self.send_response(200)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def settings(self):
        """The game's arguments that point our house ad here."""
        return ["--set", "house_ad_portal=http://127.0.0.1:%d" % self.server.server_port,
                "--set", "house_ad_promotion=" + PROMOTION]

    def queries(self):
        return [p for p in self.paths if p.startswith("/data/")]


def wait_for(g, what, ticks=300):
    """Ticks, giving the portal real time to answer, until what(g) holds; the ticks it took."""
    for n in range(ticks):
        if what(g):
            return n
        g.tick(1)
        time.sleep(0.02)
    return ticks


def picture_shown(g):
    return g.node("**/adsPlace/picture")["exists"]
