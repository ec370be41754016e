#!/usr/bin/env bash
# The HUD's links by touch: the social page and the video channel open in the browser stand-in
# and pay their one-time gems after the player is back (2 s after the press on iOS, 1 s after
# the return on Android); gems promised when the app ended in the browser arrive at the next
# start, once. The leaderboards button marks the player for the game services.
set -euo pipefail
game=$1
here=$(dirname "$0")
base=$(mktemp -d)
trap 'rm -rf "$base"' EXIT
source "$here/lib/returning_player.bash"
returning_player "$game" "$base/save"

states() { python3 -c 'import sys; [print(l, end="") for l in sys.stdin if l.startswith("{")]'; }

# iOS: the gems follow the press.
cp -r "$base/save" "$base/ios"
ios=$("$game" --headless --platform ios --data-dir "$base/ios" --script - <<SCRIPT | states
$CONTINUE_TO_GAME
state
tap btn_like
wait 1900
state
wait 200
state
tap btn_youtube
wait 2100
state
tap btn_ranking
wait 100
state
SCRIPT
)
# Android: the gems wait for the return from the browser.
cp -r "$base/save" "$base/android"
android=$("$game" --headless --platform android --data-dir "$base/android" --script - <<SCRIPT | states
$CONTINUE_TO_GAME
state
tap btn_like
deactivate
wait 5000
state
activate
wait 1100
state
SCRIPT
)
# Android, and the app ends while the browser is in front: the next start pays, once.
cp -r "$base/save" "$base/killed"
"$game" --headless --platform android --data-dir "$base/killed" --script - >/dev/null <<SCRIPT
$CONTINUE_TO_GAME
tap btn_youtube
deactivate
wait 1000
quit
SCRIPT
killed=$("$game" --headless --platform android --data-dir "$base/killed" --script - <<SCRIPT | states
$CONTINUE_TO_GAME
state
activate
wait 3000
state
SCRIPT
)
python3 - "$ios" "$android" "$killed" <<'PY'
import json, sys
ios, android, killed = ([json.loads(l) for l in arg.splitlines()] for arg in sys.argv[1:])
start, pressed, paid, video, ranked = ios
assert start["gem"] == 0 and start["scene"] == "game"
assert pressed["opened"] == ["https://social.example/quillfen"], pressed["opened"]
assert pressed["gem"] == 0 and paid["gem"] == 10, (pressed["gem"], paid["gem"])
assert paid["record"]["newMark"][57] is True
assert video["opened"][-1] == "https://video.example/@quillfen" and video["gem"] == 40, video["gem"]
assert ranked["record"]["readyGameCenter"] is True

start, away, back = android
assert start["gem"] == 0
assert away["gem"] == 0 and away["record"]["pending_link_gem"] == 10, away["record"]["pending_link_gem"]
assert back["gem"] == 10 and back["record"]["pending_link_gem"] == 0

again, later = killed
assert again["gem"] == 30 and again["record"]["pending_link_gem"] == 0, (again["gem"], again["record"])
assert later["gem"] == 30, "paid once"
PY
echo ok
