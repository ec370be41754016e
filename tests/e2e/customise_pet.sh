#!/usr/bin/env bash
# Dressing the pet by touch: the window opens beside the pet, each tab's choice shows on the pet
# at once and is saved, the back key closes the window as its close button does, and the looks
# are there again after a restart, on the title's pet as on the field's. Screenshots go to
# $E2E_SHOTS when it is set.
set -euo pipefail
game=$1
data=$(mktemp -d)
shots=${E2E_SHOTS:-$data}
trap 'rm -rf "$data"' EXIT

out=$("$game" --headless --data-dir "$data" --script - <<SCRIPT
until-frame 22
tap btn_start1
until-scene intro
wait 1200
tap btn_game_start
until-scene game
wait 3000
tap btns.btn_custom
wait 700
state
tap custom_mc.btn3
tap custom_mc.btn_eye
tap custom_mc.btn5
tap custom_mc.btn_etc
tap custom_mc.btn1
wait 100
screenshot $shots/customise.png
state
key back
wait 600
screenshot $shots/customised.png
state
SCRIPT
)
again=$("$game" --headless --data-dir "$data" --script - <<SCRIPT
until-frame 22
screenshot $shots/title_dressed.png
tree
tap btn_start1
until-scene intro
wait 1200
tap btn_game_start
until-scene game
wait 2000
state
SCRIPT
)
python3 - "$out" "$again" <<'PY'
import json, sys
opened, chosen, closed = [json.loads(l) for l in sys.argv[1].splitlines() if l.startswith("{")]
restarted = [json.loads(l) for l in sys.argv[2].splitlines() if l.startswith("{")][-1]
# The title's pet, before the game scene is entered: each part clip shows choice + 1.
title_parts = {}
for line in sys.argv[2].splitlines():
    words = line.split()
    if len(words) > 1 and words[0] in ("head", "eye", "body", "etc") and words[1] == "clip":
        frame = next(w for w in words if w.startswith("frame="))
        title_parts[words[0]] = int(frame[len("frame="):].split("/")[0]) - 1
assert title_parts == {"head": 3, "eye": 5, "body": 0, "etc": 1}, title_parts
assert opened["playState"] == "custom", opened["playState"]
assert chosen["looks"] == {"head": 3, "eye": 5, "body": 0, "etc": 1}, chosen["looks"]
rec = chosen["record"]
assert (rec["custom_head"], rec["custom_eye"], rec["custom_etc"]) == (3, 5, 1), rec
# The back key closed the window, not the game: no quit question, back to play.
assert closed["playState"] == "grow" and closed["scene"] == "game", closed["playState"]
assert restarted["scene"] == "game"
assert restarted["looks"] == {"head": 3, "eye": 5, "body": 0, "etc": 1}, restarted["looks"]
PY
echo ok
