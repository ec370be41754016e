#!/usr/bin/env bash
# Bursts of purchases and lemon gains, the process killed (SIGKILL) at random moments and
# started again on the same data: every store still parses, and the lemons and the upgrade
# levels a restart finds always come from one moment of the run before, never lemons paid for
# levels that were lost or the reverse.
#
# The purchases and gains use the `buy` and `give` test commands on the title, where no income
# runs: every lemon amount the disk can hold is then one the script printed, so a restart's
# pair can be checked exactly. The shops' own taps are proven by the upgrade and key shop
# scripts, whose escape is killed mid-sequence too.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$game" "$work" <<'PY'
import concurrent.futures, json, os, random, signal, subprocess, sys, time

game, work = sys.argv[1], sys.argv[2]
KILLS = int(os.environ.get("KILLS", "200"))
CHAINS = 4
common = ["--headless", "--seed", "7", "--device-time", "1700000000000"]

# Frame 2 is the first with the currencies and the levels running. One purchase every 250 ms in
# each burst, for longer than the record's write interval: faster than a level write's delay.
commands = ["give gold 1e12"]
types = ["ball1", "sec1", "quality1", "ball2"]
for i in range(60):
    commands.append("buy " + types[i % len(types)])
    if i % 4 == 0:
        commands.append("give gold 1234")
    commands.append("wait 250")
commands.append("wait 1000")
# A state after every command: each is a moment the disk may hold after a kill.
script = "until-frame 2\nstate\n" + "".join(c + "\nstate\n" for c in commands)

def moment(state):
    return (state["gold"], json.dumps(state["upgrades"], sort_keys=True))

def states(text):
    # A kill may cut the last line short: only whole lines count.
    return [json.loads(l) for l in text.split("\n")[:-1] if l.startswith("{")]

def chain(c):
    """Runs, kills and restarts on one data folder; each restart checks the run before it."""
    rng = random.Random(c)
    data = os.path.join(work, f"chain-{c}")
    problems, allowed = [], None
    printed = os.path.join(work, f"chain-{c}.out")
    for n in range(c, KILLS, CHAINS):
        # Into a file: a pipe nobody reads would stop the game once full.
        with open(printed, "wb") as out:
            p = subprocess.Popen([game, *common, "--data-dir", data, "--script", "-"], stdin=subprocess.PIPE,
                                 stdout=out, stderr=subprocess.DEVNULL)
        p.stdin.write(script.encode())
        p.stdin.close()
        # A random point of the script, found by the states printed (real time is mostly spent
        # in the stores' syncs), then a little later: in a command, a wait or a write.
        target = rng.randrange(1, len(commands) + 1)
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and p.poll() is None:
            with open(printed, "rb") as f:
                if f.read().count(b"\n") >= target:
                    break
            time.sleep(0.002)
        time.sleep(rng.uniform(0, 0.02))
        p.send_signal(signal.SIGKILL)
        p.wait()
        with open(printed, "rb") as f:
            found = states(f.read().decode())
        if found and allowed is not None and moment(found[0]) not in allowed:
            s = found[0]
            levels = {k: v for k, v in s["upgrades"].items() if v}
            problems.append(f"kill {n - CHAINS}: restarted with {s['gold']} lemons and levels {levels}, "
                            "a pair the run never had")
        if found:
            allowed = {moment(s) for s in found}
            # A lemon gain may write at once, before its state is printed.
            following = commands[len(found) - 1] if len(found) - 1 < len(commands) else ""
            if following.startswith("give gold "):
                last = found[-1]
                allowed.add((last["gold"] + float(following.split()[2]), moment(last)[1]))
        for name in sorted(os.listdir(data)) if os.path.isdir(data) else []:
            if name.endswith(".store"):
                try:
                    with open(os.path.join(data, name), "rb") as f:
                        assert isinstance(json.load(f), dict)
                except Exception as e:
                    problems.append(f"kill {n}: {name} does not parse ({e})")
    # The last kill's restart.
    again = subprocess.run([game, *common, "--data-dir", data, "--script", "-"], input=b"until-frame 2\nstate\n",
                           capture_output=True, timeout=60)
    last = states(again.stdout.decode())
    if again.returncode != 0 or not last:
        problems.append(f"chain {c}: the last restart failed: {again.stderr.decode()[-300:]}")
    elif allowed is not None and moment(last[0]) not in allowed:
        problems.append(f"chain {c}: the last restart found a pair the run never had")
    return problems

with concurrent.futures.ThreadPoolExecutor(max_workers=CHAINS) as pool:
    problems = [p for found in pool.map(chain, range(CHAINS)) for p in found]
if problems:
    print(f"{len(problems)} of {KILLS} kills went wrong:", *problems[:20], sep="\n", file=sys.stderr)
    sys.exit(1)
print(f"{KILLS} kills: every restart found one moment")
PY
echo ok
