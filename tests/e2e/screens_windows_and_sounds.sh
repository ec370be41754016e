#!/usr/bin/env bash
# What a new player sees and hears, headless: the title logo keeps its shape on a tall screen,
# the naming field shows its caret and takes no name of spaces, the egg hatches the field's
# chick with its chirp, the back key's window is listed on the popup stack, and the pet falls
# through a sky at the cycle's end. The screenshots stay in e2e-screenshots/ of the test's
# working folder.
set -euo pipefail
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shots=${E2E_SCREENSHOTS:-$PWD/e2e-screenshots}
mkdir -p "$shots"

script=$(cat <<SCRIPT
resize 1080 1920
until-frame 22
wait 300
get mc_img scaleX
get mc_img scaleY
screenshot $shots/title-1080x1920.png
resize 640 960
wait 100
screenshot $shots/title.png
sounds
tap btn_start1
until-scene intro
wait 1200
tap tf_intro
key backspace
key backspace
key backspace
key backspace
key backspace
key backspace
key backspace
key backspace
key backspace
key backspace
key backspace
key backspace
type "   "
wait 100
get btn_game_start visible
tap-at 320 366
wait 1500
get btn_game_start visible
tap tf_intro
type "Pip  "
wait 100
get btn_game_start visible
screenshot $shots/naming-caret.png
sounds
tap btn_game_start
wait 420
screenshot $shots/hatching.png
sounds
until-scene game
wait 1500
screenshot $shots/game.png
key back
wait 300
state
tree stage
key back
wait 300
state
play cycle
until-frame 29 60000
wait 350
screenshot $shots/fall.png
until-scene ending 60000
wait 2000
screenshot $shots/first-ending.png
SCRIPT
)
out=$("$game" --headless --data-dir "$data" --script - <<<"$script")
python3 - "$out" <<'PY'
import json, sys
lines = sys.argv[1].splitlines()
values = [l for l in lines if not l.startswith(("{", " ", "-"))]
# On 1080 x 1920 the main stage is stretched 1.6875 x 2; the logo keeps its shape from its
# first frame on.
assert values[0] == "1" and values[1] == "0.84375", values[:2]
# Spaces alone are no name: the OK button stays hidden, a tap where it stands names nothing.
assert values[2:5] == ["false", "false", "true"], values[2:5]
objects = [json.loads(l) for l in lines if l.startswith("{")]
sounds = [o["sounds"] for o in objects if "sounds" in o]
states = [o for o in objects if "scene" in o]
title, naming, hatching = sounds
assert any(c["name"] == "sound_bgm" and c["loops"] == 999999 for c in title), title
assert naming == [], naming
chirps = [c for c in hatching if c["name"] == "sound_chick"]
assert chirps and all(c["channel"] > title[-1]["channel"] for c in chirps), hatching
exit_open, exit_closed = states
assert exit_open["popups"] == ["Res_pop_exit"], exit_open["popups"]
assert exit_closed["popups"] == [], exit_closed["popups"]
assert exit_open["record"]["firstName"] == "Pip", exit_open["record"]["firstName"]
# The whole display list: the platform stage, the main stage on it and the window on that.
tree = [l for l in lines if l.startswith(("-", " "))]
assert tree[0].startswith("- sprite"), tree[0]
assert any("frame=26/466" in l for l in tree), "the main stage is on the platform stage"
PY
for shot in title-1080x1920 title naming-caret hatching game fall first-ending; do
    test -s "$shots/$shot.png"
done
echo "ok (screenshots in $shots)"
