#!/usr/bin/env bash
# A new player's road from the title to the idle stage, by touch only: the first-play release
# to the first ending, then the upgrade shop with lemons earned in ball games, its help cards,
# a refused purchase, the scrolling list, and stage 2 with the escape price on the HUD. With
# SHOTS=DIR the screenshots of each step are kept in DIR.
set -euo pipefail
game=$1
data=$(mktemp -d)
shots=${SHOTS:-$data}
trap 'rm -rf "$data"' EXIT

# A ball game: drag the ball onto the field, then tap the field (any tap on the play field hits
# the ball), alternating two spots so the auto-clicker guard never refuses a tap.
ball_game() {
  echo "drag 56 898 300 400 600"
  echo "wait 1500"
  for i in $(seq 1 "$1"); do
    if ((i % 2)); then echo "tap-at 300 620"; else echo "tap-at 340 640"; fi
    echo "wait 250"
  done
  echo "wait 8000"
}

# The buy button of row i is at (529, 284 + 172.55 i) and the close button at (584, 58); the
# window opens 40 lower while the next-upgrade gauge shows (from the first level on).
script=$(
  cat <<SCRIPT
until-frame 22
tap btn_start1
until-scene intro
wait 1200
tap btn_game_start
until-scene game
wait 3000
state
tap btns.btn_custom
wait 1000
tap custom_mc.img_custom_close
wait 1500
drag 144 898 230 380 600
wait 3000
tap btns.btn_washing
wait 8000
drag 56 898 300 400 600
wait 11000
tap btns.btn_circle
until-scene ending 60000
until-scene game 60000
wait 3000
state
screenshot $shots/shop-button.png
tap btns.btn_shop
wait 1000
state
screenshot $shots/shop-first.png
tap-at 529 284
wait 1500
state
screenshot $shots/shop-help-card.png
tap-at 320 480
wait 500
tap-at 584 58
wait 1500
$(ball_game 40)
state
tap btns.btn_shop
wait 1000
tap-at 529 497
wait 1500
tap-at 320 480
wait 500
tap-at 584 98
wait 1500
$(ball_game 40)
state
tap btns.btn_shop
wait 1000
tap-at 529 670
wait 1500
tap-at 320 480
wait 500
state
tap-at 529 842
wait 150
state
screenshot $shots/shop-refused.png
wait 1000
get shop.list y
drag 320 800 320 300 500
wait 1500
get shop.list y
screenshot $shots/shop-scrolled.png
tap-at 584 98
wait 3000
state
screenshot $shots/shop-stage2.png
SCRIPT
)
out=$("$game" --headless --data-dir "$data" --script - <<<"$script")
[[ -n "${E2E_DEBUG:-}" ]] && echo "$out" | python3 -c "import sys,json
for l in sys.stdin:
  print(l[:300].strip()) if not l.startswith(\"{\") else print({k: json.loads(l)[k] for k in (\"scene\",\"gold\",\"playState\")}, json.loads(l)[\"record\"][\"isClear\"], {t: json.loads(l)[\"upgrades\"][t] for t in (\"ball1\",\"sec1\",\"quality1\",\"ball2\")})"
python3 - "$out" <<'PY'
import json, sys
lines = sys.argv[1].splitlines()
states = [json.loads(l) for l in lines if l.startswith("{")]
gets = [float(l) for l in lines if l and not l.startswith("{")]
assert len(states) == 9, len(states)
game, back, opened, ball1, earned1, earned2, quality, refused, stage2 = states
lv = lambda s, t: s["upgrades"][t]
assert game["scene"] == "game" and game["record"]["isClear"] == 0
# The first ending moved the story on and paid the first lemon.
assert back["scene"] == "game" and back["record"]["isClear"] == 1 and back["gold"] >= 1, back
assert lv(opened, "ball1") == 0
# The first level of the per-tap upgrade, paid with that lemon.
assert lv(ball1, "ball1") == 1 and ball1["gold"] < back["gold"], ball1
# Lemons earned in a ball game buy the per-second upgrade, more of them the per-can one.
assert earned1["gold"] >= 4, earned1["gold"]
assert lv(earned2, "sec1") == 1, earned2["upgrades"]
assert earned2["gold"] >= 10, earned2["gold"]
assert lv(quality, "quality1") == 1, quality["upgrades"]
# The next type costs 250: refused, nothing paid (the idle income may have ticked meanwhile).
assert lv(refused, "ball2") == 0 and refused["gold"] >= quality["gold"], (refused["gold"], quality["gold"])
# The list scrolls once three types are unlocked.
assert len(gets) == 2 and gets[1] < gets[0] - 100, gets
# The first per-can level opens the idle stage: the escape button and its price show.
assert stage2["record"]["isClear"] == 2, stage2["record"]["isClear"]
PY
echo ok
