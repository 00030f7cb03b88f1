#!/usr/bin/env bash
# Pictures of every screen's layout, taken headless: the menus and one round of every minigame
# at the smallest and a large landscape size, at 4:3 and in a portrait window; the selection
# screen in Finnish and Japanese (long words, CJK); the language screen.
# Usage: tools/screenshots/layout.sh [OUT_DIR]   (default /tmp/layout-shots)
set -euo pipefail
cd "$(dirname "$0")/../.."
OUT=${1:-/tmp/layout-shots}
BIN=./build/brainsprouts
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

status=0
shoot() {  # scene size lang name [script lines...]
    local scene=$1 size=$2 lang=$3 name=$4; shift 4
    { for line in "$@"; do echo "$line"; done; echo "screenshot $OUT/$name.png"; } > "$WORK/run.txt"
    rm -rf "$WORK/data"
    if ! "$BIN" --headless --size "$size" --lang "$lang" --seed 3 --data-dir "$WORK/data" --scene "$scene" \
        --script "$WORK/run.txt" 2> "$OUT/$name.log"; then
        echo "FAILED: $name, see $OUT/$name.log"; status=1
    fi
}
SIZES=${SIZES:-"480x320 1920x1080 1024x768 800x1280"}
for size in $SIZES; do
    shoot StartScreen "$size" EN "start_$size" "wait 0.5"
    shoot MinigamesSelection "$size" EN "selection_EN_$size" "wait 0.5"
    shoot MinigamesSelection "$size" FI "selection_FI_$size" "wait 0.5"
    shoot MinigamesSelection "$size" JA "selection_JA_$size" "wait 0.5"
    shoot LanguageSetup "$size" HI "languages_$size" "wait 0.5"
    for base in SchulteTable Correction Memory Reaction RecallSubset RecallBuckets DragIntoBuckets; do
        for level in Easy VeryHard; do
            shoot "$base$level" "$size" EN "${base}${level}_$size" "wait 1.5"
        done
    done
done
echo "pictures in $OUT"
exit $status
