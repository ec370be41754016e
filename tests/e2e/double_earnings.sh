#!/usr/bin/env bash
# The double-earnings boost by touch, against the desktop ad stand-in: a rewarded video watched
# to its end starts 5 minutes with a countdown, one closed early grants nothing, the 30-minute
# extension comes in the last 5 minutes (35 at most), and the boost survives a restart.
set -euo pipefail
game=$1
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shots=${E2E_SCREENSHOTS:-}

python3 - "$game" "$data" "$here" "$shots" <<'PY'
import sys
sys.path.insert(0, sys.argv[3] + "/lib")
from quillfen_driver import CARD_CLOSE, Game, stage4_save

exe, data, shots = sys.argv[1], sys.argv[2], sys.argv[4]
start = 1_796_472_000_000
stage4_save(data, upgrades={"ball1": 3, "sec1": 2, "quality1": 2, "ball2": 1})
g = Game(exe, data, stand_ins=True, device_time=start)
elapsed = 0


def wait(ms):
    global elapsed
    elapsed += ms
    g.wait(ms)


def shot(name):
    if shots:
        g.screenshot("%s/%s.png" % (shots, name))


def minutes_left():
    m, s = g.get("viewAD2xTimer.tf_time", "text").split(":")
    return int(m) + int(s) / 60


g.send("until-scene title 20000")
wait(1500)
g.tap("btn_start2")
g.send("until-scene game 20000")
wait(3000)
assert g.get("btn_ad2x", "visible") == "true", "a video has loaded"
assert g.get("btn_ad2x_more", "visible") == "false"
assert g.get("viewAD2xTimer", "visible") == "false"
income = g.get("tf_sec_value", "text")
assert income, "the per-second income shows"
shot("boost_button")

# Closed early: no reward.
g.tap("btn_ad2x")
wait(500)
shot("video_card")
g.tap_at(*CARD_CLOSE)
wait(1500)
assert g.get("viewAD2xTimer", "visible") == "false"

# Watched to the end: 5 minutes.
g.tap("btn_ad2x")
wait(4000)
assert g.get("viewAD2xTimer", "visible") == "true"
assert 4.8 < minutes_left() <= 5, minutes_left()
assert g.get("btn_ad2x", "visible") == "false"
doubled = g.get("tf_sec_value", "text")
assert float(doubled.split()[0]) == 2 * float(income.split()[0]), (income, doubled)
shot("boost_running")
wait(2000)
# Within the last 5 minutes the extension is offered once the next video has loaded.
assert g.get("btn_ad2x_more", "visible") == "true"
g.tap("btn_ad2x_more")
wait(4000)
left = minutes_left()
assert 34 < left <= 35, left
assert g.get("btn_ad2x_more", "visible") == "false"
wait(60_000)
g.quit()

# A restart keeps the boost: the device clock has moved on by what was played.
g = Game(exe, data, stand_ins=True, device_time=start + elapsed)
g.send("until-scene title 20000")
g.wait(1500)
g.tap("btn_start2")
g.send("until-scene game 20000")
g.wait(2000)
after = minutes_left()
assert left - 1.3 < after < left - 0.9, (left, after)
g.quit()
PY
echo ok
