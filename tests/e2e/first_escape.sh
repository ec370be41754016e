#!/usr/bin/env bash
# The first escape by touch: a stage-2 player earns the 999 lemons in play, presses ESCAPE and
# watches the key ending to the second ending and back to the game (10 keys, every level
# kept). Then the same escape is ended by SIGKILL in the middle of its sequence: the next start
# pays the 10 keys, and only once.
set -euo pipefail
game=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$game" "$here" "$work" <<'PY'
import os, sys
sys.path.insert(0, os.path.join(sys.argv[2], "lib"))
from quillfen_driver import Game, copy_save, saved_record

binary, here, work = sys.argv[1], sys.argv[2], sys.argv[3]
fixture = os.path.join(here, "..", "data", "saves", "stage2")

def start(data):
    g = Game(binary, data)
    g.run("until-frame 23", "wait 300", "tap btn_start2", "until-scene game", "wait 1500")
    return g

# The whole road.
data = os.path.join(work, "whole")
os.makedirs(data)
copy_save(fixture, data)
g = start(data)
s = g.run()
levels = s["upgrades"]
assert s["record"]["isClear"] == 2 and s["gold"] < 999, s["gold"]
assert g.get("btns.btn_escape", "visible") == "true"
# Too few lemons: nothing is bought.
s = g.run("tap btns.btn_escape", "wait 600")
assert s["record"]["isClear"] == 2 and s["key"] == 0, s["record"]["isClear"]
s = g.run("wait 40000")
assert s["gold"] >= 999, s["gold"]
before = s["gold"]
s = g.run("tap btns.btn_escape", "wait 100")
assert s["record"]["isClear"] == 4, s["record"]["isClear"]
assert before - 999 <= s["gold"] < before - 990, (before, s["gold"])
assert g.get("btns.btn_escape", "visible") == "false"
# Through the key ending: the keys come at the end of the night.
for _ in range(60):
    s = g.run("wait 1000")
    if s["key"] == 10:
        break
assert s["key"] == 10, s["key"]
assert s["scene"] == "game", s["scene"]
s = g.run("wait 500", "tap-at 320 480", "until-scene ending2 5000", "wait 3000")
assert s["scene"] == "ending2" and s["key"] == 10
s = g.run("tap btn_retry", "until-scene game 20000", "wait 2000")
assert s["scene"] == "game" and s["key"] == 10
assert s["upgrades"] == levels, "the first escape keeps every level"
g.quit()

# Ended in the middle of the key ending: paid exactly once at the next start.
data = os.path.join(work, "killed")
os.makedirs(data)
copy_save(fixture, data)
g = start(data)
s = g.run("wait 40000", "tap btns.btn_escape", "wait 4000")
assert s["record"]["isClear"] == 4 and s["key"] == 0, (s["record"]["isClear"], s["key"])
saved_record(data, lambda r: "escape_pending" in r and r["isClear"] == 4)
g.kill()
for attempt in range(2):
    g = Game(binary, data)
    s = g.run("until-frame 23", "wait 300")
    assert s["key"] == 10, (attempt, s["key"])
    assert s["record"]["isClear"] == 4
    g.quit()
print("ok")
PY
