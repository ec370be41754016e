"""Drives the headless game through its script mode, one command at a time, like a player with
eyes: it taps, drags, types and waits, and reads the state report to see where things are. It
can also end the process at an exact point (SIGKILL while the game waits for its next command)
and read the save on disk.

A loopback web server stands in for the maker's service: the server clock and coupon redemption.
"""

import http.server
import json
import os
import signal
import subprocess
import tempfile
import threading
import time
import urllib.parse

# 5 December 2026, 12:00 UTC: a fixed server day, far from a month's end.
SERVER_TIME_MS = 1_796_472_000_000


class LoopbackServer:
    """The maker's service on 127.0.0.1: the time, and coupons worth gems by code."""

    def __init__(self, coupons=None, time_ms=SERVER_TIME_MS):
        self.time_ms = time_ms
        self.coupons = coupons or {}
        self.requests = []
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                url = urllib.parse.urlsplit(self.path)
                query = urllib.parse.parse_qs(url.query)
                server.requests.append((url.path, query))
                if url.path == "/server/timestamp.php":
                    body = json.dumps({"Result": {"Timestamp": server.time_ms}})
                elif url.path == "/doraz/server/coupon.php":
                    body = server.coupons.get(query.get("code", [""])[0], "0")
                else:
                    self.send_response(404)
                    self.end_headers()
                    return
                data = body.encode()
                self.send_response(200)
                self.send_header("Content-Type", "text/plain")
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data)

            def do_POST(self):
                self.send_response(200)
                self.send_header("Content-Length", "0")
                self.end_headers()

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    @property
    def base_url(self):
        return "http://127.0.0.1:%d" % self.httpd.server_address[1]

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def copy_save(fixture, data_dir):
    """Puts the stores of a saved game (a folder of tests/data/saves) into a data folder."""
    for name in os.listdir(fixture):
        with open(os.path.join(fixture, name)) as src, open(os.path.join(data_dir, name), "w") as dst:
            dst.write(src.read())


def saved_record(data_dir, until, seconds=10):
    """The save record on disk once `until(record)` holds. The game hands its writes to a
    writer thread, so the disk may lag the game by a moment of real time."""
    path = os.path.join(data_dir, "test.tessamire.GameData10.store")
    deadline = time.time() + seconds
    while True:
        try:
            with open(path) as f:
                record = json.load(f)["data"]
            if until(record):
                return record
        except (OSError, ValueError, KeyError):
            pass
        if time.time() > deadline:
            raise AssertionError("the save never showed what was expected")
        time.sleep(0.02)


def stage4_save(folder, gold=5000, extra=None, upgrades=None):
    """A player who has escaped once (progress stage 4), as the save store keeps one, with the
    upgrade levels given (type name to level)."""
    marks = [False] * 43
    for n in (29, 41, 42):
        marks[n] = True
    data = {"isClear": 4, "firstName": "Pip", "gold": gold, "best_gold": gold, "newMark": marks}
    data.update(extra or {})
    with open(os.path.join(folder, "test.tessamire.GameData10.store"), "w") as f:
        json.dump({"data": data}, f)
    if upgrades:
        with open(os.path.join(folder, "test.tessamire.UpgradeManager.store"), "w") as f:
            json.dump({"data": dict(upgrades)}, f)


class Game:
    def __init__(self, exe, data_dir, server=None, stand_ins=False, device_time=None, extra=()):
        args = [exe, "--headless", "--data-dir", data_dir, "--script", "-"]
        if server is not None:
            args += ["--network", "--set", "SERVER_BASE_URL=" + server.base_url]
        if stand_ins:
            args += ["--stand-ins"]
        if device_time is not None:
            args += ["--device-time", str(device_time)]
        args += list(extra)
        self.log = tempfile.TemporaryFile()
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.log,
                                     text=True, bufsize=1)

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def read_line(self):
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError("the game ended: " + self.errors())
        return line.rstrip("\n")

    def errors(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")[-3000:]

    def state(self):
        self.send("state")
        return json.loads(self.read_line())

    def run(self, *commands):
        """Sends the commands and a `state`; returns that state (lines the commands print
        before it, such as a `get`'s, are skipped)."""
        for c in list(commands) + ["state"]:
            self.send(c)
        while True:
            line = self.read_line()
            if line.startswith("{"):
                return json.loads(line)

    def get(self, path, prop):
        self.send("get %s %s" % (path, prop))
        return self.read_line()

    def wait(self, ms):
        self.send("wait %d" % ms)

    def tap(self, path):
        self.send("tap " + path)

    def tap_at(self, x, y):
        self.send("tap-at %d %d" % (round(x), round(y)))

    def question_open(self):
        """Whether a milestone question is on the stage (the display tree lists it by class)."""
        self.send("tree")
        self.send("state")
        seen = False
        while True:
            line = self.read_line()
            if line.startswith("{"):
                return seen
            if line.lstrip().startswith("PopAsk "):
                seen = True

    def answer_questions(self):
        """Says "no" to every milestone question on the stage, as a player who wants to get on
        with something else; "no" pays nothing, so the lemons stay as they were."""
        while self.question_open():
            self.tap("PopAsk.btn_no")
            self.wait(700)

    def screenshot(self, path):
        self.send("screenshot " + path)

    def kill(self):
        """Ends the process as the system would: no shutdown, no last save."""
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()
        assert self.proc.returncode == -signal.SIGKILL, self.proc.returncode

    def quit(self):
        self.send("quit")
        self.proc.stdin.close()
        code = self.proc.wait(timeout=60)
        if code != 0:
            raise RuntimeError("the game exited with %d: %s" % (code, self.errors()))

    def to_game(self):
        """From start-up through the returning player's title into the game."""
        self.send("until-scene title 20000")
        self.wait(1500)
        self.tap("btn_start2")
        self.send("until-scene game 20000")
        self.wait(2000)


# Where the desktop stand-ins' cards put their buttons on the 640 x 960 headless stage.
CARD_BUY = (202, 570)
CARD_CANCEL = (438, 570)
CARD_CLOSE = (320, 570)
