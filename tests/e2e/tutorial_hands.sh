#!/usr/bin/env bash
# The tutorial hands of a new game, by touch: after the first ending and the first dressing-up,
# the poll covers the field and points at the shop; a press on the cover before the hand shows
# does nothing, a press after it takes the cover away and presses the shop button.
set -euo pipefail
game=$1
data=$(mktemp -d)
shots=${E2E_SHOTS:-$data}
trap 'rm -rf "$data"' EXIT

# The first run to its first ending, with the test command that starts the cycle.
"$game" --headless --data-dir "$data" --script - >/dev/null <<'SCRIPT'
until-frame 22
tap btn_start1
until-scene intro
wait 1200
tap btn_game_start
until-scene game
wait 3000
play cycle
until-scene ending 60000
until-scene game 60000
wait 2000
SCRIPT

out=$("$game" --headless --data-dir "$data" --script - <<SCRIPT
until-frame 23
tap btn_start2
until-scene game
wait 2000
state
tap btns.btn_custom
wait 700
tap custom_mc.img_custom_close
wait 520
state
tap-at 320 300
wait 100
state
wait 500
screenshot $shots/tutorial-shop-hand.png
state
tap-at 320 300
wait 100
state
SCRIPT
)
python3 - "$out" <<'PY'
import json, sys
entered, covered, early, handed, pressed = [json.loads(l) for l in sys.argv[1].splitlines() if l.startswith("{")]
assert entered["record"]["isClear"] == 1 and entered["tutori"]["cover"] is False, entered["tutori"]
# Leaving the customisation window hands out the shop: the poll covers the field for it.
assert covered["tutori"] == {"state": "tutoriUpgradeFull", "hint": False, "cover": True}, covered["tutori"]
assert early["tutori"]["cover"] is True, "a press before the hand shows does nothing"
assert handed["tutori"] == {"state": "tutoriUpgradeFull", "hint": True, "cover": True}, handed["tutori"]
assert pressed["tutori"]["cover"] is False and pressed["tutori"]["hint"] is False, pressed["tutori"]
PY
echo ok
