#!/bin/sh
# Plays tools/scripts/screen_time_day.txt from a data folder of two children with ten minutes a
# day (the first with ten seconds left), then reads what the game kept: the first child's one
# round and the second child's two, the first child's day over and the second's not.
# Usage: [KEEP_SHOTS=DIR] run_screen_time_day.sh BINARY   (KEEP_SHOTS: where the script's pictures go)
set -e
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
[ -n "$KEEP_SHOTS" ] && trap 'cp "$tmp"/*.png "$KEEP_SHOTS"/ 2>/dev/null; rm -rf "$tmp"' EXIT
mkdir -p "$tmp/data"
today=$(python3 -c 'import datetime; print((datetime.date.today() - datetime.date(1970, 1, 1)).days)')
cat > "$tmp/data/profiles.json" <<JSON
{"version": 1, "nextId": 3, "profiles": [{"id": 1, "picture": "sprout-green"}, {"id": 2, "picture": "animal-fox"}]}
JSON
cat > "$tmp/data/play_time.json" <<JSON
{"version": 1, "children": {"1": {"limitMinutes": 10, "day": $today, "usedSeconds": 590},
                            "2": {"limitMinutes": 10, "day": $today, "usedSeconds": 0}}}
JSON
cd "$tmp"
status=0
LANG=en_US.UTF-8 "$binary" --headless --size 480x320 --seed 3 --data-dir "$tmp/data" --script "$here/screen_time_day.txt" \
    2> "$tmp/log.txt" || status=$?
cat "$tmp/log.txt"
if [ $status -ne 0 ]; then echo "the day ended with exit code $status"; exit 1; fi
if grep -q '^error' "$tmp/log.txt"; then echo "the day logged errors"; exit 1; fi
python3 - "$tmp/data" <<'PY'
import json, sys
data = sys.argv[1]
def won(path):
    with open(path) as f:
        return json.load(f)["minigames"]["SchulteTable"]["Easy"]["roundsWon"]
with open(data + "/play_time.json") as f:
    children = json.load(f)["children"]
problems = []
if won(data + "/progress.json") != 1: problems.append("the first child's round is not kept")
if won(data + "/progress-2.json") != 2: problems.append("the second child's two rounds are not kept")
first, second = children["1"]["usedSeconds"], children["2"]["usedSeconds"]
if first < 600: problems.append("the first child's day is not over: %s s" % first)
if not 0 < second < 120: problems.append("the second child's time is not what they played: %s s" % second)
for p in problems: print(p)
sys.exit(1 if problems else 0)
PY
echo "day done"
