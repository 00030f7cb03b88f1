#!/usr/bin/env bash
# Pictures of the daily play time, taken headless at 480x320, 1280x800 and 720x1280: Sprout's
# clock in the last minutes (three minutes left, on the selection screen and
# in a round), the rest screen when the day's time is over, the grown-up's two answers there, and
# the limit on a child's card of the parents' page.
# Usage: tools/screenshots/screen_time.sh [BINARY] [OUT_DIR]   (default build/brainsprouts, /tmp/screen-time-shots)
set -euo pipefail
cd "$(dirname "$0")/../.."
BIN=${1:-./build/brainsprouts}
OUT=${2:-/tmp/screen-time-shots}
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# Today as the game counts days: local calendar days since 1970-01-01.
TODAY=$(python3 -c 'import datetime; print((datetime.date.today() - datetime.date(1970, 1, 1)).days)')

# A data folder where the first child has a 20-minute limit and has played `used` seconds today.
data_folder() {
    local dir=$1 used=$2
    mkdir -p "$dir"
    printf '{"version": 1, "children": {"1": {"limitMinutes": 20, "day": %s, "usedSeconds": %s}}}\n' "$TODAY" "$used" \
        > "$dir/play_time.json"
}

status=0
shoot() {
    local name=$1 scene=$2 dir=$3 size=$4
    shift 4
    printf '%s\n' "$@" > "$WORK/$name.txt"
    if ! "$BIN" --headless --size "$size" --lang EN --seed 3 --data-dir "$dir" --scene "$scene" \
        --script "$WORK/$name.txt" > "$WORK/$name.log" 2>&1; then
        echo "FAILED: $name"; cat "$WORK/$name.log"; status=1
    fi
}

for size in 480x320 1280x800 720x1280; do
    # Three minutes left: the clock's face is three fifths yellow.
    data_folder "$WORK/clock-$size" $((17 * 60))
    shoot "clock-selection-$size" MinigamesSelection "$WORK/clock-$size" "$size" \
        "wait 2.5" "expect-scene MinigamesSelection" "screenshot $OUT/time-clock-selection-$size.png"
    shoot "clock-round-$size" SchulteTableEasy "$WORK/clock-$size" "$size" \
        "wait 2.5" "expect-scene SchulteTableEasy" "screenshot $OUT/time-clock-round-$size.png"
    # The day is over: the selection screen sends the child to rest.
    data_folder "$WORK/rest-$size" $((20 * 60 + 5))
    shoot "rest-$size" MinigamesSelection "$WORK/rest-$size" "$size" \
        "wait 1.5" "expect-scene TimeToRest" "screenshot $OUT/time-rest-$size.png"
done

# A grown-up's answer after the sum, at 1280x800 (with seed 3 the right answer, 37, is the first
# of the five).
data_folder "$WORK/choice" $((20 * 60 + 5))
shoot "rest-choice" TimeToRest "$WORK/choice" 1280x800 \
    "wait 1.5" "tap -28 28" "wait 0.5" "tap c-147 251" "wait 0.5" "expect-scene TimeToRest" \
    "screenshot $OUT/time-rest-choice-1280x800.png"
# The parents' page: the first child's card with its daily play time, no limit yet at 480x320
# and 720x1280, and 20 minutes a day after three taps on the right arrow at 1280x800.
for shot in "480x320 143 24" "720x1280 c+33 37" "1280x800 160 24"; do
    set -- $shot
    size=$1
    steps="wait 1|tap $2 $3|wait 0.5"
    [ "$size" = 1280x800 ] && steps="$steps|tap c+143 c|wait 0.3|tap c+143 c|wait 0.3|tap c+143 c|wait 0.3"
    mkdir -p "$WORK/card-$size"
    IFS='|' read -r -a list <<< "$steps"
    shoot "card-$size" ParentsPage "$WORK/card-$size" "$size" "${list[@]}" "expect-scene ParentsPage" \
        "screenshot $OUT/time-limit-card-$size.png"
done
exit $status
