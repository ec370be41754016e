#!/usr/bin/env bash
# A new player's first run, headless: title -> naming -> game -> feeding, washing and a ball
# game -> the cycle and the first ending -> back in the game, with the state at each step.
set -euo pipefail
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

script=$(cat <<'SCRIPT'
until-frame 22
state
tap btn_start1
until-scene intro
wait 1200
state
tap tf_intro
key backspace
key backspace
key backspace
key backspace
key backspace
key backspace
key backspace
key backspace
type "Pip"
tap btn_game_start
until-scene game
wait 3000
state
play food
wait 300
state
wait 4000
state
play washing
wait 300
state
wait 8000
state
play minigame
wait 300
state
wait 8000
state
play cycle
until-scene ending 60000
state
until-scene game 60000
wait 2000
state
SCRIPT
)
out=$("$game" --headless --data-dir "$data" --script - <<<"$script")
python3 - "$out" <<'PY'
import json, sys
states = [json.loads(l) for l in sys.argv[1].splitlines() if l.startswith("{")]
assert len(states) == 11, len(states)
title, intro, game, feeding, fed, washing, washed, ball, played, ending, last = states
assert title["scene"] == "title" and title["frame"] == 22
assert intro["scene"] == "intro" and intro["frame"] == 24
assert game["scene"] == "game" and game["playState"] == "grow"
assert game["record"]["firstName"] == "Pip", game["record"].get("firstName")
assert feeding["playState"] == "food"
assert fed["playState"] == "grow" and fed["hunger"] > game["hunger"]
assert washing["playState"] == "washing"
assert washed["playState"] == "grow" and washed["clean"] > fed["clean"]
assert ball["playState"] == "minigame"
assert played["playState"] == "grow"
# The cycle ends the first time in the first ending, which moves the story on and pays a lemon.
assert ending["scene"] == "ending" and ending["record"]["isClear"] == 1, ending["scene"]
assert last["scene"] == "game" and last["playState"] == "grow"
assert last["gold"] >= 1 and last["record"]["isClear"] == 1
assert last["record"]["firstName"] == "Pip"
PY
echo ok
