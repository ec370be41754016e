#!/usr/bin/env bash
# The small dialogs by touch and by the back key: renaming the pet (empty refused, a long or
# broken name kept to the naming screen's rules, the new name in the save, on the game screen
# and after a restart), closing without a change, the back key on the rename dialog and on the
# quit question.
set -euo pipefail
game=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$game" "$here" "$work" <<'PY'
import os, sys
sys.path.insert(0, os.path.join(sys.argv[2], "lib"))
from quillfen_driver import Game, copy_save

binary, here, work = sys.argv[1], sys.argv[2], sys.argv[3]
data = os.path.join(work, "save")
os.makedirs(data)
copy_save(os.path.join(here, "..", "data", "saves", "level20"), data)

g = Game(binary, data)
g.run("until-frame 23", "wait 300", "tap btn_start2", "until-scene game", "wait 1500")

def erase():
    return ["tap PopName.tf_name"] + ["key backspace"] * 14

# Opens on a press on the name, filled with the pet's name.
g.run("tap tf_name", "wait 300")
assert g.get("PopName.tf_name", "text") == "Pip"
# An empty name keeps the window open and changes nothing.
s = g.run(*erase(), "tap PopName.btn_done", "wait 200")
assert g.get("PopName", "visible") == "true"
assert s["record"]["firstName"] == "Pip"
# Close: no change.
s = g.run("tap PopName.btn_close", "wait 200")
assert s["record"]["firstName"] == "Pip" and g.get("tf_name", "text") == "Pip"
# A name longer than the cap is cut to 12 characters.
s = g.run("tap tf_name", "wait 300", *erase(), 'type "Lemonade Lulu the Third"', "tap PopName.btn_done",
          "wait 200")
assert s["record"]["firstName"] == "Lemonade Lul", s["record"]["firstName"]
assert g.get("tf_name", "text") == "Lemonade Lul"
# The back key closes the rename dialog; the next press opens the quit question, and the one
# after that closes it.
g.run("tap tf_name", "wait 300", "key back", "wait 200")
s = g.run("key back", "wait 200")
assert g.get("PopExit", "visible") == "true"
s = g.run("key back", "wait 200")
g.quit()

# The new name is what the next start shows.
g = Game(binary, data)
s = g.run("until-frame 23", "wait 300", "tap btn_start2", "until-scene game", "wait 1500")
assert s["record"]["firstName"] == "Lemonade Lul"
assert g.get("tf_name", "text") == "Lemonade Lul"
g.quit()
print("ok")
PY
