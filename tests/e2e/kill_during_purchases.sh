#!/usr/bin/env bash
# Bursts of purchases and lemon gains, the process killed (SIGKILL) at random moments and
# started again: every store still parses, and the lemons and the upgrade levels on disk always
# come from one moment of the run, never lemons paid for levels that were lost or the reverse.
#
# Purchases use the `buy` and `give` test commands: the shop windows are not in the game yet.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$game" "$work" <<'PY'
import concurrent.futures, json, os, random, signal, subprocess, sys, time

game, work = sys.argv[1], sys.argv[2]
KILLS = int(os.environ.get("KILLS", "200"))
common = ["--headless", "--seed", "7", "--device-time", "1700000000000"]

# One purchase every 250 ms in each burst: faster than a level write's delay.
# Frame 2 is the first with the currencies and the levels running.
lines = ["until-frame 2", "give gold 1e15"]
types = ["ball1", "sec1", "quality1", "ball2"]
for burst in range(3):
    for i in range(24):
        lines.append("buy " + types[(burst + i) % len(types)])
        if i % 3 == 0:
            lines.append("give gold 1234")
        lines.append("wait 250")
    lines.append("wait 2000")
script = "\n".join(lines) + "\n"

def moment(state):
    return (state["gold"], json.dumps(state["upgrades"], sort_keys=True))

def states(text):
    return [json.loads(l) for l in text.splitlines() if l.startswith("{")]

# The reference run: every moment the game passes through, a state after each command.
with_states = "".join(l + "\nstate\n" for l in lines[1:])
data = os.path.join(work, "reference")
out = subprocess.run([game, *common, "--data-dir", data, "--script", "-"],
                     input=("until-frame 2\nstate\n" + with_states).encode(),
                     capture_output=True, check=True, timeout=120).stdout.decode()
moments = {moment(s) for s in states(out)}
assert len(moments) > 60, len(moments)

def timed(script, data):
    started = time.monotonic()
    subprocess.run([game, *common, "--data-dir", os.path.join(work, data), "--script", "-"],
                   input=script.encode(), capture_output=True, check=True, timeout=120)
    return time.monotonic() - started

# Kills land anywhere in the bursts, not in the start-up before them.
start_up = timed("until-frame 2\n", "start-up")
span = timed(script, "timing")

def trial(n):
    rng = random.Random(n)
    data = os.path.join(work, f"kill-{n}")
    p = subprocess.Popen([game, *common, "--data-dir", data, "--script", "-"], stdin=subprocess.PIPE,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    p.stdin.write(script.encode())
    p.stdin.close()
    time.sleep(rng.uniform(start_up, span))
    p.send_signal(signal.SIGKILL)
    p.wait()
    problems = []
    for name in sorted(os.listdir(data)) if os.path.isdir(data) else []:
        if name.endswith(".store"):
            try:
                with open(os.path.join(data, name), "rb") as f:
                    assert isinstance(json.load(f), dict)
            except Exception as e:
                problems.append(f"kill {n}: {name} does not parse ({e})")
    again = subprocess.run([game, *common, "--data-dir", data, "--script", "-"],
                           input=b"until-frame 2\nstate\n", capture_output=True, timeout=60)
    found = states(again.stdout.decode())
    if again.returncode != 0 or not found:
        problems.append(f"kill {n}: the restart failed: {again.stderr.decode()[-300:]}")
    elif moment(found[-1]) not in moments:
        s = found[-1]
        levels = {k: v for k, v in s["upgrades"].items() if v}
        problems.append(f"kill {n}: {s['gold']} lemons with levels {levels}: a pair the run never had")
    return problems

with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
    problems = [p for found in pool.map(trial, range(KILLS)) for p in found]
if problems:
    print(f"{len(problems)} of {KILLS} kills went wrong:", *problems[:20], sep="\n", file=sys.stderr)
    sys.exit(1)
print(f"{KILLS} kills over a run of {span:.2f} s: every restart found one moment")
PY
echo ok
