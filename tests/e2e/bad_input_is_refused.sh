#!/usr/bin/env bash
# Bad numbers in a script and bad arguments on the command line: each is a clear error line,
# cut to a readable length, and a non-zero exit status, never a run that quietly does nothing.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$game" "$work" <<'PY'
import os, subprocess, sys
game, work = sys.argv[1], sys.argv[2]
data = os.path.join(work, "data")
empty = os.path.join(work, "empty")
os.mkdir(empty)
a_file = os.path.join(work, "a-file")
open(a_file, "w").write("x")

def run(args, script=""):
    p = subprocess.run([game, "--headless", *args], input=script.encode(), capture_output=True, timeout=60)
    return p.returncode, p.stderr.decode(errors="replace")

failures = []
def expect(what, args, script, message):
    status, err = run(args, script)
    lines = [l for l in err.splitlines() if not l.startswith("[")]
    if status != 2 or not lines or message not in lines[0] or max(map(len, lines)) > 300:
        failures.append(f"{what}: status {status}, error {err[:300]!r}")

time_range = "a time in ms must be from 0 to 2592000000"
script_cases = [
    ("wait nan", "line 1: a time in ms must be a finite number, not 'nan'"),
    ("wait inf", "line 1: a time in ms must be a finite number"),
    ("wait -5", "line 1: " + time_range),
    ("wait 1e300", "line 1: " + time_range),
    ("wait 2592000001", "line 1: " + time_range),
    ("wait 10\nuntil-frame 1e10", "line 2: a frame must be from 0 to 2147483647"),
    ("until-frame 22 nan", "line 1: a time in ms must be a finite number"),
    ("until-scene title 1e19", "line 1: " + time_range),
    ("tap-at nan 5", "line 1: x must be a finite number"),
    ("tap-at 5 1e300", "line 1: y must be from -1000000 to 1000000"),
    ("drag 0 0 1 1 1e300", "line 1: " + time_range),
    ("drag 0 0 inf 1 10", "line 1: x2 must be a finite number"),
    ("key 1e20", "line 1: a key code must be from 0 to 4294967295"),
    ("key -1", "line 1: a key code must be from 0"),
    ("key nan", "line 1: a key code must be a finite number"),
    ("resize nan 10", "line 1: a width must be a finite number"),
    ("resize 100000 10", "line 1: a width must be from 1 to 16384"),
    ("give key -1e300", "line 1: an amount must be from"),
    ("give gem nan", "line 1: an amount must be a finite number"),
    ("give gold inf", "line 1: an amount must be a finite number"),
    ("give gold 1e309", "line 1: an amount must be a finite number"),
    ("hit-ball nan 1", "line 1: x must be a finite number"),
    ("tap " + "x" * 10_000_000, "line 1: nothing is at 'xxx"),
    ("wait " + "9" * 10_000_000, "line 1: a time in ms must be a finite number"),
]
for script, message in script_cases:
    expect(script[:40], ["--data-dir", data, "--script", "-"], script + "\n", message)

argument_cases = [
    (["--device-time", "9223372036854775000"], "--device-time takes epoch milliseconds from 0 to"),
    (["--device-time", "-1"], "--device-time takes epoch milliseconds from 0 to"),
    (["--assets", ""], "is not an assets folder"),
    (["--assets", os.path.join(work, "missing")], "is not an assets folder"),
    (["--assets", a_file], "is not an assets folder"),
    (["--assets", empty], "is not an assets folder"),
    (["--data-dir", data, "--script", empty], "is a folder, not a script"),
    (["--data-dir", data, "--script", os.path.join(work, "missing.txt")], "cannot read the script"),
    (["--data-dir", a_file], "--data-dir"),
    (["--" + "x" * 100_000], "unknown argument '--xxx"),
]
for args, message in argument_cases:
    expect(" ".join(a[:40] for a in args), args, "", message)

# The good forms still run.
status, err = run(["--data-dir", data, "--device-time", "253402300799999", "--script", "-"], "wait 10\nstate\n")
if status != 0:
    failures.append(f"good run: status {status}, {err[:300]!r}")

if failures:
    sys.exit("\n".join(failures))
PY
echo ok
