#!/usr/bin/env bash
# Pictures of the selection screen with a difficulty tab that glows, taken headless: Hard chosen,
# then three rounds left in a row at Hard (in two minigames) make the Medium tab glow, at
# 480x320, 1280x800 and 720x1280; and a third star that makes the next harder tab glow, at the
# same sizes.
# Usage: tools/screenshots/level_nudge.sh [BINARY] [OUT_DIR]   (default build/brainsprouts, /tmp/nudge-shots)
set -euo pipefail
cd "$(dirname "$0")/../.."
BIN=${1:-./build/brainsprouts}
OUT=${2:-/tmp/nudge-shots}
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

status=0
for size in 480x320 1280x800 720x1280; do
    name="easier-tab-glows-$size"
    {
        # Hard chosen on its tab, as a child who then leaves three rounds would have it.
        echo "wait 0.5"
        echo "tap c+80 27"
        echo "wait 0.5"
        for scene in SchulteTableHard MemoryHard SchulteTableHard; do
            echo "scene $scene"
            echo "wait 1"
            echo "key escape"
            echo "wait 1"
        done
        echo "expect-scene MinigamesSelection"
        echo "screenshot $OUT/$name.png"
    } > "$WORK/$name.txt"
    mkdir -p "$WORK/$name"
    if ! "$BIN" --headless --size "$size" --lang EN --seed 3 --data-dir "$WORK/$name" --scene MinigamesSelection \
        --script "$WORK/$name.txt" > "$WORK/$name.log" 2>&1; then
        echo "FAILED: $name"; cat "$WORK/$name.log"; status=1
    fi
done

# The way up: a progress file two stars into Easy's Schulte table (14 rounds), one more round won
# there, then back to the selection, where the third star lands and Medium glows. The numbers
# 1 to 4 stand where seed 3 puts them at each size (the table is laid out for the screen's shape).
declare -A NUMBERS=(
    [480x320]="c-33 62|c-33 182|c+87 182|c+87 62"
    [1280x800]="224 68|224 188|344 188|344 68"
    [720x1280]="150 323|150 505|330 505|330 323"
)
for size in 480x320 1280x800 720x1280; do
    name="harder-tab-glows-$size"
    mkdir -p "$WORK/$name"
    cat > "$WORK/$name/progress.json" <<'JSON'
{"version": 1, "minigames": {"SchulteTable": {"Easy": {"roundsWon": 14, "starsSeen": 2}}}}
JSON
    IFS='|' read -r -a taps <<< "${NUMBERS[$size]}"
    {
        echo "wait 1.5"
        for t in "${taps[@]}"; do echo "tap $t"; echo "wait 0.3"; done
        echo "wait 0.2"
        echo "key escape"
        echo "wait 1.6"
        echo "expect-scene MinigamesSelection"
        echo "screenshot $OUT/$name.png"
    } > "$WORK/$name.txt"
    if ! "$BIN" --headless --size "$size" --lang EN --seed 3 --data-dir "$WORK/$name" --scene SchulteTableEasy \
        --script "$WORK/$name.txt" > "$WORK/$name.log" 2>&1; then
        echo "FAILED: $name"; cat "$WORK/$name.log"; status=1
    fi
done
exit $status
