#!/usr/bin/env bash
# The gem shop and the starter pack by touch, against the desktop store stand-in: a boost for
# gems, a refused boost, a gem pack and the starter pack bought, each granted once and kept
# across a restart; a cancelled purchase grants nothing.
set -euo pipefail
game=$1
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shots=${E2E_SCREENSHOTS:-}

python3 - "$game" "$data" "$here" "$shots" <<'PY'
import sys
sys.path.insert(0, sys.argv[3] + "/lib")
from quillfen_driver import CARD_BUY, CARD_CANCEL, Game, stage4_save

exe, data, shots = sys.argv[1], sys.argv[2], sys.argv[4]
stage4_save(data, gold=5000)
g = Game(exe, data, stand_ins=True)


def shot(name):
    if shots:
        g.screenshot("%s/%s.png" % (shots, name))


g.to_game()
s = g.state()
assert s["gem"] == 0 and s["windows"] == [], s["windows"]

# The shop opens from the HUD's gem button; a boost without gems is refused.
g.tap("btns.btn_purchase")
g.wait(800)
assert "Res_pop_purchase" in g.state()["windows"]
shot("gem_shop")
g.tap("Res_pop_purchase.list.btn1")
g.wait(300)
shot("gem_shop_refused")
s = g.state()
assert s["gem"] == 0 and s["gold"] == 5000

# A pack of 100 gems: the store's card, "Buy", and the gems arrive once.
g.tap("Res_pop_purchase.list.btn4")
g.wait(300)
shot("store_card")
g.tap_at(*CARD_BUY)
g.wait(500)
assert g.state()["gem"] == 100
# Cancelled: nothing more.
g.wait(2000)
g.tap("Res_pop_purchase.list.btn4")
g.wait(300)
g.tap_at(*CARD_CANCEL)
g.wait(500)
assert g.state()["gem"] == 100

# Double lemons for 100 gems.
g.tap("Res_pop_purchase.list.btn1")
g.wait(300)
s = g.state()
assert s["gem"] == 0 and s["gold"] == 10000, (s["gem"], s["gold"])
g.tap("Res_pop_purchase.btn_close")
g.wait(300)
assert g.state()["windows"] == []

# The starter pack: its button opens the offer, "Buy" grants 1200 gems and ends the offer.
assert g.get("btn_starterpack", "visible") == "true"
g.tap("btn_starterpack")
g.wait(500)
assert "Res_pop_starterpack" in g.state()["windows"]
assert g.get("Res_pop_starterpack.tf_time", "text").startswith("OFFER ENDS IN: 59min")
shot("starter_pack")
g.tap("Res_pop_starterpack.btn_purchase")
g.wait(300)
g.tap_at(*CARD_BUY)
g.wait(500)
s = g.state()
assert s["gem"] == 1200, s["gem"]
assert "Res_pop_starterpack" not in s["windows"]
assert s["record"]["count_starter_pack"] == 1
assert g.get("btn_starterpack", "visible") == "false"
assert g.get("viewStarterPackTimer", "visible") == "false"
g.wait(11_000)
g.quit()

# After a restart every purchase is still there, and none is granted again.
g = Game(exe, data, stand_ins=True)
g.to_game()
g.wait(3000)
s = g.state()
assert s["gem"] == 1200, s["gem"]
assert g.get("btn_starterpack", "visible") == "false"
g.quit()
PY
echo ok
