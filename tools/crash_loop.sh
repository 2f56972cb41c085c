#!/usr/bin/env bash
# Kills the game at random moments, again and again, and checks after each kill that nothing the
# player had was lost: the next start continues at or after every level reported complete (no
# level lost, no reset), the prefs store passes SQLite's integrity check and keeps its AB groups and
# first-open time, and every finished line of the analytics log is whole JSON.
# Usage: tools/crash_loop.sh [--kills N] [--max-delay S] [--seed N] [--build-dir DIR] [--keep]
#   --kills N      kills to make (default 300)
#   --max-delay S  longest wait before a kill, in wall seconds (default 1.5)
# Prints one line per failed check and the figures at the end; exit status 1 when a check failed.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exec python3 - "$repo" "$@" <<'PY'
import argparse, json, os, random, re, shutil, signal, sqlite3, subprocess, sys, tempfile, time

repo = sys.argv[1]
parser = argparse.ArgumentParser(prog="crash_loop.sh")
parser.add_argument("--kills", type=int, default=300)
parser.add_argument("--max-delay", type=float, default=1.5)
parser.add_argument("--seed", type=int, default=1)
parser.add_argument("--build-dir", default=os.path.join(repo, "build", "release"))
parser.add_argument("--keep", action="store_true", help="keep the data folder")
args = parser.parse_args(sys.argv[2:])
if args.kills < 1 or not (0 < args.max_delay <= 60):
    sys.exit("crash_loop: need --kills >= 1 and 0 < --max-delay <= 60")
binary = os.path.join(args.build_dir, "app", "fling")
if not os.access(binary, os.X_OK):
    sys.exit(f"crash_loop: {binary} is missing; build the release preset first")

rng = random.Random(args.seed)
data = tempfile.mkdtemp(prefix="fling-crash-loop-")
env = dict(os.environ, SDL_AUDIODRIVER="dummy")
START = re.compile(r"^level (\d+) start ")
END = re.compile(r"^level (\d+) end \S+ (\w+) ")
failures = []


def fail(kill, text):
    failures.append(text)
    print(f"crash_loop: kill {kill}: FAIL: {text}", flush=True)


def run(seconds=None, delay=None):
    """One start of the game; killed with SIGKILL after `delay` wall seconds, or run to its end."""
    cmd = [binary, "--headless", "--autoplay", "--assets", os.path.join(repo, "assets"), "--data-dir", data,
           "--seed", str(rng.randrange(1 << 30)), "--seconds", str(seconds or 100000)]
    out = open(os.path.join(data, "run.log"), "w")
    proc = subprocess.Popen(cmd, stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, env=env)
    if delay is None:
        proc.wait()
    else:
        try:
            proc.wait(timeout=delay)
        except subprocess.TimeoutExpired:
            proc.send_signal(signal.SIGKILL)
            proc.wait()
    out.close()
    with open(os.path.join(data, "run.log"), errors="replace") as f:
        return proc.returncode, f.read().splitlines()


def prefs_record(kill):
    """Integrity check on a copy (opening the live files would checkpoint them); the service record."""
    check = tempfile.mkdtemp(prefix="fling-crash-prefs-")
    try:
        for suffix in ("", "-wal"):
            if os.path.exists(os.path.join(data, "prefs.sqlite" + suffix)):
                shutil.copy(os.path.join(data, "prefs.sqlite" + suffix), os.path.join(check, "prefs.sqlite" + suffix))
        db = sqlite3.connect(os.path.join(check, "prefs.sqlite"))
        result = db.execute("PRAGMA integrity_check").fetchone()[0]
        if result != "ok":
            fail(kill, f"prefs integrity check: {result}")
        row = db.execute("SELECT value FROM prefs WHERE key = 'Zenlo.HyperCasual.SystemService.SaveData'").fetchone()
        db.close()
        return json.loads(row[0]) if row else None
    except sqlite3.Error as e:
        fail(kill, f"prefs cannot be read: {e}")
        return None
    finally:
        shutil.rmtree(check)


def check_analytics(kill):
    path = os.path.join(data, "analytics.jsonl")
    if not os.path.exists(path):
        return
    with open(path, "rb") as f:
        text = f.read()
    # The part after the last line feed may be the line this kill cut; the next start removes it.
    for number, line in enumerate(text.split(b"\n")[:-1], 1):
        try:
            json.loads(line)
        except ValueError:
            fail(kill, f"analytics.jsonl line {number} is torn: {line[:80]!r}")


# A first full run sets up the record the kills must not lose.
code, lines = run(seconds=20)
if code != 0:
    sys.exit(f"crash_loop: the first run failed with status {code}:\n" + "\n".join(lines[-20:]))
completed = [int(m.group(1)) for m in map(END.match, lines) if m and m.group(2) == "Completed"]
expected = (max(completed) + 1) if completed else 0
reference = prefs_record(0)
if not reference:
    sys.exit("crash_loop: the first run left no service record in the prefs")
kept = {k: reference.get(k) for k in ("testGroupValues", "firstOpenTime")}

began = time.time()
mid_level = levels = 0
for kill in range(1, args.kills + 1):
    code, lines = run(delay=rng.uniform(0.02, args.max_delay))
    starts = [int(m.group(1)) for m in map(START.match, lines) if m]
    ends = [(int(m.group(1)), m.group(2)) for m in map(END.match, lines) if m]
    if starts:
        if starts[0] < expected:
            fail(kill, f"started at level {starts[0]}, but level {expected - 1} was reported complete")
            expected = starts[0]  # count each loss once, not again at every later start
        expected = max(expected, starts[0])
    for index, outcome in ends:
        if outcome == "Completed":
            expected = max(expected, index + 1)
            levels += 1
    mid_level += len(starts) > len(ends)
    record = prefs_record(kill)
    if record is not None and {k: record.get(k) for k in kept} != kept:
        fail(kill, f"prefs record reset: {json.dumps({k: record.get(k) for k in kept})} instead of {json.dumps(kept)}")
    check_analytics(kill)
    if os.path.exists(os.path.join(data, "user_data.txt.corrupt")):
        fail(kill, "the save file was found unreadable")
        os.remove(os.path.join(data, "user_data.txt.corrupt"))

# A last start reads what the last kill left.
code, lines = run(seconds=1)
starts = [int(m.group(1)) for m in map(START.match, lines) if m]
if not starts or starts[0] < expected:
    fail(args.kills, f"the last start began at {starts[:1]}, expected at least level {expected}")
check_analytics(args.kills)

print(f"crash_loop: {args.kills} kills in {time.time() - began:.0f} s, {mid_level} in the middle of a level, "
      f"{levels} levels completed between kills, progress reached level {expected}; "
      f"{len(failures)} failed checks (data in {data})" if args.keep else
      f"crash_loop: {args.kills} kills in {time.time() - began:.0f} s, {mid_level} in the middle of a level, "
      f"{levels} levels completed between kills, progress reached level {expected}; {len(failures)} failed checks")
if not args.keep:
    shutil.rmtree(data)
sys.exit(1 if failures else 0)
PY
