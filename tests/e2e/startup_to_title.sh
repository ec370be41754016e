#!/usr/bin/env bash
# The headless game starts up to the title, and bad scripts fail with a line number.
set -euo pipefail
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

state=$(printf 'wait 3000\nstate\n' | "$game" --headless --data-dir "$data" --script -)
python3 - "$state" <<'PY'
import json, sys
s = json.loads(sys.argv[1].splitlines()[-1])
assert s["frame"] == 22, s
assert s["scene"] == "title", s
assert s["timelineScene"] == "title", s
assert s["frameRate"] == 45, s
assert s["active"] is True, s
assert s["gold"] == 0 and s["key"] == 0 and s["gem"] == 0, s
PY

# Background and back: 1 frame a second, then 45 again.
state=$(printf 'wait 3000\ndeactivate\nwait 2000\nstate\nactivate\nwait 100\nstate\n' | "$game" --headless --data-dir "$data" --script -)
python3 - "$state" <<'PY'
import json, sys
lines = [json.loads(l) for l in sys.argv[1].splitlines() if l.startswith("{")]
assert lines[0]["frameRate"] == 1 and lines[0]["active"] is False, lines[0]
assert lines[1]["frameRate"] == 45 and lines[1]["active"] is True, lines[1]
PY

# A bad command stops the run with its line number and a non-zero status.
if err=$(printf 'wait 10\nfly away\n' | "$game" --headless --data-dir "$data" --script - 2>&1 >/dev/null); then
    echo "a bad command was accepted" >&2
    exit 1
fi
grep -q "line 2: unknown command 'fly'" <<<"$err"
if printf 'tap no.such.thing\n' | "$game" --headless --data-dir "$data" --script - 2>/dev/null; then
    echo "a tap on nothing was accepted" >&2
    exit 1
fi
echo ok
