#!/usr/bin/env bash
# The options by touch: sound off and on again (the recording back end's volumes follow), the
# three web pages, and the language: ja and back to en, each returning to the title with its
# words. Screenshots go to $E2E_SHOTS when it is set.
set -euo pipefail
game=$1
here=$(dirname "$0")
data=$(mktemp -d)
shots=${E2E_SHOTS:-$data}
trap 'rm -rf "$data"' EXIT
source "$here/lib/returning_player.bash"
returning_player "$game" "$data"

out=$("$game" --headless --data-dir "$data" --script - <<SCRIPT
$CONTINUE_TO_GAME
tap btn_option
wait 300
screenshot $shots/options.png
state
tap Res_pop_option.btn_mute
wait 200
state
tap Res_pop_option.btn_mute
wait 200
state
tap Res_pop_option.btn_trope
tap Res_pop_option.btn_facebook
tap Res_pop_option.btn_more
wait 100
state
tap Res_pop_option.btn_local
wait 300
screenshot $shots/language.png
state
tap Res_pop_local.btn_ja
until-scene title
wait 1500
screenshot $shots/title-ja.png
state
tree btn_start2
$CONTINUE_TO_GAME
tap btn_option
wait 300
tap Res_pop_option.btn_local
wait 300
tap Res_pop_local.btn_en
until-scene title
wait 1500
screenshot $shots/title-en.png
state
tree btn_start2
SCRIPT
)
python3 - "$out" <<'PY'
import json, sys
states = [json.loads(l) for l in sys.argv[1].splitlines() if l.startswith("{")]
assert len(states) == 7, len(states)
opened, muted, unmuted, linked, local, ja, en = states

def bgm(s):
    return [c["volume"] for c in s["sounding"] if c["name"] == "sound_bgm"]

assert opened["scene"] == "game" and opened["record"]["isClear"] == 2
assert opened["volume"] == 1 and bgm(opened) and all(v > 0 for v in bgm(opened)), opened["sounding"]
# Sound off: the option is saved and every sound goes silent in the back end.
assert muted["record"]["option_mute"] is True and muted["volume"] == 0
assert muted["sounding"] and all(c["volume"] == 0 for c in muted["sounding"]), muted["sounding"]
# And on again.
assert unmuted["record"]["option_mute"] is False and unmuted["volume"] == 1
assert bgm(unmuted) == bgm(opened), (bgm(unmuted), bgm(opened))
# The video channel of the options, the social page and the maker's site (the service's root).
assert linked["opened"] == ["https://video.example/@quillfen/videos", "https://social.example/quillfen",
                            "https://quillfen.example/"], linked["opened"]
assert local["scene"] == "game"
# A language ends the game scene and returns to the title in that language, and is saved.
assert ja["scene"] == "title" and ja["language"] == "ja" and ja["record"]["option_localizing"] == "ja"
assert en["scene"] == "title" and en["language"] == "en" and en["record"]["option_localizing"] == "en"
# The title's words follow: the returning player's button reads in each language.
words = [l for l in sys.argv[1].splitlines() if "text=" in l]
assert len(words) == 2 and 'text="つづける"' in words[0] and 'text="CONTINUE"' in words[1], words
PY
echo ok
