#!/usr/bin/env bash
# Pictures of the screens held upright, square and at the smallest landscape size, taken headless:
# the dialogs (a minigame's help, the grown-ups' sum, the reset question), the start screen, the
# parents' page with made-up progress, the language screen in Hindi (on its second page) and the
# window sizes; Japanese and Korean text in the help.
# Usage: tools/screenshots/upright.sh [BINARY] [OUT_DIR]   (default build/brainsprouts, /tmp/upright-shots)
# The parents' page's reset button is tapped where the layout of this tree draws it; set
# RESET_TAP_UPRIGHT to "-72 24" for a tree from before the upright layouts.
set -euo pipefail
cd "$(dirname "$0")/../.."
BIN=${1:-./build/brainsprouts}
OUT=${2:-/tmp/upright-shots}
RESET_TAP_UPRIGHT=${RESET_TAP_UPRIGHT:-"362 115"}
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

status=0
shoot() {  # scene size lang name progress(yes|no) [script lines...]
    local scene=$1 size=$2 lang=$3 name=$4 progress=$5; shift 5
    { for line in "$@"; do echo "$line"; done; echo "screenshot $OUT/$name.png"; } > "$WORK/$name.txt"
    rm -rf "$WORK/$name"
    mkdir -p "$WORK/$name"
    if [ "$progress" = yes ]; then tools/progress/make_demo_progress.py "$WORK/$name"; fi
    if ! "$BIN" --headless --size "$size" --lang "$lang" --seed 3 --data-dir "$WORK/$name" --scene "$scene" \
        --script "$WORK/$name.txt" > "$WORK/$name.log" 2>&1; then
        echo "FAILED: $name"; cat "$WORK/$name.log"; status=1
    fi
}
# The start screen first sends a desktop run to the window sizes once; a second visit stays.
START=("wait 0.5" "scene StartScreen" "wait 0.5")
for size in 720x1280 1024x1024 480x320; do
    shoot SchulteTableEasy "$size" EN "help-$size" no "wait 1" "tap -28 28" "wait 1"
    shoot SchulteTableEasy "$size" JA "help-JA-$size" no "wait 1" "tap -28 28" "wait 1"
    shoot StartScreen "$size" JA "sum-JA-$size" no "${START[@]}" "tap -24 24" "wait 0.5"
    shoot ParentsPage "$size" EN "parents-$size" yes "wait 0.5"
    shoot LanguageSetup "$size" HI "languages-$size" no "wait 0.5"
done
for size in 720x1280 1024x1024; do
    shoot StartScreen "$size" EN "sum-$size" no "${START[@]}" "tap -24 24" "wait 0.5"
    reset="tap -72 24"
    if [ "$size" = 720x1280 ]; then reset="tap $RESET_TAP_UPRIGHT"; fi
    shoot ParentsPage "$size" EN "reset-$size" no "wait 0.5" "$reset" "wait 0.5"
done
shoot StartScreen 720x1280 EN start-720x1280 no "${START[@]}"
shoot StartScreen 768x1024 EN start-768x1024 no "${START[@]}"
shoot ResolutionSetup 720x1280 EN sizes-720x1280 no "wait 0.5"
for size in 720x1280 1024x1024; do
    shoot SchulteTableEasy "$size" KO "help-KO-$size" no "wait 1" "tap -28 28" "wait 1"
done
echo "pictures in $OUT"
exit $status
