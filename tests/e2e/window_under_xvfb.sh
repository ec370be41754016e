#!/usr/bin/env bash
# The real window under a virtual X server: a click on START where it is drawn reaches the
# naming screen, after a resize clicks and keys still reach their buttons and the name field,
# closing the window keeps the save, and a stage-2 game shows the desktop banner stand-in
# without hiding the game. The window's screenshots stay in e2e-screenshots/ of the test's
# working folder. Skipped (status 77) only where no X server can start.
set -euo pipefail
game=$1
skip() {
    echo "SKIPPED: $*" >&2
    exit 77
}
for tool in Xvfb xdotool xwd python3; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup installs it), no X server can start"
done

work=$(mktemp -d)
data="$work/save"
shots=${E2E_SCREENSHOTS:-$PWD/e2e-screenshots}
mkdir -p "$data" "$shots"
xvfb=""
gamepid=""
cleanup() {
    [[ -n $gamepid ]] && kill "$gamepid" 2>/dev/null || true
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A display number of its own, so the test never meets another X server.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 1 100); do
    [[ -s $work/display ]] && break
    kill -0 "$xvfb" 2>/dev/null || skip "Xvfb did not start: $(tail -n 3 "$work/xvfb.log")"
    sleep 0.1
done
[[ -s $work/display ]] || skip "Xvfb gave no display number"
export DISPLAY=":$(head -n 1 "$work/display")"
# The test environment asks SDL for no video; this test wants the real X11 window.
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

window=""
width=0
height=0
start_game() {
    # Under the sanitizers: the X11 and D-Bus libraries SDL loads for a real window keep
    # allocations until the process ends (some from libraries already unloaded), which the leak
    # checker would blame on the game. The headless runs keep the leak check.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        "$game" --data-dir "$data" --seed 7 >"$work/game.out" 2>"$work/game.log" &
    gamepid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quillfen$' | head -n 1)
    [[ -n $window ]] || { cat "$work/game.log" >&2; echo "no game window" >&2; exit 1; }
    measure
}
measure() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    width=$WIDTH
    height=$HEIGHT
}
# A click at a point of the design stage (640 x 960 units), where the window draws it.
click() {
    xdotool mousemove --window "$window" $(($1 * width / 640)) $(($2 * height / 960)) click 1
    sleep 0.3
}
shot() {
    xwd -id "$window" -silent >"$work/shot.xwd"
    python3 - "$work/shot.xwd" "$shots/$1.png" <<'PY'
import struct, sys, zlib
raw = open(sys.argv[1], "rb").read()
h = struct.unpack(">25I", raw[:100])
size, width, height, order, bpp, stride, ncolours = h[0], h[4], h[5], h[7], h[11], h[12], h[19]
assert bpp == 32, bpp
pixels = raw[size + 12 * ncolours:]
rows = []
for y in range(height):
    line = pixels[y * stride:y * stride + width * 4]
    if order == 0:  # least significant byte first: B G R x
        rgb = bytes(b for i in range(0, len(line), 4) for b in (line[i + 2], line[i + 1], line[i]))
    else:
        rgb = bytes(b for i in range(0, len(line), 4) for b in (line[i + 1], line[i + 2], line[i + 3]))
    rows.append(b"\0" + rgb)
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b"")
open(sys.argv[2], "wb").write(png)
PY
}
# Closes the window as its close button does: the window manager's delete request.
close_window() {
    python3 - "$window" <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(None)
window = int(sys.argv[1])
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = window
event.xclient.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x.XFlush(display)
x.XCloseDisplay(display)
PY
    for _ in $(seq 1 100); do
        kill -0 "$gamepid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$gamepid" 2>/dev/null; then
        echo "the game did not end when its window closed" >&2
        exit 1
    fi
    wait "$gamepid" || { echo "the game ended with status $? when its window closed" >&2; exit 1; }
    gamepid=""
}
# The interstitial that may come before play: the desktop stand-in's card, closed by its one
# button (drawn in window pixels, centred, near the bottom of the panel).
close_ad_card() {
    local shown
    shown=$(grep -c "ads: showing the" "$work/game.log" || true)
    ((shown > ${1:-0})) || return 0
    shot "window-ad-card"
    local panel=$((height * 3 / 10)) button=$((height / 16))
    ((panel < 160)) && panel=160
    ((button < 44)) && button=44
    xdotool mousemove --window "$window" $((width / 2)) $(((height - panel) / 2 + panel - 24 - button / 2)) click 1
    sleep 1.5
}
headless_state() {
    printf '%s\nstate\n' "$1" | "$game" --headless --data-dir "$data" --script - 2>"$work/headless.log" | tail -n 1 || { grep -v "^\[info" "$work/headless.log" >&2; return 1; }
}

# A new player: the window opens at the design size; a smaller window keeps the clicks on
# the buttons it draws.
start_game
sleep 4
xdotool windowsize "$window" 480 720
sleep 1
measure
[[ $width == 480 && $height == 720 ]] || { echo "the window is ${width}x$height, not 480x720" >&2; exit 1; }
shot window-title
click 320 470 # START
sleep 1.5
close_ad_card
shot window-naming
xdotool windowfocus --sync "$window" 2>/dev/null || true
click 300 250 # the name field
xdotool key --delay 30 $(printf 'BackSpace %.0s' $(seq 1 16))
xdotool type --delay 60 "Xvfb"
sleep 0.5
click 320 370 # OK
sleep 3
shot window-game
close_window
state=$(headless_state "wait 3000")
python3 - "$state" <<'PY'
import json, sys
s = json.loads(sys.argv[1])
assert s["record"]["firstName"] == "Xvfb", s["record"].get("firstName")
PY

# The named pet before its first ending still starts from the new player's title, with its
# name kept. Raised to stage 2 headless, the player comes back in the window: the banner stand-in
# sits over the game without hiding it.
headless_state "until-frame 22
tap btn_start1
until-scene intro
wait 1200
tap btn_game_start
until-scene game
wait 1000
play cycle
until-scene ending 60000
until-scene game 60000
wait 1000
give gold 100000
buy quality1
wait 1000" >/dev/null
start_game
sleep 4
cards=$(grep -c "ads: showing the" "$work/game.log" || true)
click 320 470 # START of the returning player
sleep 1.5
close_ad_card "$cards"
sleep 2.5
shot window-banner
grep -q "ads: banner shown" "$work/game.log" || { cat "$work/game.log" >&2; echo "no banner was shown" >&2; exit 1; }
close_window
python3 - "$(headless_state "wait 3000")" <<'PY'
import json, sys
s = json.loads(sys.argv[1])
assert s["record"]["isClear"] == 2, s["record"]["isClear"]
assert s["record"]["firstName"] == "Xvfb"
PY
echo "ok (screenshots in $shots)"
