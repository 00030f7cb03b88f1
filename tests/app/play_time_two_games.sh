#!/bin/sh
# Two games on one data folder at once, each on the selection screen for 40 seconds of its own
# clock: the child's minutes of both add up in the file, none lost and none twice.
# Usage: play_time_two_games.sh BINARY
set -e
binary=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/data"
today=$(python3 -c 'import datetime; print((datetime.date.today() - datetime.date(1970, 1, 1)).days)')
echo "{\"version\": 1, \"children\": {\"1\": {\"limitMinutes\": 60, \"day\": $today, \"usedSeconds\": 100}}}" > "$tmp/data/play_time.json"
printf 'wait 40\nexpect-scene MinigamesSelection\n' > "$tmp/script.txt"
for n in 1 2; do
    "$binary" --headless --size 480x320 --data-dir "$tmp/data" --scene MinigamesSelection --script "$tmp/script.txt" \
        > "$tmp/log$n.txt" 2>&1 &
done
status=0
wait || status=$?
for n in 1 2; do
    if grep -q '^error' "$tmp/log$n.txt"; then echo "game $n logged errors"; cat "$tmp/log$n.txt"; exit 1; fi
done
python3 - "$tmp/data/play_time.json" <<'PY'
import json, sys
used = json.load(open(sys.argv[1]))["children"]["1"]["usedSeconds"]
# 100 s before, 40 s in each game; a frame or two either side of each run.
if not 178 <= used <= 181:
    print("the two games' minutes do not add up: %s s, not 180" % used)
    sys.exit(1)
PY
echo "both games' minutes kept"
