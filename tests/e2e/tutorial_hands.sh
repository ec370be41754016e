#!/usr/bin/env bash
# The tutorial hands of a new game, by touch, to the first purchase: after the first ending and
# the first dressing-up the poll covers the field and points at the shop; a press on the cover
# before the hand shows does nothing, a press after it opens the shop, where a hand points at
# the first row; once it is bought and the shop closed, a hand leads to the ball game.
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
wait 1000
state
tap-at 529 284
wait 1500
state
tap-at 320 480
wait 500
tap-at 584 58
wait 1500
screenshot $shots/tutorial-ball-guide.png
state
SCRIPT
)
python3 - "$out" <<'PY'
import json, sys
entered, covered, early, handed, shop, bought, guided = [
    json.loads(l) for l in sys.argv[1].splitlines() if l.startswith("{")]
assert entered["record"]["isClear"] == 1 and entered["tutori"]["cover"] is False, entered["tutori"]
# Leaving the customisation window hands out the shop: the poll covers the field for it.
pick = lambda s: (s["tutori"]["state"], s["tutori"]["hint"], s["tutori"]["cover"])
assert pick(covered) == ("tutoriUpgradeFull", False, True), covered["tutori"]
assert early["tutori"]["cover"] is True, "a press before the hand shows does nothing"
assert pick(handed) == ("tutoriUpgradeFull", True, True), handed["tutori"]
# The cover's press opened the shop, whose first row has a hand on it.
assert shop["tutori"]["cover"] is False and shop["tutori"]["shop"] is True, shop["tutori"]
assert shop["upgrades"]["ball1"] == 0
assert bought["upgrades"]["ball1"] == 1, bought["upgrades"]["ball1"]
# Back on the field with the next upgrade out of reach, the hand points at the ball game.
assert guided["tutori"]["state"] == "tutoriBallGuid" and guided["tutori"]["hint"] is True, guided["tutori"]
PY
echo ok
