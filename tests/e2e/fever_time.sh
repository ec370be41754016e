#!/usr/bin/env bash
# Fever time by touch: the gift window opens the first fever, the player taps falling lemons,
# and every later fever of the day waits its cooldown (3, 5, 10, 15, 60, 240 minutes of server
# time), opened by a share from the gift window. Between fevers the player leaves the app and
# comes back later by the server's clock.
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
server = LoopbackServer()
stage4_save(data)
g = Game(exe, data, server=server, stand_ins=True)


def shot(name):
    if shots:
        g.screenshot("%s/%s.png" % (shots, name))


def rain(tap):
    """Lets one fever's 30 lemons fall, tapping each that shows when `tap`; the lemons tapped."""
    tapped = 0
    for _ in range(600):
        s = g.state()
        if "Res_pop_fever" not in s["windows"]:
            return tapped
        if tap:
            for x, y in s["lemons"]:
                if 0 < y < 900:
                    g.tap_at(x, y)
                    tapped += 1
        g.wait(100)
    raise AssertionError("the fever never ended")


g.to_game()
shot("hud_stage4")
s = g.state()
assert s.get("scene") == "game", (s.get("scene"), s.get("frame"), g.errors())
assert not s["record"].get("time_fever"), s["record"].get("time_fever")

# The day's gift comes first, once the server clock has answered.
assert "Res_pop_retention" in s["windows"], s["windows"]
g.tap("Res_pop_retention.btn_done")
g.wait(1200)
assert g.state()["windows"] == []

# The first fever needs no share: closing the gift window opens it.
g.tap("btns.btn_gift")
g.wait(800)
shot("gift")
assert "Res_pop_gift" in g.state()["windows"]
g.tap("Res_pop_gift.btn_close")
g.wait(1200)
s = g.state()
assert "Res_pop_fever" in s["windows"], s["windows"]
assert s["feverNow"] is True
shot("fever_wait")
g.tap_at(320, 700)
g.wait(1800)
shot("fever_rain")
gold = g.state()["gold"]
tapped = rain(tap=True)
s = g.state()
assert tapped > 0
assert s["gold"] == gold + 5 * tapped, (s["gold"], gold, tapped)
assert s["record"]["fever_count"] == 1
assert s["feverNow"] is False
assert g.get("btns.mc_fever.viewFeverTimer", "visible") == "true"


def share():
    g.tap("btns.btn_gift")
    g.wait(500)
    g.tap("Res_pop_gift.btn_share")
    g.wait(500)


def away_until(server_ms):
    """The player leaves the app and comes back when the server says `server_ms`: the return
    asks the server for the time again."""
    g.send("deactivate")
    g.wait(1000)
    server.time_ms = int(server_ms)
    g.send("activate")
    g.wait(1000)


# Each later fever waits for the cooldown of the fevers started today.
for count, minutes in [(1, 3), (2, 5), (3, 10), (4, 15), (5, 60), (6, 240)]:
    started = g.state()["record"]["time_fever"]
    away_until(started + minutes * 60_000 - 20_000)
    share()
    s = g.state()
    assert "Res_pop_fever" not in s["windows"], (count, "opened early")
    assert "Res_pop_gift" not in s["windows"], "a finished share closes the gift window"
    g.wait(25_000)
    assert g.get("btns.mc_fever.viewFever", "currentFrame") == "2", count
    share()
    g.wait(1200)
    assert "Res_pop_fever" in g.state()["windows"], (count, "not ready after %d minutes" % minutes)
    g.tap_at(320, 700)
    g.wait(1500)
    rain(tap=False)
    s = g.state()
    assert s["record"]["fever_count"] == count + 1
    waited = s["record"]["time_fever"] - started
    assert minutes * 60_000 <= waited < minutes * 60_000 + 30_000, (count, waited)

g.quit()
server.close()
PY
echo ok
