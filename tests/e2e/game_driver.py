"""Drives the headless game line by line, so a script can look between steps and end the
process at an exact point (SIGKILL while it waits for its next command)."""
import json
import os
import signal
import subprocess


class Game:
    def __init__(self, binary, data_dir, *args):
        self.proc = subprocess.Popen(
            [binary, "--headless", "--data-dir", data_dir, "--script", "-", *args],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, bufsize=1)

    def run(self, *commands):
        """Sends the commands and a `state`; returns that state."""
        for c in list(commands) + ["state"]:
            self.proc.stdin.write(c + "\n")
        self.proc.stdin.flush()
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("the game ended: " + self.proc.stderr.read())
            if line.startswith("{"):
                return json.loads(line)

    def get(self, path, prop):
        self.proc.stdin.write("get %s %s\n" % (path, prop))
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError("the game ended: " + self.proc.stderr.read())
        return line.rstrip("\n")

    def kill(self):
        """Ends the process as the system would: no shutdown, no last save."""
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()
        assert self.proc.returncode == -signal.SIGKILL, self.proc.returncode

    def quit(self):
        self.proc.stdin.write("quit\n")
        self.proc.stdin.close()
        self.proc.wait()
        assert self.proc.returncode == 0, self.proc.stderr.read()


def saved_record(data_dir, until, seconds=10):
    """The save record on disk once `until(record)` holds. The game hands its writes to a
    writer thread, so the disk may lag the game by a moment of real time."""
    import time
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


def copy_save(fixture, data_dir):
    for name in os.listdir(fixture):
        with open(os.path.join(fixture, name)) as src, open(os.path.join(data_dir, name), "w") as dst:
            dst.write(src.read())
