#!/usr/bin/env bash
# The milestone questions by touch, against a loopback server for the clock: a stage-4 player
# holding more than ten million lemons feeds the pet; at the end of its happy dance the first
# question opens; the next ones come in the table's order, never less than 10,000 ms of server
# time apart. "No" to the second leads to the help-desk question; the back key closes a
# question and pays nothing; "yes" to the last pays one key.
set -euo pipefail
game=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$game" "$here" "$work" <<'PY'
import json, os, sys
sys.path.insert(0, os.path.join(sys.argv[2], "lib"))
from quillfen_driver import Game, LoopbackServer, copy_save

binary, here, work = sys.argv[1], sys.argv[2], sys.argv[3]
# The server clock: every answer says the same moment, so the game's own one-second tick is
# what moves its server time on.
server = LoopbackServer(time_ms=1800000000000)
data = os.path.join(work, "save")
os.makedirs(data)
copy_save(os.path.join(here, "..", "data", "saves", "level20"), data)
record_path = os.path.join(data, "test.tessamire.GameData10.store")
store = json.load(open(record_path))
for mark in (5, 6, 18, 19, 20, 21, 22):
    store["data"]["newMark"][mark] = False
store["data"]["gold"] = 20000000.0
json.dump(store, open(record_path, "w"))

g = Game(binary, data, server=server)
g.run("until-frame 23", "wait 300", "tap btn_start2", "until-scene game", "wait 2000")
# The day's gift and then the starter-pack offer open at the game's start; the player closes
# both, and the questions wait while a window is open.
g.run("tap Res_pop_retention.btn_done", "wait 1500", "tap Res_pop_starterpack.btn_close", "wait 1000")

def wait_question(limit_ms):
    waited = 0
    while waited < limit_ms:
        if g.question_open():
            return True
        g.run("wait 250")
        waited += 250
    return g.question_open()

def marks(s):
    return [m for m in (5, 6, 18, 19, 20, 21, 22) if s["record"]["newMark"][m]]

times = []
# Row 1 (10 lemons): yes pays the lemon bonus.
g.run("drag 144 898 320 500 300")
assert wait_question(15000), "the first question did not open"
s = g.run()
assert marks(s) == [5], marks(s)
times.append(s["record"]["time_msg"])
s = g.run("wait 600", "tap PopAsk.btn_yes", "wait 300")
assert not g.question_open()

# Fed again at once: no second question within the ten seconds.
g.run("drag 144 898 320 500 300")
assert not wait_question(6000), "a question came sooner than 10 s"
# Later, row 2: "no" opens the help-desk question, which "yes" answers with the web form.
g.run("wait 5000", "drag 144 898 320 500 300")
assert wait_question(15000)
s = g.run()
assert marks(s) == [5, 6], marks(s)
times.append(s["record"]["time_msg"])
g.run("wait 600", "tap PopAsk.btn_no", "wait 700")
assert g.question_open(), "no help-desk question"
s = g.run("tap PopAsk.btn_yes", "wait 300")
assert not g.question_open()

# Rows 3 to 6 each answered or closed; the back key closes one and pays nothing.
for expected in ([5, 6, 18], [5, 6, 18, 19], [5, 6, 18, 19, 20], [5, 6, 18, 19, 20, 21]):
    g.run("wait 10500", "drag 144 898 320 500 300")
    assert wait_question(15000), expected
    s = g.run()
    assert marks(s) == expected, (marks(s), expected)
    times.append(s["record"]["time_msg"])
    if len(expected) == 4:
        s = g.run("wait 600", "key back", "wait 300")
        assert not g.question_open()
    else:
        g.run("wait 600", "tap PopAsk.btn_yes", "wait 300")

# Row 7: one key.
g.run("wait 10500", "drag 144 898 320 500 300")
assert wait_question(15000)
s = g.run()
keys = s["key"]
times.append(s["record"]["time_msg"])
s = g.run("wait 600", "tap PopAsk.btn_yes", "wait 3000")
assert s["key"] == keys + 1, (keys, s["key"])
assert all(b - a >= 10000 for a, b in zip(times, times[1:])), times
# The times are the loopback server's clock, counted on by the game.
assert all(1800000000000 <= t < 1800000000000 + 3600000 for t in times), times
g.quit()
server.close()
print("ok")
PY
