#!/usr/bin/env bash
# Pictures of the correction task, recall subset, drag into buckets and recall buckets, taken
# headless: each mid-round at Easy and VeryHard, one drag in progress, at 1280x800 and 2400x1080;
# then every one of their sixteen scenes wins a round with the cheat key and starts the next.
# Usage: tools/screenshots/correction_recall_buckets.sh [OUT_DIR]   (default /tmp/correction-recall-buckets-shots)
set -euo pipefail
cd "$(dirname "$0")/../.."
OUT=${1:-/tmp/correction-recall-buckets-shots}
BIN=./build/brainsprouts
mkdir -p "$OUT"
SCRIPTS=$(mktemp -d)
trap 'rm -rf "$SCRIPTS"' EXIT

# World units of the minigame camera are 160 reference units (the camera shows 2 units high).
# The next/OK button is at (-28, -28), the back button at (28, -28).
cat > "$SCRIPTS/Correction.txt" <<'S'
wait 1.2
screenshot OUT.png
S
cat > "$SCRIPTS/RecallSubset.txt" <<'S'
wait 1
tap -28 -28
wait 0.6
screenshot OUT.png
S
cat > "$SCRIPTS/DragIntoBuckets.txt" <<'S'
wait 1
screenshot OUT.png
S
cat > "$SCRIPTS/RecallBuckets.txt" <<'S'
wait 1
tap -28 -28
wait 0.6
screenshot OUT.png
S
# The apple of the easy sorting scene on its way to the fruit basket.
cat > "$SCRIPTS/Drag.txt" <<'S'
wait 1
drag c-34 c+67 c-44 c-40 0.5 hold
wait 0.2
screenshot OUT.png
release
S
cat > "$SCRIPTS/Win.txt" <<'S'
wait 1
key w
wait 0.5
screenshot OUT_won.png
wait 2
screenshot OUT_next.png
expect-scene SCENE
S

status=0
shoot() {  # scene script size name
    sed "s|OUT|$OUT/$4|g; s|SCENE|$1|g" "$SCRIPTS/$2.txt" > "$SCRIPTS/run.txt"
    if ! "$BIN" --headless --size "$3" --seed 3 --data-dir "$SCRIPTS/data" --scene "$1" --script "$SCRIPTS/run.txt" 2> "$OUT/$4.log"; then
        echo "FAILED: $1 ($2, $3), see $OUT/$4.log"; status=1
    fi
    if grep -q '^error:' "$OUT/$4.log"; then echo "errors in $OUT/$4.log"; status=1; fi
}
for size in 1280x800 2400x1080; do
    for base in Correction RecallSubset DragIntoBuckets RecallBuckets; do
        for level in Easy VeryHard; do shoot "$base$level" "$base" "$size" "$base${level}_$size"; done
    done
    shoot DragIntoBucketsEasy Drag "$size" "DragInProgress_$size"
done
for base in Correction RecallSubset DragIntoBuckets RecallBuckets; do
    for level in Easy "" Hard VeryHard; do shoot "$base$level" Win 1280x800 "win_$base$level"; done
done
echo "pictures in $OUT"
exit $status
