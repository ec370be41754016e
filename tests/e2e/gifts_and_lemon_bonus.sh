#!/usr/bin/env bash
# The free rewards by touch, against a loopback server for the clock and coupons: the daily
# gift on two server days, coupons (redeemed, redeemed again, a bad answer), and the lemon
# bonus with its dice and its one-hour cooldown.
set -euo pipefail
game=$1
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shots=${E2E_SCREENSHOTS:-}

python3 - "$game" "$data" "$here" "$shots" <<'PY'
import sys
sys.path.insert(0, sys.argv[3] + "/lib")
from quillfen_driver import Game, LoopbackServer, stage4_save

exe, data, shots = sys.argv[1], sys.argv[2], sys.argv[4]
server = LoopbackServer(coupons={"LEMON100": "100", "HALF": "2.5", "HUGE": "1e300"})
stage4_save(data, gold=5000)
g = Game(exe, data, server=server)


def shot(name):
    if shots:
        g.screenshot("%s/%s.png" % (shots, name))


def windows():
    return g.state()["windows"]


g.to_game()

# Day one: the daily gift pays 10 gems once.
assert "Res_pop_retention" in windows()
assert g.get("Res_pop_retention.tf_day", "text") == "1 Day"
shot("daily_gift")
g.tap("Res_pop_retention.btn_done")
g.wait(300)
s = g.state()
assert s["gem"] == 10 and s["record"]["time_retention_count"] == 1
g.wait(1000)
assert windows() == []

# Coupons, from the gem shop.
g.tap("btns.btn_purchase")
g.wait(800)
# The coupon button is at the end of the list.
for _ in range(2):
    g.send("drag 320 820 320 240 500")
    g.wait(1500)
g.tap("Res_pop_purchase.list.btn_coupon")
g.wait(500)
assert "Res_pop_coupon" in windows()


def redeem(code):
    g.tap("Res_pop_coupon.tf_code")
    g.send('type "%s"' % code)
    g.tap("Res_pop_coupon.btn_ok")
    g.wait(200)


redeem("lemon100")
shot("coupon")
s = g.state()
assert s["gem"] == 110, s["gem"]
assert s["record"]["coupon"] == {"LEMON100": True}
assert g.get("Res_pop_coupon.msg", "visible") == "false"
assert g.get("Res_pop_coupon.tf_code", "text") == ""

redeem("LEMON100")
assert g.state()["gem"] == 110
assert g.get("Res_pop_coupon.msg", "visible") == "true"
assert g.get("Res_pop_coupon.msg", "currentFrame") == "1"
shot("coupon_used")
g.wait(1500)
# A second message within the first one's time keeps its own full time.
redeem("HALF")
assert g.get("Res_pop_coupon.msg", "currentFrame") == "2"
g.wait(1000)
assert g.get("Res_pop_coupon.msg", "visible") == "true"
g.wait(1000)
assert g.get("Res_pop_coupon.msg", "visible") == "false"
s = g.state()
assert s["gem"] == 110 and "HALF" not in s["record"]["coupon"]
# A code worth more gems than the count holds fills it up, and no more.
redeem("huge")
s = g.state()
assert s["gem"] == 2**31 - 1, s["gem"]
sent = [q["code"][0] for path, q in server.requests if path == "/doraz/server/coupon.php"]
assert sent == ["LEMON100", "LEMON100", "HALF", "HUGE"], sent
g.tap("Res_pop_coupon.btn_close")
g.wait(300)
g.tap("Res_pop_purchase.btn_close")
g.wait(300)
assert windows() == []

# The lemon bonus: the first throw is a six, then the hour runs.
assert g.get("btn_adGold", "visible") == "true"
assert g.get("btn_adGold.tf_count", "text") == "1 Time"
assert g.get("viewADGoldTimer", "visible") == "false"
gold = g.state()["gold"]
g.tap("btn_adGold")
g.wait(500)
assert "Res_pop_reward" in windows()
shot("dice_spinning")
g.tap("Res_pop_reward.btn_done")
g.wait(200)
assert g.get("Res_pop_reward.mc_dice", "currentFrame") == "6"
shot("dice_six")
g.wait(2000)
s = g.state()
assert s["gold"] > gold and windows() == [], (s["gold"], gold)
first = s["gold"] - gold
assert s["record"]["ad_count_daily"] == 1
assert g.get("viewADGoldTimer", "visible") == "true"
assert g.get("viewADGoldTimer.tf_time", "text") in ("1H", "59:59", "59:58", "59:57"), g.get("viewADGoldTimer.tf_time", "text")
g.wait(5000)
assert g.get("btn_adGold.tf_count", "text") == "2 Times"
# During the hour a tap opens nothing.
g.tap("btn_adGold")
g.wait(500)
assert windows() == []
g.wait(60 * 60_000)
assert g.get("viewADGoldTimer", "visible") == "false"
gold = g.state()["gold"]
g.tap("btn_adGold")
g.wait(500)
assert "Res_pop_reward" in windows()
g.tap("Res_pop_reward.btn_done")
g.wait(2000)
s = g.state()
face = (s["gold"] - gold) / (first / 6)
assert face in (1, 2, 3, 4, 5, 6), face
assert s["record"]["ad_count_daily"] == 2
g.wait(11_000)
g.quit()

# Day two: the gift is offered again, and counts the second day.
server.time_ms += 24 * 60 * 60_000
g = Game(exe, data, server=server)
g.to_game()
assert "Res_pop_retention" in windows()
assert g.get("Res_pop_retention.tf_day", "text") == "2 Day"
g.tap("Res_pop_retention.btn_done")
g.wait(1500)
s = g.state()
assert s["gem"] == 2**31 - 1 and s["record"]["time_retention_count"] == 2, (s["gem"], s["record"]["time_retention_count"])
# A new server day restarts the lemon bonus's count.
assert g.get("btn_adGold.tf_count", "text") == "1 Time"
g.quit()
server.close()
PY
echo ok
