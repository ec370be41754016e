#!/usr/bin/env bash
# A key-shop escape by touch from a saved player at level 20: the key shop, its escape row, the
# confirmation, the key ending and the reset (keys 250, every upgrade back to the start but the
# key upgrades, lemons exactly 1); then with the 500-gem doubling and the key bonus (keys 550).
# Each is also ended by SIGKILL in the middle of its sequence: the next start pays it once.
set -euo pipefail
game=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$game" "$here" "$work" <<'PY'
import json, os, sys
sys.path.insert(0, os.path.join(sys.argv[2], "lib"))
from quillfen_driver import Game, copy_save, saved_record

binary, here, work = sys.argv[1], sys.argv[2], sys.argv[3]
fixture = os.path.join(here, "..", "data", "saves", "level20")
LEVELS = "test.tessamire.UpgradeManager.store"

def prepare(name, key_bonus):
    data = os.path.join(work, name)
    os.makedirs(data)
    copy_save(fixture, data)
    if key_bonus:
        path = os.path.join(data, LEVELS)
        store = json.load(open(path))
        store["data"]["super_key"] = key_bonus
        json.dump(store, open(path, "w"))
    return data

def to_confirmation(data):
    g = Game(binary, data)
    g.run("until-frame 23", "wait 300", "tap btn_start2", "until-scene game", "wait 1500")
    s = g.run("tap btns.btn_key", "wait 1200")
    assert g.get("PopKey", "visible") == "true"
    s = g.run("tap PopKey.list.escape.btn", "wait 600")
    assert g.get("PopEscape2", "visible") == "true"
    return g

def check_reset(s, keys, gems):
    assert s["key"] == keys, s["key"]
    assert s["gem"] == gems, s["gem"]
    levels = s["upgrades"]
    opened = [k for k, v in levels.items() if isinstance(v, int) and v > 0 and not k.startswith("super_")]
    assert sorted(opened) == ["ball1", "sec1"], opened
    assert s["record"]["ar"] == [], s["record"]["ar"]

def through_the_night(g, keys):
    for _ in range(80):
        s = g.run("wait 500")
        if s["key"] == keys:
            return s
    raise AssertionError("no reward: %s" % s["key"])

# The plain escape: 250 keys, and the lemons become exactly 1.
g = to_confirmation(prepare("plain", 0))
s = g.run("tap PopEscape2.btn_escape", "wait 300")
assert s["key"] == 0 and s["gem"] == 600
s = through_the_night(g, 250)
check_reset(s, 250, 600)
# The reset's own write, before the idle income of the next seconds adds to it.
saved = saved_record(os.path.join(work, "plain"), lambda r: r.get("count_escape2") == 1)
assert saved["gold"] == 1, saved["gold"]
s = g.run("wait 800", "tap-at 320 480", "until-scene ending2 5000", "wait 2000", "tap btn_retry",
          "until-scene game 20000", "wait 1500")
assert s["scene"] == "game" and s["key"] == 250
# Below level 20 now: the escape row only opens the lock notice.
s = g.run("tap btns.btn_key", "wait 1200", "tap PopKey.list.escape.btn", "wait 300")
assert g.get("PopLock", "visible") == "true"
s = g.run("tap PopLock", "wait 300")
assert s["key"] == 250
g.quit()

# The doubled escape with the key bonus at level 1: 2 x 275 keys for 500 gems.
g = to_confirmation(prepare("double", 1))
assert g.get("PopEscape2.mc.tf_key", "text") == "250"
assert g.get("PopEscape2.mc.tf_key_buff", "text") == " + 25(10%)"
s = g.run("tap PopEscape2.btn_bouble", "wait 300")
assert s["gem"] == 100, s["gem"]
s = through_the_night(g, 550)
check_reset(s, 550, 100)
g.quit()

# Ended in the middle: each pays once at the next start, the doubling is not charged again.
for name, bonus, button, keys, gems in [("plain-killed", 0, "btn_escape", 250, 600),
                                         ("double-killed", 1, "btn_bouble", 550, 100)]:
    data = prepare(name, bonus)
    g = to_confirmation(data)
    s = g.run("tap PopEscape2." + button, "wait 5000")
    assert s["key"] == 0 and s["gem"] == gems, (name, s["key"], s["gem"])
    # Ten seconds into the ending on a phone: the press's write has long reached the disk.
    saved_record(data, lambda r: "escape_pending" in r)
    g.kill()
    for attempt in range(2):
        g = Game(binary, data)
        s = g.run("until-frame 23", "wait 300")
        check_reset(s, keys, gems)
        g.quit()
print("ok")
PY
