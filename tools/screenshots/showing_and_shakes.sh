#!/usr/bin/env bash
# Pictures of the showing hand and of the shake a wrong answer gets, taken headless at an
# upright, a square and the smallest landscape screen: the hand pressing the first number and
# carrying a picture to its bucket on a first round, a wrong tick in the sorting game (its
# pictures are dealt into the wrong buckets) and a wrong press in the reaction game, each a
# frame into the shake.
# Usage: tools/screenshots/showing_and_shakes.sh [OUT_DIR [BINARY [SUFFIX]]]
#   (default /tmp/showing-shots, ./build/brainsprouts, "after"); a SUFFIX of "before" with an
#   older build's binary gives the other half of each pair.
set -euo pipefail
cd "$(dirname "$0")/../.."
OUT=${1:-/tmp/showing-shots}
BIN=${2:-./build/brainsprouts}
SUFFIX=${3:-after}
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

status=0
shoot() {  # scene size name [script lines...]
    local scene=$1 size=$2 name=$3; shift 3
    { for line in "$@"; do echo "$line"; done; echo "screenshot $OUT/$name-$size.$SUFFIX.png"; } > "$WORK/run.txt"
    rm -rf "$WORK/data"
    if ! "$BIN" --headless --size "$size" --lang EN --seed 3 --data-dir "$WORK/data" --scene "$scene" \
        --script "$WORK/run.txt" 2> "$WORK/log"; then
        echo "FAILED: $name at $size"; cat "$WORK/log"; status=1
    fi
}
# The reaction game's button, in the script's reference units, at each size.
declare -A BUTTON=([720x1280]="c -140" [1024x1024]="-104 c" [480x320]="-99 160")
for size in 720x1280 1024x1024 480x320; do
    # The hand comes 0.8 s into the round, glides for 0.6 s and presses.
    shoot SchulteTableEasy "$size" showing-hand-numbers "wait 1.6"
    shoot DragIntoBucketsEasy "$size" showing-hand-tidy-up "wait 2.2"
    # A touch before the hand comes: no hand in these.
    shoot DragIntoBucketsVeryHard "$size" tidy-up-wrong-tick "wait 0.5" "tap -28 -28" "wait 0.033"
    shoot ReactionEasy "$size" quick-eyes-wrong-press "wait 0.6" "tap ${BUTTON[$size]}" "wait 0.033"
done
echo "pictures in $OUT"
exit $status
